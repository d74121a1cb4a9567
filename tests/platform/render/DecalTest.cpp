// Decals: laid by a spawner onto the nearest receiver, hugging its surface, copied and destroyed.

#include <gmock/gmock.h>

#include "RenderTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/Decal.h"
#include "platform/render/DecalReceiver.h"
#include "platform/render/DecalSpawner.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace rollover::testing {
namespace {

// Lays decals on receivers and checks both their cut-out geometry and the pixels they leave on
// screen. MakeReceiver builds a gray mesh that can take decals and MakeSpawner a red spawner with
// a reach of 1. A receiver has to exist before Spawn is called, since Spawn searches for one and
// returns null when none is within reach. Draw then renders the scene, so pixels sampled before
// and after can be compared.
class DecalTest : public RenderFixture {
protected:
    Object* MakeReceiver(const std::string& name, Mesh mesh, const Vector3& position) {
        Object* o = Object::Create(name);
        o->transform().SetPosition(position);
        o->AddComponent<MeshFilter>()->mesh = std::make_shared<Mesh>(std::move(mesh));
        auto* r = o->AddComponent<MeshRenderer>();
        auto m = std::make_shared<Material>("Unlit");
        // Gray has equal red and green, so a pixel with more than twice as much red as green can
        // only come from the red decal.
        m->SetColor(Color::gray);
        r->SetSharedMaterial(m);
        o->AddComponent<DecalReceiver>();
        return o;
    }
    DecalSpawner* MakeSpawner(const Vector3& position) {
        Object* o = Object::Create("spawner");
        o->transform().SetPosition(position);
        auto* s = o->AddComponent<DecalSpawner>();
        s->color = Color::red;
        s->size = {1, 1, 1};
        s->radius = 1;
        return s;
    }
};

TEST_F(DecalTest, ASpawnerLaysASplashOnTheNearestReceiverWithinItsRadius) {
    Object* camera = Object::Create("Camera");
    camera->transform().SetPosition({0, 5, 0});
    camera->transform().SetEulerAngles({90, 0, 0});  // looking straight down
    camera->AddComponent<Camera>()->fieldOfView = 40;
    Object* ground = MakeReceiver("ground", shapes::Plane({6, 6}, 4), {0, 0, 0});
    // A second receiver, far outside the spawner's reach of 1, which must not be the one chosen.
    MakeReceiver("far", shapes::Box(), {0, 0, 40});
    Draw();
    const Rgba8 before = Pixel(kRenderWidth / 2, kRenderHeight / 2);

    EXPECT_EQ(MakeSpawner({0, 3, 0})->Spawn(), nullptr);  // 3 units up: out of reach
    Decal* decal = MakeSpawner({0, 0.6f, 0})->Spawn();
    ASSERT_NE(decal, nullptr);
    // The decal hangs under the receiver's transform, so it follows the receiver when that moves.
    EXPECT_EQ(decal->transform().parent(), &ground->transform());
    // The decal sits at the surface point nearest the spawner, straight below (0, 0.6, 0), with
    // its forward pointing into the ground.
    EXPECT_TRUE(math::Approximately(decal->transform().position(), {0, 0, 0}, 1e-4f));
    EXPECT_TRUE(math::Approximately(decal->transform().forward(), math::kDown, 1e-4f));
    ASSERT_TRUE(decal->projected());
    // A decal that found no surface is a flat quad of 2 triangles, so a higher count shows that
    // the ground's own triangles were cut out.
    EXPECT_GT(decal->geometry()->triangleCount(), 2);
    Draw();
    const Rgba8 after = Pixel(kRenderWidth / 2, kRenderHeight / 2);
    EXPECT_NE(after, before);
    EXPECT_GT(after.r, 2 * after.g);

    // A copy takes the cut-out geometry along; destroying the original leaves the copy drawn.
    Object* copyObject = Object::Create("copy");
    copyObject->transform().SetParent(&ground->transform(), false);
    // The copy's local position stays at the ground's origin, where the decal already lies, so the
    // rotation is all it needs to cover the same spot.
    copyObject->transform().SetLocalRotation(decal->transform().localRotation());
    auto* copy = copyObject->AddComponent<Decal>();
    copy->CopyFrom(*decal);
    // Both decals hold the same mesh object, not equal meshes, so the geometry has to outlive the
    // decal that made it.
    EXPECT_EQ(copy->geometry(), decal->geometry());
    EXPECT_EQ(copy->color, Color::red);
    Object::Destroy(&decal->object());
    Draw();
    EXPECT_EQ(Pixel(kRenderWidth / 2, kRenderHeight / 2), after);
    Object::Destroy(copyObject);
    Draw();
    EXPECT_EQ(Pixel(kRenderWidth / 2, kRenderHeight / 2), before);
}

TEST_F(DecalTest, ADecalHugsACurvedSurface) {
    const float radius = 1.0f;
    Object* ball = MakeReceiver("ball", shapes::Sphere(radius, 24, 16), {2, 1, 0});
    // The ball's centre is (2, 1, 0), so the spawner is sqrt(1.5² + 0.3²) = 1.53 from it and 0.53
    // from the surface, within its reach of 1.
    DecalSpawner* spawner = MakeSpawner({2, 2.5f, 0.3f});
    Decal* decal = spawner->Spawn();
    ASSERT_NE(decal, nullptr);
    const Mesh& g = *decal->geometry();
    ASSERT_GT(g.triangleCount(), 10);
    // The cut-out positions are in the decal's own space and must be brought to world space before
    // they are compared with the ball.
    const Matrix4 toWorld = decal->transform().localToWorldMatrix();
    for (const Vector3& p : g.positions) {
        const Vector3 world = Vector3(toWorld * Vector4(p, 1));
        // On the (faceted) sphere, lifted a hair off it, and only on the side facing the spawner.
        EXPECT_NEAR(glm::length(world - ball->transform().position()), radius, 0.03f);
        EXPECT_GT(world.y, 1.0f);
    }
    // Nothing to project onto: a flat quad.
    Object* lone = Object::Create("lone");
    lone->transform().SetPosition({0, 50, 0});
    auto* flat = lone->AddComponent<Decal>();
    // Project returns 0 when it finds no receiver, yet still leaves usable geometry, so callers
    // need not handle a missing mesh in this case.
    EXPECT_EQ(flat->Project(), 0);
    EXPECT_EQ(flat->geometry()->triangleCount(), 2);
}

}  // namespace
}  // namespace rollover::testing
