#pragma once
// The template library: content reached by resource path exactly as the game names it
// ("Prefabs/ShortLevels/Level0" is content/Prefabs/ShortLevels/Level0.json). Parsed templates are
// cached for the lifetime of the engine. One library per engine (TemplateLibrary::Current()).

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/content/Template.h"

namespace rollover {

class TemplateLibrary {
public:
    [[nodiscard]] static TemplateLibrary& Current();

    // The content directory (default: ./content).
    void SetRoot(std::filesystem::path root);
    [[nodiscard]] const std::filesystem::path& root() const { return root_; }

    // Defines a template from JSON without a file (test fixtures and generated content); it shadows a
    // file of the same path.
    void Define(std::string path, json value);

    [[nodiscard]] bool Exists(std::string_view path) const;
    // The template, or nullptr with an error in the log when it is missing or bad.
    [[nodiscard]] std::shared_ptr<const Template> Get(std::string_view path);
    // The template, or nullptr silently when it does not exist (bad content still logs an error).
    [[nodiscard]] std::shared_ptr<const Template> TryGet(std::string_view path);
    // Whether the template has been read already (a later Get parses nothing).
    [[nodiscard]] bool IsCached(std::string_view path) const { return cache_.find(path) != cache_.end(); }
    // The template, or nullptr with the error.
    [[nodiscard]] std::shared_ptr<const Template> Load(std::string_view path, ContentError& error);

    // Any JSON content file by resource path (materials, meshes, sounds, ...).
    bool ReadJson(std::string_view path, json& out, ContentError& error) const;
    // "content/Prefabs/Level0.json" for errors and loaders.
    [[nodiscard]] std::string FileOf(std::string_view path) const;
    // Resource paths of every JSON file below a folder of the content ("" = all), sorted.
    [[nodiscard]] std::vector<std::string> List(std::string_view folder = "") const;

    // Resource paths may not leave the content directory.
    [[nodiscard]] static bool IsSafePath(std::string_view path);

private:
    std::filesystem::path root_ = "content";
    std::map<std::string, json, std::less<>> defined_;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> cache_;
    std::set<std::string, std::less<>> loading_;  // to catch a prefab that contains itself
};

}  // namespace rollover
