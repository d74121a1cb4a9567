#pragma once
// ParticleSystem: emits particles from a cone along its object's forward (+z) and simulates them
// in the engine's frame (its Update), with a generator seeded from the engine's, so a seeded run
// replays the same. The renderer draws each system's particles as camera-facing quads in one
// batch. The settings are plain fields (ParticleSettings), also readable from a descriptor:
//
//   {"startColor": [1, 0.8, 0.2], "emissionRate": 0, "bursts": [{"time": 0, "count": 40}],
//    "shapeAngle": 35, "startSpeed": 4, "startLifetime": 1.2, "gravityModifier": 1,
//    "colorOverLifetime": true, "loop": false, "duration": 1}
//
// Playback: Play() starts from time 0 (doing nothing if already playing); Stop() ends emission at
// once and lets live particles finish (Stop(true) also removes them); isPlaying() is true from
// Play() until Stop(), or for a system that does not loop, until its duration has passed and its
// last particle has died. With playOnAwake the system plays whenever it becomes enabled on an
// active object; becoming disabled clears it.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/math/Random.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace rollover {

// Most particles one system keeps, and one burst emits (content asking for more is an error).
inline constexpr int kMaxParticlesLimit = 100000;

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 10;
};

enum class ParticleSpace : uint8_t {
    Local,  // particles move with the system's object
    World,  // particles stay where they were emitted
};

struct ParticleSettings {
    float duration = 5;  // seconds of one cycle
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 2;  // seconds
    float startSpeed = 3;     // units per second
    float startSize = 0.3f;   // units across
    Color startColor = Color::white;
    // When set, each particle's start colour is picked between startColor and startColor2.
    bool randomColor = false;
    Color startColor2 = Color::white;
    // 0 to 1: each particle's speed, size and lifetime are scaled by a random factor in
    // [1 - variation, 1].
    float variation = 0.0f;
    float gravityModifier = 0;  // times 9.81 units/s² downwards
    int maxParticles = 1000;
    float emissionRate = 10;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    float shapeAngle = 25;  // degrees from the forward axis to the edge of the cone
    float shapeRadius = 0;  // radius of the emitting disc (0: a point)
    // Colour over lifetime: the start colour is multiplied by a gradient from lifetimeStartColor
    // to lifetimeEndColor (by default a fade to transparent).
    bool colorOverLifetime = false;
    Color lifetimeStartColor = Color::white;
    Color lifetimeEndColor{1, 1, 1, 0};
    // Size at the end of life relative to the start (1 keeps the size).
    float endSizeScale = 1.0f;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    // Drawn with this material ("Particles" shader); nullptr: soft round dots.
    std::shared_ptr<Material> material;
};

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    Color startColor;
    float size = 0;
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public Component, public ParticleSettings {
public:
    void Play();
    void Stop(bool clear = false);
    // Removes every live particle (playback goes on).
    void Clear();
    [[nodiscard]] bool isPlaying() const { return playing_; }
    [[nodiscard]] bool isEmitting() const { return playing_ && emitting_; }
    // Playback time in seconds (within the cycle for a looping system).
    [[nodiscard]] float time() const { return time_; }
    // Moves playback to `seconds` (bursts at later times of the cycle still fire).
    void SetTime(float seconds);
    [[nodiscard]] int particleCount() const { return static_cast<int>(particles_.size()); }
    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
    // Emits `count` particles now (even when stopped), up to maxParticles.
    void Emit(int count);
    // Advances the simulation; the engine calls this every frame with the frame's delta.
    void Simulate(float seconds);

    // A particle's colour and size now.
    [[nodiscard]] Color ColorOf(const Particle& p) const;
    [[nodiscard]] float SizeOf(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EmitOne();
    void SeedFromEngine();

    std::vector<Particle> particles_;
    RandomGenerator random_;
    float time_ = 0;
    float emitDebt_ = 0;
    size_t nextBurst_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
};

struct ParticleLoadResult {
    bool ok = false;
    ParticleSettings settings;
    std::string error;  // "<file>: <json pointer>: <what is wrong>"
    explicit operator bool() const { return ok; }
};

// Reads particle settings from a descriptor (field names as in ParticleSettings; "material" is a
// resource path in the current engine's MaterialLibrary).
[[nodiscard]] ParticleLoadResult ParseParticleSystem(const nlohmann::json& descriptor, std::string_view file);

}  // namespace rollover
