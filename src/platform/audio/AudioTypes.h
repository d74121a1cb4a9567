#pragma once
// Clips as content and the audio components in the registry. A clip field holds a resource path
// ("Sounds/Pop" is content/Sounds/Pop.json, a synthesis descriptor) or a built-in sound
// ("builtin:Pop"); clips are synthesised once per engine and shared.

#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/content/Codecs.h"
#include "platform/content/Registry.h"

namespace rollover {

class AudioClipLibrary {
public:
    [[nodiscard]] static AudioClipLibrary& Current();
    // The clip, or null with the error naming the file and field.
    std::shared_ptr<const AudioClip> Get(const std::string& path, ContentError& error);
    // The path a clip was loaded from ("" for clips made in code).
    [[nodiscard]] std::string PathOf(const AudioClip* clip) const;

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

template <>
struct FieldCodec<std::shared_ptr<const AudioClip>> {
    static std::string Name() { return "sound"; }
    static bool Read(const json& j, std::shared_ptr<const AudioClip>& out, ReadContext& ctx,
                     const std::string& path);
    static json Write(const std::shared_ptr<const AudioClip>& clip, const WriteContext&);
};

template <>
struct MayNameObjects<std::shared_ptr<const AudioClip>> : std::false_type {};

void RegisterAudioTypes(ComponentRegistry& registry);

}  // namespace rollover
