// What reaches the screen: clears, meshes, faces of mirrored objects, what is hidden, camera
// order and targets, blend shapes, shared and copied materials, image effects, particles and
// interpolated fixed-step motion.

#include <gmock/gmock.h>

#include "RenderTestSupport.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Screen.h"

namespace rollover::testing {
namespace {

// Draws small scenes, then reads back pixels and draw statistics to check what reached the screen.
// The RenderTest helpers build cameras and boxes with known settings; a test places or changes
// them and calls Draw, or calls RenderFrame itself when it needs a chosen interpolation factor or
// another renderer. Where the centre pixel is not enough, world points are turned into pixels
// through the camera. Small component types between the tests supply image effects and fixed-step
// motion.
const Color kBackground{0.1f, 0.2f, 0.3f, 1};
const Rgba8 kRed{255, 0, 0, 255};

// The helpers favour predictable pixels: a solid clear colour, an unlit shader unless another is
// asked for, and no shadows until a test turns them on.
class RenderTest : public RenderFixture {
protected:
    // A camera at (0, 0, -5) looking along +z at the origin, clearing to kBackground.
    Camera* MakeCamera(const std::string& name = "Camera") {
        Object* o = Object::Create(name);
        o->transform().SetPosition({0, 0, -5});
        auto* camera = o->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = kBackground;
        camera->fieldOfView = 40;
        return camera;
    }
    MeshRenderer* MakeBox(const std::string& name, const Color& color, const std::string& shader = "Unlit",
                          Vector3 size = {2, 2, 2}) {
        Object* o = Object::Create(name);
        // Every call makes a new mesh and, below, a new material, so two boxes share neither
        // unless a test arranges it. The batch counts depend on that.
        o->AddComponent<MeshFilter>()->mesh = std::make_shared<Mesh>(shapes::Box(size));
        auto* renderer = o->AddComponent<MeshRenderer>();
        auto material = std::make_shared<Material>(shader);
        material->SetColor(color);
        renderer->SetSharedMaterial(material);
        renderer->castShadows = false;
        return renderer;
    }
    // Destroys every object and lets the frame end.
    void ClearScene() {
        // Roots are gathered first and destroyed after the walk, so the set of objects does not
        // change while ForEachObject goes through it. Destroying a root takes its children along,
        // and returning true keeps the walk going.
        std::vector<Object*> roots;
        engine.ForEachObject([&](Object* o) {
            if (!o->transform().parent()) roots.push_back(o);
            return true;
        });
        for (Object* o : roots) Object::Destroy(o);
        Frames(1);
    }
    // The screen pixel of a world point seen by `camera`.
    static Vector2 PixelOf(const Camera& camera, const Vector3& world) {
        return Vector2(camera.WorldToScreenPoint(world));
    }
    // The casts cut off the fraction, so a point at 47.9 reads pixel 47, the one that contains it.
    Rgba8 At(Vector2 p) { return Pixel(static_cast<int>(p.x), static_cast<int>(p.y)); }
    Rgba8 Centre() { return Pixel(kRenderWidth / 2, kRenderHeight / 2); }
    // Compared with a tolerance because the background does not fall on whole bytes: 0.1 * 255 is
    // 25.5. Pure colours such as kRed can be compared exactly.
    bool ShowsBackground(Rgba8 p) { return Near(p, kBackground); }
};

TEST_F(RenderTest, SolidClearAndAColouredCubeInFront) {
    MakeCamera();
    MakeBox("unlit", Color::red);
    Draw();
    EXPECT_EQ(Centre(), kRed);
    EXPECT_TRUE(ShowsBackground(Pixel(2, 2))) << ::testing::PrintToString(Pixel(2, 2));
    EXPECT_EQ(renderer().stats().instances, 1);
    // Six faces of two triangles.
    EXPECT_EQ(renderer().stats().triangles, 12);

    // Lit by a light from behind the camera, the face toward it is mostly red.
    ClearScene();
    // ClearScene destroyed the first camera along with the box, so the lit scene needs its own.
    MakeCamera();
    MakeBox("lit", Color::red, "Standard");
    Object* sun = Object::Create("Sun");
    // Turned 20 degrees down and 10 aside, the light still has cos 20 * cos 10 = 0.93 of its
    // direction along +z, onto the face the camera sees.
    sun->transform().SetEulerAngles({20, 10, 0});
    sun->AddComponent<Light>();
    Draw();
    const Rgba8 lit = Centre();
    EXPECT_GT(lit.r, 180);
    EXPECT_LT(lit.g, 90);
    EXPECT_LT(lit.b, 90);
}

TEST_F(RenderTest, AMirroredBoxStillShowsItsLitFrontFace) {
    MakeCamera();
    MeshRenderer* box = MakeBox("box", Color::FromBytes(60, 160, 240), "Standard");
    Draw();
    const Rgba8 unmirrored = Centre();
    // If the box were not drawn at all, the comparisons below would match background with
    // background.
    ASSERT_FALSE(ShowsBackground(unmirrored));
    // All three scales have an odd number of negative axes, which reverses the winding of the
    // triangles. Unless culling allows for that, the front faces would be dropped and the inside
    // of the box shown.
    for (const Vector3 scale : {Vector3{-1, 1, 1}, Vector3{1, -1, 1}, Vector3{-1, -1, -1}}) {
        SCOPED_TRACE(math::ToString(scale));
        box->transform().SetLocalScale(scale);
        Draw();
        EXPECT_LE(Distance(Centre(), unmirrored), 3) << ::testing::PrintToString(Centre());
    }
}

TEST_F(RenderTest, HiddenThingsDrawNothing) {
    const struct {
        const char* name;
        std::function<void(Camera&, MeshRenderer&)> hide;
    } cases[] = {
        {"disabled renderer", [](Camera&, MeshRenderer& r) { r.SetEnabled(false); }},
        {"inactive object", [](Camera&, MeshRenderer& r) { r.object().SetActive(false); }},
        {"inactive parent",
         [](Camera&, MeshRenderer& r) {
             // The box's own active flag stays on; what hides it is the inactive parent above it.
             Object* parent = Object::Create("parent");
             r.transform().SetParent(&parent->transform());
             parent->SetActive(false);
         }},
        {"layer outside the culling mask",
         [](Camera& c, MeshRenderer& r) {
             r.object().SetLayer(5);
             // Clears bit 5 and keeps the rest, so the camera still draws the other layers.
             c.cullingMask = ~(1u << 5);
         }},
        {"behind the camera",
         [](Camera&, MeshRenderer& r) {
             // The camera stands at z = -5 and looks along +z, so this is 5 units behind it.
             r.transform().SetPosition({0, 0, -10});
         }},
        {"destroyed", [](Camera&, MeshRenderer& r) { Object::Destroy(&r.object()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The hide functions do not undo their changes, so each case starts from an empty scene.
        ClearScene();
        Camera* camera = MakeCamera();
        MeshRenderer* box = MakeBox("box", Color::red);
        Draw();
        // Shows that the box was visible before, so the background seen afterwards is the work of
        // hide.
        ASSERT_EQ(Centre(), kRed);
        c.hide(*camera, *box);
        Draw();
        EXPECT_TRUE(ShowsBackground(Centre())) << ::testing::PrintToString(Centre());
    }

    // With no enabled camera nothing is drawn: the screen is black.
    ClearScene();
    MakeBox("box", Color::red);
    MakeCamera()->SetEnabled(false);
    Draw();
    // Black, not kBackground: the clear colour belongs to the camera, and a disabled one does not
    // clear.
    EXPECT_EQ(Centre(), (Rgba8{0, 0, 0, 255}));
}

TEST_F(RenderTest, CamerasDrawInDepthOrder) {
    Camera* back = MakeCamera("back");
    // The masks split the scene: this camera draws layer 0 and the front one layer 3, so each box
    // is drawn by one camera.
    back->cullingMask = 1u << 0;
    MakeBox("red", Color::red);
    Camera* front = MakeCamera("front");
    // Leaves the colours alone, so what the back camera drew stays visible around the green box.
    front->clearFlags = CameraClearFlags::DepthOnly;
    front->cullingMask = 1u << 3;
    // Cameras draw from low depth to high: 1 puts this one after the back camera, and -1 further
    // down puts it before.
    front->depth = 1;
    MeshRenderer* green = MakeBox("green", Color::green, "Unlit", {0.5f, 0.5f, 0.5f});
    green->object().SetLayer(3);
    green->transform().SetPosition({0, 0, -2});
    Draw();
    EXPECT_EQ(Centre(), (Rgba8{0, 255, 0, 255}));  // the front camera's box, over the other's
    // Thirty pixels above the centre is past the edge of the small green box but still on the red
    // one.
    EXPECT_EQ(Pixel(kRenderWidth / 2, kRenderHeight / 2 + 30), kRed);

    // Drawn first, its picture is wiped by the other camera's clear.
    front->depth = -1;
    Draw();
    EXPECT_EQ(Centre(), kRed);
}

TEST_F(RenderTest, ACameraWithATargetTextureDrawsThereNotOnTheScreen) {
    Camera* camera = MakeCamera();
    MakeBox("red", Color::red);
    camera->targetTexture = std::make_shared<RenderTexture>(64, 64);
    Draw();
    EXPECT_EQ(Centre(), (Rgba8{0, 0, 0, 255}));
    // The camera takes its pixel size from the target, while Screen goes on reporting the size of
    // the window.
    EXPECT_EQ(camera->pixelWidth(), 64);
    EXPECT_GT(camera->targetTexture->writeCount(), 0u);
    EXPECT_EQ(engine.State<Screen>().width, kRenderWidth);
}

TEST_F(RenderTest, TheSkyFillsWhatTheSceneLeavesUncovered) {
    Camera* camera = MakeCamera();
    camera->clearFlags = CameraClearFlags::Sky;
    // A smaller box than usual, to leave sky visible above and below it.
    MakeBox("red", Color::red, "Unlit", {1, 1, 1});
    auto sky = std::make_shared<Material>("Sky");
    sky->SetColor("_TopColor", Color::blue);
    sky->SetColor("_HorizonColor", Color::white);
    sky->SetColor("_BottomColor", Color::black);
    // The sky material is a setting of the whole scene, while the clear flag is the camera's. Both
    // are needed: with the material removed below, the same camera falls back to its background
    // colour.
    engine.State<RenderSettings>().skybox = sky;
    Draw();
    EXPECT_EQ(Centre(), kRed);
    // The camera looks level, so these rows lie between the white horizon and the top or bottom
    // colour. The checks therefore ask for a tendency, not for an exact colour.
    const Rgba8 top = Pixel(kRenderWidth / 2, kRenderHeight - 2), bottom = Pixel(kRenderWidth / 2, 1);
    EXPECT_GT(top.b, top.r + 20) << ::testing::PrintToString(top);     // toward the top colour
    EXPECT_LT(bottom.r + bottom.g + bottom.b, top.r + top.g + top.b);  // darker toward the bottom

    engine.State<RenderSettings>().skybox = nullptr;
    Draw();
    EXPECT_TRUE(ShowsBackground(Pixel(kRenderWidth / 2, kRenderHeight - 2)));
}

TEST_F(RenderTest, ObjectsThatCastShadowsDarkenTheGroundBelowThem) {
    Object* cam = Object::Create("Camera");
    cam->transform().SetPosition({0, 6, 0});
    cam->transform().SetEulerAngles({90, 0, 0});  // looking straight down
    cam->AddComponent<Camera>()->fieldOfView = 40;
    Object* sun = Object::Create("Sun");
    sun->transform().SetEulerAngles({90, 0, 0});  // shining straight down
    sun->AddComponent<Light>();
    MeshRenderer* ground = MakeBox("ground", Color::white, "Unlit", {20, 0.1f, 20});
    // Half of the 0.1 thickness below zero puts the upper face at y = 0, the height of the points
    // measured below.
    ground->transform().SetPosition({0, -0.05f, 0});
    // A flat tile, so that seen from above it hides no more than its own outline.
    MeshRenderer* box = MakeBox("tile", Color::red, "Unlit", {0.6f, 0.05f, 0.6f});
    box->transform().SetPosition({0, 0.1f, 0});
    box->castShadows = true;
    const Camera& camera = *cam->GetComponent<Camera>();
    // Just outside the tile, inside its soft shadow.
    const Vector2 beside = PixelOf(camera, {0.36f, 0, 0}), far = PixelOf(camera, {1.5f, 0, 0});
    Draw();
    EXPECT_LT(At(beside).r, 245) << ::testing::PrintToString(At(beside));
    EXPECT_EQ(At(far), (Rgba8{255, 255, 255, 255}));
    // The shadow follows the object.
    box->transform().SetPosition({1.5f - 0.36f, 0.1f, 0});
    // The tile is now centred at x = 1.14 with its edge at 1.44, so the far point lies the same
    // 0.06 outside it as the near one did before.
    Draw();
    EXPECT_EQ(At(beside), (Rgba8{255, 255, 255, 255}));
    EXPECT_LT(At(far).r, 245);
    // The tile stays where it is, so the return to full white shows that the darkening came from
    // its shadow.
    box->castShadows = false;
    Draw();
    EXPECT_EQ(At(far), (Rgba8{255, 255, 255, 255}));
}

// A sphere of radius 1 about the origin, with a squash to a tenth of its height.
SkinnedMeshRenderer* MakeSquashableBall() {
    Mesh ball = shapes::Sphere(1, 20, 14);
    BlendOp squash;
    squash.kind = BlendOp::Kind::Squash;
    squash.factor = 0.1f;
    squash.bulge = 0.5f;
    // Built from the undeformed ball and added before the mesh is moved into the renderer. It is
    // the mesh's sole blend shape, index 0.
    ball.AddBlendShape(*BuildBlendShape(ball, {"Squash", {squash}}));
    auto* r = Object::Create("ball")->AddComponent<SkinnedMeshRenderer>();
    r->sharedMesh = std::make_shared<Mesh>(std::move(ball));
    auto m = std::make_shared<Material>("Unlit");
    m->SetColor(Color::yellow);
    r->SetSharedMaterial(m);
    return r;
}

TEST_F(RenderTest, BlendShapeWeightsDeformWhatIsOnScreen) {
    const Camera* camera = MakeCamera();
    SkinnedMeshRenderer* ball = MakeSquashableBall();
    // Rows through the ball's centre plane: high up, half way down, near the bottom.
    const Vector2 high = PixelOf(*camera, {0, 0.5f, 0});
    const Vector2 middle = PixelOf(*camera, {0, -0.5f, 0});
    const Vector2 low = PixelOf(*camera, {0, -0.9f, 0});
    // The squash presses the ball toward its lowest point, y = -1. A tenth of its height of 2
    // leaves the top at -0.8, so at weight 100 only the lowest row is covered. Weight 50 goes half
    // way, with the top near 0.1: the row at 0.5 is bare and the one at -0.5 covered. The last
    // case shows that the ball regains its shape.
    const struct {
        float weight;
        bool high, middle, low;  // covered by the ball
    } cases[] = {
        {0, true, true, true}, {50, false, true, true}, {100, false, false, true}, {0, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        ball->SetBlendShapeWeight(0, c.weight);
        Draw();
        EXPECT_EQ(!ShowsBackground(At(high)), c.high);
        EXPECT_EQ(!ShowsBackground(At(middle)), c.middle);
        EXPECT_EQ(!ShowsBackground(At(low)), c.low);
    }
    // Weights outside 0..100 are clamped; shapes the mesh lacks are ignored with one warning.
    ball->SetBlendShapeWeight(0, 250);
    EXPECT_FLOAT_EQ(ball->GetBlendShapeWeight(0), 100);
    ball->SetBlendShapeWeight(3, 50);
    ball->SetBlendShapeWeight(-1, 50);
    // Reading a shape the mesh lacks gives 0, and neither this read nor the call with -1 repeats
    // the message about shape 3.
    EXPECT_FLOAT_EQ(ball->GetBlendShapeWeight(3), 0);
    EXPECT_EQ(CountLogs(LogLevel::Warning, "SkinnedMeshRenderer on ball: no blend shape 3 (the mesh has 1)"),
              1);
}

TEST_F(RenderTest, ASharedMaterialChangesEveryUserAndACopyOnlyItsOwner) {
    const Camera* camera = MakeCamera();
    MeshRenderer* left = MakeBox("left", Color::red, "Unlit", {1, 1, 1});
    MeshRenderer* right = MakeBox("right", Color::red, "Unlit", {1, 1, 1});
    // Equal contents are not enough for one draw: the boxes have to use the same material and the
    // same mesh object, and MakeBox gave them separate ones.
    right->SetSharedMaterial(left->sharedMaterial());
    right->GetComponent<MeshFilter>()->mesh = left->GetComponent<MeshFilter>()->mesh;
    left->transform().SetPosition({-1, 0, 0});
    right->transform().SetPosition({1, 0, 0});
    // The unit boxes have their front faces at z = -0.5, so these are the middles of the faces the
    // camera sees.
    const Vector2 l = PixelOf(*camera, {-1, 0, -0.5f}), r = PixelOf(*camera, {1, 0, -0.5f});
    Draw();
    EXPECT_EQ(renderer().stats().batches, 1);  // one material, one mesh: one instanced draw
    left->sharedMaterial()->SetColor(Color::blue);
    Draw();
    EXPECT_EQ(At(l), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(At(r), (Rgba8{0, 0, 255, 255}));
    // Asking for material() gives the left box a copy of its own before the colour is set. The
    // right box keeps the blue shared one, and two materials need two batches.
    left->material()->SetColor(Color::green);
    Draw();
    EXPECT_EQ(At(l), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(At(r), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(renderer().stats().batches, 2);
}

// Post-processing components: one that tints through Blit, one that does not implement it.
struct TintEffect : Component {
    std::shared_ptr<Material> material;
    // Lets the test tell whether the effect ran at all, which shows that a disabled one is
    // skipped.
    int calls = 0;
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        ++calls;
        Graphics::Blit(source, destination, material.get());
    }
};
struct TwoPassEffect : Component {
    std::shared_ptr<Material> material = std::make_shared<Material>("ImageEffect");
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        // The second pass reads what the first wrote, so the first needs a texture in between, as
        // large as the source. It is given back once the second pass has read it.
        RenderTexture* temporary = RenderTexture::TakeTemporary(source.width(), source.height());
        Graphics::Blit(source, *temporary, material.get(), 0);
        Graphics::Blit(*temporary, destination, material.get(), 1);
        RenderTexture::ReleaseTemporary(temporary);
    }
};
// Keeps the OnRenderImage inherited from Component, so it has no picture of its own to add.
struct Bystander : Component {};

TEST_F(RenderTest, ImageEffectsOnTheCameraPostProcessItsPicture) {
    Camera* camera = MakeCamera();
    MakeBox("white", Color::white);
    Draw();
    const int plainDraws = renderer().stats().drawCalls;

    // A component without OnRenderImage costs an extra pass once, then none.
    camera->object().AddComponent<Bystander>();
    Draw();
    // The first Draw pays for finding out that the component has no image effect. The statistics
    // are read after the second, when that cost should be gone.
    Draw();
    EXPECT_EQ(renderer().stats().drawCalls, plainDraws);
    EXPECT_EQ(Centre(), (Rgba8{255, 255, 255, 255}));

    auto* tint = camera->object().AddComponent<TintEffect>();
    tint->material = std::make_shared<Material>("Blit");
    tint->material->SetColor(Color(0.2f, 1, 0.6f, 1));
    Draw();
    EXPECT_EQ(tint->calls, 1);
    // White multiplied by the tint is the tint itself.
    EXPECT_TRUE(Near(Centre(), Color(0.2f, 1, 0.6f, 1))) << ::testing::PrintToString(Centre());
    // The one extra draw call is the Blit inside the effect.
    EXPECT_EQ(renderer().stats().drawCalls, plainDraws + 1);

    // Two effects chain in component order; the two-pass one blurs the box's edge.
    tint->SetEnabled(false);
    camera->object().AddComponent<TwoPassEffect>();
    camera->depthTextureMode |= DepthTextureMode::Depth;
    // The middle of the front face's right edge, where white meets the background.
    const Vector2 edge = PixelOf(*camera, {1, 0, -1});
    Draw();
    EXPECT_EQ(tint->calls, 1);
    EXPECT_GE(Centre().r, 250);
    const Rgba8 blurred = Pixel(static_cast<int>(edge.x), static_cast<int>(edge.y));
    // Unblurred, this pixel would have a red of 255 from the box or about 25 from the background.
    // A value well between them shows that both passes ran.
    EXPECT_GT(blurred.r, 60);
    EXPECT_LT(blurred.r, 240);

    RenderTexture a(4, 4), b(4, 4);
    // No frame is being drawn here, so the call warns and returns.
    Graphics::Blit(a, b);
    EXPECT_EQ(CountLogs(LogLevel::Warning, "Graphics::Blit called outside a rendered frame; nothing drawn"),
              1);
}

TEST_F(RenderTest, ParticlesDrawAsCameraFacingQuads) {
    MakeCamera();
    Object* o = Object::Create("puff");
    o->transform().SetPosition({0, 0, -2});
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    // Without speed the 40 quads stay around the emitter and overlap at the centre. At 1.5 units
    // across they do not reach the upper rows checked below.
    ps->startSpeed = 0;
    ps->startSize = 1.5f;
    ps->startColor = Color::red;
    ps->Emit(40);
    Draw();
    EXPECT_EQ(renderer().stats().particles, 40);
    const Rgba8 c = Centre();
    EXPECT_GT(c.r, 200);
    EXPECT_LT(c.b, 40);
    EXPECT_TRUE(ShowsBackground(Pixel(kRenderWidth / 2, kRenderHeight - 4)));
    o->SetActive(false);
    Draw();
    EXPECT_TRUE(ShowsBackground(Centre()));
}

// Moves its object along x by a quarter of a unit every fixed step.
struct FixedMover : Component {
    void FixedUpdate() override { transform().Translate({0.25f, 0, 0}, Space::World); }
};

TEST_F(RenderTest, FixedStepMotionIsDrawnBetweenTheLastTwoSteps) {
    const Camera* camera = MakeCamera();
    // The box is smaller than one step of 0.25, so drawn at one pose it does not cover the pixel
    // of the other.
    MeshRenderer* box = MakeBox("mover", Color::red, "Unlit", {0.15f, 0.15f, 0.15f});
    box->transform().SetPosition({-1, 0, 0});
    box->object().AddComponent<FixedMover>();
    Draw();
    Frames(3);  // two more fixed steps
    const Vector3 now = box->transform().position();
    // Three steps of 0.25 from -1: one during Draw and two during the three frames, as a fixed
    // step lasts longer than a frame.
    ASSERT_FLOAT_EQ(now.x, -0.25f);
    const Vector2 current = PixelOf(*camera, now), previous = PixelOf(*camera, now - Vector3{0.25f, 0, 0});
    // Called directly, so no engine time passes between the pictures. A factor of 1 draws the pose
    // of the latest step and 0 the one before it.
    renderer().RenderFrame(engine, 1.0f);
    EXPECT_EQ(At(current), kRed);
    EXPECT_TRUE(ShowsBackground(At(previous)));
    renderer().RenderFrame(engine, 0.0f);
    EXPECT_TRUE(ShowsBackground(At(current)));
    EXPECT_EQ(At(previous), kRed);
    // Game code still sees the real pose.
    EXPECT_EQ(box->transform().position(), now);

    // Moved outside the fixed steps, it is drawn where it is whatever the alpha.
    box->transform().SetPosition(now + Vector3{0, 0.5f, 0});
    // With a factor of 0, a pose still being interpolated would show at its earlier place, so
    // finding the box here proves the move took effect at once.
    renderer().RenderFrame(engine, 0.0f);
    EXPECT_EQ(At(PixelOf(*camera, now + Vector3{0, 0.5f, 0})), kRed);
}

// The pose history starts with the first drawn frame, before anything needs physics; a body the
// physics moves afterwards is still drawn between its last two steps.
TEST_F(RenderTest, ABodyCreatedAfterTheFirstFrameIsDrawnBetweenItsLastTwoSteps) {
    const Camera* camera = MakeCamera();
    Draw();
    MeshRenderer* box = MakeBox("body", Color::red, "Unlit", {0.15f, 0.15f, 0.15f});
    box->transform().SetPosition({-1, 0, 0});
    box->object().AddComponent<BoxCollider>()->SetSize({0.15f, 0.15f, 0.15f});
    auto* body = box->object().AddComponent<Rigidbody>();
    // Without gravity the body moves along x alone, so its earlier pose is its present one less
    // 0.25.
    body->SetUseGravity(false);
    body->SetVelocity({12.5f, 0, 0});  // 0.25 units a step
    Frames(6);                         // five more fixed steps
    const Vector3 now = box->transform().position();
    // More than half a unit from the start at -1 means more than two steps have been made, so the
    // pose computed below is one the body really had.
    ASSERT_GT(now.x, -0.5f);
    const Vector3 before = now - Vector3{0.25f, 0, 0};
    renderer().RenderFrame(engine, 1.0f);
    EXPECT_EQ(At(PixelOf(*camera, now)), kRed);
    EXPECT_TRUE(ShowsBackground(At(PixelOf(*camera, before))));
    renderer().RenderFrame(engine, 0.0f);
    EXPECT_EQ(At(PixelOf(*camera, before)), kRed);
    EXPECT_TRUE(ShowsBackground(At(PixelOf(*camera, now))));
}

// The warm-up draws every state a typical scene uses (lit and unlit, textured or not, deformed,
// transparent and deformed, shadows, sky, particles plain or with a small solid texture) before the scene
// does, and nothing of it shows; a state it does not know is reported as met cold.
TEST_F(RenderTest, TheWarmUpBuildsEveryDrawStateASceneUsesWithoutShowingIt) {
    // A renderer of its own, so that states already met by the fixture's renderer do not count.
    RenderSystem fresh(window());
    ASSERT_TRUE(fresh.ok()) << fresh.error();
    const std::vector<Rgba8> before = fresh.ReadPixels();
    // WarmUp does a limited share of the work per call and returns a positive number while some is
    // left, so it is repeated until it returns 0.
    while (fresh.WarmUp(4) > 0) {
    }
    EXPECT_EQ(fresh.ReadPixels(), before);
    EXPECT_EQ(fresh.WarmUp(4), 0);

    Camera* camera = MakeCamera();
    camera->clearFlags = CameraClearFlags::Sky;
    engine.State<RenderSettings>().skybox = std::make_shared<Material>("Sky");
    engine.State<RenderSettings>().shadows = true;
    MakeBox("lit", Color::white, "Standard")->castShadows = true;
    MakeBox("textured", Color::white, "Standard")
        ->sharedMaterial()
        ->SetMainTexture(textures::Solid(Color::red));
    MakeBox("glass", Color(1, 1, 1, 0.5f), "Transparent");
    MakeSquashableBall()->SetBlendShapeWeight(0, 50);
    // Transparent and deformed together is a state of its own; having seen the two separately, as
    // the glass and the first ball, does not cover it.
    SkinnedMeshRenderer* clear = MakeSquashableBall();
    clear->transform().SetPosition({1, 0, 0});
    clear->SetSharedMaterial(std::make_shared<Material>("Transparent"));
    clear->sharedMaterial()->SetColor(Color(1, 1, 1, 0.5f));
    clear->SetBlendShapeWeight(0, 50);
    auto* ps = Object::Create("puff")->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->Emit(5);
    auto* flakes = Object::Create("flakes")->AddComponent<ParticleSystem>();
    flakes->playOnAwake = false;
    flakes->material = std::make_shared<Material>("Particles");
    flakes->material->SetMainTexture(textures::Solid(Color::white, 4));
    flakes->Emit(5);
    Frames(1);
    fresh.RenderFrame(engine);
    // Whatever is listed here was first met while drawing the scene. A new kind of state in the
    // scene above has to be added to the warm-up too, or this check fails.
    EXPECT_THAT(fresh.ColdDrawStates(), ::testing::IsEmpty());

    auto pixelated = textures::Solid(Color::green);
    // The point filter is what makes this state new: the textured box above has the same shader
    // and a solid texture too, and it was covered.
    pixelated->filter = TextureFilter::Point;
    MakeBox("pixelated", Color::white, "Standard")->sharedMaterial()->SetMainTexture(pixelated);
    Frames(1);
    fresh.RenderFrame(engine);
    EXPECT_EQ(fresh.ColdDrawStates().size(), 1u);
}

// A frame that would look like the last one counts as unchanged; anything the renderer draws
// differently counts as a change, once.
TEST_F(RenderTest, AStillFrameIsUnchangedAndAnyChangeToWhatIsDrawnIsSeenOnce) {
    Camera* camera = MakeCamera();
    MeshRenderer* box = MakeBox("box", Color::red);
    MeshRenderer* unseen = MakeBox("unseen", Color::red);
    // This layer is masked out of the camera below, so the later move of this box must not count
    // as a change.
    unseen->object().SetLayer(5);
    camera->cullingMask = ~(1u << 5);
    auto* sparks = Object::Create("sparks")->AddComponent<ParticleSystem>();
    sparks->Stop(true);  // it played on being added
    int overlayState = 0;
    // The overlay draws nothing. Its last function returns a number for its present state, and a
    // different number from one look to the next counts as a change.
    const int overlay = renderer().AddOverlay(
        0, [](Engine&, int, int) {},
        [&overlayState](Engine&) { return static_cast<uint64_t>(overlayState); });
    Frames(1);
    // FrameChanged compares the frame with the one it saw on its previous call and remembers the
    // new one. The first call therefore reports a change, and a later change is reported once.
    EXPECT_TRUE(renderer().FrameChanged(engine)) << "nothing looked at yet";
    Frames(1);
    EXPECT_FALSE(renderer().FrameChanged(engine));

    // The changes are applied in turn and not undone, so hiding the box comes after those that
    // need it on screen.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a move",
         [&] {
             box->transform().SetPosition({0.5f, 0, 0});
         }},
        {"a material's colour", [&] { box->sharedMaterial()->SetColor(Color::green); }},
        {"a new texture version",
         [&] {
             auto t = std::make_shared<Texture>(2, 2);
             box->sharedMaterial()->SetMainTexture(t);
             // Setting the texture is a change in itself. This frame and the call after it use
             // that up, so what is left for the loop to see is the new version made by Apply.
             Frames(1);
             (void)renderer().FrameChanged(engine);
             t->Apply();
         }},
        {"the clear colour", [&] { camera->backgroundColor = Color::white; }},
        {"the camera turning",
         [&] {
             camera->transform().SetEulerAngles({0, 5, 0});
         }},
        {"the ambient light", [&] { engine.State<RenderSettings>().ambientLight = Color::black; }},
        {"hiding the box", [&] { box->object().SetActive(false); }},
        {"an overlay's own change", [&] { overlayState = 1; }},
    };
    for (const auto& [what, change] : changes) {
        change();
        // Both checks run a frame first: the first has to see the change, and the second, with
        // nothing altered since, has to see none.
        Frames(1);
        EXPECT_TRUE(renderer().FrameChanged(engine)) << what;
        Frames(1);
        EXPECT_FALSE(renderer().FrameChanged(engine)) << what << ", a frame later";
    }

    unseen->transform().SetPosition({0, 3, 0});
    Frames(1);
    EXPECT_FALSE(renderer().FrameChanged(engine)) << "a move no camera sees";
    sparks->Play();
    // Two frames in a row must count as changed, unlike the single changes above, because live
    // particles keep moving.
    for (int i = 0; i < 2; ++i) {
        Frames(1);
        EXPECT_TRUE(renderer().FrameChanged(engine)) << "particles move every frame";
    }
    // The overlay's state function refers to a local variable of this test, so the overlay has to
    // go before the test returns.
    renderer().RemoveOverlay(overlay);
}

}  // namespace
}  // namespace rollover::testing
