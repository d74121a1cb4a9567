// The squash kinds driven through the progress model: weights that never shrink and the one that
// springs back, smash thresholds and hit-point guards, effects, once-only sounds.
//
// Objects stand at z = 0 under a small level; PassThrough moves the wheel so that the object sees
// each signed distance in turn (one frame each).

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "platform/anim/Animator.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/services/CameraShake.h"
#include "smashables/AcneSmashable.h"
#include "smashables/AppleSmashable.h"
#include "smashables/BlendShapeSmashable.h"
#include "smashables/EclairSmashable.h"
#include "smashables/EpilationSmashable.h"
#include "smashables/HotDogSmashable.h"
#include "smashables/IceCreamSmashable.h"
#include "smashables/PooSmashable.h"
#include "smashables/SalamiSmashable.h"
#include "smashables/SmashFixture.h"

namespace rollover::testing {
namespace {

using Strings = std::vector<std::string>;

// Drives a wheel past squashable objects one frame at a time and compares what they leave behind:
// blend shape weights, smash reports, spawned effects and sounds. A driving test adds and sets up
// its objects, calls Begin, moves the wheel to chosen distances and then reads the results. The
// records are shared by the objects of a test, so a loop over several kinds destroys one object
// and runs a frame before adding the next, and clears the reports where some were made. With a
// range of 0 to 1 the distance is also the progress, so expected weights can be worked out by
// hand.
class SquashKindsTest : public SmashFixture {
protected:
    // Reads the renderer on the component's own object. The lookup is not checked for null, so
    // that object must carry a SkinnedMeshRenderer.
    static float Weight(const Component& c, int shape = 0) {
        return c.GetComponent<SkinnedMeshRenderer>()->GetBlendShapeWeight(shape);
    }
    // Counts the reports of every smashable since the list was last cleared, so a test with two
    // objects also has to look at which one reported.
    [[nodiscard]] size_t Reports() const { return reports->reports.size(); }
    // Runs frames for `seconds` of game time.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
};

// A curve's weight is its start plus progress times its span: for range 0, progress 0.5 gives 0 +
// 0.5 * 60 = 30 and 0.75 gives 45.
TEST_F(SquashKindsTest, DataDrivenCurvesRaiseTheirShapeSmashPast70AndSpawnTheEffectAfterTheWeightIsReached) {
    auto* object = Add<BlendShapeSmashable>("Blob", 0, {{0, 1}, {1, 2}, {2, 3}}, 2);
    // The third range has no curve: a content fault that changes nothing.
    object->blendShapeData = {{0, 0, 60}, {1, 20, 100}};
    // Exactly the weight reached at 0.5. In that frame the weight before the update is still 15;
    // in the next it is 30, so the effects come at 0.75.
    object->particleValue = 30;
    GiveEffects(*object);
    Begin();

    PassThrough({0.25f, 0.5f});
    EXPECT_FLOAT_EQ(Weight(*object, 0), 30);
    EXPECT_EQ(Reports(), 0u);
    EXPECT_TRUE(Effects().empty()) << "the weight before this update was still below particleValue";

    PassThrough({0.75f});
    EXPECT_FLOAT_EQ(Weight(*object, 0), 45);
    EXPECT_EQ(Reports(), 1u);
    EXPECT_EQ(Effects().size(), 2u);

    PassThrough({0.25f});
    EXPECT_FLOAT_EQ(Weight(*object, 0), 45) << "moving back never shrinks the squash";

    // Range 1 drives shape 1; leaving range 0 behind completes it at its end weight.
    PassThrough({1.5f, 2.5f});
    // The jump from 0.25 to 1.5 skips the rest of range 0, yet shape 0 goes from 45 to its end of
    // 60. The step to 2.5 does the same for shape 1, which stood at 20 + 0.5 * 80 = 60.
    EXPECT_FLOAT_EQ(Weight(*object, 0), 60);
    EXPECT_FLOAT_EQ(Weight(*object, 1), 100);
    EXPECT_EQ(Reports(), 1u) << "no hit points left";
    EXPECT_EQ(Effects().size(), 2u);

    // 180 frames, enough for the effects to have left the scene without the test destroying them.
    Seconds(3.0);
    EXPECT_TRUE(Effects().empty());
}

// The four kinds agree on the jump itself and differ in what the following frames bring.
// TidePodSmashable spawns nothing although it is given an effect, but it still plays a sound.
TEST_F(SquashKindsTest, ARangeCrossedInOneFrameSmashesAtOnceAndBringsTheEffectOnTheNextCall) {
    const struct {
        const char* kind;
        std::function<BlendShapeSmashable*()> make;
        size_t effects;
        Strings sounds;
    } cases[] = {
        {"BlendShapeSmashable", [this] { return Add<BlendShapeSmashable>("Blob", 0, {{0, 1}}); }, 1,
         {}},
        {"EggSmashable", [this] { return Add<EggSmashable>("Egg", 0, {{0, 1}}); }, 1, {}},
        {"SquashSmashable", [this] { return Add<SquashSmashable>("Squash", 0, {{0, 1}}); }, 1,
         {"Squash:squizy0"}},
        {"TidePodSmashable", [this] { return Add<TidePodSmashable>("Pod", 0, {{0, 1}}); }, 0,
         {"Pod:fruit0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        BlendShapeSmashable* object = c.make();
        object->blendShapeData = {{0, 0, 100}};
        object->particleValue = 50;
        GiveEffects(*object, 1);
        // Distance -1, before the range. The previous case left the wheel at 0.2, inside the
        // range, where the new object would not see a full crossing.
        wheel->transform().SetPosition({0, 0, 1});
        Begin();

        // From before the range to beyond it in one frame, on the last hit point: no 0.4 sound.
        PassThrough({2});
        EXPECT_FLOAT_EQ(Weight(*object), 100);
        EXPECT_EQ(Reports(), 1u);
        EXPECT_TRUE(Effects().empty());
        EXPECT_EQ(TakeSounds(), Strings{});

        // During the jump the weight before the update was 0, below particleValue 50; now it is
        // 100. Three frames are run to show that the effect and its sound come once and not per
        // frame.
        PassThrough({0.5f, 0.9f, 0.2f});
        EXPECT_EQ(Effects().size(), c.effects);
        EXPECT_EQ(TakeSounds(), c.sounds);
        EXPECT_EQ(Reports(), 1u);

        // Effects are destroyed by hand so that the next case counts only its own. The records are
        // emptied after the frame, which also drops whatever that frame adds.
        Object::Destroy(&object->object());
        for (Object* effect : Effects()) Object::Destroy(effect);
        Frames(1);
        reports->reports.clear();
        TakeSounds();
    }
}

// At 0.5 the progress is past 0.4, which brings squizy2. The weight is then 50, so the frame at
// 0.6 finds particleValue reached and brings the effect with squizy0. Going back to 0.5 and on to
// 0.9 must repeat neither.
TEST_F(SquashKindsTest, SquashPlaysItsMidSoundBeforeItsEffectSoundOnAGradualPass) {
    auto* squash = Add<SquashSmashable>("Squash", 0, {{0, 1}});
    squash->blendShapeData = {{0, 0, 100}};
    squash->particleValue = 50;
    GiveEffects(*squash, 1);
    Begin();
    PassThrough({0.3f, 0.5f, 0.6f, 0.8f, 0.5f, 0.9f});
    EXPECT_EQ(TakeSounds(), (Strings{"Squash:squizy2", "Squash:squizy0"}));
    EXPECT_EQ(Effects().size(), 1u);
    EXPECT_EQ(Reports(), 1u);
}

TEST_F(SquashKindsTest, ApplesAndMandarinsSinkTheirColliderFlattenInTwoStepsAndKeepTheirEffects) {
    const struct {
        const char* name;
        bool mandarin;
        Player::Type owner;
        float colliderBase;
        size_t effects;
    } cases[] = {
        {"apple for the person", false, Player::Type::Player, 0.15f, 2},
        {"apple for the computer", false, Player::Type::AI, 0.15f, 2},
        {"mandarin for the person", true, Player::Type::Player, 0.23f, 2},
        {"mandarin for the computer", true, Player::Type::AI, 0.23f, 0},
    };
    Player* computer = AddWheel("Computer", Player::Type::AI, kStartZ);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SmashRange> ranges = {{-1, 0}, {0, 1}, {1, 1.5f}};
        AppleSmashable* fruit = c.mandarin ? Add<MandarinSmashable>("Fruit", 0, ranges) : Add<AppleSmashable>("Fruit", 0, ranges);
        fruit->playerType = c.owner;
        fruit->particleValue = 40;
        GiveEffects(*fruit);
        auto* box = fruit->object().AddComponent<BoxCollider>();
        // The same centre for both fruits. The mandarin's expected base of 0.23 differs from this
        // 0.15, so its collider height does not come from the value set here.
        box->SetCenter({0.1f, 0.15f, 0.2f});
        Begin();
        // Only the wheel that matches the fruit's playerType is moved; the other one stays where
        // it started.
        Player* mover = c.owner == Player::Type::AI ? computer : wheel;
        const auto pass = [&](float d) { MoveTo(-d, 0, mover); };

        pass(-0.5f);
        EXPECT_FLOAT_EQ(Weight(*fruit), 25);
        EXPECT_FLOAT_EQ(box->center().y, c.colliderBase);
        EXPECT_TRUE(box->enabled());

        pass(0);
        EXPECT_FLOAT_EQ(Weight(*fruit), 50);
        // The weight before this call was 25, so the centre drops by 25 / 300, about 0.083. The
        // new weight of 50 would have given about 0.167.
        EXPECT_FLOAT_EQ(box->center().y, c.colliderBase - 25.0f / 300.0f) << "sinks by the weight before the call";
        EXPECT_FLOAT_EQ(box->center().x, 0.1f);
        EXPECT_FLOAT_EQ(box->center().z, 0.2f);
        EXPECT_FALSE(box->enabled()) << "off once half squashed";
        // The weight was 25 before this call and is 50 after it, with particleValue at 40. Fruit
        // effects thus go by the new weight, unlike the data-driven curves, which wait for the
        // next call.
        EXPECT_EQ(Effects().size(), c.effects);
        for (Object* effect : Effects()) EXPECT_EQ(effect->transform().parent(), &root->transform());

        pass(0.5f);
        EXPECT_EQ(Reports(), 0u);
        pass(0.75f);
        EXPECT_FLOAT_EQ(Weight(*fruit), 87.5f);
        EXPECT_EQ(Reports(), 1u);

        pass(1.25f);
        pass(1.4f);
        // Distance 0.25 alone would mean a weight of 62.5, so a fruit that followed the wheel back
        // would fail the next check.
        pass(0.25f);
        EXPECT_FLOAT_EQ(Weight(*fruit), 100) << "completed range 1, and moving back keeps it";
        EXPECT_EQ(Reports(), 1u);
        EXPECT_EQ(TakeSounds(), Strings{"Fruit:fruit1"});

        Seconds(4);
        EXPECT_EQ(Effects().size(), c.effects) << "kept with the level";

        Object::Destroy(&fruit->object());
        // These effects do not expire, so without this the next case would count them as its own.
        for (Object* effect : Effects()) Object::Destroy(effect);
        mover->transform().SetPosition({0, 0, kStartZ});
        Frames(1);
        reports->reports.clear();
    }
}

// Both distances lie in range 0, at progress 0.75 and then 0.25. The forward weights show how much
// of the squash each kind gives to that range: 0.75 * 50 for poo, 0.75 * 75 for salami and 0.75 *
// 100 for acne. On the way back acne drops to 0.25 * 100 = 25 while the other two keep their
// weight.
TEST_F(SquashKindsTest, OnlyTheAcneSpotShrinksWhenTheWheelBacksOff) {
    const struct {
        const char* kind;
        std::function<Smashable*()> make;
        float forward;
        float back;
    } cases[] = {
        {"PooSmashable", [this] { return Add<PooSmashable>("Object", 0, {{-1, 0}, {0, 1}}); }, 37.5f,
         37.5f},
        {"SalamiSmashable", [this] { return Add<SalamiSmashable>("Object", 0, {{-1, 0}, {0, 1}}); },
         56.25f, 56.25f},
        {"AcneSmashable", [this] { return Add<AcneSmashable>("Object", 0, {{-1, 0}, {0, 1}}); }, 75,
         25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Smashable* object = c.make();
        object->particleValue = 200;  // no effects here
        Begin();
        PassThrough({-0.25f});
        EXPECT_FLOAT_EQ(Weight(*object), c.forward);
        PassThrough({-0.75f});
        EXPECT_FLOAT_EQ(Weight(*object), c.back);
        EXPECT_EQ(Reports(), 0u);
        Object::Destroy(&object->object());
        wheel->transform().SetPosition({0, 0, kStartZ});
        Frames(1);
    }
}

// Range 1 runs from weight 50 to 100, so 0.7 gives 85 and 0.95 gives 97.5. The frames at 0.8 and
// 0.9 use up the two hit points; 0.95 is there to show that no third report follows.
TEST_F(SquashKindsTest, PooSmashesOncePerHitPointWithItsSoundOnlyTheFirstTime) {
    auto* poo = Add<PooSmashable>("Poo", 0, {{-1, 0}, {0, 1}});
    poo->hp = 2;
    Begin();
    PassThrough({-0.5f, 0.5f, 0.7f});
    EXPECT_EQ(Reports(), 0u) << "the smash needs more than 0.7";
    EXPECT_FLOAT_EQ(Weight(*poo), 85);
    PassThrough({0.8f, 0.9f, 0.95f});
    EXPECT_EQ(Reports(), 2u);
    EXPECT_EQ(TakeSounds(), Strings{"Poo:fruit1"});
    EXPECT_FLOAT_EQ(Weight(*poo), 97.5f);
}

// The first range carries the weight to 75 and the second adds the last 25, hence 75 + 0.25 * 25 =
// 81.25 at distance 0.25. The spent object stands in the same place and sees the same wheel, so
// its weight of 0 is due to its hit points alone.
TEST_F(SquashKindsTest, SalamiBurstsOnItsFirstRangeOneCallAndIgnoresTheWheelWithoutHitPoints) {
    auto* salami = Add<SalamiSmashable>("Salami", 0, {{-1, 0}, {0, 1}});
    GiveEffects(*salami);
    auto* spent = Add<SalamiSmashable>("Spent", 0, {{-1, 0}, {0, 1}});
    spent->hp = 0;
    Begin();

    PassThrough({-0.5f});
    EXPECT_TRUE(Effects().empty());
    PassThrough({0.25f});
    EXPECT_FLOAT_EQ(Weight(*salami), 81.25f);
    // An ASSERT, because the next line indexes the list and must not run when it is empty.
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_EQ(Effects()[0]->name(), "Splash");
    PassThrough({0.5f, 0.8f, 0.9f});
    EXPECT_EQ(TakeSounds(), Strings{"Salami:squizy1"});
    EXPECT_EQ(reports->reports.size(), 1u);
    EXPECT_EQ(reports->reports[0].smashable, salami);

    EXPECT_FLOAT_EQ(Weight(*spent), 0);
    Seconds(2);
    EXPECT_TRUE(Effects().empty());
}

// The first range alone takes the weight from 0 to 100; entering the second one pops the spot.
TEST_F(SquashKindsTest, AcnePopsOnItsSecondRangeWithASoundAndAShake) {
    Object* cam = Object::Create("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->AddComponent<CameraShaker>();
    auto* acne = Add<AcneSmashable>("Acne", 0, {{-1, 0}, {0, 1}});
    acne->particleValue = 60;
    GiveEffects(*acne);
    Begin();

    // Progress 0.5 gives weight 50, still below particleValue 60. The next two frames give 70 and
    // 75, both above it, yet only one set of two effects may appear.
    PassThrough({-0.5f});
    EXPECT_TRUE(Effects().empty());
    PassThrough({-0.3f, -0.25f});
    EXPECT_EQ(Effects().size(), 2u) << "once, when the weight reached particleValue";
    PassThrough({0.1f});
    EXPECT_EQ(Reports(), 1u);
    EXPECT_EQ(TakeSounds(), Strings{"Acne:squizy0"});
    EXPECT_TRUE(CameraShakeService::Current().isShaking());

    // Distance -0.9 would mean a weight of 10 if the spot still followed the wheel.
    PassThrough({0.5f, -0.9f});
    EXPECT_EQ(Reports(), 1u);
    EXPECT_FLOAT_EQ(Weight(*acne), 100) << "a popped spot no longer follows the wheel";
    Seconds(2);
    EXPECT_TRUE(Effects().empty());
}

// The sausage is a sibling of the hot dog under a common group, and no field of the hot dog is set
// to point at it. The run flag therefore depends on this hierarchy, which is complete before
// Begin.
TEST_F(SquashKindsTest, HotDogSendsItsSausageRunningWhenSmashed) {
    Object* group = Object::Create("HotDogGroup");
    group->transform().SetParent(&root->transform());
    auto* hotDog = Add<HotDogSmashable>("HotDog", 0, {{0, 1}}, 1, &group->transform());
    Object* sausage = Object::Create("Sausage");
    sausage->transform().SetParent(&group->transform());
    auto* animator = sausage->AddComponent<Animator>();
    Begin();

    PassThrough({0.5f, 0.7f});
    EXPECT_FALSE(animator->GetBool("SossigeRun"));
    EXPECT_EQ(Reports(), 0u);
    // 0.75 smashes, 0.9 raises the weight further, and 0.3 shows that the weight stays at 90 and
    // that neither report nor sound is repeated.
    PassThrough({0.75f, 0.9f, 0.3f});
    EXPECT_TRUE(animator->GetBool("SossigeRun"));
    EXPECT_EQ(Reports(), 1u);
    EXPECT_EQ(TakeSounds(), Strings{"HotDog:squizy2"});
    EXPECT_FLOAT_EQ(Weight(*hotDog), 90);
}

// The values sit next to the window bounds. As floats, 0.1f and 0.4f are slightly above 0.1 and
// 0.4 and so fall inside their windows, while 0.7f is about 0.69999999, below 0.7, and must not
// smash. Bounds written as floats could turn the results at 0.3f, 0.6f and 0.7f around.
TEST_F(SquashKindsTest, EclairWindowsCompareTheirBoundsInDoublePrecision) {
    // One fresh eclair per progress value. 0.3f and 0.6f lie just above 0.3 and 0.6.
    const struct {
        float progress;
        Strings sounds;
        size_t reports;
    } cases[] = {
        {0.1f, {"Eclair:cream0"}, 0}, {0.3f, {}, 0}, {0.4f, {"Eclair:cream1"}, 0}, {0.6f, {}, 0},
        {0.7f, {}, 0},                {0.75f, {"Eclair:cream2"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        // A new object for each value, since a window that has played stays silent for the rest of
        // that object's life.
        auto* eclair = Add<EclairSmashable>("Eclair", 0, {{0, 1}});
        Begin();
        PassThrough({c.progress});
        EXPECT_EQ(TakeSounds(), c.sounds);
        EXPECT_EQ(Reports(), c.reports);
        Object::Destroy(&eclair->object());
        wheel->transform().SetPosition({0, 0, kStartZ});
        Frames(1);
        reports->reports.clear();
    }
}

// The wheel enters the first window several times and returns to it after the second, but each
// sound is heard once. The object without hit points lacks only cream2, the sound that goes with
// the smash.
TEST_F(SquashKindsTest, EclairPlaysEachWindowOnceAndItsWindowSoundsWithoutHitPoints) {
    auto* eclair = Add<EclairSmashable>("Eclair", 0, {{0, 1}});
    auto* spent = Add<EclairSmashable>("Spent", 0, {{0, 1}});
    spent->hp = 0;
    Begin();
    PassThrough({0.15f, 0.25f, 0.12f, 0.28f, 0.5f, 0.2f, 0.8f, 0.9f});
    Strings heard = TakeSounds();
    // Both objects play in the same frames, so sorting keeps the check independent of which one is
    // updated first.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (Strings{"Eclair:cream0", "Eclair:cream1", "Eclair:cream2", "Spent:cream0", "Spent:cream1"}));
    ASSERT_EQ(Reports(), 1u);
    EXPECT_EQ(reports->reports[0].smashable, eclair);
}

// Unlike the eclair, these kinds play three windows before the smash, which makes no sound of its
// own. Reports are read after 0.85 and again after 0.95, so the test places the smash between
// those two and does not pin its exact frame.
TEST_F(SquashKindsTest, IceCreamAndHoneyPlayThreeWindowsAndSmashFrom90) {
    for (const bool honey : {false, true}) {
        SCOPED_TRACE(honey ? "HoneySmashable" : "IceCreamSmashable");
        IceCreamSmashable* object =
            honey ? Add<HoneySmashable>("Cream", 0, {{0, 1}}) : Add<IceCreamSmashable>("Cream", 0, {{0, 1}});
        SkinnedMeshRenderer* second = nullptr;
        // Honey squashes a second mesh on a child object along with its own; the child is attached
        // before Begin.
        if (honey) {
            Object* inner = Object::Create("Honey");
            inner->transform().SetParent(&object->transform());
            second = inner->AddComponent<SkinnedMeshRenderer>();
            second->sharedMesh = BlendShapeMesh(1);
        }
        Begin();

        PassThrough({0.2f, 0.5f, 0.75f, 0.85f});
        EXPECT_EQ(TakeSounds(), (Strings{"Cream:cream0", "Cream:cream1", "Cream:cream2"}));
        EXPECT_EQ(Reports(), 0u);
        PassThrough({0.9f, 0.95f});
        EXPECT_EQ(Reports(), 1u);
        PassThrough({0.2f, 0.5f, 0.75f});
        EXPECT_EQ(TakeSounds(), Strings{}) << "no sounds without hit points";
        EXPECT_FLOAT_EQ(Weight(*object), 95);
        if (second) {
            EXPECT_FLOAT_EQ(second->GetBlendShapeWeight(0), 95);
        }

        Object::Destroy(&object->object());
        wheel->transform().SetPosition({0, 0, kStartZ});
        Frames(1);
        reports->reports.clear();
    }
}

// The hair mesh follows the strip's weight up to 90 and is still shown there. Three frames beyond
// that must hide it and give a single report, and the return to 0.3 must not lower the weight from
// 99.
TEST_F(SquashKindsTest, EpilationStripHidesItsHairAndReportsOneSmashPast90) {
    auto* strip = Add<EpilationSmashable>("Strip", 0, {{0, 1}});
    Object* hair = Object::Create("Hair");
    hair->transform().SetParent(&strip->transform());
    auto* hairMesh = hair->AddComponent<SkinnedMeshRenderer>();
    hairMesh->sharedMesh = BlendShapeMesh(1);
    strip->hair = hair;
    Begin();

    PassThrough({0.5f, 0.9f});
    EXPECT_FLOAT_EQ(Weight(*strip), 90);
    EXPECT_FLOAT_EQ(hairMesh->GetBlendShapeWeight(0), 90);
    EXPECT_TRUE(hair->activeSelf());
    EXPECT_EQ(Reports(), 0u);

    PassThrough({0.95f, 0.97f, 0.99f, 0.3f});
    EXPECT_FALSE(hair->activeSelf());
    EXPECT_EQ(Reports(), 1u);
    EXPECT_FLOAT_EQ(Weight(*strip), 99);
}

TEST_F(SquashKindsTest, SquashKindsLoadFromTemplatesAndBadCurvesAreContentErrors) {
    // The types have to be in the registry before the lookups below and before a template naming
    // them is instantiated.
    RegisterGameTypes(Registry());
    for (const char* type : {"BlendShapeSmashable", "EggSmashable", "SquashSmashable", "TidePodSmashable",
                             "AppleSmashable", "MandarinSmashable", "PooSmashable", "SalamiSmashable",
                             "AcneSmashable", "HotDogSmashable", "EclairSmashable", "HoneySmashable",
                             "IceCreamSmashable", "EpilationSmashable"}) {
        const TypeInfo* info = Registry().Find(type);
        ASSERT_NE(info, nullptr) << type;
        EXPECT_NE(info->FindField("ranges"), nullptr) << type;
        EXPECT_NE(info->FindField("item"), nullptr) << type;
    }

    TemplateLibrary::Current().Define("Tests/Egg", nlohmann::json::parse(R"({
      "name": "Egg",
      "components": [{"type": "EggSmashable", "item": "Egg", "hp": 2, "particleValue": 40,
                      "playerType": "AI", "ranges": [{"start": -0.5, "end": 0.5}],
                      "blendShapeData": [{"index": 1, "start": 10, "end": 90}]}]
    })"));
    Object* egg = Instantiate("Tests/Egg");
    ASSERT_NE(egg, nullptr);
    auto* kind = egg->GetComponent<EggSmashable>();
    ASSERT_NE(kind, nullptr);
    // The template gives item and playerType as text and the ranges and curves as arrays of
    // objects, so these checks cover the conversion of enums and nested structs as well as plain
    // numbers.
    EXPECT_EQ(kind->item, Item::Egg);
    EXPECT_EQ(kind->hp, 2);
    EXPECT_EQ(kind->playerType, Player::Type::AI);
    EXPECT_EQ(kind->ranges, (std::vector<SmashRange>{{-0.5f, 0.5f}}));
    EXPECT_EQ(kind->blendShapeData, (std::vector<BlendShapeData>{{1, 10, 90}}));

    // One entry leaves out a required key and the other adds an unknown one. Either fault must
    // make the whole instantiation return null, with a message that names the key.
    const struct {
        const char* text;
        const char* fault;
    } bad[] = {
        {R"({"name": "Bad", "components": [{"type": "EggSmashable", "blendShapeData": [{"index": 0, "start": 0}]}]})",
         "missing \"end\""},
        {R"({"name": "Bad", "components": [{"type": "EggSmashable", "ranges": [{"start": 0, "end": 1, "to": 2}]}]})",
         "ranges/0/to"},
    };
    int n = 0;
    for (const auto& c : bad) {
        SCOPED_TRACE(c.text);
        const std::string path = "Tests/Bad" + std::to_string(n++);
        TemplateLibrary::Current().Define(path, nlohmann::json::parse(c.text));
        // Cleared after Define, so that the last line checked below comes from Instantiate.
        logs.clear();
        EXPECT_EQ(Instantiate(path), nullptr);
        ASSERT_FALSE(logs.empty());
        EXPECT_NE(logs.back().text.find(c.fault), std::string::npos) << logs.back().text;
    }
}

}  // namespace
}  // namespace rollover::testing
