// The data folder's prefs.json, on a file system held in memory (no disk, no fsync per input): the
// store opens it, its int arrays decode, and what it then saves opens again whole.

#include <cstdlib>
#include <map>

#include "FuzzSupport.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"

namespace {

using rollover::FileSystem;

// Feeds one input through two preference stores that share a single map from path to contents. The
// first store opens the input as prefs.json, sets a marker and saves. The second must then load
// that save and find the marker, or the run aborts.
class MemoryFileSystem final : public FileSystem {
public:
    std::map<Path, std::string> files;

    std::error_code ReadFile(const Path& path, std::string& contents) override {
        const auto it = files.find(path);
        if (it == files.end()) return std::make_error_code(std::errc::no_such_file_or_directory);
        contents = it->second;
        return {};
    }
    std::error_code WriteFileSynced(const Path& path, std::string_view contents) override {
        files[path] = std::string(contents);
        return {};
    }
    std::error_code Link(const Path& existing, const Path& newName) override {
        if (files.count(newName) != 0) return std::make_error_code(std::errc::file_exists);
        const auto it = files.find(existing);
        if (it == files.end()) return std::make_error_code(std::errc::no_such_file_or_directory);
        // Copies the contents, so unlike a hard link, a later write to one name leaves the other
        // unchanged.
        files[newName] = it->second;
        return {};
    }
    std::error_code Rename(const Path& from, const Path& to) override {
        const auto it = files.find(from);
        if (it == files.end()) return std::make_error_code(std::errc::no_such_file_or_directory);
        // Taken out before the erase, which invalidates the iterator. Writing the target last
        // replaces a file already there and keeps the file when both names are equal.
        std::string contents = std::move(it->second);
        files.erase(it);
        files[to] = std::move(contents);
        return {};
    }
    std::error_code Unlink(const Path& path) override {
        return files.erase(path) != 0 ? std::error_code{}
                                      : std::make_error_code(std::errc::no_such_file_or_directory);
    }
    std::error_code SyncDirectory(const Path&) override { return {}; }
    bool Exists(const Path& path) override { return files.count(path) != 0; }
    std::error_code MakeDirectories(const Path&) override { return {}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rollover;
    static Logger logger;
    // A static's initialiser runs once per process, so echo is turned off on the first input only.
    static const bool silent = (logger.SetEchoToStderr(false, false), true);
    (void)silent;
    MemoryFileSystem disk;
    disk.files["/data/prefs.json"] = std::string(fuzz::Text(data, size));
    {
        PreferenceStore prefs(logger, disk);
        (void)prefs.Open("/data");
        (void)prefs.GetIntArray("UnlockedItems");
        (void)prefs.GetInt64("Coins");
        prefs.SetInt("FuzzMarker", 1);
        // The result of Open is ignored above, so saving has to succeed even after input that did
        // not load.
        if (!prefs.Save()) std::abort();
    }
    // A file the store wrote itself always reads back without loss.
    disk.files.erase("/data/prefs.json.bak");
    // The first store is destroyed and the .bak file erased by now, so this one starts from what
    // remains in the map.
    PreferenceStore again(logger, disk);
    if (again.Open("/data") != PreferenceLoad::Loaded || again.GetInt("FuzzMarker") != 1) std::abort();
    return 0;
}
