/*
 * Plays one looping track chosen by environment and lowers it while another source is sounding.
 * PlayFor settles which path is wanted and hands its synthesis to pending_; Update later takes the
 * finished clip, starts it and adjusts the volume each frame. playingPath_ names the loop from the
 * moment it is requested, so it can be set while nothing sounds yet. Awake has to store the source
 * first, since PlayFor and Update return without one.
 */
#include "levels/MusicPlayer.h"

#include <algorithm>
#include <utility>

#include "levels/Level.h"

#include "platform/audio/AudioSystem.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/loop/Engine.h"
#include "platform/loop/EngineShortcuts.h"

namespace rollover {

namespace {

struct CurrentPlayer {
    Ref<MusicPlayer> player;
};

// The duck eases down quickly when a sound starts and back up slowly, so short bursts of
// smashes do not make the music pump.
constexpr float kDuckDownPerSecond = 5.0f;
constexpr float kDuckUpPerSecond = 0.8f;

}  // namespace

MusicPlayer* MusicPlayer::Instance() {
    return Engine::Current().State<CurrentPlayer>().player.get();
}

void MusicPlayer::Awake() {
    Engine::Current().State<CurrentPlayer>().player = this;
    AudioSource* source = GetComponent<AudioSource>();
    if (!source) source = object().AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    source->volume = volume;
    source_ = source;
}

void MusicPlayer::Start() {
    // A level that took its environment before this player woke.
    if (const Level* level = Object::FindObjectOfType<Level>(); level && playingPath_.empty())
        PlayFor(level->environment);
}

void MusicPlayer::OnDestroy() {
    auto& current = Engine::Current().State<CurrentPlayer>().player;
    // Clears the slot only if it still points here; a newer player's Awake may have taken it over
    // and must stay registered.
    if (current.get() == this) current = nullptr;
    pending_ = {};  // a loop still being made is finished (on a worker) or dropped here
}

void MusicPlayer::PlayFor(Environment environment) {
    AudioSource* source = source_.get();
    if (!source) return;
    // The value 1 picks tracks[0]; 0 gives -1 and, like a value beyond the list, ends in an empty
    // path, which means silence.
    const int index = static_cast<int>(environment) - 1;
    const std::string path = index >= 0 && index < static_cast<int>(tracks.size())
                                 ? tracks[static_cast<size_t>(index)]
                                 : std::string();
    // The same path is left alone only while its loop plays or is still being made; if the source
    // has stopped, the loop is prepared again.
    if (path == playingPath_ && (path.empty() || source->isPlaying() || pending_.valid())) return;
    source->Stop();
    source->clip = nullptr;
    playingPath_.clear();
    pending_ = {};  // a loop no longer wanted
    if (path.empty()) return;
    TemplateLibrary& library = TemplateLibrary::Current();
    nlohmann::json descriptor;
    ContentError error;
    if (!library.ReadJson(path, descriptor, error)) {
        Log::Warning("Music: " + error.ToString());
        return;
    }
    // Set only once the descriptor has been read, so after a failed read the path stays empty and
    // a later call tries again.
    playingPath_ = path;
    pending_ = PendingAudioClip(std::move(descriptor), library.FileOf(path));
}

void MusicPlayer::Update() {
    AudioSource* source = source_.get();
    if (!source) return;
    if (pending_.Ready()) {
        AudioClipLoadResult loaded = pending_.Take();
        if (loaded.clip) {
            source->Play(std::move(loaded.clip));
        } else {
            Log::Warning("Music: " + loaded.error);
            playingPath_.clear();
        }
    }
    bool others = false;
    for (const AudioSource* playing : AudioSystem::Get().playingSources()) {
        if (playing != source) {
            others = true;
            break;
        }
    }
    const float target = others ? duckedShare : 1.0f;
    const float dt = static_cast<float>(Engine::Current().deltaTime());
    // With duckedShare at 0.45, falling from 1 takes 0.55 / 5 = 0.11 s and climbing back 0.55 /
    // 0.8, about 0.69 s; max and min keep a long frame from overshooting the target.
    duck_ = duck_ > target ? std::max(target, duck_ - kDuckDownPerSecond * dt)
                           : std::min(target, duck_ + kDuckUpPerSecond * dt);
    source->volume = volume * duck_;
}

void RegisterMusicPlayer(ComponentRegistry& registry) {
    registry.Add<MusicPlayer>("MusicPlayer")
        .Field("tracks", &MusicPlayer::tracks)
        .Field("volume", &MusicPlayer::volume)
        .Field("duckedShare", &MusicPlayer::duckedShare);
}

}  // namespace rollover
