/*
 * Simulates particles on the CPU and reads their settings from a JSON descriptor. Update passes
 * the frame's delta to Simulate, which ages and moves live particles, drops the dead ones, then
 * walks the playback clock through bursts and rate emission and hands counts to Emit, which adds
 * particles through EmitOne. The clock, the index of the next burst and the fractional emission
 * debt belong together, so whatever moves the clock must also put the other two right. The burst
 * index runs forward through the list, so bursts have to be sorted by time, as the parser leaves
 * them.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/Engine.h"
#include "platform/render/DescriptorReader.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ResourceLibrary.h"

namespace rollover {

namespace {
constexpr float kGravity = 9.81f;
}  // namespace

void ParticleSystem::SeedFromEngine() {
    // One draw from the engine's generator per play keeps the game's own sequence independent of
    // how many particles an effect happens to emit.
    const uint32_t hi = object().engine().random().NextU32();
    // The draw fills the high half and the slot index the low half, so systems in different slots
    // get different seeds even from equal draws.
    random_.Seed((static_cast<uint64_t>(hi) << 32) | slotId().index);
}

void ParticleSystem::Play() {
    // Particles left alive by an earlier Stop() stay; what restarts is the clock, the debt, the
    // burst index and the random sequence.
    if (playing_) return;
    SeedFromEngine();
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    emitDebt_ = 0;
    nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::SetTime(float seconds) {
    time_ = std::max(0.0f, seconds);
    // With a duration of 5, asking for 12 lands at 2.
    if (loop && duration > 0) time_ = std::fmod(time_, duration);
    emitDebt_ = 0;
    // Bursts before the new time count as done and one exactly at it still fires: with bursts at
    // 0, 1 and 2, moving to 1 leaves the index on the second.
    nextBurst_ = 0;
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time < time_) ++nextBurst_;
}

void ParticleSystem::Emit(int count) {
    // Requests over the limit are dropped, not queued: with 995 of 1000 alive, Emit(20) adds 5.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    const float v = math::Clamp01(variation);
    // Each call draws again, so speed, size and lifetime vary independently; variation 0.5 and a
    // draw of 0.4 scale by 0.8. The order of draws in this method decides what a seeded run
    // replays.
    auto vary = [&](float x) { return x * (1.0f - v * random_.Value()); };
    // A direction in the cone: uniform over the cap of the unit sphere within shapeAngle.
    const float angle = std::clamp(shapeAngle, 0.0f, 180.0f) * math::kDeg2Rad;
    const float cosMin = std::cos(angle);
    // Equal steps in z cut equal areas from a sphere, so a uniform z spreads directions evenly
    // instead of crowding the axis. At 60 degrees cosMin is 0.5, and a draw of 0.5 gives z = 0.75.
    const float z = 1.0f - random_.Value() * (1.0f - cosMin);
    const float phi = random_.Range(0.0f, 2 * math::kPi);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    const Vector3 localDir{r * std::cos(phi), r * std::sin(phi), z};
    Vector3 localPos{0, 0, 0};
    if (shapeRadius > 0) {
        // The square root keeps the disc evenly filled: half the radius holds a quarter of the
        // area, and a draw of 0.25 lands there.
        const float rr = shapeRadius * std::sqrt(random_.Value());
        const float a = random_.Range(0.0f, 2 * math::kPi);
        localPos = {rr * std::cos(a), rr * std::sin(a), 0};
    }
    Particle p;
    const float speed = vary(startSpeed);
    if (simulationSpace == ParticleSpace::World) {
        p.position = transform().TransformPoint(localPos);
        p.velocity = transform().TransformDirection(localDir) * speed;
    } else {
        p.position = localPos;
        p.velocity = localDir * speed;
    }
    p.startColor = randomColor ? Color::Lerp(startColor, startColor2, random_.Value()) : startColor;
    p.size = vary(startSize);
    // The floor keeps the age / lifetime divisions in ColorOf and SizeOf away from zero.
    p.lifetime = std::max(vary(startLifetime), 1e-3f);
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0) return;
    // Age and move what is alive.
    Vector3 gravity{0, -kGravity * gravityModifier, 0};
    // Gravity points down in the world, so a rotated local system needs it turned into its own
    // frame.
    if (simulationSpace == ParticleSpace::Local) gravity = transform().InverseTransformDirection(gravity);
    for (Particle& p : particles_) {
        p.age += seconds;
        // Velocity changes before position, so the new speed does the moving: from rest, 0.1 s at
        // 9.81 gives a drop of 0.0981.
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
    }
    // Dead particles go before emission, which frees room under maxParticles; those emitted below
    // start at age 0 and first move in the next call.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) return;
    if (emitting_) {
        float remaining = seconds;
        // Walk through cycle ends so bursts and rate emission are exact across a loop.
        while (remaining > 0 && emitting_) {
            // At time 0.9 of a 1 s loop, a 0.3 s call takes a step of 0.1, wraps, then takes one
            // of 0.2. Without a duration the whole call is one step.
            const float cycleLeft = duration > 0 ? std::max(duration - time_, 0.0f) : remaining;
            const float step = std::min(remaining, cycleLeft);
            const float end = time_ + step;
            while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= end + 1e-6f) {
                Emit(bursts[nextBurst_].count);
                ++nextBurst_;
            }
            emitDebt_ += std::max(emissionRate, 0.0f) * step;
            // The fraction is carried over: rate 10 over 0.25 s makes a debt of 2.5, so 2 are
            // emitted and 0.5 waits. The small bias lets a debt just under a whole number through.
            const int whole = static_cast<int>(std::floor(emitDebt_ + 1e-4f));
            if (whole > 0) {
                emitDebt_ -= static_cast<float>(whole);
                Emit(whole);
            }
            time_ = end;
            remaining -= step;
            if (duration > 0 && time_ >= duration - 1e-6f) {
                if (loop) {
                    time_ = 0;
                    nextBurst_ = 0;
                } else {
                    time_ = duration;
                    emitting_ = false;
                }
            }
            // A looping system that starts at its cycle's end takes an empty step, but the wrap
            // above has reset the clock, so the next pass advances.
            if (step <= 0 && !loop) break;
        }
    } else if (duration > 0) {
        time_ = std::min(time_ + seconds, duration);
    }
    // A one-shot system ends here once its last particle is gone; until then Play() does nothing.
    if (!emitting_ && !loop && particles_.empty()) playing_ = false;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    if (!colorOverLifetime) return p.startColor;
    const float t = math::Clamp01(p.age / p.lifetime);
    const Color g = Color::Lerp(lifetimeStartColor, lifetimeEndColor, t);
    return Color(p.startColor.r * g.r, p.startColor.g * g.g, p.startColor.b * g.b, p.startColor.a * g.a);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = math::Clamp01(p.age / p.lifetime);
    // With endSizeScale 0.5, a particle halfway through its life is drawn at 0.75 of its size.
    return p.size * math::LerpUnclamped(1.0f, endSizeScale, t);
}

void ParticleSystem::OnEnable() {
    RenderWorld::Add(object().engine().State<RenderWorld>().particleSystems, this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    RenderWorld::Remove(object().engine().State<RenderWorld>().particleSystems, this);
    // Clearing playing_ here is what lets Play() start afresh when the system is enabled again.
    Stop(true);
}

void ParticleSystem::Update() {
    Simulate(object().engine().deltaTime());
}

ParticleLoadResult ParseParticleSystem(const nlohmann::json& descriptor, std::string_view file) {
    ParticleLoadResult result;
    try {
        DescriptorObject o(descriptor, "");
        // Defaults come from the struct itself, since each read passes the current value as the
        // fallback.
        ParticleSettings s;
        s.duration = o.Positive("duration", s.duration);
        s.loop = o.Bool("loop", s.loop);
        s.playOnAwake = o.Bool("playOnAwake", s.playOnAwake);
        s.startLifetime = o.Positive("startLifetime", s.startLifetime);
        s.startSpeed = o.Float("startSpeed", s.startSpeed);
        s.startSize = o.NonNegative("startSize", s.startSize);
        s.startColor = o.Colour("startColor", s.startColor);
        s.randomColor = o.Bool("randomColor", s.randomColor);
        s.startColor2 = o.Colour("startColor2", s.startColor2);
        s.variation = o.InRange("variation", s.variation, 0, 1);
        s.gravityModifier = o.Float("gravityModifier", s.gravityModifier);
        s.maxParticles = o.Int("maxParticles", s.maxParticles, 1, kMaxParticlesLimit);
        s.emissionRate = o.NonNegative("emissionRate", s.emissionRate);
        for (const auto& element : o.Array("bursts")) {
            DescriptorObject b(element.value, element.pointer);
            ParticleBurst burst;
            burst.time = b.NonNegative("time", burst.time);
            burst.count = b.Int("count", burst.count, 0, kMaxParticlesLimit);
            b.Finish();
            s.bursts.push_back(burst);
        }
        // Simulate and SetTime stop at the first burst that is not yet due, so an unsorted list
        // would hold back earlier ones.
        std::sort(s.bursts.begin(), s.bursts.end(),
                  [](const auto& a, const auto& b) { return a.time < b.time; });
        s.shapeAngle = o.InRange("shapeAngle", s.shapeAngle, 0, 180);
        s.shapeRadius = o.NonNegative("shapeRadius", s.shapeRadius);
        s.colorOverLifetime = o.Bool("colorOverLifetime", s.colorOverLifetime);
        s.lifetimeStartColor = o.Colour("lifetimeStartColor", s.lifetimeStartColor);
        s.lifetimeEndColor = o.Colour("lifetimeEndColor", s.lifetimeEndColor);
        s.endSizeScale = o.NonNegative("endSizeScale", s.endSizeScale);
        const std::string space = o.String("simulationSpace", "local");
        if (space != "local" && space != "world")
            o.Fail("simulationSpace", "expected \"local\" or \"world\"");
        s.simulationSpace = space == "world" ? ParticleSpace::World : ParticleSpace::Local;
        const std::string material = o.String("material", "");
        if (!material.empty()) {
            Engine* engine = Engine::CurrentOrNull();
            // Without a current engine there is no library to look in, so a named material is an
            // error.
            s.material = engine ? engine->State<MaterialLibrary>().Get(material) : nullptr;
            if (!s.material) o.Fail("material", "no material \"" + material + "\"");
        }
        o.Finish();
        // Reached when nothing above has thrown; after a DescriptorError the result keeps default
        // settings and ok stays false.
        result.settings = std::move(s);
        result.ok = true;
    } catch (const DescriptorError& e) {
        result.error = e.Describe(file);
    }
    return result;
}

}  // namespace rollover
