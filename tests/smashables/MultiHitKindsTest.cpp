// The kinds hit several times as the wheel rolls back and forth: first squash, rocking, the
// direction smashes and their once-flags, the effects at set weights and the chicken's one smash.

#include <functional>
#include <ostream>
#include <string>

#include "core/GameTypes.h"
#include "platform/content/Instantiate.h"
#include "smashables/KindsFixture.h"
#include "smashables/MultiHitSmashables.h"
#include "smashables/SmashableTypes.h"

namespace rollover::testing {
namespace {

// Feeds chosen progress values to smashables that take several hits, then checks the blend shape
// weight, the clip started, the effect instances and the smash reports that follow. Build makes
// the object and leaves its mesh and box for the assertions. The two parameterized suites reach it
// through type-erased Feed functions, so kinds with the same behaviour share one script. Feeds
// within a test depend on their order, because weight, once-flags and hit points carry over from
// line to line. The egg carton roll moves the wheel through real frames instead, and the last test
// loads a kind from a template.
class MultiHitKindsTest : public KindsFixture {
public:
    // A kind with a skinned mesh and a box collider on its own object.
    template <class K>
    Driven<K>* Build(int hp) {
        auto* kind = Make<K>("Object", hp);
        mesh = Mesh(&kind->object());
        // The `template` keyword is required because the type of `kind` depends on K; without it
        // `<` would parse as less-than.
        box = kind->object().template AddComponent<BoxCollider>();
        // Comes last because it runs the first frame, which should see the mesh and collider
        // already in place.
        Begin(kind);
        return kind;
    }
    [[nodiscard]] float Weight() const { return mesh->GetBlendShapeWeight(0); }

    // Follows the latest Build, so a test that builds several kinds can inspect only the last
    // one's mesh.
    SkinnedMeshRenderer* mesh = nullptr;
    // Stays null when a test calls Make itself, as the egg carton roll does.
    BoxCollider* box = nullptr;
};

using Feed = std::function<void(float, int, Direction)>;

struct ZoneCase {
    const char* name;
    // A plain function pointer, so a template instance such as &BuildFed<K> fits in the table. The
    // reference parameter hands back the component that Heard needs.
    Feed (*build)(MultiHitKindsTest&, Component*&);
    const char* sounds;
    bool logsCleared;
};

// Hides the kind's type behind Feed, so one test body serves several kinds. The three hit points
// match the reports the script expects.
template <class K>
Feed BuildFed(MultiHitKindsTest& test, Component*& out) {
    auto* kind = test.Build<K>(3);
    out = kind;
    // Captures a raw pointer, so the returned Feed is valid only while the engine object lives.
    return [kind](float p, int i, Direction d) { kind->Feed(p, i, d); };
}

// googletest finds this by argument-dependent lookup and prints the case name in failures rather
// than raw bytes.
void PrintTo(const ZoneCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the parameter here and not in the base, so the plain TEST_F cases can keep using the base
// without one.
class ZoneSoundTest : public MultiHitKindsTest, public ::testing::WithParamInterface<ZoneCase> {};

// The range index picks the role: 0 squashes, 1 rocks, 2 smashes by direction, 3 plays the zone
// sounds.
TEST_P(ZoneSoundTest, PassesBackAndForthSquashRockAndSmashInTurn) {
    const ZoneCase& c = GetParam();
    Component* kind = nullptr;
    Feed feed = c.build(*this, kind);
    const std::string s = c.sounds;
    const auto right = Direction::right;
    const auto left = Direction::left;

    // First pass: range 0 squashes to 50 and never shrinks; rocking waits for the first hit.
    feed(0.5f, 0, right);
    // The squash weight is 50 x progress, so 0.5 gives 25. The 0.2 that follows would give 10 and
    // is ignored.
    EXPECT_FLOAT_EQ(Weight(), 25);
    feed(0.2f, 0, left);
    EXPECT_FLOAT_EQ(Weight(), 25);
    feed(0.3f, 1, left);
    EXPECT_FLOAT_EQ(Weight(), 25);

    // Sound zones play once each; the borders belong to no zone.
    EXPECT_EQ(Heard(kind, [&] { feed(0.1f, 3, right); }), s + "0");
    // Silent because 0.2 shares a zone with 0.1, which has already played; 0.25 below is silent
    // because it is a border.
    EXPECT_EQ(Heard(kind, [&] { feed(0.2f, 3, right); }), "");
    EXPECT_EQ(Heard(kind, [&] { feed(0.25f, 3, right); }), "");
    EXPECT_EQ(Heard(kind, [&] { feed(0.3f, 3, right); }), s + "1");
    EXPECT_EQ(Heard(kind, [&] { feed(0.6f, 3, right); }), s + "2");
    EXPECT_EQ(Heard(kind, [&] { feed(0.8f, 3, right); }), s + "3");
    EXPECT_EQ(Heard(kind, [&] { feed(1.0f, 3, right); }), "");

    // The direction smash needs the far end of range 2, once per direction.
    feed(0.85f, 2, right);
    EXPECT_TRUE(receiver->reports.empty());
    feed(0.9f, 2, right);
    feed(1.0f, 2, right);
    EXPECT_EQ(receiver->reports, Reports({{3, 2}}));
    EXPECT_EQ(CountLogs(LogLevel::Info, "Cleared"), c.logsCleared ? 1 : 0);

    // Hit: range 0 is done, the rocking range is live, the zone sounds play again.
    feed(1.0f, 0, right);
    // A squash still running would have raised this to 50.
    EXPECT_FLOAT_EQ(Weight(), 25);
    EXPECT_EQ(Heard(kind, [&] { feed(0.1f, 3, left); }), s + "0");
    feed(0.5f, 1, right);
    // The rocking target is 100 - 50 x progress, here 75. Going right takes the lower of target
    // and current weight, so 25 stays.
    EXPECT_FLOAT_EQ(Weight(), 25) << "going right the rocking weight only falls";
    feed(0.5f, 1, left);
    EXPECT_FLOAT_EQ(Weight(), 75);
    feed(0.2f, 1, right);
    // The target at 0.2 is 90, above the current 75, so nothing moves; at 0.8 it is 60 and the
    // weight falls.
    EXPECT_FLOAT_EQ(Weight(), 75);
    feed(0.8f, 1, right);
    EXPECT_FLOAT_EQ(Weight(), 60);
    feed(0.6f, 1, left);
    EXPECT_FLOAT_EQ(Weight(), 70);

    feed(0.9f, 2, right);
    EXPECT_EQ(receiver->reports.size(), 1u) << "the next hit needs a pass left";
    // The pass left takes the second hit and arms the right direction again, which lets the next
    // feed take the third.
    feed(0.1f, 2, left);
    feed(0.95f, 2, right);
    EXPECT_EQ(receiver->reports, Reports({{3, 2}, {2, 1}, {1, 0}}));
    feed(0.0f, 2, left);
    EXPECT_EQ(receiver->reports.size(), 3u) << "hit points used up";
    feed(0.0f, 1, left);
    EXPECT_FLOAT_EQ(Weight(), 100) << "the rocking goes on";
}

// The generator names the tests after the case; googletest needs these names unique and free of
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Kinds, ZoneSoundTest,
                         ::testing::Values(ZoneCase{"EggCartoon", &BuildFed<EggCartoonSmashable>, "plastic",
                                                    true},
                                           ZoneCase{"Sponge", &BuildFed<SpongeSmashable>, "wood", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(MultiHitKindsTest, EggCartonThroughTheProgressModelCountsOneHitPerPass) {
    auto* carton = Make<EggCartoonSmashable>("EggCarton", 2);
    mesh = Mesh(&carton->object());
    // Ranges 2 and 3 overlap the squash and rocking ranges, so one roll drives smashing, sounds
    // and weight together.
    carton->ranges = {{-1.5f, -0.5f}, {-0.5f, 0.5f}, {-1, 1}, {-1, 1}};
    Begin(carton);
    // Falling z counts as rolling right. Each roll covers 5 units in 40 steps of 0.125, finer than
    // the 0.2 units in the last tenth of range 2, so the smash zone is not stepped over.
    const auto roll = [&](float from, float to) {
        wheel->direction = to < from ? Direction::right : Direction::left;
        for (int s = 0; s <= 40; ++s) {
            wheel->transform().SetPosition({0, 0, from + (to - from) * static_cast<float>(s) / 40.0f});
            Frames(1);
        }
    };
    roll(2.5f, -2.5f);
    EXPECT_EQ(receiver->reports, Reports({{2, 1}}));
    EXPECT_FLOAT_EQ(Weight(), 50);
    roll(-2.5f, 2.5f);
    EXPECT_EQ(receiver->reports, Reports({{2, 1}, {1, 0}}));
    EXPECT_FLOAT_EQ(Weight(), 100) << "rocked back up on the way left";
    roll(2.5f, -2.5f);
    // With no hit points left the pass reports nothing, yet the rocking still brings the weight
    // down to 50.
    EXPECT_EQ(receiver->reports.size(), 2u);
    EXPECT_FLOAT_EQ(Weight(), 50);
}

TEST_F(MultiHitKindsTest, PaperCupTakesItsFirstHitOnTheCrushAndPlaysItsSoundOnce) {
    auto* cup = Build<PaperCupSmashable>(3);
    cup->Feed(1.0f, 0);
    // Range 0 crushes the cup to 40 and range 1 adds up to 10 more: 40 + 10 x 0.5 = 45, then 48 at
    // 0.8 and 49 at 0.9.
    EXPECT_FLOAT_EQ(Weight(), 40);
    EXPECT_EQ(Heard(cup, [&] { cup->Feed(0.5f, 1); }), "carton0");
    EXPECT_FLOAT_EQ(Weight(), 45);
    EXPECT_EQ(Heard(cup, [&] { cup->Feed(0.8f, 1); }), "");
    cup->Feed(0.3f, 3, Direction::left);
    // Active rocking would have set 100 - 50 x 0.3 = 85.
    EXPECT_FLOAT_EQ(Weight(), 48) << "no rocking before the first hit";

    cup->Feed(0.9f, 1, Direction::right);
    EXPECT_FLOAT_EQ(Weight(), 49);
    EXPECT_EQ(receiver->reports, Reports({{3, 2}}));
    cup->Feed(1.0f, 1, Direction::right);
    cup->Feed(1.0f, 2, Direction::right);
    EXPECT_EQ(receiver->reports.size(), 1u) << "the crush counted as the pass going right";

    EXPECT_EQ(Heard(cup, [&] { cup->Feed(0.1f, 2, Direction::left); }), "");
    EXPECT_EQ(receiver->reports, Reports({{3, 2}, {2, 1}}));
    cup->Feed(0.5f, 3, Direction::left);
    EXPECT_FLOAT_EQ(Weight(), 75) << "range 3 rocks once hit";
    cup->Feed(1.0f, 0);
    // Range 0 is finished after a hit; otherwise it would pull the weight back to 40.
    EXPECT_FLOAT_EQ(Weight(), 75);
}

TEST_F(MultiHitKindsTest, SodaCanEffectsAndItsLastHitFizz) {
    auto* can = Build<SodaCanSmashable>(3);
    // The thresholds are weights, not progress: with 50 x progress, 30 is reached at 0.6 and 40 at
    // 0.8.
    can->particleValue = 30;
    can->secondParticleValue = 40;

    can->Feed(0.5f, 0);
    EXPECT_EQ(Effects("Effect0"), 0);
    EXPECT_EQ(Heard(can, [&] { can->Feed(0.6f, 0); }), "cola1");
    EXPECT_EQ(Effects("Effect0"), 1);
    EXPECT_FLOAT_EQ(box->center().y, -0.4f);
    can->Feed(0.7f, 0);
    EXPECT_EQ(Effects("Effect0"), 1);
    EXPECT_FLOAT_EQ(box->center().y, -0.4f);

    // Range 1 on the first pass keeps the weight, and fires once range 0 has reached 40.
    can->Feed(0.5f, 1);
    EXPECT_TRUE(receiver->reports.empty());
    // Range 0 had stopped at 35, below 40, so the range 1 feed above did nothing. This lifts the
    // weight to 45 and the next one fires.
    can->Feed(0.9f, 0);
    EXPECT_EQ(Heard(can, [&] { can->Feed(0.2f, 1); }), "cola2");
    EXPECT_EQ(Effects("Effect1"), 1);
    EXPECT_EQ(receiver->reports, Reports({{3, 2}}));
    can->Feed(0.9f, 1, Direction::left);
    EXPECT_EQ(Effects("Effect1"), 1);
    EXPECT_EQ(receiver->reports.size(), 1u);

    // The fizz plays only on the last hit point, past 0.2, once.
    EXPECT_EQ(Heard(can, [&] { can->Feed(0.5f, 3); }), "");
    // Spends the second hit point so that one is left, which the fizz requires.
    can->Feed(0.95f, 2, Direction::right);
    EXPECT_EQ(can->Hp(), 1);
    EXPECT_EQ(Heard(can, [&] { can->Feed(0.2f, 3); }), "");
    EXPECT_EQ(Heard(can, [&] { can->Feed(0.3f, 3); }), "cola0");
    EXPECT_EQ(Heard(can, [&] { can->Feed(0.6f, 3); }), "");
    can->Feed(0.05f, 2, Direction::left);
    EXPECT_EQ(Heard(can, [&] { can->Feed(0.6f, 3); }), "");
    EXPECT_EQ(receiver->reports, Reports({{3, 2}, {2, 1}, {1, 0}}));
    // Gives the effect instances time to be destroyed, so none may linger by name.
    Frames(125);
    EXPECT_EQ(Effects("Effect0") + Effects("Effect1"), 0);
}

struct TubeCase {
    const char* name;
    Feed (*build)(MultiHitKindsTest&, Component*&);
};

void PrintTo(const TubeCase& c, std::ostream* os) {
    *os << c.name;
}

class SqueezeTubeTest : public MultiHitKindsTest, public ::testing::WithParamInterface<TubeCase> {};

template <class K>
Feed BuildTube(MultiHitKindsTest& test, Component*& out) {
    auto* tube = test.Build<K>(3);
    // The second threshold, 60, lies above the 50 that the squash can reach, so only rocking gets
    // there. The third, 55, is met from above as the weight falls.
    tube->particleValue = 30;
    tube->secondParticleValue = 60;
    tube->ThirdParticleValue = 55;
    out = tube;
    return [tube](float p, int i, Direction d) { tube->Feed(p, i, d); };
}

TEST_P(SqueezeTubeTest, SecondAndThirdEffectsNeedAHitAndComeInOrder) {
    Component* tube = nullptr;
    Feed feed = GetParam().build(*this, tube);
    const auto right = Direction::right;
    const auto left = Direction::left;

    EXPECT_EQ(Heard(tube, [&] { feed(0.8f, 0, right); }), "squizy1");
    EXPECT_EQ(Effects("Effect0"), 1);
    EXPECT_FLOAT_EQ(box->center().y, -0.1f);
    feed(0.9f, 0, right);
    EXPECT_FLOAT_EQ(box->center().y, -0.1f) << "the collider is lowered once";
    feed(0.5f, 1, right);
    EXPECT_TRUE(receiver->reports.empty()) << "no effect smash while untouched";

    feed(0.9f, 2, right);
    EXPECT_EQ(receiver->reports, Reports({{3, 2}}));
    // Hit, weight 45: low enough for the third effect, but the second has not fired yet.
    feed(0.95f, 1, right);
    EXPECT_EQ(Effects("Effect2"), 0);

    // Going left sets the weight straight to its target, 75, which passes 60. The effect counts as
    // a hit itself, hence the 2 to 1 report.
    EXPECT_EQ(Heard(tube, [&] { feed(0.5f, 1, left); }), "squizy3");
    EXPECT_FLOAT_EQ(Weight(), 75);
    EXPECT_EQ(Effects("Effect1"), 1);
    EXPECT_EQ(receiver->reports, Reports({{3, 2}, {2, 1}}));

    // The third fires going right only, once the rocking weight is down to 55.
    feed(0.9f, 1, left);
    // 100 - 50 x 0.9 is exactly the threshold, so the direction alone holds the third effect back.
    EXPECT_FLOAT_EQ(Weight(), 55);
    EXPECT_EQ(Effects("Effect2"), 0) << "not while going left";
    // Lifts the weight to 75 again so the pass right has to bring it down: 60 at 0.8 is still too
    // high, 52.5 at 0.95 fires.
    feed(0.5f, 1, left);
    feed(0.8f, 1, right);
    EXPECT_FLOAT_EQ(Weight(), 60);
    EXPECT_EQ(Effects("Effect2"), 0);
    EXPECT_EQ(Heard(tube, [&] { feed(0.95f, 1, right); }), "squizy4");
    EXPECT_EQ(Effects("Effect2"), 1);
    EXPECT_EQ(receiver->reports, Reports({{3, 2}, {2, 1}, {1, 0}}));

    feed(0.05f, 2, left);
    feed(0.2f, 1, left);
    feed(1.0f, 1, right);
    // Hit points and both effect smashes are spent, so another full pass adds no report.
    EXPECT_EQ(receiver->reports.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SqueezeTubeTest,
                         ::testing::Values(TubeCase{"Ketchup", &BuildTube<KetchupSmashable>},
                                           TubeCase{"Toothpaste", &BuildTube<ToothpasteSmashable>}),
                         [](const auto& param) { return std::string(param.param.name); });

// Unlike direction smashes, effect smashes still report at zero hit points. The count stays at 0
// instead of going negative, giving (0, 0) twice.
TEST_F(MultiHitKindsTest, SqueezeTubeWithFewHitPointsStillReportsItsEffectSmashes) {
    auto* tube = Build<KetchupSmashable>(1);
    tube->secondParticleValue = 60;
    tube->ThirdParticleValue = 55;
    tube->Feed(1.0f, 0);
    tube->Feed(0.9f, 2, Direction::right);
    tube->Feed(0.5f, 1, Direction::left);
    tube->Feed(0.95f, 1, Direction::right);
    EXPECT_EQ(receiver->reports, Reports({{1, 0}, {0, 0}, {0, 0}}));
}

TEST_F(MultiHitKindsTest, ChickenSquashesGoingRightAndSmashesOnceComingBack) {
    auto* chicken = Build<ChickenSmashable>(2);
    chicken->Feed(0.7f, 0, Direction::right);
    chicken->Feed(0.3f, 0, Direction::right);
    // Going right keeps the highest weight: 100 x 0.7 = 70, and the later 0.3 cannot lower it.
    EXPECT_FLOAT_EQ(Weight(), 70);
    chicken->Feed(0.5f, 0, Direction::still);
    EXPECT_FLOAT_EQ(Weight(), 70);
    chicken->Feed(0.5f, 2, Direction::left);
    EXPECT_FLOAT_EQ(Weight(), 50);
    chicken->Feed(0.2f, 2, Direction::left);
    // Coming back lowers the weight no further than 40, though 0.2 would give 20. The smash waits
    // for progress nearer the start.
    EXPECT_FLOAT_EQ(Weight(), 40);
    EXPECT_TRUE(receiver->reports.empty());
    chicken->Feed(0.1f, 2, Direction::left);
    EXPECT_FLOAT_EQ(Weight(), 40);
    EXPECT_EQ(receiver->reports, Reports({{2, 1}}));

    // However often it is passed again, and on whichever range.
    chicken->Feed(1.0f, 1, Direction::right);
    // One hit point is still left, so the silence here comes from the once-flag and not from
    // running out.
    chicken->Feed(0.0f, 1, Direction::left);
    chicken->Feed(0.0f, 0, Direction::left);
    EXPECT_EQ(receiver->reports.size(), 1u);
}

TEST_F(MultiHitKindsTest, ChickenSoundsOnRangeOneOncePerLife) {
    auto* chicken = Build<ChickenSmashable>(1);
    EXPECT_EQ(Heard(chicken, [&] { chicken->Feed(0.3f, 0); }), "") << "only range 1 has sounds";
    EXPECT_EQ(Heard(chicken, [&] { chicken->Feed(0.3f, 1); }), "duck0");
    EXPECT_EQ(Heard(chicken, [&] { chicken->Feed(0.4f, 1); }), "");
    EXPECT_EQ(Heard(chicken, [&] { chicken->Feed(0.7f, 1); }), "duck1");
    chicken->Feed(0.05f, 1, Direction::left);
    EXPECT_EQ(receiver->reports.size(), 1u);
    // This differs from the egg carton and sponge, whose zone sounds play again after a hit.
    EXPECT_EQ(Heard(chicken, [&] { chicken->Feed(0.3f, 1); }), "") << "a smash does not clear the flags";

    // The bounds: 0.1, 0.6 and 0.99 are compared in double precision, so the float progress just
    // at each of them falls on the far side; 0.5 is exact.
    const struct {
        float progress;
        const char* sound;
    } bounds[] = {{0.1f, "duck0"}, {0.5f, ""}, {0.6f, "duck1"}, {0.99f, ""}};
    for (const auto& b : bounds) {
        // A new chicken for each bound, since a sound flag left by an earlier one would mask the
        // result. As a double, 0.6f is about 0.60000002, just inside its zone.
        auto* fresh = Build<ChickenSmashable>(1);
        EXPECT_EQ(Heard(fresh, [&] { fresh->Feed(b.progress, 1); }), b.sound) << b.progress;
    }
}

TEST_F(MultiHitKindsTest, KindsLoadFromTemplatesWithTheirEditorFields) {
    // Has to precede the lookups and Instantiate, which find the kinds by their registered names.
    RegisterGameTypes(Registry());
    for (const char* type :
         {"EggCartoonSmashable", "SpongeSmashable", "PaperCupSmashable", "SodaCanSmashable",
          "KetchupSmashable", "ToothpasteSmashable", "ChickenSmashable"}) {
        const TypeInfo* info = Registry().Find(type);
        // ASSERT rather than EXPECT, because the next line dereferences the pointer.
        ASSERT_NE(info, nullptr) << type;
        EXPECT_NE(info->FindField("hp"), nullptr) << type;
    }
    // The keys are the field names, including the capital T of ThirdParticleValue, and the item is
    // given as text that must load as the enum value.
    TemplateLibrary::Current().Define("Tests/Ketchup", json::parse(R"({
      "name": "Ketchup",
      "components": [{"type": "KetchupSmashable", "hp": 3, "item": "Ketchup", "particleValue": 30,
                      "secondParticleValue": 60, "ThirdParticleValue": 55,
                      "ranges": [{"start": -1, "end": 0}, {"start": 0, "end": 1}]}]
    })"));
    Object* root = Instantiate("Tests/Ketchup");
    ASSERT_NE(root, nullptr);
    auto* ketchup = root->GetComponent<KetchupSmashable>();
    ASSERT_NE(ketchup, nullptr);
    EXPECT_EQ(ketchup->hp, 3);
    EXPECT_EQ(ketchup->item, Item::Ketchup);
    EXPECT_EQ(ketchup->secondParticleValue, 60);
    EXPECT_EQ(ketchup->ThirdParticleValue, 55);
    EXPECT_EQ(ketchup->ranges.size(), 2u);
    // Looks the type up from the live object, so it must come out as the concrete kind and not a
    // base.
    EXPECT_EQ(Registry().TypeOf(*ketchup)->name, "KetchupSmashable");
}

}  // namespace
}  // namespace rollover::testing
