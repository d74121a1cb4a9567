// The kinds that burst or break apart: the container swap and its exploder, the milk box's cap,
// the released pieces, the ice brick's pieces in any order and the keyboard's six rows.

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "platform/content/Instantiate.h"
#include "platform/physics/PhysicsWorld.h"
#include "smashables/ContainerSwapSmashables.h"
#include "smashables/KindsFixture.h"
#include "smashables/ReleasedPieceSmashables.h"
#include "smashables/SmashableTypes.h"

namespace rollover::testing {
namespace {

using Feed = std::function<void(float, int, Direction)>;

// A kind built into a fixture, with its feed erased so tables can mix kinds.
struct Built {
    // The object owns the kind, while this pointer and the two callables only refer to it. All
    // three must go unused once the object is destroyed, so the loops below finish their checks
    // first.
    Smashable* kind = nullptr;
    Feed feed;
    std::function<int()> hp;
};

// Builds kinds on small hand-made trees and remembers the parts a burst changes. The builders are
// public because the case tables outside the class take pointers to them. Each build overwrites
// the remembered parts, so they describe the newest object only.
class BurstKindsTest : public KindsFixture {
public:
    BurstKindsTest() {
        // Close enough for the bounce to reach the wheel, far enough to keep the progress model off.
        wheel->transform().SetPosition({0, 0, 5});
    }

    // A kind on an object with nothing below it.
    template <class K>
    Built Bare() {
        // One hit point is enough to show a single report, and a second one would reveal a
        // repeated burst.
        auto* kind = Make<K>("Bare", 1);
        Begin(kind);
        return Wrap(kind);
    }

    // K is deduced from the argument. The lambdas keep the typed pointer, so Feed and Hp stay
    // reachable after the type is erased in Built.
    template <class K>
    Built Wrap(Driven<K>* kind) {
        return {kind, [kind](float p, int i, Direction d) { kind->Feed(p, i, d); },
                [kind] { return kind->Hp(); }};
    }

    // Child 0 the whole object (squashable mesh), child 1 the pieces with a sphere exploder; a box
    // collider on the object itself.
    template <class K>
    Built Container(int hp = 1) {
        auto* kind = Make<K>("Object", hp);
        Object* root = &kind->object();
        rootBox = root->AddComponent<BoxCollider>();
        whole = Child(root, "Whole");
        mesh = Mesh(whole);
        pieces = Child(root, "Pieces");
        // Both pieces come before the exploder, and the tests read them as bodies[0] and
        // bodies[1].
        bodies = {Piece(pieces, "Piece0"), Piece(pieces, "Piece1")};
        exploder = Child(pieces, "Exploder")->AddComponent<SphereCollider>();
        // Started last, once the whole tree stands: after this call the tests expect the pieces
        // hidden and the whole object shown.
        Begin(kind);
        return Wrap(kind);
    }

    // Child 0 the body (box collider and mesh), child 1 the pieces with an exploder of shape E.
    template <class K, class E = SphereCollider>
    Built Pieces(int hp = 1) {
        auto* kind = Make<K>("Object", hp);
        Object* root = &kind->object();
        Object* body = Child(root, "Body");
        // Kept as a Ref because one kind destroys this collider and another merely disables it,
        // and the tests have to tell the two apart.
        bodyBox = body->AddComponent<BoxCollider>();
        // Unlike in Container(), the mesh sits on the root here and the body child holds just the
        // collider.
        mesh = Mesh(root);
        pieces = Child(root, "Pieces");
        bodies = {Piece(pieces, "Piece0"), Piece(pieces, "Piece1")};
        exploder = Child(pieces, "Exploder")->AddComponent<E>();
        Begin(kind);
        return Wrap(kind);
    }

    [[nodiscard]] int FreeBodies() const {
        int n = 0;
        // A destroyed body counts as not free. The Ref is tested first, because calling
        // isKinematic() on a removed body would not be valid.
        for (const Ref<Rigidbody>& b : bodies) n += (b && !b->isKinematic()) ? 1 : 0;
        return n;
    }
    // Counts bodies that still exist, free or not, which shows whether a kind has removed them
    // from its pieces.
    [[nodiscard]] int LiveBodies() const {
        int n = 0;
        for (const Ref<Rigidbody>& b : bodies) n += b ? 1 : 0;
        return n;
    }

    // Plain pointers serve the parts that last as long as the object. A Ref turns false once its
    // target is destroyed, so it is used for the parts a burst may remove.
    BoxCollider* rootBox = nullptr;
    Ref<BoxCollider> bodyBox;
    Object* whole = nullptr;
    Object* pieces = nullptr;
    SkinnedMeshRenderer* mesh = nullptr;
    std::vector<Ref<Rigidbody>> bodies;
    Ref<Collider> exploder;
};

// What becomes of the exploder after the burst: it is destroyed within a few frames, it is kept
// but disabled after one second, or it stays on while the object's own box collider is switched
// off.
enum class ExploderEnd { GoneSoon, OffAfterOneSecond, BoxColliderOff };

struct ContainerCase {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    // A pointer to a member function carries no default arguments, so the hit points must be
    // passed in each call through it.
    Built (BurstKindsTest::*build)(int);
    // The range fed to burst the kind. For the kinds that burst on any range it is just the one
    // chosen for this case.
    int burstRange;
    const char* sound;
    int effects;  // effect instances spawned by the burst
    ExploderEnd exploderEnd;
    // Whether the burst throws the wheel upwards.
    bool bounce;
};

// GoogleTest finds this function through the type's namespace and prints the case by name instead
// of as raw bytes.
void PrintTo(const ContainerCase& c, std::ostream* os) {
    *os << c.name;
}

class ContainerSwapTest : public BurstKindsTest, public ::testing::WithParamInterface<ContainerCase> {};

TEST_P(ContainerSwapTest, BurstSwapsContainersFreesPiecesAndEndsTheExploder) {
    const ContainerCase& c = GetParam();
    // One hit point, so the burst below uses it up and the repeated feeds at the end must change
    // nothing.
    Built built = (this->*c.build)(1);
    EXPECT_TRUE(whole->activeSelf());
    EXPECT_FALSE(pieces->activeSelf());
    EXPECT_EQ(FreeBodies(), 0);

    EXPECT_EQ(Heard(built.kind, [&] { built.feed(0.4f, c.burstRange, Direction::right); }), c.sound);
    EXPECT_FALSE(whole->activeSelf());
    EXPECT_TRUE(pieces->activeSelf());
    EXPECT_EQ(FreeBodies(), 2);
    EXPECT_TRUE(PhysicsWorld::Of(engine).GetIgnoreCollision(*bodies[0],
                                                            *bodies[1]));  // pieces pass through each other
    // A report holds the hit points before and after the smash, so a single point gives {1, 0}.
    EXPECT_EQ(receiver->reports, Reports({{1, 0}}));
    EXPECT_EQ(Effects("Effect0") + Effects("Effect1") + Effects("Effect2"), c.effects);

    // The push on the wheel comes from the physics, so a few frames must run before its velocity
    // is read.
    Frames(3);
    // Comparing two booleans checks both outcomes in one line: bouncing kinds must exceed 0.5, and
    // the others must not.
    EXPECT_EQ(wheelBody->velocity().y > 0.5f, c.bounce) << wheelBody->velocity().y;
    switch (c.exploderEnd) {
        case ExploderEnd::GoneSoon:
            // Nine frames after the burst, about 0.15 s, the collider must be destroyed and not
            // just disabled.
            Frames(6);
            EXPECT_FALSE(exploder);
            break;
        case ExploderEnd::OffAfterOneSecond:
            // 53 frames after the burst is about 0.88 s, still before the switch-off. Ten more
            // make 1.05 s, just past it.
            Frames(50);
            ASSERT_TRUE(exploder);
            EXPECT_TRUE(exploder->enabled());
            Frames(10);
            ASSERT_TRUE(exploder);
            EXPECT_FALSE(exploder->enabled());
            break;
        case ExploderEnd::BoxColliderOff:
            // This kind turns off the collider of the whole object and leaves the exploder
            // running.
            EXPECT_FALSE(rootBox->enabled());
            ASSERT_TRUE(exploder);
            EXPECT_TRUE(exploder->enabled());
            break;
    }
    // With the frames already run, this passes the two seconds an effect lives, whichever branch
    // was taken above.
    Frames(120);
    EXPECT_EQ(Effects("Effect0") + Effects("Effect1") + Effects("Effect2"), 0) << "effects live 2 s";

    // Hit points used up: nothing more happens, whatever the range.
    for (int range : {0, 1, 2}) {
        EXPECT_EQ(Heard(built.kind, [&] { built.feed(1, range, Direction::right); }), "");
    }
    EXPECT_EQ(receiver->reports.size(), 1u);
    EXPECT_FALSE(whole->activeSelf());
}

// Every kind that bounces the wheel also loses its exploder soon, but not the other way round: the
// train and the light bulb lose theirs without lifting the wheel.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ContainerSwapTest,
    ::testing::Values(ContainerCase{"SoccerBall", &BurstKindsTest::Container<SoccerBallSmashable>, 1,
                                    "stuck1", 0, ExploderEnd::GoneSoon, true},
                      ContainerCase{"AmericanBall", &BurstKindsTest::Container<AmericanBallSmashable>, 1,
                                    "stuck1", 0, ExploderEnd::GoneSoon, true},
                      ContainerCase{"Train", &BurstKindsTest::Container<TrainSmashable>, 1, "stuck0", 0,
                                    ExploderEnd::GoneSoon, false},
                      ContainerCase{"LongBalloon", &BurstKindsTest::Container<LongBalloonSmashable>, 1,
                                    "squizy2", 1, ExploderEnd::GoneSoon, true},
                      ContainerCase{"Octopus", &BurstKindsTest::Container<OctopusSmashable>, 1, "squizy2", 1,
                                    ExploderEnd::GoneSoon, true},
                      ContainerCase{"RubberDuck", &BurstKindsTest::Container<RubberDuckSmashable>, 1,
                                    "stuck3", 1, ExploderEnd::GoneSoon, true},
                      ContainerCase{"LightBulb", &BurstKindsTest::Container<LightBulbSmashable>, 2, "glass0",
                                    1, ExploderEnd::GoneSoon, false},
                      ContainerCase{"Lighter", &BurstKindsTest::Container<LighterSmashable>, 0, "stuck0", 3,
                                    ExploderEnd::GoneSoon, true},
                      ContainerCase{"RubikCube", &BurstKindsTest::Container<RubikCubeSmashable>, 1, "stuck0",
                                    0, ExploderEnd::BoxColliderOff, false},
                      ContainerCase{"Diamond", &BurstKindsTest::Container<DiamondSmashable>, 3, "", 0,
                                    ExploderEnd::OffAfterOneSecond, false},
                      ContainerCase{"PiggyBank", &BurstKindsTest::Container<PiggyBankSmashable>, 0, "glass1",
                                    1, ExploderEnd::OffAfterOneSecond, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(BurstKindsTest, SquashBeforeTheBurstFollowsOrKeepsTheDeepestWeight) {
    struct Case {
        // The blend shape weight after progress falls from 0.8 to 0.4. A kind that follows the
        // wheel ends at 40, and one that keeps its deepest squash stays at 80.
        Built (BurstKindsTest::*build)(int);
        float afterBackingOff;
    };
    const Case cases[] = {{&BurstKindsTest::Container<SoccerBallSmashable>, 40},
                          {&BurstKindsTest::Container<LongBalloonSmashable>, 40},
                          {&BurstKindsTest::Container<TrainSmashable>, 80},
                          {&BurstKindsTest::Container<RubikCubeSmashable>, 80}};
    for (const Case& c : cases) {
        Built built = (this->*c.build)(1);
        // Range 0 squashes before the burst: progress times 100 is the weight, so 0.8 gives 80.
        built.feed(0.8f, 0, Direction::right);
        EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(0), 80);
        built.feed(0.4f, 0, Direction::left);
        EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(0), c.afterBackingOff);
        // Ranges past the burst range do nothing, and squashing never bursts.
        built.feed(1, 2, Direction::right);
        EXPECT_TRUE(whole->activeSelf());
        EXPECT_EQ(built.hp(), 1);
        // Removes this kind before the next one is built in the same place. The mesh and container
        // pointers are stale until the next build sets them again.
        Object::Destroy(&built.kind->object());
        Frames(1);
    }
    // The receiver is not cleared between cases, so this one check covers all four kinds.
    EXPECT_TRUE(receiver->reports.empty());
}

TEST_F(BurstKindsTest, LighterSpawnsItsEffectsOnlyWhenRangeZeroBurstsIt) {
    // Two hit points let both ranges act on the same lighter.
    Built built = Container<LighterSmashable>(2);
    // Range 1 costs a hit point and is reported as {2, 1}, yet spawns nothing. The three effects
    // belong to range 0.
    built.feed(0.5f, 1, Direction::right);
    EXPECT_EQ(Effects("Effect0") + Effects("Effect1") + Effects("Effect2"), 0);
    built.feed(0.5f, 0, Direction::right);
    EXPECT_EQ(Effects("Effect0") + Effects("Effect1") + Effects("Effect2"), 3);
    EXPECT_EQ(receiver->reports, Reports({{2, 1}, {1, 0}}));
}

TEST_F(BurstKindsTest, AnyRangeKindsRepeatTheirBurstWhileHitPointsLast) {
    // The bulb's sound has no once-flag and starts again; the piggy bank's plays once. The effect
    // is spawned once either way.
    struct Case {
        Built (BurstKindsTest::*build)(int);
        const char* secondSound;
    };
    const Case cases[] = {{&BurstKindsTest::Container<LightBulbSmashable>, "glass0"},
                          {&BurstKindsTest::Container<PiggyBankSmashable>, ""}};
    for (const Case& c : cases) {
        // The kinds share one receiver, so old reports must go before the next case compares the
        // full list.
        receiver->reports.clear();
        Built built = (this->*c.build)(2);
        built.feed(0.1f, 0, Direction::right);
        EXPECT_EQ(Heard(built.kind, [&] { built.feed(0.2f, 0, Direction::right); }), c.secondSound);
        // The two feeds before used up both hit points, so this third one must be ignored.
        EXPECT_EQ(Heard(built.kind, [&] { built.feed(0.3f, 0, Direction::right); }), "");
        EXPECT_EQ(receiver->reports, Reports({{2, 1}, {1, 0}}));
        EXPECT_EQ(Effects("Effect0"), 1);
        // 130 frames are about 2.17 s. The effects of this kind have then expired and cannot be
        // counted for the next one.
        Frames(130);
        Object::Destroy(&built.kind->object());
        Frames(1);
    }
}

TEST_F(BurstKindsTest, MilkBoxCapFliesWhenTheCartonWeightReachesSeventy) {
    auto* box = Make<MilkBoxSmashable>("MilkBox");
    Object* root = &box->object();
    // The order of the children matters: carton, cap, then the separate flying cap with its own
    // body.
    Object* carton = Child(root, "Carton");
    SkinnedMeshRenderer* cartonMesh = Mesh(carton);
    Ref<BoxCollider> cartonBox = carton->AddComponent<BoxCollider>();
    Object* cap = Child(root, "Cap");
    SkinnedMeshRenderer* capMesh = Mesh(cap);
    Object* flyingCap = Child(root, "FlyingCap");
    Rigidbody* capBody = flyingCap->AddComponent<Rigidbody>();
    // The flying cap is held still until the kind releases it, so becoming non-kinematic is the
    // sign of the launch.
    capBody->SetIsKinematic(true);
    Ref<SphereCollider> capExploder = flyingCap->AddComponent<SphereCollider>();
    Begin(box);
    EXPECT_TRUE(carton->activeSelf());
    EXPECT_TRUE(cap->activeSelf());
    EXPECT_FALSE(flyingCap->activeSelf());

    box->Feed(1, 1);
    EXPECT_FLOAT_EQ(cartonMesh->GetBlendShapeWeight(0), 0) << "only range 0 is used";
    // The cap's mesh takes the same weight as the carton's. At 60 it is below the launch weight of
    // 70, so the flying cap stays hidden.
    box->Feed(0.6f, 0);
    EXPECT_FLOAT_EQ(capMesh->GetBlendShapeWeight(0), 60);
    EXPECT_FALSE(flyingCap->activeSelf());

    // Weight, not progress: a carton already at 75 lets the cap fly on a small progress.
    cartonMesh->SetBlendShapeWeight(0, 75);
    // A progress of 0.1 alone would mean a weight of 10. The carton keeps its 75 because that is
    // deeper, and 75 passes 70.
    EXPECT_EQ(Heard(box, [&] { box->Feed(0.1f, 0); }), "squizy2");
    EXPECT_FLOAT_EQ(capMesh->GetBlendShapeWeight(0), 75);
    EXPECT_TRUE(flyingCap->activeSelf());
    EXPECT_TRUE(cap->activeSelf());
    EXPECT_FALSE(capBody->isKinematic());
    EXPECT_FALSE(cartonBox->enabled());
    EXPECT_EQ(receiver->reports, Reports({{1, 0}}));
    EXPECT_EQ(Effects("Effect0"), 1);

    // Squashing goes on after the last hit point is spent: the carton follows to 90, but the smash
    // is not reported twice.
    box->Feed(0.9f, 0);
    EXPECT_FLOAT_EQ(cartonMesh->GetBlendShapeWeight(0), 90);
    EXPECT_EQ(receiver->reports.size(), 1u);
    // 55 frames are about 0.92 s and 65 are about 1.08 s, one check on each side of the second.
    Frames(55);
    EXPECT_TRUE(capExploder);
    Frames(10);
    EXPECT_FALSE(capExploder) << "the exploder goes 1 s after the cap flies";
}

struct PiecesCase {
    const char* name;
    Built (BurstKindsTest::*build)(int);
    const char* sound;
    // True when the exploder is disabled in the burst itself; otherwise it is still on then and
    // must be off about one second later.
    bool exploderOffAtOnce;
    bool bodyColliderDestroyed;
    // Applies to the rigidbody components only. The piece objects stay in the scene in every case.
    bool bodiesRemovedAfterTwoSeconds;
};

void PrintTo(const PiecesCase& c, std::ostream* os) {
    *os << c.name;
}

class ReleasedPiecesTest : public BurstKindsTest, public ::testing::WithParamInterface<PiecesCase> {};

TEST_P(ReleasedPiecesTest, FirstReportOfAnyRangeFreesEveryPiece) {
    const PiecesCase& c = GetParam();
    Built built = (this->*c.build)(1);
    // Low progress on the last range shows that neither the range nor the depth matters to these
    // kinds.
    EXPECT_EQ(Heard(built.kind, [&] { built.feed(0.05f, 2, Direction::right); }), c.sound);
    EXPECT_EQ(FreeBodies(), 2);
    EXPECT_EQ(receiver->reports, Reports({{1, 0}}));
    // Stops the test here if the exploder is gone, because the next line dereferences it.
    ASSERT_TRUE(exploder);
    EXPECT_EQ(exploder->enabled(), !c.exploderOffAtOnce);
    // A destroyed collider is looked for after a frame. The Ref is then false, while a collider
    // that was merely disabled would still be there.
    Frames(1);
    EXPECT_EQ(!bodyBox, c.bodyColliderDestroyed);

    // 61 frames after the burst is just over one second: the exploder must be off but still exist.
    Frames(60);
    ASSERT_TRUE(exploder);
    EXPECT_FALSE(exploder->enabled());
    // 121 frames in all, just over two seconds, is when the one kind that drops its bodies must
    // have done so.
    Frames(60);
    EXPECT_EQ(LiveBodies(), c.bodiesRemovedAfterTwoSeconds ? 0 : 2);
    EXPECT_NE(pieces->transform().Find("Piece0"), nullptr) << "the pieces stay";

    built.feed(1, 0, Direction::right);
    EXPECT_EQ(receiver->reports.size(), 1u);
}

// Spagetti is built with a capsule as its exploder in place of the default sphere, so the release
// is not tied to one collider shape.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ReleasedPiecesTest,
    ::testing::Values(
        PiecesCase{"Corn", &BurstKindsTest::Pieces<CornSmashable>, "plastic0", false, false, false},
        PiecesCase{"Jenga", &BurstKindsTest::Pieces<JengaSmashable>, "stuck0", false, true, false},
        PiecesCase{"Spagetti", &BurstKindsTest::Pieces<SpagettiSmashable, CapsuleCollider>, "", true, false,
                   true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(BurstKindsTest, BathBombBurstsThenFizzesOnceMoreComingBackLeft) {
    // Built holds the base type. The cast back is valid because Pieces() created the object as
    // exactly this Driven type.
    auto* bomb = static_cast<Driven<BathBombSmashable>*>(Pieces<BathBombSmashable>().kind);
    EXPECT_FALSE(pieces->activeSelf());

    EXPECT_EQ(Heard(bomb, [&] { bomb->Feed(0.3f, 1, Direction::right); }), "stuck0");
    EXPECT_TRUE(pieces->activeSelf());
    EXPECT_EQ(FreeBodies(), 2);
    // The body is squashed fully at once, although the progress was just 0.3.
    EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(0), 100);
    ASSERT_TRUE(bodyBox);
    // Disabled here, not destroyed as the Jenga body's collider is.
    EXPECT_FALSE(bodyBox->enabled());
    EXPECT_EQ(Effects("Effect0"), 1);
    EXPECT_EQ(receiver->reports, Reports({{1, 0}}));

    // Still going right, or back left but not yet at 0.9: nothing.
    EXPECT_EQ(Heard(bomb, [&] { bomb->Feed(0.5f, 1, Direction::right); }), "");
    EXPECT_EQ(Heard(bomb, [&] { bomb->Feed(0.95f, 1, Direction::left); }), "");
    // Progress counts down when the wheel comes back left, so 0.95 is too early and 0.9 is the
    // first value that triggers the fizz.
    EXPECT_EQ(Heard(bomb, [&] { bomb->Feed(0.9f, 1, Direction::left); }), "stuck2");
    EXPECT_EQ(Effects("Effect1"), 1);
    // The fizz comes after the last hit point is spent. It is still reported, with the count held
    // at 0 instead of going negative.
    EXPECT_EQ(receiver->reports, Reports({{1, 0}, {0, 0}}));
    EXPECT_EQ(Heard(bomb, [&] { bomb->Feed(0.2f, 0, Direction::left); }), "");
    EXPECT_EQ(receiver->reports.size(), 2u);

    // 125 frames are about 2.08 s, after which the bodies must be gone. The further 70 outlast
    // both effects.
    Frames(125);
    EXPECT_EQ(LiveBodies(), 0);
    Frames(70);
    EXPECT_EQ(Effects("Effect0") + Effects("Effect1"), 0);
}

TEST_F(BurstKindsTest, IceBrickBreaksEachPieceByItsOwnRangeInAnyOrder) {
    auto* brick = Make<IceBrickSmashable>("IceBrick", 3);
    Object* root = &brick->object();
    std::vector<Ref<BoxCollider>> boxes;
    std::vector<Rigidbody*> pieceBodies;
    for (int i = 0; i < 3; ++i) {
        // Box i on the root belongs to child piece i, so colliders and pieces must be added in the
        // same order.
        boxes.emplace_back(root->AddComponent<BoxCollider>());
        pieceBodies.push_back(Piece(root, "Piece" + std::to_string(i)));
    }
    Begin(brick);

    // Starting at the far end proves that no piece waits for an earlier one.
    for (int piece : {2, 1, 0}) {
        EXPECT_EQ(Heard(brick, [&] { brick->Feed(0.5f, piece); }), "glass" + std::to_string(piece));
        for (int i = 0; i < 3; ++i) {
            // Pieces break from 2 down to 0 here, so after piece 1, for example, pieces 1 and 2
            // are broken and 0 is whole.
            const bool broken = i >= piece;
            EXPECT_EQ(pieceBodies[static_cast<size_t>(i)]->isKinematic(), !broken) << piece << " " << i;
            EXPECT_EQ(boxes[static_cast<size_t>(i)]->enabled(), !broken) << piece << " " << i;
            EXPECT_EQ(brick->IsBroken(i), broken);
        }
        // Coming back over a broken piece changes nothing.
        EXPECT_EQ(Heard(brick, [&] { brick->Feed(0.9f, piece); }), "");
    }
    brick->Feed(1, 3);  // a range without a piece
    EXPECT_EQ(receiver->reports, Reports({{3, 2}, {2, 1}, {1, 0}}));
}

TEST_F(BurstKindsTest, IceBrickReportsEveryPieceWhateverItsHitPoints) {
    // One hit point against two pieces: the second piece must still break, and its report reads
    // {0, 0}.
    auto* brick = Make<IceBrickSmashable>("IceBrick", 1);
    for (int i = 0; i < 2; ++i) Piece(&brick->object(), "Piece" + std::to_string(i));
    Begin(brick);
    brick->Feed(0.5f, 0);
    brick->Feed(0.5f, 1);
    EXPECT_EQ(receiver->reports, Reports({{1, 0}, {0, 0}}));
}

// Builds a keyboard whose key groups are broken by two passes of the wheel, one to the right and
// one back to the left.
class KeyboardTest : public BurstKindsTest {
protected:
    Driven<KeyboardSmashable>* Keyboard(int groups) {
        // Six hit points match the six rows of a full keyboard and stay the same when fewer groups
        // are built, so the missing-group test can see what is left over.
        auto* keyboard = Make<KeyboardSmashable>("Keyboard", 6);
        // Three ranges side by side, crossed from start to end while the wheel goes right.
        keyboard->ranges = {{-1.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 1.5f}};
        keys.clear();
        for (int g = 0; g < groups; ++g) {
            Object* group = Child(&keyboard->object(), "Group" + std::to_string(g));
            // Two keys per group, so a test can notice a group of which only a part was freed.
            keys.push_back({Piece(group, "KeyA"), Piece(group, "KeyB")});
        }
        Begin(keyboard);
        return keyboard;
    }
    // Which groups have been freed, as a string of 0/1 by group.
    [[nodiscard]] std::string Freed() const {
        // A group counts as 1 only when both of its keys are free. "110000" means that groups 0
        // and 1 are broken.
        std::string out;
        for (const auto& group : keys)
            out += (!group[0]->isKinematic() && !group[1]->isKinematic()) ? '1' : '0';
        return out;
    }
    // Rolls the wheel by hand from z to z, in steps of 0.1, a frame per step.
    void Roll(float from, float to) {
        // Rolling right lowers z, so the direction follows from the two ends. It is set by hand
        // because the wheel is placed, not driven.
        wheel->direction = to < from ? Direction::right : Direction::left;
        // Adding 0.5 rounds to the nearest count before the cast cuts the fraction: 5 / 0.1 must
        // give 50, even if it comes out as 49.99. The two ends must lie apart, because with no
        // steps the position below would divide by zero.
        const int steps = static_cast<int>(std::abs(to - from) / 0.1f + 0.5f);
        for (int s = 0; s <= steps; ++s) {
            // Each position is computed from the two ends, so rounding errors do not add up and
            // the last frame lands on the target.
            wheel->transform().SetPosition(
                {0, 0, from + (to - from) * static_cast<float>(s) / static_cast<float>(steps)});
            Frames(1);
        }
    }

    std::vector<std::vector<Rigidbody*>> keys;
};

TEST_F(KeyboardTest, PassRightBreaksTheFirstThreeGroupsAndPassLeftTheOtherThree) {
    Keyboard(6);
    // The path starts and ends outside the ranges, which span -1.5 to 1.5, so each of the three is
    // crossed completely.
    Roll(2.5f, -2.5f);
    EXPECT_EQ(Freed(), "111000");
    Roll(-2.5f, 2.5f);
    EXPECT_EQ(Freed(), "111111");
    EXPECT_EQ(receiver->reports, Reports({{6, 5}, {5, 4}, {4, 3}, {3, 2}, {2, 1}, {1, 0}}));
    // A third pass finds all six rows used, so the number of reports must stay at six.
    Roll(2.5f, -2.5f);
    EXPECT_EQ(receiver->reports.size(), 6u);
}

TEST_F(KeyboardTest, RowsPlayTheirSoundsInOrderAndIgnoreOtherCalls) {
    auto* keyboard = Keyboard(6);
    // Out of order, standing still, or beyond the three ranges: nothing.
    EXPECT_EQ(Heard(keyboard, [&] { keyboard->Feed(0.5f, 1, Direction::right); }), "");
    EXPECT_EQ(Heard(keyboard, [&] { keyboard->Feed(0.5f, 0, Direction::still); }), "");
    EXPECT_EQ(Heard(keyboard, [&] { keyboard->Feed(0.5f, 3, Direction::right); }), "");
    EXPECT_EQ(Freed(), "000000");

    // Rows must come in this order: ranges 0, 1, 2 going right, then 2, 1, 0 coming back. The
    // sound number is the range on the way out and the range plus one on the way back, so range 2
    // on the left pass plays "plastic3".
    const struct {
        Direction direction;
        int range;
        const char* sound;
        const char* freed;
    } rows[] = {{Direction::right, 0, "plastic0", "100000"}, {Direction::right, 1, "plastic1", "110000"},
                {Direction::right, 2, "plastic2", "111000"}, {Direction::left, 2, "plastic3", "111100"},
                {Direction::left, 1, "plastic2", "111110"},  {Direction::left, 0, "plastic1", "111111"}};
    for (const auto& row : rows) {
        EXPECT_EQ(Heard(keyboard, [&] { keyboard->Feed(0.5f, row.range, row.direction); }), row.sound);
        EXPECT_EQ(Freed(), row.freed);
    }
    // Six rows cost one hit point each, which uses up all six.
    EXPECT_EQ(keyboard->Hp(), 0);
}

TEST_F(KeyboardTest, MissingGroupStopsTheBreakingButStillPlaysItsSound) {
    auto* keyboard = Keyboard(4);
    keyboard->Feed(0.5f, 0, Direction::right);
    keyboard->Feed(0.5f, 1, Direction::right);
    keyboard->Feed(0.5f, 2, Direction::right);
    // The fourth row is range 2 again, now to the left, and breaks the last group that exists. Six
    // hit points minus four leave 2.
    keyboard->Feed(0.5f, 2, Direction::left);
    EXPECT_EQ(keyboard->Hp(), 2);
    // The fifth row has no group to break: it plays its sound but costs no hit point.
    EXPECT_EQ(Heard(keyboard, [&] { keyboard->Feed(0.5f, 1, Direction::left); }), "plastic2");
    EXPECT_EQ(keyboard->Hp(), 2);
    // The row after the missing one does nothing at all, so the keyboard stays at four broken
    // groups and four reports.
    EXPECT_EQ(Heard(keyboard, [&] { keyboard->Feed(0.5f, 0, Direction::left); }), "");
    EXPECT_EQ(Freed(), "1111");
    EXPECT_EQ(receiver->reports.size(), 4u);
}

TEST_F(BurstKindsTest, ObjectsWithoutChildrenOrPiecesStillReportTheirSmash) {
    // A template that lacks its containers, pieces, meshes or colliders changes nothing it does not
    // have; the smash is still reported once.
    using Factory = Built (BurstKindsTest::*)();
    // Each entry is a separate instance of Bare(), all with the same signature, so kinds of
    // different types fit in one array.
    const Factory factories[] = {
        &BurstKindsTest::Bare<SoccerBallSmashable>, &BurstKindsTest::Bare<AmericanBallSmashable>,
        &BurstKindsTest::Bare<TrainSmashable>,      &BurstKindsTest::Bare<LongBalloonSmashable>,
        &BurstKindsTest::Bare<OctopusSmashable>,    &BurstKindsTest::Bare<RubberDuckSmashable>,
        &BurstKindsTest::Bare<LightBulbSmashable>,  &BurstKindsTest::Bare<LighterSmashable>,
        &BurstKindsTest::Bare<RubikCubeSmashable>,  &BurstKindsTest::Bare<DiamondSmashable>,
        &BurstKindsTest::Bare<PiggyBankSmashable>,  &BurstKindsTest::Bare<MilkBoxSmashable>,
        &BurstKindsTest::Bare<CornSmashable>,       &BurstKindsTest::Bare<JengaSmashable>,
        &BurstKindsTest::Bare<SpagettiSmashable>,   &BurstKindsTest::Bare<BathBombSmashable>};
    for (Factory factory : factories) {
        receiver->reports.clear();
        Built built = (this->*factory)();
        // The kinds burst on different ranges, so all three are fed at full progress. With one hit
        // point, exactly one of the feeds may be reported.
        for (int range : {0, 1, 2}) built.feed(1, range, Direction::right);
        EXPECT_EQ(receiver->reports, Reports({{1, 0}})) << built.kind->TypeName();
        // Waits past two seconds, so timed removals and effects run out while the object still
        // exists. A kind with missing parts has to get through those as well.
        Frames(130);
        Object::Destroy(&built.kind->object());
        Frames(1);
    }
    // The ice brick and the keyboard break by piece: with none, nothing is reported.
    for (Factory factory :
         {&BurstKindsTest::Bare<IceBrickSmashable>, &BurstKindsTest::Bare<KeyboardSmashable>}) {
        receiver->reports.clear();
        Built built = (this->*factory)();
        for (int range : {0, 1, 2}) built.feed(1, range, Direction::right);
        // These two report per piece and not per object, so the same three feeds must leave the
        // list empty.
        EXPECT_TRUE(receiver->reports.empty()) << built.kind->TypeName();
    }
}

TEST_F(BurstKindsTest, KindsLoadFromTemplatesAndBurstAsWritten) {
    RegisterGameTypes(Registry());
    for (const char* type :
         {"SoccerBallSmashable", "AmericanBallSmashable", "TrainSmashable", "LongBalloonSmashable",
          "OctopusSmashable", "RubberDuckSmashable", "LightBulbSmashable", "LighterSmashable",
          "RubikCubeSmashable", "DiamondSmashable", "PiggyBankSmashable", "MilkBoxSmashable", "CornSmashable",
          "JengaSmashable", "SpagettiSmashable", "BathBombSmashable", "IceBrickSmashable",
          "KeyboardSmashable"}) {
        // Templates name a component by this string, so the lookup fails if a kind is registered
        // under another name or not at all.
        const TypeInfo* info = Registry().Find(type);
        ASSERT_NE(info, nullptr) << type;
        // Content sets the ranges by field name, so each kind must expose the field under exactly
        // this one.
        EXPECT_NE(info->FindField("ranges"), nullptr) << type;
    }
}

TEST_F(BurstKindsTest, SoccerBallInALevelTemplateBurstsUnderAPassAndTheWheelHops) {
    RegisterGameTypes(Registry());
    // As content writes it: the pieces wait kinematic inside child 1.
    TemplateLibrary::Current().Define("Tests/BallLevel", json::parse(R"({
      "name": "Level",
      "components": [{"type": "Level", "environment": "None", "player": "Wheel", "leftBounds": 10,
                      "rightBounds": -10}],
      "children": [
        {"name": "Wheel", "tag": "Player", "position": [0, 0, 2],
         "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "PanGestureRecognizer"},
                        {"type": "Player"}]},
        {"name": "Ball",
         "components": [{"type": "AudioSource"},
                        {"type": "SoccerBallSmashable", "item": "SoccerBall",
                         "ranges": [{"start": -0.6, "end": -0.1}, {"start": -0.1, "end": 0.3}]}],
         "children": [
           {"name": "Whole"},
           {"name": "Pieces", "children": [
             {"name": "Shred", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]},
             {"name": "Exploder", "components": [{"type": "SphereCollider"}]}]}]}]
    })"));
    Object* root = Instantiate("Tests/BallLevel");
    // Stops the test if the template could not be built, since everything below starts from this
    // root.
    ASSERT_NE(root, nullptr);
    Frames(1);
    auto* ball = root->GetComponentInChildren<SoccerBallSmashable>();
    ASSERT_NE(ball, nullptr);
    // The receiver belongs to the test fixture and not to the template, so it is connected after
    // loading.
    ball->smashDelegate = static_cast<ISmashable*>(receiver);
    Object* shred = &ball->transform().Find("Pieces/Shred")->object();
    // The shred is hidden through its parent, so the check asks for activity in the whole
    // hierarchy and not for the shred's own flag.
    EXPECT_FALSE(shred->activeInHierarchy());

    Player* owner = root->GetComponentInChildren<Player>();
    // Matches the loop below, which lowers z as a wheel rolling right does.
    owner->direction = Direction::right;
    Rigidbody* body = owner->GetComponent<Rigidbody>();
    // Steps of 0.05 are finer than the narrowest range, 0.4 wide, so none is jumped over. The loop
    // stops at the first report, which leaves the wheel beside the ball for the burst to lift.
    for (float z = 2; z > -2 && receiver->reports.empty(); z -= 0.05f) {
        owner->transform().SetPosition({0, 0, z});
        Frames(1);
    }
    EXPECT_EQ(receiver->reports, Reports({{1, 0}}));
    EXPECT_TRUE(shred->activeInHierarchy());
    EXPECT_FALSE(shred->GetComponent<Rigidbody>()->isKinematic());
    // The push needs physics steps before it shows in the velocity. The wheel has no gravity, so
    // nothing pulls the hop back down.
    Frames(2);
    EXPECT_GT(body->velocity().y, 0.5f) << "the wheel hops off the popped ball";
}

}  // namespace
}  // namespace rollover::testing
