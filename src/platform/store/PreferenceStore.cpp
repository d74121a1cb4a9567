// Saving: the new contents go to prefs.json.tmp and are fsynced; the current prefs.json gets a second
// name, prefs.json.bak.tmp, which is renamed over prefs.json.bak; the temp file is renamed over
// prefs.json; the directory is fsynced. Every name is replaced by a rename, never removed first, so a
// crash at any point leaves a complete prefs.json (the old one until its rename, the new one after)
// and, once there has been one, a complete backup (the older one until its rename, then the one being
// replaced). Because saves always replace prefs.json by rename and never write into it, the backup
// keeps the previous contents even though it started as a link to the same file.
//
// Loading prefers prefs.json, then prefs.json.bak. A file that does not parse as the format described
// in the header is renamed aside (by link then unlink, so an earlier kept file is never replaced) and
// reported. A file that parses but holds entries of the wrong type or range keeps its good entries;
// the bad ones are named in one warning and the whole file gets a second name the same way, so
// nothing is lost when the next save leaves them out.

#include "platform/store/PreferenceStore.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/io/OutsideData.h"
#include "platform/math/Math.h"
#include "platform/store/Base64.h"

namespace rollover {

namespace {

using Path = std::filesystem::path;
using Json = nlohmann::json;

constexpr int kFormat = 1;
constexpr std::string_view kFileName = "prefs.json";
// Game times closer than this count as equal, so 30 frames of 1/60 s make the 0.5 s interval.
constexpr double kTimeTolerance = 1e-6;
constexpr uint8_t kInt32ArrayType = 1;
constexpr int kMaxKeptAside = 1000;

constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kMinusInfinity = "-Infinity";

Path WithSuffix(const Path& path, std::string_view suffix) {
    Path result = path;
    result += suffix;
    return result;
}
Path MainFile(const Path& directory) {
    return directory / kFileName;
}
Path BackupFile(const Path& directory) {
    return WithSuffix(MainFile(directory), ".bak");
}
Path TempFile(const Path& directory) {
    return WithSuffix(MainFile(directory), ".tmp");
}

// The shortest decimal that reads back as `value` when it exists as a double that converts back
// exactly (so 0.1f is written 0.1), else the float's exact value as a double.
Json FloatToJson(float value) {
    if (std::isnan(value)) return kNaN;
    if (std::isinf(value)) return value > 0 ? kInfinity : kMinusInfinity;
    const std::string text = math::FormatFloat(value);
    char* end = nullptr;
    const double shortest = std::strtod(text.c_str(), &end);
    const bool usable = end == text.c_str() + text.size() &&
                        std::fabs(shortest) <= std::numeric_limits<float>::max() &&
                        static_cast<float>(shortest) == value;
    return usable ? shortest : static_cast<double>(value);
}

// A JSON string holding `text`, invalid UTF-8 replaced by U+FFFD.
std::string JsonText(const std::string& text) {
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Appends `,\n  "name": {...}` holding the entries of type T, laid out as a JSON printer indenting by
// two spaces would. Written straight from the sorted entries, so a save costs time in proportion to
// the store's size (building a JSON object key by key would look each key up again).
template <typename T, typename Entries, typename ToText>
void AppendSection(std::string& text, std::string_view name, const Entries& entries, ToText toText) {
    text += ",\n  ";
    text += JsonText(std::string(name));
    text += ": {";
    bool empty = true;
    for (const auto& [key, value] : entries) {
        const T* typed = std::get_if<T>(&value);
        if (typed == nullptr) continue;
        text += empty ? "\n    " : ",\n    ";
        empty = false;
        text += JsonText(key);
        text += ": ";
        text += toText(*typed);
    }
    text += empty ? "}" : "\n  }";
}

// Nothing when the JSON value cannot be a stored float.
std::optional<float> FloatFromJson(const Json& value) {
    if (value.is_number()) {
        const double number = value.get<double>();
        if (!(std::fabs(number) <= std::numeric_limits<float>::max())) return std::nullopt;
        return static_cast<float>(number);
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == kNaN) return std::numeric_limits<float>::quiet_NaN();
        if (text == kInfinity) return std::numeric_limits<float>::infinity();
        if (text == kMinusInfinity) return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

std::optional<int32_t> IntFromJson(const Json& value) {
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(kMax)) return std::nullopt;
        return static_cast<int32_t>(number);
    }
    if (value.is_number_integer()) {
        const int64_t number = value.get<int64_t>();
        if (number < kMin || number > kMax) return std::nullopt;
        return static_cast<int32_t>(number);
    }
    return std::nullopt;
}

// Parses the file's text; on failure leaves the reason in `problem`. An entry whose value does not
// fit its section, or whose key an earlier section already holds, is left out and named in `dropped`
// (as `section "key"`), so one bad value costs only itself.
template <typename Entries>
bool ParseEntries(const std::string& text, Entries& entries, std::vector<std::string>& dropped,
                  std::string& problem) {
    Json root;
    if (!ParseOutsideJson(text, root, problem)) return false;
    if (!root.is_object()) {
        problem = "not a JSON object";
        return false;
    }
    const auto format = root.find("format");
    if (format == root.end() || !format->is_number_integer() || format->get<int64_t>() != kFormat) {
        problem = "format is not " + std::to_string(kFormat);
        return false;
    }
    // Reads one section; `convert` answers nothing for a value of the wrong type.
    const auto readSection = [&](const char* name, auto convert) {
        const auto section = root.find(name);
        if (section == root.end()) return true;
        if (!section->is_object()) {
            problem = std::string(name) + " is not an object";
            return false;
        }
        for (const auto& [key, value] : section->items()) {
            const auto converted = convert(value);
            if (!converted || !entries.emplace(key, *converted).second)
                dropped.push_back(std::string(name) + " " + JsonText(key));
        }
        return true;
    };
    return readSection("int", IntFromJson) && readSection("float", FloatFromJson) &&
           readSection("string", [](const Json& value) {
               return value.is_string() ? std::optional(value.get<std::string>()) : std::nullopt;
           });
}

// "a, b and 3 more" for a log line that stays short however many there are.
std::string ShortList(const std::vector<std::string>& names) {
    constexpr size_t kShown = 10;
    std::string list;
    for (size_t i = 0; i < names.size() && i < kShown; ++i) list += (i > 0 ? ", " : "") + names[i];
    if (names.size() > kShown) list += " and " + std::to_string(names.size() - kShown) + " more";
    return list;
}

// The answers of a folder that cannot give a file a second name.
bool IsNoHardLinks(std::error_code error) {
    return error == std::errc::too_many_links || error == std::errc::operation_not_permitted ||
           error == std::errc::operation_not_supported || error == std::errc::function_not_supported;
}

std::error_code CopyFile(FileSystem& files, const Path& from, const Path& to) {
    std::string text;
    if (const std::error_code error = files.ReadFile(from, text)) return error;
    return files.WriteFileSynced(to, text);
}

}  // namespace

Path DefaultDataDirectory() {
#ifdef __EMSCRIPTEN__
    return "/data";  // the page keeps it in the browser's storage
#endif
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && Path(dataHome).is_absolute()) return Path(dataHome) / "rollover";
    Path home;
    if (const char* homeVariable = std::getenv("HOME"); homeVariable != nullptr && *homeVariable != '\0') {
        home = homeVariable;
    } else {
        const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
        passwd account{};
        passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &account, buffer.data(), buffer.size(), &found) == 0 &&
            found != nullptr && found->pw_dir != nullptr) {
            home = found->pw_dir;
        }
    }
    if (home.empty()) return {};
    return home / ".local" / "share" / "rollover";
}

PreferenceStore::PreferenceStore(Logger& logger, FileSystem& files) : logger_(logger), files_(files) {}

PreferenceStore::~PreferenceStore() {
    SaveInBackground(false);  // what the worker still writes is told like any other save
}

// --- entries -------------------------------------------------------------------------------------

template <typename T>
const T* PreferenceStore::Find(std::string_view key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : std::get_if<T>(&it->second);
}

void PreferenceStore::Put(std::string_view key, Value value) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    MarkChanged();
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const int32_t* value = Find<int32_t>(key);
    return value != nullptr ? *value : defaultValue;
}
void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    Put(key, value);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(key);
    return value != nullptr ? *value : defaultValue;
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value != nullptr ? *value : std::string(defaultValue);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    if (const auto it = entries_.find(key); it != entries_.end()) entries_.erase(it);
    MarkChanged();
}

void PreferenceStore::DeleteAll() {
    entries_.clear();
    MarkChanged();
}

// --- stored forms --------------------------------------------------------------------------------

int64_t PreferenceStore::GetInt64(std::string_view key) const {
    const std::string name(key);
    const auto low = static_cast<uint32_t>(GetInt(name + "_lowBits"));
    const auto high = static_cast<uint32_t>(GetInt(name + "_highBits"));
    return static_cast<int64_t>((uint64_t{high} << 32) | low);
}

void PreferenceStore::SetInt64(std::string_view key, int64_t value) {
    const std::string name(key);
    const auto bits = static_cast<uint64_t>(value);
    SetInt(name + "_lowBits", static_cast<int32_t>(static_cast<uint32_t>(bits)));
    SetInt(name + "_highBits", static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)));
}

std::vector<int32_t> PreferenceStore::GetIntArray(std::string_view key) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return {};
    const std::string* text = std::get_if<std::string>(&it->second);
    const auto block = text != nullptr ? DecodeBase64(*text) : std::nullopt;
    if (!block || block->empty() || (block->size() - 1) % 4 != 0) {
        logger_.Write(LogLevel::Error, "Corrupt preference file for " + std::string(key));
        return {};
    }
    if ((*block)[0] != kInt32ArrayType) {
        logger_.Write(LogLevel::Error, std::string(key) + " is not a Int32 array");
        return {};
    }
    std::vector<int32_t> values;
    values.reserve((block->size() - 1) / 4);
    for (size_t i = 1; i < block->size(); i += 4) {
        const uint32_t bits = uint32_t{(*block)[i]} | (uint32_t{(*block)[i + 1]} << 8) |
                              (uint32_t{(*block)[i + 2]} << 16) | (uint32_t{(*block)[i + 3]} << 24);
        values.push_back(static_cast<int32_t>(bits));
    }
    return values;
}

void PreferenceStore::SetIntArray(std::string_view key, const std::vector<int32_t>& values) {
    std::vector<uint8_t> block;
    block.reserve(1 + values.size() * 4);
    block.push_back(kInt32ArrayType);
    for (const int32_t value : values) {
        const auto bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) block.push_back(static_cast<uint8_t>(bits >> shift));
    }
    SetString(key, EncodeBase64(block));
}

// --- loading -------------------------------------------------------------------------------------

PreferenceLoad PreferenceStore::Open(const Path& directory) {
    if (directory.empty()) {
        logger_.Write(LogLevel::Error, "No preference directory given; preferences stay in memory");
        return PreferenceLoad::Defaults;
    }
    if (worker_) {
        worker_->WaitUntilIdle();
        (void)TakeBackgroundOutcomes();
    }
    directory_ = directory;
    entries_.clear();
    changed_ = false;
    mainFileGood_ = false;
    savingHeld_ = false;
    failedSaves_ = 0;
    if (const std::error_code error = files_.MakeDirectories(directory)) {
        logger_.Write(LogLevel::Error, "Could not create the preference directory " + directory.string() +
                                           ": " + error.message());
    }

    const Path mainFile = MainFile(directory);
    ReadResult main = ReadFile(mainFile);
    if (main.status == ReadStatus::Ok) {
        ReportDropped(mainFile, main);
        entries_ = std::move(main.entries);
        // A file with bad entries is rewritten without them and never becomes the backup.
        mainFileGood_ = main.dropped.empty();
        changed_ = !mainFileGood_;
        return PreferenceLoad::Loaded;
    }
    ReportUnusable(mainFile, main);

    const Path backupFile = BackupFile(directory);
    ReadResult backup = ReadFile(backupFile);
    if (backup.status == ReadStatus::Missing && main.status == ReadStatus::Missing)
        return PreferenceLoad::Fresh;
    if (backup.status == ReadStatus::Ok) {
        ReportDropped(backupFile, backup);
        entries_ = std::move(backup.entries);
        changed_ = true;  // so the next end of frame writes a good prefs.json again
        logger_.Write(LogLevel::Warning, "Preferences restored from " + backupFile.string());
        HoldSavingIfUnreadable(main.status, backup.status);
        return PreferenceLoad::RecoveredFromBackup;
    }
    ReportUnusable(backupFile, backup);
    logger_.Write(LogLevel::Error, "No usable preference file in " + directory.string() + "; using defaults");
    HoldSavingIfUnreadable(main.status, backup.status);
    return PreferenceLoad::Defaults;
}

void PreferenceStore::HoldSavingIfUnreadable(ReadStatus main, ReadStatus backup) {
    if (main != ReadStatus::Unreadable && backup != ReadStatus::Unreadable) return;
    savingHeld_ = true;
    logger_.Write(LogLevel::Error,
                  "Progress will not be saved this run, so as not to replace a preference "
                  "file in " +
                      directory_.string() + " that could not be read");
}

PreferenceStore::ReadResult PreferenceStore::ReadFile(const Path& path) {
    ReadResult result;
    std::string text;
    if (const std::error_code error = files_.ReadFile(path, text)) {
        result.status =
            error == std::errc::no_such_file_or_directory ? ReadStatus::Missing : ReadStatus::Unreadable;
        result.problem = error.message();
        return result;
    }
    result.status = ParseEntries(text, result.entries, result.dropped, result.problem) ? ReadStatus::Ok
                                                                                       : ReadStatus::Corrupt;
    if (!result.dropped.empty()) result.text = std::move(text);
    return result;
}

void PreferenceStore::ReportUnusable(const Path& path, const ReadResult& result) {
    switch (result.status) {
        case ReadStatus::Ok:
        case ReadStatus::Missing:  // the caller words this, since it depends on the backup
            return;
        case ReadStatus::Unreadable:
            logger_.Write(LogLevel::Error,
                          "Could not read preference file " + path.string() + ": " + result.problem);
            return;
        case ReadStatus::Corrupt: {
            logger_.Write(LogLevel::Error,
                          "Corrupt preference file " + path.string() + ": " + result.problem);
            const std::optional<Path> aside = KeepAside(path, nullptr);
            logger_.Write(LogLevel::Error,
                          aside ? "Kept the corrupt preference file as " + aside->string()
                                : "Could not keep the corrupt preference file " + path.string() + " aside");
            return;
        }
    }
}

void PreferenceStore::ReportDropped(const Path& path, const ReadResult& result) {
    if (result.dropped.empty()) return;
    const std::optional<Path> aside = KeepAside(path, &result.text);
    logger_.Write(LogLevel::Warning, "Left out " + std::to_string(result.dropped.size()) +
                                         " bad entries of preference file " + path.string() + ": " +
                                         ShortList(result.dropped) + "; " +
                                         (aside ? "the whole file is kept as " + aside->string()
                                                : "the whole file could not be kept aside"));
}

std::optional<Path> PreferenceStore::KeepAside(const Path& path, const std::string* copyOf) {
    for (int n = 1; n <= kMaxKeptAside; ++n) {
        const Path aside = WithSuffix(path, ".corrupt-" + std::to_string(n));
        std::error_code error = files_.Link(path, aside);
        if (error == std::errc::file_exists) continue;
        if (error && files_.Exists(aside)) continue;
        // Without hard links: a copy is written out, a move is a rename to the free name.
        if (error)
            error = copyOf != nullptr ? files_.WriteFileSynced(aside, *copyOf) : files_.Rename(path, aside);
        if (!error && copyOf == nullptr && files_.Exists(path)) error = files_.Unlink(path);
        if (error) return std::nullopt;
        return aside;
    }
    return std::nullopt;
}

// --- saving --------------------------------------------------------------------------------------

std::string PreferenceStore::Serialize() const {
    std::string text = "{\n  \"format\": " + std::to_string(kFormat);
    AppendSection<int32_t>(text, "int", entries_, [](int32_t value) { return std::to_string(value); });
    AppendSection<float>(text, "float", entries_, [](float value) { return FloatToJson(value).dump(); });
    AppendSection<std::string>(text, "string", entries_, JsonText);
    text += "\n}\n";
    return text;
}

std::string PreferenceStore::SaveFailure(std::string_view step, const Path& path, std::error_code error) {
    return std::string(step) + " " + path.string() + " failed: " + error.message();
}

std::string PreferenceStore::WriteFiles(const std::string& text) {
    const Path mainFile = MainFile(directory_);
    const Path backupFile = BackupFile(directory_);
    const Path tempFile = TempFile(directory_);
    const Path backupTemp = WithSuffix(backupFile, ".tmp");
    const auto dropTemps = [&] {
        (void)files_.Unlink(tempFile);
        (void)files_.Unlink(backupTemp);
    };

    if (const std::error_code error = files_.WriteFileSynced(tempFile, text)) {
        dropTemps();
        return SaveFailure("writing", tempFile, error);
    }
    if (mainFileGood_) {
        // A name left by a kill in the middle of the last save.
        std::error_code error = files_.Unlink(backupTemp);
        if (error && error != std::errc::no_such_file_or_directory) {
            dropTemps();
            return SaveFailure("removing", backupTemp, error);
        }
        // A prefs.json removed behind our back just means there is nothing to back up. Where the
        // folder has no hard links (a browser's, a FAT drive's), the backup is a copy.
        error = files_.Link(mainFile, backupTemp);
        if (IsNoHardLinks(error)) error = CopyFile(files_, mainFile, backupTemp);
        if (error && error != std::errc::no_such_file_or_directory) {
            dropTemps();
            return SaveFailure("linking", backupTemp, error);
        }
        // When the backup already is this file, as a kill between the two renames leaves it, the
        // rename changes nothing and the next save removes the spare name.
        if (!error) error = files_.Rename(backupTemp, backupFile);
        if (error && error != std::errc::no_such_file_or_directory) {
            dropTemps();
            return SaveFailure("renaming", backupTemp, error);
        }
    }
    if (const std::error_code error = files_.Rename(tempFile, mainFile)) {
        dropTemps();
        return SaveFailure("renaming", tempFile, error);
    }
    mainFileGood_ = true;
    writes_.fetch_add(1, std::memory_order_relaxed);
    if (const std::error_code error = files_.SyncDirectory(directory_)) {
        return SaveFailure("syncing", directory_, error);
    }
    return {};
}

bool PreferenceStore::Finished(const std::string& failure) {
    if (!failure.empty()) {
        // Only the first failure in a row is told; the rest would repeat it at every retry.
        if (failedSaves_ == 0) {
            logger_.Write(LogLevel::Error, "Could not save preferences to " + MainFile(directory_).string() +
                                               ": " + failure +
                                               ". Progress cannot be saved until this is fixed; retrying");
        }
        ++failedSaves_;
        changed_ = true;
        return false;
    }
    if (failedSaves_ > 0)
        logger_.Write(LogLevel::Info, "Preferences saved again to " + MainFile(directory_).string());
    failedSaves_ = 0;
    return true;
}

bool PreferenceStore::TakeBackgroundOutcomes() {
    bool saved = true;
    if (worker_) {
        for (const std::string& outcome : worker_->TakeOutcomes()) saved = Finished(outcome);
    }
    return saved;
}

void PreferenceStore::SaveInBackground(bool on) {
    if (on == (worker_ != nullptr)) return;
    if (on) {
        worker_ = std::make_unique<SaveWorker>([this](const std::string& text) { return WriteFiles(text); });
        return;
    }
    worker_->WaitUntilIdle();
    (void)TakeBackgroundOutcomes();
    worker_.reset();
}

bool PreferenceStore::Save() {
    lastSaveAttempt_ = lastFrameTime_;
    if (savingHeld_) return false;  // said once, when the store was opened
    changed_ = false;
    if (isInMemory()) return true;
    if (!worker_) return Finished(WriteFiles(Serialize()));
    worker_->Submit(Serialize());
    worker_->WaitUntilIdle();
    return TakeBackgroundOutcomes();
}

void PreferenceStore::RequestSave() {
    if (!worker_ || isInMemory()) {
        (void)Save();
        return;
    }
    lastSaveAttempt_ = lastFrameTime_;
    if (savingHeld_) return;
    (void)TakeBackgroundOutcomes();
    changed_ = false;
    worker_->Submit(Serialize());
}

void PreferenceStore::EndOfFrame(double gameTime) {
    lastFrameTime_ = gameTime;
    (void)TakeBackgroundOutcomes();
    // After failures in a row the wait doubles, up to kLongestRetryInterval.
    const double interval =
        failedSaves_ == 0
            ? kAutosaveInterval
            : std::min(kLongestRetryInterval, std::ldexp(kAutosaveInterval, std::min(failedSaves_, 16) - 1));
    if (!changed_ || savingHeld_ || gameTime - lastSaveAttempt_ < interval - kTimeTolerance) return;
    RequestSave();  // a failure is logged once and the store stays changed, so a later frame retries
}

void PreferenceStore::OnFocusLost() {
    if (changed_) RequestSave();
}

void PreferenceStore::OnQuit() {
    if (changed_) {
        (void)Save();
    } else if (worker_) {
        worker_->WaitUntilIdle();
        (void)TakeBackgroundOutcomes();
    }
}

bool PreferenceStore::hasUnsavedChanges() const {
    return changed_ || (worker_ && worker_->busy());
}

}  // namespace rollover
