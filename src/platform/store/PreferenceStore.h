#pragma once
// The player's preferences: typed entries (32-bit int, float, string) by key. The store lives in
// memory; once opened on a directory it loads prefs.json from there and saves back to it so that a
// prefs.json always exists and is never half-written, keeping the previous save as prefs.json.bak.
//
// File: {"format": 1, "int": {key: integer}, "float": {key: number}, "string": {key: text}}. Floats
// are written so they read back bit for bit; NaN and the infinities, which JSON cannot hold as
// numbers, are written as the strings "NaN", "Infinity" and "-Infinity".

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/FileSystem.h"
#include "platform/store/SaveWorker.h"

namespace rollover {

// What Open found.
enum class PreferenceLoad : uint8_t {
    Fresh,                // no prefs.json and no backup: a new install (not an error)
    Loaded,               // prefs.json read
    RecoveredFromBackup,  // prefs.json missing, corrupt or unreadable; prefs.json.bak read instead
    Defaults,             // neither file usable; the store starts empty
};

// $XDG_DATA_HOME/rollover when that variable holds an absolute path, else $HOME/.local/share/rollover
// (HOME falling back to the account's home directory). Empty when no home directory is known. In a
// browser, /data (which the page keeps in its storage).
[[nodiscard]] std::filesystem::path DefaultDataDirectory();

class PreferenceStore {
public:
    // Least game time between two saves made by EndOfFrame, in seconds.
    static constexpr double kAutosaveInterval = 0.5;
    // Longest wait, in game seconds, between two attempts of EndOfFrame while saves keep failing.
    static constexpr double kLongestRetryInterval = 30.0;

    // An in-memory store: nothing is read or written until Open. `logger` and `files` must outlive it.
    explicit PreferenceStore(Logger& logger, FileSystem& files = LocalFileSystem());
    // Waits for a save still being written in the background.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Creates `directory` if needed, replaces every entry with those of its prefs.json and saves there
    // from now on. Never fails: a corrupt file is logged as an error naming it, renamed aside to
    // prefs.json.corrupt-<n> (never replacing an earlier one), and the backup's values are used
    // (else none). Entries of the wrong type or out of range (an int beyond 32 bits, a float beyond
    // float's range, a number under "string", a key in two sections: the first stands) are left out
    // with one warning naming them, the rest loaded, and the whole file kept as prefs.json.corrupt-<n>
    // too. After a recovery the next end of frame writes a fresh prefs.json. An empty `directory` is
    // a logged error that changes nothing. A file that exists but cannot be read (no permission, a
    // read error) is left as it is, and since any save would replace it, nothing is saved this run
    // (said once): the next start, with the file readable again, finds the player's progress.
    PreferenceLoad Open(const std::filesystem::path& directory);
    [[nodiscard]] bool isInMemory() const { return directory_.empty(); }
    // Empty for an in-memory store.
    [[nodiscard]] const std::filesystem::path& directory() const { return directory_; }

    // Entries. A key holds one value of one type; setting it with another type replaces it. Getting a
    // missing key, or a key that holds another type, answers the default. Strings are UTF-8 (invalid
    // bytes are saved as U+FFFD).
    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, int32_t value);
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetFloat(std::string_view key, float value);
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);
    [[nodiscard]] bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // A 64-bit integer as two int entries, key + "_lowBits" and key + "_highBits", each half's 32 bits
    // read as a signed int. A missing half reads as 0.
    [[nodiscard]] int64_t GetInt64(std::string_view key) const;
    void SetInt64(std::string_view key, int64_t value);

    // An int array as a string entry holding the Base64 of a block: byte 0 is the type code 1, then
    // each element as 4 bytes, little-endian. A missing key reads as an empty array; a bad block reads
    // as an empty array and logs an error.
    [[nodiscard]] std::vector<int32_t> GetIntArray(std::string_view key) const;
    void SetIntArray(std::string_view key, const std::vector<int32_t>& values);

    // Saves now (an in-memory store just forgets that it changed). False when the save failed (an
    // error is logged for the first of failures in a row) and, silently, while saving is held back
    // after an unreadable file; the store then stays changed, and prefs.json still holds a complete
    // save: the previous one, unless only the final directory sync failed.
    [[nodiscard]] bool Save();
    // Called once per frame with the frame's game time (seconds): saves when the store changed and
    // at least kAutosaveInterval has passed since the last save or attempt (a Save between frames
    // counts as made at the last frame's time). A failed save is retried after the same interval,
    // doubled after each further failure in a row up to kLongestRetryInterval. Of failures in a row
    // only the first is logged, saying that progress cannot be saved; the save that ends them is
    // logged as information.
    void EndOfFrame(double gameTime);
    // Starts a save at once: without waiting for it when saves run in the background (its outcome is
    // told at a later end of frame), else the same as Save.
    void RequestSave();
    // Save at once if the store changed: focus loss without waiting (RequestSave), quit waiting for
    // every save to be written.
    void OnFocusLost();
    void OnQuit();
    // Whether a change is not yet known to be on disk (a background save still being written counts).
    [[nodiscard]] bool hasUnsavedChanges() const;
    // How many saves have replaced prefs.json since the store was made, so that a copy of the
    // folder kept elsewhere can follow.
    [[nodiscard]] uint64_t writes() const { return writes_.load(std::memory_order_relaxed); }

    // Off at first. When on, the saves of EndOfFrame, RequestSave and OnFocusLost are written and
    // fsynced by a worker thread, so no frame waits for the disk: the caller only lays out the text.
    // Save and OnQuit wait for their save. The file is as safe as before: a kill leaves the last save
    // that finished or the one being written, so it loses at most the changes of the last
    // kAutosaveInterval and of a save the disk was still taking. Turning it off waits for the worker.
    void SaveInBackground(bool on);

private:
    using Value = std::variant<int32_t, float, std::string>;
    using Entries = std::map<std::string, Value, std::less<>>;

    enum class ReadStatus : uint8_t { Ok, Missing, Unreadable, Corrupt };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        Entries entries;
        std::string problem;               // why the file is unreadable or corrupt
        std::vector<std::string> dropped;  // entries left out, as `section "key"`
        std::string text;                  // the file's text when entries were left out
    };

    template <typename T>
    [[nodiscard]] const T* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);
    void MarkChanged() { changed_ = true; }

    [[nodiscard]] ReadResult ReadFile(const std::filesystem::path& path);
    // Logs the problem of a file that did not load and moves a corrupt one aside.
    void ReportUnusable(const std::filesystem::path& path, const ReadResult& result);
    // Names the entries left out of a file that loaded in one warning and keeps the file aside.
    void ReportDropped(const std::filesystem::path& path, const ReadResult& result);
    // Gives `path` the first free name path.corrupt-<n> and answers it. The original name goes unless
    // `copyOf` (the file's text, written out where hard links are not to be had) is given.
    [[nodiscard]] std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path,
                                                                 const std::string* copyOf);
    // Stops saving for this run, saying so, when either file exists but could not be read.
    void HoldSavingIfUnreadable(ReadStatus main, ReadStatus backup);
    [[nodiscard]] std::string Serialize() const;
    // Writes `text` as the new prefs.json; answers why it failed, or an empty string. Runs on the
    // worker's thread when saves run in the background, so it touches only the files,
    // mainFileGood_ and (reading) directory_.
    [[nodiscard]] std::string WriteFiles(const std::string& text);
    [[nodiscard]] static std::string SaveFailure(std::string_view step, const std::filesystem::path& path,
                                                 std::error_code error);
    // Tells a save's outcome (an empty failure is success) and keeps the count of failures in a row;
    // answers whether it saved.
    bool Finished(const std::string& failure);
    // Finished for each background save written since the last call; answers the last one's outcome.
    bool TakeBackgroundOutcomes();

    Logger& logger_;
    FileSystem& files_;
    std::filesystem::path directory_;
    Entries entries_;
    bool changed_ = false;
    // Whether prefs.json holds a good save, so a save may keep it as the backup. Stays false for a
    // corrupt or unreadable file, which must never replace a good backup.
    bool mainFileGood_ = false;
    // Set when a file could not be read: nothing is written until the store is opened again.
    bool savingHeld_ = false;
    int failedSaves_ = 0;  // failed saves in a row
    std::atomic<uint64_t> writes_ = 0;
    double lastFrameTime_ = -std::numeric_limits<double>::infinity();
    double lastSaveAttempt_ = -std::numeric_limits<double>::infinity();
    std::unique_ptr<SaveWorker> worker_;  // last, so it stops before what it writes through goes
};

}  // namespace rollover
