// Particle systems: emission over time, bursts, Stop, playback, activation, the seed, descriptors.

#include <gmock/gmock.h>

#include <cmath>

#include "platform/render/ParticleSystem.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

using nlohmann::json;

// Runs an engine frame by frame and checks the particle counts, clock and positions of a
// ParticleSystem, then what ParseParticleSystem makes of good and bad descriptors. Most simulation
// tests start from MakeSystem, which emits 10 particles a second that live 10 seconds, and change
// settings from there. With those round numbers the expected counts can be worked out from the
// number of frames run.
class ParticleSystemTest : public EngineFixture {
protected:
    ParticleSystem* MakeSystem(bool playOnAwake = true) {
        Object* o = Object::Create("Effect");
        // The object is inactive while the component is added and set up, so that playOnAwake and
        // the other settings are in place when activation starts the system. On an active object
        // it would start playing as soon as it was added.
        o->SetActive(false);
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->startLifetime = 10;
        ps->emissionRate = 10;
        o->SetActive(true);
        return ps;
    }
    // Seconds simulated so far: every frame, the first included, advances by its delta.
    [[nodiscard]] double Elapsed() const { return engine.frameCount() * kFrame; }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndBurstsOnTime) {
    ParticleSystem* ps = MakeSystem();
    ps->bursts = {{0.5f, 7}};
    EXPECT_TRUE(ps->isPlaying());
    // The frames add up to 30, 61 and 121, or 0.5, 1.02 and 2.02 seconds, for 5 + 7, 10 + 7 and 20
    // + 7 particles.
    for (int frames : {30, 31, 60}) {
        Frames(frames);
        SCOPED_TRACE(Elapsed());
        const int burst = Elapsed() >= 0.5 ? 7 : 0;
        // The small addition keeps a product that should be whole, such as 10 * 0.5, from being
        // floored to one less after rounding.
        EXPECT_EQ(ps->particleCount(), static_cast<int>(std::floor(10 * Elapsed() + 1e-6)) + burst);
    }
    EXPECT_NEAR(ps->time(), Elapsed() - 5.0 * std::floor(Elapsed() / 5.0), 1e-4);

    // 27 particles are alive here. Another two seconds would make 47, none of them old enough to
    // die, so the count stops at the cap.
    ps->maxParticles = 30;
    Frames(120);
    EXPECT_EQ(ps->particleCount(), 30);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndTheRestDieAtTheEndOfTheirLives) {
    ParticleSystem* ps = MakeSystem();
    ps->startLifetime = 1;
    Frames(30);  // half a second
    const int alive = ps->particleCount();
    EXPECT_EQ(alive, 5);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    Frames(30);
    EXPECT_LE(ps->particleCount(), alive);
    EXPECT_GT(ps->particleCount(), 0);
    // 61 frames after Stop is more than the one second lifetime, so even a particle emitted just
    // before Stop is gone.
    Frames(31);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    Frames(30);
    EXPECT_EQ(ps->particleCount(), 5);
    // Passing true removes the live particles at once, without waiting for a frame.
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ASystemThatDoesNotLoopStopsWhenItsLastParticleDies) {
    ParticleSystem* ps = MakeSystem();
    ps->loop = false;
    ps->duration = 1;
    ps->startLifetime = 0.5f;
    Frames(85);  // 1.42 s: emission over, the last particles still alive
    EXPECT_TRUE(ps->isPlaying());
    // A system counts as playing while particles remain, even when emission has ended; its time
    // then rests at the duration instead of wrapping.
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_FLOAT_EQ(ps->time(), 1.0f);
    // The last particles, emitted near 1 s, die near 1.5 s. Frame 85 is at 1.42 s and frame 91 at
    // 1.52 s, so the stop falls between them.
    Frames(6);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlaysOnActivationAndClearsWhenDeactivated) {
    ParticleSystem* ps = MakeSystem();
    Frames(30);
    EXPECT_GT(ps->particleCount(), 0);
    ps->object().SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    Frames(30);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->object().SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    // Activation starts over; the half second played before is not resumed.
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);

    ParticleSystem* manual = MakeSystem(false);
    Frames(30);
    EXPECT_FALSE(manual->isPlaying());
    EXPECT_EQ(manual->particleCount(), 0);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    // A new engine for each run leaves the seed as the one difference between them. It has to
    // exist before Object::Create, which takes no engine argument.
    auto run = [](uint64_t seed) {
        EngineOptions options;
        options.seed = seed;
        Engine e(options);
        Object* o = Object::Create("Spray");
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->shapeAngle = 40;
        // The wide cone and the variation let random numbers show in the positions, so that
        // different seeds can be told apart.
        ps->variation = 0.5f;
        ps->gravityModifier = 1;
        for (int i = 0; i < 40; ++i) e.Tick(kFrame);
        std::vector<Vector3> positions;
        for (const Particle& p : ps->particles()) positions.push_back(p.position);
        return positions;
    };
    const auto a = run(7), b = run(7), c = run(8);
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleSystemTest, ParticlesLeaveWithinTheCone) {
    ParticleSystem* ps = MakeSystem();
    ps->shapeAngle = 10;
    ps->startSpeed = 2;
    ps->emissionRate = 200;
    ps->object().transform().SetEulerAngles({-90, 0, 0});  // forward is up
    // Puts the velocities in world axes, so they can be compared with the world's up, which is the
    // cone's axis after the turn above.
    ps->simulationSpace = ParticleSpace::World;
    Frames(20);
    // 200 a second for a third of a second should give about 66; the check makes sure the loop has
    // particles to look at.
    ASSERT_GT(ps->particleCount(), 20);
    for (const Particle& p : ps->particles()) {
        // The dot product of two unit vectors is the cosine of the angle between them. The extra
        // 0.01 degrees absorbs rounding in acos.
        EXPECT_LE(std::acos(glm::dot(glm::normalize(p.velocity), math::kUp)) * math::kRad2Deg, 10.01f);
    }
}

TEST_F(ParticleSystemTest, DescriptorsFillTheSettingsOrNameTheBadField) {
    const ParticleLoadResult good = ParseParticleSystem(json::parse(R"({
        "startColor": [1, 0.8, 0.2], "emissionRate": 0, "bursts": [{"time": 0.2, "count": 40}, {"count": 5}],
        "shapeAngle": 35, "colorOverLifetime": true, "loop": false, "duration": 1, "simulationSpace": "world"
    })"),
                                                        "content/Particles/Confetti.json");
    ASSERT_TRUE(good) << good.error;
    EXPECT_EQ(good.settings.startColor, Color(1, 0.8f, 0.2f, 1));
    ASSERT_EQ(good.settings.bursts.size(), 2u);
    // The burst without a time gets 0 and so moves ahead of the one at 0.2, though it is listed
    // second.
    EXPECT_FLOAT_EQ(good.settings.bursts[0].time, 0.0f);  // sorted by time
    EXPECT_EQ(good.settings.bursts[1].count, 40);
    EXPECT_EQ(good.settings.simulationSpace, ParticleSpace::World);

    // The last row shows that the material name is looked up during parsing, so a name with no
    // material behind it is a descriptor error.
    const struct {
        const char* descriptor;
        const char* error;
    } cases[] = {
        {R"({"startLifetime": 0})", "c.json: /startLifetime: must be > 0"},
        {R"({"shapeAngle": 270})", "c.json: /shapeAngle: must be between 0 and 180"},
        {R"({"bursts": [{"time": 1, "cont": 3}]})", "c.json: /bursts/0/cont: unknown field"},
        {R"({"maxParticles": 2.5})", "c.json: /maxParticles: expected a whole number"},
        {R"({"simulationSpace": "galaxy"})", "c.json: /simulationSpace: expected \"local\" or \"world\""},
        {R"({"material": "Particles/Nope"})", "c.json: /material: no material \"Particles/Nope\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.descriptor);
        const ParticleLoadResult r = ParseParticleSystem(json::parse(c.descriptor), "c.json");
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, c.error);
    }
}

}  // namespace
}  // namespace rollover::testing
