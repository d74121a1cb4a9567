// Objects, transforms and lookups.

#include <functional>

#include <gmock/gmock.h>

#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

// Builds small object trees and checks how transforms, component lookups, tags and references
// behave as the trees change. The three empty component types give the lookups a base, a class
// derived from it and an unrelated one. Pose tests compare world values with figures worked out by
// hand or by another route through the same tree. Tests that destroy something run a frame before
// expecting it gone, since destruction takes effect only then.
struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};

class ObjectTest : public EngineFixture {};

TEST_F(ObjectTest, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
    Object* parent = Object::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    Object* child = Object::Create("child");
    child->transform().SetPosition({10, 0, 5});

    // The child is (0, 0, 5) from the parent in world space. Undoing the turn gives (-5, 0, 0),
    // and undoing the scale of 2 gives a local position of (-2.5, 0, 0).
    child->transform().SetParent(&parent->transform());
    EXPECT_TRUE(math::Approximately(child->transform().position(), {10, 0, 5}, 1e-4f));
    // +90 about y turns local +z into world +x; half scale undoes the parent's 2.
    EXPECT_TRUE(math::Approximately(child->transform().localPosition(), {-2.5f, 0, 0}, 1e-4f));
    // The local scale became 0.5, so 2 * 0.5 leaves the world size as it was.
    EXPECT_TRUE(math::Approximately(child->transform().lossyScale(), {1, 1, 1}, 1e-5f));

    Object* other = Object::Create("other");
    other->transform().SetLocalPosition({1, 0, 0});
    // With false the local pose stays and the world pose moves: local (1, 0, 0) doubles to 2 along
    // x, and the parent's turn points local +x to world -z, hence (10, 0, -2).
    other->transform().SetParent(&parent->transform(), false);
    EXPECT_EQ(other->transform().localPosition(), Vector3(1, 0, 0));
    EXPECT_TRUE(math::Approximately(other->transform().position(), {10, 0, -2}, 1e-4f));

    // Parenting to one's own descendant is refused with false. The list checked next shows that
    // the refusal left the children alone, in the order they were attached.
    EXPECT_FALSE(parent->transform().SetParent(&child->transform()));  // no cycles
    EXPECT_THAT(parent->transform().children(),
                ::testing::ElementsAre(&child->transform(), &other->transform()));
}

TEST_F(ObjectTest, WorldSettersRoundTripThroughRotatedScaledParents) {
    Object* a = Object::Create("a");
    a->transform().SetLocalPosition({1, 2, 3});
    a->transform().SetLocalEulerAngles({10, 20, 30});
    // Unequal scale together with a turn is the hard case for the inverse: scale and rotation
    // don't commute, so undoing them in the wrong order would miss the target.
    a->transform().SetLocalScale({1, 2, 3});
    Object* b = Object::Create("b");
    b->transform().SetParent(&a->transform(), false);
    b->transform().SetPosition({-4, 5, 6});
    // Written after the position, so the checks below also show that setting the world rotation
    // leaves the world position in place.
    b->transform().SetRotation(math::Euler(15, 135, 0));
    EXPECT_TRUE(math::Approximately(b->transform().position(), {-4, 5, 6}, 1e-4f));
    EXPECT_TRUE(math::SameRotation(b->transform().rotation(), math::Euler(15, 135, 0), 1e-5f));
    const Vector3 p{0.5f, -1, 2};
    EXPECT_TRUE(math::Approximately(b->transform().InverseTransformPoint(b->transform().TransformPoint(p)), p,
                                    1e-4f));
    // The w of 1 makes the matrix apply its translation. The matrix and TransformPoint must agree
    // on where a local point lands.
    const Vector4 viaMatrix = b->transform().localToWorldMatrix() * Vector4(p, 1);
    EXPECT_TRUE(math::Approximately(Vector3(viaMatrix), b->transform().TransformPoint(p), 1e-4f));
}

TEST_F(ObjectTest, OnlyWritesThatChangeAPoseCountAsChanges) {
    Object* a = Object::Create("a");
    Transform& t = a->transform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalRotation(math::Euler(0, 30, 0));
    t.SetLocalScale({2, 2, 2});
    // Counts are taken after the setup writes, so the checks below rely on differences and not on
    // how many changes the setup made.
    const uint32_t changes = t.changeCount();
    const uint32_t scaleChanges = t.scaleChangeCount();
    // The values it already has, written again as an animator does every frame.
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalRotation(math::Euler(0, 30, 0));
    t.SetLocalScale({2, 2, 2});
    // This object has no parent, so its world position is its local one and writing it back
    // changes nothing.
    t.SetPosition(t.position());
    EXPECT_EQ(t.changeCount(), changes);
    EXPECT_EQ(t.scaleChangeCount(), scaleChanges);
    t.SetLocalPosition({1, 2, 4});
    EXPECT_EQ(t.changeCount(), changes + 1);
    // A scale write raises both counters, while the position write before it raised only the
    // general one. That gives changes + 2 but scaleChanges + 1.
    t.SetLocalScale({2, 3, 2});
    EXPECT_EQ(t.changeCount(), changes + 2);
    EXPECT_EQ(t.scaleChangeCount(), scaleChanges + 1);
}

// World poses are kept between reads; every kind of change above a transform must still reach it.
TEST_F(ObjectTest, AKeptWorldPoseFollowsEveryChangeAboveIt) {
    Object* top = Object::Create("top");
    Object* mid = Object::Create("mid");
    Object* leaf = Object::Create("leaf");
    Object* elsewhere = Object::Create("elsewhere");
    // This pose differs from that of `top`, so moving `mid` under it shifts the leaf's world pose
    // and a stale value would show.
    elsewhere->transform().SetLocalPosition({0, 7, 0});
    elsewhere->transform().SetLocalEulerAngles({0, 0, 40});
    mid->transform().SetParent(&top->transform(), false);
    leaf->transform().SetParent(&mid->transform(), false);
    leaf->transform().SetLocalPosition({1, 0, 2});
    leaf->transform().SetLocalEulerAngles({0, 45, 0});

    // The steps run in this order on the same tree and build on each other: "the new parent turns"
    // reaches the leaf only because the step before it moved `mid` under `elsewhere`. Reordering
    // them can make a step prove nothing.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"top moves",
         [&] {
             top->transform().SetLocalPosition({3, 1, 0});
         }},
        {"top turns",
         [&] {
             top->transform().SetLocalEulerAngles({0, 90, 0});
         }},
        {"mid scales",
         [&] {
             mid->transform().SetLocalScale({2, 1, 3});
         }},
        {"mid moves by a world write",
         [&] {
             mid->transform().SetPosition({-2, 0, 5});
         }},
        {"mid changes parent, local pose kept",
         [&] { mid->transform().SetParent(&elsewhere->transform(), false); }},
        {"the new parent turns",
         [&] {
             elsewhere->transform().SetLocalEulerAngles({10, 0, 0});
         }},
        {"mid becomes a root, local pose kept", [&] { mid->transform().SetParent(nullptr, false); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        (void)leaf->transform().position();  // keep values all the way up
        (void)leaf->transform().rotation();
        // The reads just above filled the kept values, so a change that fails to reach the leaf
        // leaves an old pose for the checks to catch.
        change();
        const Matrix4 m = leaf->transform().localToWorldMatrix();  // worked out afresh
        // glm matrices are stored by column, so m[3] is the translation.
        EXPECT_TRUE(math::Approximately(leaf->transform().position(), Vector3(m[3]), 1e-4f));
        // The expected rotation is built from local rotations alone, going up from the leaf with
        // each parent multiplied on the left. After the last step the walk ends at `mid`, which
        // has no parent by then.
        Quaternion fresh = leaf->transform().localRotation();
        for (const Transform* t = leaf->transform().parent(); t; t = t->parent()) {
            fresh = t->localRotation() * fresh;
        }
        // Multiplying float quaternions lets their length drift slightly, so the product is
        // normalised before comparing.
        EXPECT_TRUE(math::SameRotation(leaf->transform().rotation(), glm::normalize(fresh), 1e-5f));
    }
}

TEST_F(ObjectTest, LookupsMatchDerivedTypesInOrderAndSkipInactiveUnlessAsked) {
    Object* root = Object::Create("root");
    auto* rootBase = root->AddComponent<Base>();
    Object* a = Object::Create("a");
    a->transform().SetParent(&root->transform());
    auto* aDerived = a->AddComponent<Derived>();
    Object* b = Object::Create("b");
    b->transform().SetParent(&a->transform());
    auto* bBase = b->AddComponent<Base>();
    // Two different reasons to be skipped: here the whole object is inactive, while `c` below
    // stays active and only its component is disabled.
    b->SetActive(false);
    Object* c = Object::Create("c");
    c->transform().SetParent(&root->transform());
    auto* cDerived = c->AddComponent<Derived>();
    cDerived->SetEnabled(false);

    EXPECT_EQ(root->GetComponent<Base>(), rootBase);
    // Asking for the base type finds the derived component.
    EXPECT_EQ(a->GetComponent<Base>(), aDerived);
    EXPECT_EQ(root->GetComponent<Other>(), nullptr);
    EXPECT_THAT(root->GetComponentsInChildren<Base>(), ::testing::ElementsAre(rootBase, aDerived));
    // Passing true brings back both the inactive and the disabled one. The order is depth first:
    // `b`, under `a`, comes before `c`; going level by level would put `c` first.
    EXPECT_THAT(root->GetComponentsInChildren<Base>(true),
                ::testing::ElementsAre(rootBase, aDerived, bBase, cDerived));
    EXPECT_EQ(a->GetComponentInChildren<Derived>(), aDerived);
    // `b` holds only a Base, so the search has to climb to `a`. That `b` is inactive doesn't stop
    // it.
    EXPECT_EQ(b->GetComponentInParent<Derived>(), aDerived);
    EXPECT_THAT(engine.FindObjectsOfType<Derived>(), ::testing::ElementsAre(aDerived));
    EXPECT_THAT(engine.FindObjectsOfType<Base>(true),
                ::testing::ElementsAre(rootBase, aDerived, bBase, cDerived));
    EXPECT_EQ(root->transform().Find("a/b"), &b->transform());
    EXPECT_EQ(root->transform().Find("a/x"), nullptr);
    EXPECT_EQ(root->transform().GetChild(1), &c->transform());
    // An index past the last child gives null.
    EXPECT_EQ(root->transform().GetChild(2), nullptr);
}

TEST_F(ObjectTest, LookupsByInterfaceFindTheInterfacePartEveryTime) {
    // Neither interface derives from Component, so a lookup has to find the interface part inside
    // a component of some other class.
    struct IFirst {
        virtual ~IFirst() = default;
        int first = 1;
    };
    struct ISecond {
        virtual ~ISecond() = default;
        int second = 2;
    };
    // The interfaces sit at different offsets in each class, and one class lacks one.
    struct Both : Component, IFirst, ISecond {};
    struct Swapped : Component, ISecond, IFirst {};
    struct OnlySecond : Component, ISecond {};
    Object* o = Object::Create("o");
    auto* onlySecond = o->AddComponent<OnlySecond>();
    auto* both = o->AddComponent<Both>();
    Object* p = Object::Create("p");
    auto* swapped = p->AddComponent<Swapped>();
    // Asked twice: the second answer comes from what the first lookup of each type learnt.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // `onlySecond` was added first but lacks IFirst, so the lookup must pass over it. The
        // static_cast gives the address of the interface part, which can differ from that of the
        // component.
        EXPECT_EQ(o->GetComponent<IFirst>(), static_cast<IFirst*>(both));
        // Both components have ISecond, and the one added first wins.
        EXPECT_EQ(o->GetComponent<ISecond>(), static_cast<ISecond*>(onlySecond));
        EXPECT_THAT(o->GetComponents<ISecond>(),
                    ::testing::ElementsAre(static_cast<ISecond*>(onlySecond), static_cast<ISecond*>(both)));
        EXPECT_EQ(p->GetComponent<IFirst>(), static_cast<IFirst*>(swapped));
        // Reading the members tests the address as well: Swapped lays out its interfaces the other
        // way round, so an offset learnt from Both would reach the wrong part.
        EXPECT_EQ(p->GetComponent<IFirst>()->first, 1);
        EXPECT_EQ(p->GetComponent<ISecond>()->second, 2);
        // Swapped has the same two interfaces as Both but isn't a Both, so sharing interfaces must
        // not count as a match.
        EXPECT_EQ(p->GetComponent<Both>(), nullptr);
        EXPECT_EQ(p->GetComponent<Component>(), swapped);
    }
}

TEST_F(ObjectTest, TagsAreFoundOnActiveObjectsOnlyAndPendingDestroysAreStillFound) {
    Object* a = Object::Create("a");
    a->SetTag("Player");
    Object* b = Object::Create("b");
    b->SetTag("Player");
    b->SetActive(false);
    EXPECT_EQ(Object::FindWithTag("Player"), a);
    EXPECT_EQ(Object::FindObjectsWithTag("Player").size(), 1u);
    a->AddComponent<Other>();
    // Destroy only marks the object. Until the next frame runs, both the tag lookup and the type
    // lookup still return it.
    Object::Destroy(a);
    EXPECT_EQ(Object::FindWithTag("Player"), a);
    EXPECT_NE(engine.FindObjectOfType<Other>(), nullptr);
    Frames(1);
    // `b` still carries the tag, but it is inactive, so the result is null and not `b`.
    EXPECT_EQ(Object::FindWithTag("Player"), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Other>(), nullptr);
}

TEST_F(ObjectTest, SiblingOrderCanBeChanged) {
    Object* p = Object::Create("p");
    std::vector<Object*> kids;
    for (const char* n : {"x", "y", "z"}) {
        kids.push_back(Object::Create(n));
        kids.back()->transform().SetParent(&p->transform());
    }
    // The order goes from x, y, z to z, x, y, and the next call makes it z, y, x. `y` ends at
    // index 1 without being moved itself.
    kids[2]->transform().SetAsFirstSibling();
    kids[0]->transform().SetAsLastSibling();
    EXPECT_EQ(p->transform().GetChild(0)->object().name(), "z");
    EXPECT_EQ(p->transform().GetChild(2)->object().name(), "x");
    EXPECT_EQ(kids[1]->transform().GetSiblingIndex(), 1);
}

TEST_F(ObjectTest, TypeNamesAreTheUnqualifiedClassNames) {
    auto* d = Object::Create("o")->AddComponent<Derived>();
    // Derived sits in nested namespaces, one of them unnamed, and none of that may appear in the
    // name.
    EXPECT_EQ(d->TypeName(), "Derived");
}

TEST_F(ObjectTest, AnInterfaceRefEmptiesWithItsComponent) {
    struct IThing {
        virtual ~IThing() = default;
        virtual int Value() = 0;
    };
    struct Thing : Component, IThing {
        int Value() override { return 7; }
    };
    auto* t = Object::Create("t")->AddComponent<Thing>();
    // The reference is made from an interface pointer, and IThing itself is no Component, yet it
    // must still notice when the component behind it goes.
    Ref<IThing> ref(static_cast<IThing*>(t));
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->Value(), 7);
    // Only the component is destroyed, not its object. After the frame the reference must test
    // false instead of pointing at a dead component.
    Object::Destroy(t);
    Frames(1);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace rollover::testing
