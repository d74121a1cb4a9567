/*
 * Turns the text of a clip field into a shared clip and back. Read passes the string to
 * AudioClipLibrary, which returns the clip it already holds for that path or makes one from a
 * built-in name or a JSON descriptor. Write asks the library which path a clip came from. Both use
 * the current engine's library, so a clip is written as a path only by the engine that loaded it.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/loop/Engine.h"

namespace rollover {

namespace {
constexpr std::string_view kBuiltIn = "builtin:";
}

AudioClipLibrary& AudioClipLibrary::Current() {
    return Engine::Current().State<AudioClipLibrary>();
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Get(const std::string& path, ContentError& error) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    std::shared_ptr<const AudioClip> clip;
    // rfind from position 0 tests the prefix alone: "builtin:Pop" matches and leaves "Pop".
    if (path.rfind(kBuiltIn, 0) == 0) {
        clip = BuiltInAudioClip(path.substr(kBuiltIn.size()));
        if (!clip) error = {"", "", "unknown built-in sound '" + path + "'"};
    } else {
        TemplateLibrary& library = TemplateLibrary::Current();
        json descriptor;
        if (!library.ReadJson(path, descriptor, error)) return nullptr;
        AudioClipLoadResult result = ParseAudioClip(descriptor, library.FileOf(path));
        if (!result) {
            error = {library.FileOf(path), "", result.error};
            return nullptr;
        }
        clip = result.clip;
    }
    // Only successes are kept, so a path that failed is tried again on the next Get.
    if (clip) clips_[path] = clip;
    return clip;
}

std::string AudioClipLibrary::PathOf(const AudioClip* clip) const {
    // Compares addresses, not contents: a clip made in code is not found even if its samples equal
    // a loaded one's.
    for (const auto& [path, c] : clips_) {
        if (c.get() == clip) return path;
    }
    return {};
}

bool FieldCodec<std::shared_ptr<const AudioClip>>::Read(const json& j, std::shared_ptr<const AudioClip>& out,
                                                        ReadContext& ctx, const std::string& path) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) return ctx.Fail(path, "expected a sound path or \"builtin:<name>\"");
    ContentError error;
    out = AudioClipLibrary::Current().Get(j.get<std::string>(), error);
    // Errors for built-in sounds carry no file, so their message is shown alone.
    if (!out) return ctx.Fail(path, error.file.empty() ? error.message : error.ToString());
    return true;
}

json FieldCodec<std::shared_ptr<const AudioClip>>::Write(const std::shared_ptr<const AudioClip>& clip,
                                                         const WriteContext&) {
    if (!clip) return nullptr;
    const std::string path = AudioClipLibrary::Current().PathOf(clip.get());
    // A clip without a path is written as null, and so reads back as no clip.
    return path.empty() ? json(nullptr) : json(path);
}

void RegisterAudioTypes(ComponentRegistry& registry) {
    registry.Add<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Operation("Play", static_cast<void (AudioSource::*)()>(&AudioSource::Play))
        .Operation("Stop", &AudioSource::Stop);
    registry.Add<AudioListener>("AudioListener");
}

}  // namespace rollover
