/*
 * Turns resource paths into parsed templates, taking the JSON from definitions held in memory or
 * from files under the root folder. Load does the main work: it answers from cache_, or else
 * fetches the JSON through ReadJson, parses it and stores the result; Get and TryGet wrap it with
 * logging. The parser is handed this library, so a nested prefab comes back into Load, and
 * loading_ holds the paths whose parse is still running. Definitions are looked up before the
 * disk, and changing the root empties the cache.
 */
#include "platform/content/TemplateLibrary.h"

#include <algorithm>

#include "platform/io/OutsideData.h"
#include "platform/loop/Engine.h"

namespace rollover {

namespace fs = std::filesystem;

TemplateLibrary& TemplateLibrary::Current() {
    return Engine::Current().State<TemplateLibrary>();
}

// Definitions survive a change of root, and a template that a caller still holds stays alive
// through its shared_ptr.
void TemplateLibrary::SetRoot(fs::path root) {
    root_ = std::move(root);
    cache_.clear();
}

void TemplateLibrary::Define(std::string path, json value) {
    // A cached parse would hide the new value from Load. The erase comes first because the next
    // statement moves from path.
    cache_.erase(path);
    defined_[std::move(path)] = std::move(value);
}

// Judges whole segments between slashes: "a//b" and "a/" fail on an empty one and "a/../b" on
// "..", while "a..b" passes.
bool TemplateLibrary::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    if (path.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// Appends the extension as text, so a dot in the name survives: "Levels/v1.2" becomes
// "Levels/v1.2.json" below the root. The path is not checked here.
std::string TemplateLibrary::FileOf(std::string_view path) const {
    return (root_ / (std::string(path) + ".json")).string();
}

bool TemplateLibrary::Exists(std::string_view path) const {
    if (!IsSafePath(path)) return false;
    if (defined_.count(path) != 0) return true;
    if (cache_.find(path) != cache_.end()) return true;  // read already: no look at the disk
    // With an error code the query does not throw on a file system error; it reads as not
    // existing.
    std::error_code ec;
    return fs::is_regular_file(FileOf(path), ec);
}

bool TemplateLibrary::ReadJson(std::string_view path, json& out, ContentError& error) const {
    const std::string file = FileOf(path);
    if (!IsSafePath(path)) {
        error = {std::string(path), "", "bad resource path (must be relative and stay inside the content)"};
        return false;
    }
    if (auto it = defined_.find(path); it != defined_.end()) {
        out = it->second;
        return true;
    }
    std::string text, why;
    switch (ReadOutsideFile(file, text, why)) {
        case ReadStatus::Missing:
            error = {file, "", "missing content file for '" + std::string(path) + "'"};
            return false;
        case ReadStatus::Failed:
            error = {file, "", "content file for '" + std::string(path) + "' " + why};
            return false;
        case ReadStatus::Ok:
            break;
    }
    // The file was read, but its text may still be malformed or nested too deeply; why then holds
    // the reason.
    if (!ParseOutsideJson(text, out, why)) {
        error = {file, "", why};
        return false;
    }
    return true;
}

std::shared_ptr<const Template> TemplateLibrary::Load(std::string_view path, ContentError& error) {
    // The cache comes before the cycle check, so a prefab used twice by siblings is simply a hit
    // the second time.
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    // If A nests B and B nests A, the inner Load of A finds A still in the set and fails, which
    // ends the recursion.
    if (loading_.count(path) != 0) {
        error = {FileOf(path), "", "template '" + std::string(path) + "' contains itself"};
        return nullptr;
    }
    if (!Exists(path)) {
        error = {"", "", "missing template '" + std::string(path) + "'"};
        return nullptr;
    }
    json j;
    if (!ReadJson(path, j, error)) return nullptr;
    loading_.insert(std::string(path));
    auto t = std::make_shared<Template>();
    t->path = std::string(path);
    const bool ok = ParseTemplate(
        j, defined_.count(path) ? "<defined " + std::string(path) + ">" : FileOf(path), *this, *t, error);
    // Removed on failure too, or a later attempt would be reported as a cycle. A failed template
    // is not cached, so the next Load reads it again.
    loading_.erase(std::string(path));
    if (!ok) return nullptr;
    cache_[std::string(path)] = t;
    return t;
}

std::shared_ptr<const Template> TemplateLibrary::Get(std::string_view path) {
    ContentError error;
    auto t = Load(path, error);
    if (!t) Log::Error(error.ToString());
    return t;
}

std::shared_ptr<const Template> TemplateLibrary::TryGet(std::string_view path) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;  // no look at the disk
    // Asking first keeps a missing template out of the log, because Get would report it as an
    // error.
    if (!Exists(path)) return nullptr;
    return Get(path);
}

std::vector<std::string> TemplateLibrary::List(std::string_view folder) const {
    std::vector<std::string> out;
    const fs::path base = folder.empty() ? root_ : root_ / std::string(folder);
    std::error_code ec;
    if (fs::is_directory(base, ec)) {
        for (auto it = fs::recursive_directory_iterator(base, ec); it != fs::recursive_directory_iterator();
             ++it) {
            if (!it->is_regular_file() || it->path().extension() != ".json") continue;
            // Relative to the root even when a subfolder is listed, so the result can be passed to
            // Load. Dropping the 5 characters of ".json" turns "Prefabs/Lid.json" into
            // "Prefabs/Lid".
            std::string rel = fs::relative(it->path(), root_, ec).generic_string();
            rel.resize(rel.size() - 5);
            out.push_back(rel);
        }
    }
    for (const auto& [p, _] : defined_) {
        // The added slash keeps folder "Prefabs" from matching "PrefabsOld/Lid".
        if (folder.empty() || p.rfind(std::string(folder) + "/", 0) == 0) out.push_back(p);
    }
    // A definition that shadows a file is listed twice up to here; unique removes only neighbours,
    // so the sort must come first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace rollover
