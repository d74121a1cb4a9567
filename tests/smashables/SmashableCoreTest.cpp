// The smashable base: the progress model (gates, ranges, completion, mirroring), the owner wheel,
// smash reports and their trace, the shake, the bounce force, effects and sounds.

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/services/CameraShake.h"
#include "smashables/SmashFixture.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

// A kind that records what the progress model hands it and lets tests call the base's helpers.
class ProbeSmashable : public Smashable {
public:
    struct Call {
        float progress;
        int index;
        Direction direction;
    };
    // Calls pile up over all frames and are not cleared between them, so a test must count the
    // call from the first frame as well as those from later moves.
    std::vector<Call> calls;

    using Smashable::ApplyForce;
    using Smashable::GetPlayerDirection;
    using Smashable::Once;
    using Smashable::PlaySound;
    using Smashable::PrepareExecuteList;
    using Smashable::Shake;
    using Smashable::Smashed;
    using Smashable::SpawnAllParticles;
    using Smashable::SpawnParticle;
    using Smashable::StopSound;

    // The base start comes first, then the lookup of the sound bank and the audio source. Without
    // that lookup the sound tests would have nothing to play through. Because it happens on the
    // object's first frame, an object added after the bank is gone ends up without one.
    void Start() override {
        Smashable::Start();
        FindSoundComponents();
    }

protected:
    // Does nothing but record, so what a test sees is the base's own choice of progress, index and
    // direction, with no smash or sound mixed in.
    void ProcessProgressChange(float progress, int index, Direction direction) override {
        calls.push_back({progress, index, direction});
    }
};

using SmashableCoreTest = SmashFixture;

// What the kind receives for a sequence of wheel positions, one frame each. The object stands at
// z = 0; the wheel starts at the first position (the first frame sees it too).
struct ProgressCase {
    const char* name;
    // A range's place in this list is the index that the expected calls carry.
    std::vector<SmashRange> ranges;
    // Just the signs matter in these cases: a negative x or z mirrors the object and so turns the
    // distance around.
    Vector3 scale;
    // Wheel (y, z) per frame.
    std::vector<std::pair<float, float>> wheel;
    // (progress, index) per call, in order.
    std::vector<std::pair<float, int>> expected;
};

// With the object at z = 0 the distance d is -z of the wheel, or z when the object is mirrored,
// and progress is (d - start) / (end - start). For d = 0.75 the range {0.5, 1} gives 0.25 / 0.5 =
// 0.5, and the falling range {1, 0} gives -0.25 / -1 = 0.25. A range already passed gives a single
// 1, and one not yet reached gives no call.
TEST_F(SmashableCoreTest, ProgressModelTurnsTheWheelsDistanceIntoRangeProgress) {
    // Both gates let their limit through: d = 3 on {2, 4} reports (3 - 2) / 2 = 0.5 while 3.5 is
    // silent, and a height of 1.4 reports while 1.5 and -1.5 do not. In the landing cases the
    // middle frame is at height 2, so it is gated out. On landing at d = 2 the range is completed
    // if its last progress was 0.8, but not if it was 0.9.
    const std::vector<ProgressCase> cases = {
        {"inside", {{0, 1}}, {1, 1, 1}, {{0, -0.25f}, {0, -0.5f}}, {{0.25f, 0}, {0.5f, 0}}},
        {"exactly 0 and 1 are inside", {{0, 1}}, {1, 1, 1}, {{0, 0}, {0, -1}}, {{0, 0}, {1, 0}}},
        {"a crossing in one frame gives one call with 1",
         {{0, 1}},
         {1, 1, 1},
         {{0, 0.5f}, {0, -2}, {0, -2.5f}},
         {{1, 0}}},
        {"beyond the range when first near completes it once",
         {{0, 1}},
         {1, 1, 1},
         {{0, -2.5f}, {0, -2}},
         {{1, 0}}},
        {"back inside after completion reports again",
         {{0, 1}},
         {1, 1, 1},
         {{0, -2}, {0, -0.5f}},
         {{1, 0}, {0.5f, 0}}},
        {"before the range nothing", {{0, 1}}, {1, 1, 1}, {{0, 0.5f}, {0, 2}}, {}},
        {"every range in list order, each by its own rule",
         {{0, 1}, {-1, 0}, {0.5f, 1}, {1, 2}},
         {1, 1, 1},
         {{0, -0.75f}},
         {{0.75f, 0}, {1, 1}, {0.5f, 2}}},
        {"a falling range grows while d falls", {{1, 0}}, {1, 1, 1}, {{0, -0.75f}}, {{0.25f, 0}}},
        {"track gate at 3", {{2, 4}}, {1, 1, 1}, {{0, -3.5f}, {0, -3}}, {{0.5f, 0}}},
        {"vertical gate at 1.4",
         {{0, 1}},
         {1, 1, 1},
         {{1.5f, -0.25f}, {-1.5f, -0.5f}, {1.4f, -0.75f}},
         {{0.75f, 0}}},
        {"landing beyond a range seen at most 0.8 completes it",
         {{0, 1}},
         {1, 1, 1},
         {{0, -0.8f}, {2, -1.5f}, {0, -2}},
         {{0.8f, 0}, {1, 0}}},
        {"landing beyond a range seen above 0.8 does nothing",
         {{0, 1}},
         {1, 1, 1},
         {{0, -0.9f}, {2, -1.5f}, {0, -2}},
         {{0.9f, 0}}},
        {"start equal to end completes once d passes it",
         {{0.5f, 0.5f}},
         {1, 1, 1},
         {{0, -0.25f}, {0, -0.5f}, {0, -0.75f}, {0, -1}},
         {{1, 0}}},
        {"mirrored in x", {{0, 1}}, {-1, 1, 1}, {{0, 0.25f}}, {{0.25f, 0}}},
        {"mirrored in z", {{0, 1}}, {1, 1, -1}, {{0, 0.25f}}, {{0.25f, 0}}},
        {"mirrored in both counts once", {{0, 1}}, {-1, 1, -1}, {{0, 0.25f}}, {{0.25f, 0}}},
    };
    // All cases share one fixture, so the wheel stays where the last case left it and the level
    // has its first frame only in the first case. Later probes rely on the level and delegate that
    // Add gives them.
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeSmashable* probe = Add<ProbeSmashable>(c.name, 0, c.ranges, 0);
        probe->transform().SetLocalScale(c.scale);
        // The wheel must be in place before Begin, because that frame already measures the
        // distance. Left at its old position, it would add or lose a call and shift the expected
        // list.
        wheel->transform().SetPosition({0, c.wheel.front().first, c.wheel.front().second});
        Begin();
        // Starts at 1 since Begin has used up the first position. The pairs hold (y, z) but MoveTo
        // takes z first, hence the swapped order.
        for (size_t i = 1; i < c.wheel.size(); ++i) MoveTo(c.wheel[i].second, c.wheel[i].first);

        // The count is asserted, not just expected, because the loop below uses the same index for
        // both lists and would read past the end of the shorter one.
        ASSERT_EQ(probe->calls.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_FLOAT_EQ(probe->calls[i].progress, c.expected[i].first) << "call " << i;
            EXPECT_EQ(probe->calls[i].index, c.expected[i].second) << "call " << i;
        }
        // The probe must go before the next case, and the extra frame lets the removal take effect
        // while nothing else has been added.
        Object::Destroy(&probe->object());
        Frames(1);
    }
}

// Mirroring in both x and z gives the same swap as mirroring in one; the two do not cancel out.
TEST_F(SmashableCoreTest, DirectionIsTheWheelsSwappedForMirroredObjects) {
    const struct {
        Vector3 scale;
        Direction goingRight;
    } cases[] = {
        {{1, 1, 1}, Direction::right},
        {{-1, 1, 1}, Direction::left},
        {{1, 1, -1}, Direction::left},
        {{-1, 1, -1}, Direction::left},
    };
    std::vector<ProbeSmashable*> probes;
    for (const auto& c : cases) {
        // Each object sees the wheel inside its wide range from either side.
        ProbeSmashable* p = Add<ProbeSmashable>("Probe", 0, {{-2, 2}}, 0);
        p->transform().SetLocalScale(c.scale);
        probes.push_back(p);
    }
    // From here the wheel goes through z = 1, 0.5, 0.5 and 1. The distance stays between -1 and 1
    // for plain and mirrored objects alike, inside {-2, 2}, so each of the four frames yields one
    // call, even the one where the wheel stands still.
    wheel->transform().SetPosition({0, 0, 1});
    Begin();
    MoveTo(0.5f);  // towards smaller z: right
    MoveTo(0.5f);  // stopped
    MoveTo(1.0f);  // back: left
    for (size_t i = 0; i < probes.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& calls = probes[i]->calls;
        // The first call comes from Begin and its direction is left unchecked, as there is no move
        // by MoveTo behind it. The three moves give calls 1 to 3.
        ASSERT_EQ(calls.size(), 4u);
        const Direction right = cases[i].goingRight;
        const Direction left = right == Direction::right ? Direction::left : Direction::right;
        EXPECT_EQ(calls[1].direction, right);
        EXPECT_EQ(calls[2].direction, Direction::still);
        EXPECT_EQ(calls[3].direction, left);
    }
}

// Two computer wheels and one of the person's are present, so the test covers both the match by
// type and the choice among several of one type.
TEST_F(SmashableCoreTest, OnlyTheLastWheelOfTheObjectsPlayerTypeDrivesIt) {
    Player* computer = AddWheel("Computer", Player::Type::AI, kStartZ);
    Player* laterComputer = AddWheel("LaterComputer", Player::Type::AI, kStartZ);
    ProbeSmashable* mine = Add<ProbeSmashable>("Mine", 0, {{0, 1}}, 0);
    ProbeSmashable* theirs = Add<ProbeSmashable>("Theirs", 0, {{0, 1}}, 0);
    // Set before Begin, because the object binds its wheel on the first frame.
    theirs->playerType = Player::Type::AI;
    Begin();
    EXPECT_EQ(mine->Owner(), wheel);
    EXPECT_EQ(theirs->Owner(), laterComputer);

    // This wheel is of the right type for one of the objects and inside its range, yet must cause
    // no call, since a later wheel of that type is the owner.
    MoveTo(-0.5f, 0, computer);  // not the owner of either
    MoveTo(-0.5f, 0, laterComputer);
    EXPECT_TRUE(mine->calls.empty());
    ASSERT_EQ(theirs->calls.size(), 1u);
    EXPECT_FLOAT_EQ(theirs->calls[0].progress, 0.5f);

    // The owner has to leave the range first. A wheel resting inside a range is reported again
    // each frame, so the next move of the person's wheel would otherwise add a second call here.
    MoveTo(kStartZ, 0, laterComputer);
    MoveTo(-0.25f);
    ASSERT_EQ(mine->calls.size(), 1u);
    EXPECT_EQ(theirs->calls.size(), 1u);
}

TEST_F(SmashableCoreTest, AnObjectWithoutAWheelOfItsTypeStaysStill) {
    ProbeSmashable* orphan = Add<ProbeSmashable>("Orphan", 0, {{0, 1}}, 0);
    orphan->playerType = Player::Type::AI;
    Begin();
    MoveTo(-0.5f);
    EXPECT_EQ(orphan->Owner(), nullptr);
    EXPECT_TRUE(orphan->calls.empty());
    // With no owner these two have no wheel to ask or push, and the test passes if they simply
    // return.
    orphan->Shake();
    orphan->ApplyForce();
    EXPECT_EQ(orphan->GetPlayerDirection(), Direction::still);
}

// Hit points stop at zero but reporting does not: with 2 hit points, three calls report 2 to 1, 1
// to 0 and 0 to 0. An object that starts at 0 reports 0 to 0 at once.
TEST_F(SmashableCoreTest, SmashedLowersHitPointsToZeroAndReportsEveryCall) {
    ProbeSmashable* apple = Add<ProbeSmashable>("Apple", 2.5f, {{0, 1}}, 0);
    apple->hp = 2;
    apple->item = Item::Mandarin;
    ProbeSmashable* empty = Add<ProbeSmashable>("Empty", 0, {}, 0);
    empty->hp = 0;
    Begin();

    for (int i = 0; i < 3; ++i) apple->Smashed();
    empty->Smashed();

    ASSERT_EQ(reports->reports.size(), 4u);
    const int expected[][2] = {{2, 1}, {1, 0}, {0, 0}, {0, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(reports->reports[i].smashable, i < 3 ? apple : empty);
        EXPECT_EQ(reports->reports[i].beforeHp, expected[i][0]);
        EXPECT_EQ(reports->reports[i].currentHp, expected[i][1]);
    }
    EXPECT_EQ(apple->CurrentHp(), 0);

    // The trace gets one line per call too, including those that change no hit points. The object
    // is named by its path from the level root.
    ASSERT_EQ(smashTrace.size(), 4u);
    EXPECT_EQ(smashTrace[0]["object"], "Level/Apple");
    EXPECT_EQ(smashTrace[0]["item"], "Mandarin");
    EXPECT_FLOAT_EQ(smashTrace[0]["z"].get<float>(), 2.5f);
    EXPECT_EQ(smashTrace[0]["beforeHp"], 2);
    EXPECT_EQ(smashTrace[0]["currentHp"], 1);
}

TEST_F(SmashableCoreTest, WithoutADelegateSmashedStillLowersHitPoints) {
    ProbeSmashable* apple = Add<ProbeSmashable>("Apple", 0, {}, 0);
    apple->hp = 3;
    Begin();
    // Must come after Begin, which sets the delegate of all smashables under the root and would
    // undo this.
    apple->smashDelegate = nullptr;
    apple->Smashed();
    EXPECT_EQ(apple->CurrentHp(), 2);
    EXPECT_TRUE(reports->reports.empty());
    // The trace line is written whether or not there is a delegate to tell.
    EXPECT_EQ(smashTrace.size(), 1u);
}

TEST_F(SmashableCoreTest, TheLevelCountsReportsFromItsObjects) {
    // Counts smashes and ignores the other level events, which have to be present because the
    // interface demands them.
    struct Counter : Component, ILevel {
        int smashes = 0;
        void LevelDidMovePlayerFirstTime(Level&) override {}
        void LevelDidProgress(Level&, float, float) override {}
        void LevelDidCollectKey(Level&) override {}
        void LevelDidSmash(Level&) override { ++smashes; }
        void LevelDidComplete(Level&, float) override {}
        void LevelDidFail(Level&) override {}
        void LevelDidDisplayTutorial(Level&) override {}
        void LevelDidHideTutorial(Level&) override {}
        void LevelDidEnterPitStop(Level&, PitStop&) override {}
    };
    auto* counter = root->AddComponent<Counter>();
    level->levelDelegate = static_cast<ILevel*>(counter);
    ProbeSmashable* apple = Add<ProbeSmashable>("Apple", 0, {}, 0);
    // Begin would point the delegates back at the recorder after the frame, and the level would
    // then never hear of the smash. A bare frame keeps the level's own wiring, which replaces the
    // delegate set by Add.
    Frames(1);  // the level, not the test, is the delegate here
    apple->Smashed();
    EXPECT_EQ(counter->smashes, 1);
}

TEST_F(SmashableCoreTest, ShakesOnlyForThePersonsWheel) {
    Object* cam = Object::Create("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->AddComponent<CameraShaker>();
    // Gives the second object an owner. Without it, the missing shake could be put down to the
    // missing wheel instead of the wheel's type.
    AddWheel("Computer", Player::Type::AI, kStartZ);
    ProbeSmashable* mine = Add<ProbeSmashable>("Mine", 0, {}, 0);
    ProbeSmashable* theirs = Add<ProbeSmashable>("Theirs", 0, {}, 0);
    theirs->playerType = Player::Type::AI;
    Begin();

    // The order matters for the counts: the computer's object goes first and must leave them at 0,
    // so the 1 that follows can only come from the other object.
    theirs->Shake();
    EXPECT_EQ(CameraShakeService::Current().activeShakes(), 0u);
    mine->Shake();
    EXPECT_EQ(CameraShakeService::Current().activeShakes(), 1u);
}

TEST_F(SmashableCoreTest, ABiggerOrTougherObjectShakesTheCameraHarderAndLonger) {
    // The reference object shakes as every smash did before; the strength stays within bounds.
    const SmashShake reference = SmashShake::For(SmashShake::kReferenceSize, 1);
    EXPECT_FLOAT_EQ(reference.magnitude, 2.0f);
    EXPECT_FLOAT_EQ(reference.fadeOut, 0.1f);
    const SmashShake tiny = SmashShake::For(0.05f, 1), huge = SmashShake::For(50.0f, 99);
    EXPECT_GT(tiny.magnitude, 0.0f);
    // The upper bound is 2 * 2 * 1.5 = 6, three times the reference strength, even for a size of
    // 50 and a toughness of 99.
    EXPECT_LE(huge.magnitude, 2.0f * 2.0f * 1.5f);
    // Strength is compared along one argument at a time: first size with toughness fixed at 1,
    // then toughness with size fixed at 1.
    EXPECT_LT(SmashShake::For(0.6f, 1).magnitude, SmashShake::For(1.4f, 1).magnitude);
    EXPECT_LT(SmashShake::For(1.0f, 1).magnitude, SmashShake::For(1.0f, 3).magnitude);

    // Measured on the objects themselves: a small grape-sized one and a big one, as they stand.
    Object* cam = Object::Create("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->AddComponent<CameraShaker>();
    ProbeSmashable* small = Add<ProbeSmashable>("Small", 0, {}, 1);
    ProbeSmashable* big = Add<ProbeSmashable>("Big", 4, {}, 1);
    small->transform().SetLocalScale({0.3f, 0.3f, 0.3f});
    big->transform().SetLocalScale({3, 3, 3});
    Begin();
    CameraShakeService& shakes = CameraShakeService::Current();
    // Reads the strength right after the shake starts, before any frame can fade it, then counts
    // frames until the service is quiet. Running it to the end also keeps one object's shake out
    // of the next one's measurement. The limit of 120 frames stops a shake that never ends from
    // hanging the test.
    const auto shakeFrames = [&](ProbeSmashable* s, float& magnitude) {
        s->Shake();
        magnitude = shakes.strongestMagnitude();
        int frames = 0;
        while (shakes.isShaking() && frames < 120) {
            Frames(1);
            ++frames;
        }
        return frames;
    };
    float smallMagnitude = 0, bigMagnitude = 0;
    const int smallFrames = shakeFrames(small, smallMagnitude);
    const int bigFrames = shakeFrames(big, bigMagnitude);
    EXPECT_GT(bigMagnitude, smallMagnitude * 2);
    // If the small shake ran into the 120 frame limit the big one could not exceed it, so this
    // check would fail rather than pass by chance.
    EXPECT_GT(bigFrames, smallFrames);
}

TEST_F(SmashableCoreTest, ApplyForceHopsTheWheelUnlessItIsAlreadyRising) {
    ProbeSmashable* ball = Add<ProbeSmashable>("Ball", 0, {}, 0);
    wheel->transform().SetPosition({0, 0.5f, 0.5f});
    Begin();
    // The wheels of this fixture have gravity off, so a change in vertical speed below comes from
    // the push and not from falling.
    Rigidbody* body = wheel->rigidbody.get();

    // A slow rise of 0.05 still counts as not rising and gets the hop, while 0.1 further down is
    // enough to refuse it.
    body->SetVelocity({0, 0.05f, 0});
    ball->ApplyForce();
    // The speed is read after two frames, so that the physics has had time to act on the push.
    Frames(2);
    const float hopped = body->velocity().y;
    EXPECT_GT(hopped, 0.5f);

    body->SetVelocity({0, 0.1f, 0});
    ball->ApplyForce();
    Frames(2);
    EXPECT_LE(body->velocity().y, 0.1f);
}

// The anchors sit at heights 0.5 and 1 above the ball at z = 1, so the effect of index 1 is
// expected at y = 1, z = 1, with the rotation of its anchor. It has no parent, so it does not
// follow the ball or its anchor.
TEST_F(SmashableCoreTest, EffectsAppearAtTheirAnchorsAndGoAfterTheirLifetime) {
    ProbeSmashable* ball = Add<ProbeSmashable>("Ball", 1, {}, 0);
    GiveEffects(*ball);
    ball->particlePos[1]->transform().SetRotation(math::Euler({0, 90, 0}));
    Begin();

    // The single effect is spawned first, so it is the first in the list, followed by the two from
    // the second call in index order.
    ball->SpawnParticle(1, 0.5);
    ball->SpawnAllParticles(2.0);
    std::vector<Object*> effects = Effects();
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_EQ(effects[0]->name(), "Drops");
    EXPECT_EQ(effects[0]->transform().parent(), nullptr);
    const Vector3 at = effects[0]->transform().position();
    EXPECT_FLOAT_EQ(at.y, 1.0f);
    EXPECT_FLOAT_EQ(at.z, 1.0f);
    EXPECT_NEAR(effects[0]->transform().eulerAngles().y, 90.0f, 1e-3);
    EXPECT_EQ(effects[1]->name(), "Splash");
    EXPECT_EQ(effects[2]->name(), "Drops");

    // At 60 frames a second, 0.5 seconds is 30 frames, and one more sees the first effect gone.
    // The next 90 bring the total to 121, just past the 120 frames of the two that live 2 seconds.
    Frames(31);
    EXPECT_EQ(Effects().size(), 2u);
    Frames(90);
    EXPECT_TRUE(Effects().empty());
}

TEST_F(SmashableCoreTest, AMissingEffectOrAnchorIsSkippedWithAWarning) {
    ProbeSmashable* ball = Add<ProbeSmashable>("Ball", 0, {}, 0);
    GiveEffects(*ball);
    // Leaves two effects but one anchor, so index 0 still works and index 1 has nowhere to appear.
    ball->particlePos.pop_back();
    Begin();
    ball->SpawnAllParticles(1.0);
    // Index 5 has neither template nor anchor. The warning names the template, so that is the one
    // looked up first.
    ball->SpawnParticle(5, 1.0);
    EXPECT_EQ(Effects().size(), 1u);
    EXPECT_EQ(CountLogs(LogLevel::Warning, "Ball: no effect anchor at index 1"), 1);
    EXPECT_EQ(CountLogs(LogLevel::Warning, "Ball: no effect template at index 5"), 1);
}

// Replacing a sound does not end the sequence of the earlier one: after two calls one clip is
// heard, yet two sequences run until their clips' lengths have passed.
TEST_F(SmashableCoreTest, TheNewestSoundReplacesTheOnePlayingAndStopSoundSilencesIt) {
    ProbeSmashable* ball = Add<ProbeSmashable>("Ball", 0, {}, 0);
    Begin();
    AudioSource* source = ball->GetComponent<AudioSource>();

    ball->PlaySound(&SoundManager::glassSound, 0);
    ball->PlaySound(&SoundManager::creamSound, 2);
    EXPECT_EQ(source->playingClip()->name(), "cream2");
    // The sequence lasts as long as its clip.
    EXPECT_EQ(ball->runningSequenceCount(), 2u);
    // 5 seconds at 60 frames each, plus one frame for the sequences to finish.
    Frames(static_cast<int>(kClipLength * 60) + 1);
    EXPECT_EQ(ball->runningSequenceCount(), 0u);

    ball->PlaySound(&SoundManager::duckSound, 1);
    EXPECT_TRUE(source->isPlaying());
    ball->StopSound();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SmashableCoreTest, SoundsWithoutBankSourceOrClipAreSkipped) {
    ProbeSmashable* ball = Add<ProbeSmashable>("Ball", 0, {}, 0);
    ProbeSmashable* mute = Add<ProbeSmashable>("Mute", 0, {}, 0);
    Object::Destroy(mute->GetComponent<AudioSource>());
    Frames(1);
    Begin();
    AudioSource* source = ball->GetComponent<AudioSource>();

    // The bank holds five clips per array, numbered 0 to 4, so 5 is the first index that fails.
    ball->PlaySound(&SoundManager::fruitSound, 5);  // past the array's end
    ball->PlaySound(&SoundManager::fruitSound, -1);
    mute->PlaySound(&SoundManager::fruitSound, 0);
    mute->StopSound();
    EXPECT_FALSE(source->isPlaying());
    // A skipped sound must not leave a sequence behind either, or it would go on waiting for a
    // clip that never started.
    EXPECT_EQ(ball->runningSequenceCount() + mute->runningSequenceCount(), 0u);

    // A scene without a sound bank: the object finds none on its first frame.
    Object::Destroy(&sounds->object());
    Frames(1);
    // A new object is needed here, because the earlier ones looked for the bank on their first
    // frame, while it still existed.
    ProbeSmashable* late = Add<ProbeSmashable>("Late", 0, {}, 0);
    Frames(1);
    late->PlaySound(&SoundManager::fruitSound, 0);
    EXPECT_FALSE(late->GetComponent<AudioSource>()->isPlaying());
}

// The result tells whether the action ran. Number 10 is refused the first time it is asked for and
// its action is not run, which is why the count ends at 2 and not 3.
TEST_F(SmashableCoreTest, OnceFlagsRunEachActionOnceUntilCleared) {
    ProbeSmashable* ball = Add<ProbeSmashable>("Ball", 0, {}, 0);
    Begin();
    int runs = 0;
    for (int i = 0; i < 3; ++i) ball->Once(3, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(ball->Once(10, [&] { ++runs; }));
    // Clears the flags, so number 3 may run again.
    ball->PrepareExecuteList();
    EXPECT_TRUE(ball->Once(3, [&] { ++runs; }));
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace rollover::testing
