// Frames per second of the renderer, offscreen at 540 x 960 with glFinish per frame: a track with
// 300 blend-shape objects (a third of them squashing every frame), 10 particle systems, decals,
// sky and blob shadows, seen the way the game's camera sees a level.
//
//   render_fps                      default llvmpipe threads, then again with LP_NUM_THREADS=2
//   render_fps --frames 600         frames measured per run (after 60 warm-up frames)
//   render_fps --screenshot a.png   also write the last frame
//   render_fps --showcase b.png     only write a close-up of a few objects, to judge the look
//   render_fps --no-instancing      draw every renderer on its own (to see what batching saves)
//   render_fps --no-weights         every blend-shape weight 0 (to see what deformation costs)
//   render_fps --single             one run in this process only (used for the second run)

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Decal.h"
#include "platform/render/DecalReceiver.h"
#include "platform/render/DecalSpawner.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Window.h"
#include "platform/render/gl/Gl.h"

// Builds a synthetic level in an offscreen window and reports how long its logic and its drawing
// take per frame. main reads the flags, then either writes a close-up through Showcase or calls
// Measure, which opens the window, engine and render system, fills the scene and times several
// windows of frames. Both scenes take their objects from MakeKinds. After printing, the process
// starts itself again with two rasteriser threads and --single, which stops the child from
// starting yet another; environ supplies the variables that the child inherits.
extern char** environ;

namespace rollover {
namespace {

// Squashes its renderer's first blend shape up and down.
class Squasher : public Component {
public:
    // Radians added to the sine's argument, so objects with the same speed are not all squashed at
    // the same moment.
    float phase = 0;
    float speed = 3;
    void Update() override {
        if (auto* r = GetComponent<SkinnedMeshRenderer>()) {
            const float t = static_cast<float>(object().engine().time());
            // The sine swings between -1 and 1, so the weight stays within 0 to 100; with phase 0
            // it starts at 50.
            r->SetBlendShapeWeight(0, 50.0f + 50.0f * std::sin(t * speed + phase));
        }
    }
};

// Makes a new material on each call. A caller that wants several renderers to share one keeps the
// pointer, as the stripes do.
std::shared_ptr<Material> Lit(const Color& c, float gloss = 0.35f) {
    auto m = std::make_shared<Material>("Standard");
    m->SetColor(c);
    m->SetFloat("_Shine", gloss);
    return m;
}

BlendOp Squash(float factor, float bulge = 1.0f) {
    BlendOp op;
    op.kind = BlendOp::Kind::Squash;
    op.factor = factor;
    op.bulge = bulge;
    return op;
}

// Takes the mesh by value, so shapes are added to a private copy, which is then moved into the
// shared pointer.
std::shared_ptr<Mesh> WithShapes(Mesh m, const std::vector<BlendShapeDef>& defs) {
    for (const auto& d : defs) {
        auto shape = BuildBlendShape(m, d);
        // A definition that yields no shape is skipped, which moves later shapes down one index.
        // The scenes address "Squash" as index 0, so it has to come first.
        if (shape) m.AddBlendShape(std::move(*shape));
    }
    return std::make_shared<Mesh>(std::move(m));
}

// Mesh and material are held by shared pointer so that every object of a kind uses the same two,
// rather than copies of its own.
struct Kind {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
};

// Everyday objects as compositions of primitives, each with a "Squash" shape.
std::vector<Kind> MakeKinds() {
    // The order matters: both scenes pick a kind by index modulo the size, and the showcase relies
    // on the apple being first for its fully squashed object.
    std::vector<Kind> kinds;
    // One material serves all the kinds. It stays white because the colours are given part by part
    // in the Add calls.
    const auto white = Lit(Color::white, 0.45f);
    {  // apple
        MeshBuilder b;
        b.Add(shapes::Sphere(0.34f, 10, 7), {0, 0.32f, 0}, math::kIdentity, {1, 0.9f, 1},
              Color::FromBytes(235, 40, 45));
        b.Add(shapes::Cylinder(0.025f, 0.16f, 5, 1), {0, 0.66f, 0}, math::Euler(0, 0, 10), {1, 1, 1},
              Color::FromBytes(110, 70, 30));
        b.Add(shapes::Sphere(0.07f, 6, 4), {0.08f, 0.66f, 0}, math::Euler(0, 0, -30), {1.6f, 0.35f, 0.8f},
              Color::FromBytes(80, 190, 60));
        kinds.push_back({WithShapes(b.Build(), {{"Squash", {Squash(0.14f, 0.45f)}}}), white});
    }
    {  // soda can
        MeshBuilder b;
        // Each object is built to stand at y = 0, the top of the road: this body is 0.62 tall and
        // centred at 0.31.
        b.Add(shapes::Cylinder(0.2f, 0.62f, 12, 2), {0, 0.31f, 0}, math::kIdentity, {1, 1, 1},
              Color::FromBytes(40, 140, 235));
        b.Add(shapes::Cylinder(0.17f, 0.04f, 12, 1), {0, 0.64f, 0}, math::kIdentity, {1, 1, 1},
              Color::FromBytes(215, 220, 230));
        kinds.push_back({WithShapes(b.Build(), {{"Squash", {Squash(0.18f, 0.7f)}}}), white});
    }
    {  // donut
        MeshBuilder b;
        b.Add(shapes::Torus(0.26f, 0.13f, 12, 7), {0, 0.13f, 0}, math::kIdentity, {1, 1, 1},
              Color::FromBytes(250, 130, 190));
        kinds.push_back({WithShapes(b.Build(), {{"Squash", {Squash(0.3f)}}}), white});
    }
    {  // egg
        MeshBuilder b;
        b.Add(shapes::Sphere(0.22f, 10, 7), {0, 0.3f, 0}, math::kIdentity, {1, 1.35f, 1},
              Color::FromBytes(250, 240, 220));
        kinds.push_back({WithShapes(b.Build(), {{"Squash", {Squash(0.15f, 0.6f)}}}), white});
    }
    {  // cupcake
        MeshBuilder b;
        b.Add(shapes::Cylinder(0.2f, 0.28f, 12, 1, 0.27f), {0, 0.14f, 0}, math::kIdentity, {1, 1, 1},
              Color::FromBytes(120, 200, 240));
        b.Add(shapes::Sphere(0.27f, 8, 5), {0, 0.33f, 0}, math::kIdentity, {1, 0.7f, 1},
              Color::FromBytes(255, 200, 225));
        b.Add(shapes::Sphere(0.06f, 6, 4), {0, 0.55f, 0}, math::kIdentity, {1, 1, 1},
              Color::FromBytes(220, 20, 40));
        kinds.push_back({WithShapes(b.Build(), {{"Squash", {Squash(0.2f)}}}), white});
    }
    {  // rubber duck
        MeshBuilder b;
        b.Add(shapes::Sphere(0.28f, 9, 6), {0, 0.24f, 0}, math::kIdentity, {1.2f, 0.85f, 1},
              Color::FromBytes(255, 215, 40));
        b.Add(shapes::Sphere(0.17f, 7, 5), {0.16f, 0.5f, 0}, math::kIdentity, {1, 1, 1},
              Color::FromBytes(255, 215, 40));
        // The beak is turned by 90 degrees to lie along x, and placed at 0.34, beyond the head's
        // centre at 0.16.
        b.Add(shapes::Cone(0.07f, 0.16f, 6), {0.34f, 0.48f, 0}, math::Euler(0, 0, -90), {1, 1, 0.6f},
              Color::FromBytes(255, 120, 20));
        kinds.push_back({WithShapes(b.Build(), {{"Squash", {Squash(0.2f)}}}), white});
    }
    {  // gift box
        MeshBuilder b;
        b.Add(shapes::Box({0.5f, 0.44f, 0.5f}, 2), {0, 0.22f, 0}, math::kIdentity, {1, 1, 1},
              Color::FromBytes(150, 80, 230));
        // The ribbons are slightly larger than the box, 0.52 against 0.5, which leaves 0.01 on
        // each side. With equal sizes the faces would coincide and flicker.
        b.Add(shapes::Box({0.52f, 0.46f, 0.1f}), {0, 0.22f, 0}, math::kIdentity, {1, 1, 1},
              Color::FromBytes(255, 215, 60));
        b.Add(shapes::Box({0.1f, 0.46f, 0.52f}), {0, 0.22f, 0}, math::kIdentity, {1, 1, 1},
              Color::FromBytes(255, 215, 60));
        kinds.push_back({WithShapes(b.Build(), {{"Squash", {Squash(0.25f, 0.6f)}}}), white});
    }
    return kinds;
}

// Copies the mesh on every call, so the stripes share a material but each has its own mesh.
// Shadows are off unless asked for, which only the wheels do. The renderer is returned so that the
// caller can reach the object and add more components.
MeshRenderer* AddStatic(const std::string& name, const Mesh& mesh, const std::shared_ptr<Material>& material,
                        const Vector3& position, bool shadow = false) {
    Object* o = Object::Create(name);
    o->transform().SetPosition(position);
    o->AddComponent<MeshFilter>()->mesh = std::make_shared<Mesh>(mesh);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(material);
    r->castShadows = shadow;
    return r;
}

// Fills the engine with the measured level. With weights false the same objects are created, but
// none is deformed or given a Squasher, so the two runs differ only in deformation.
void BuildScene(Engine& engine, bool weights) {
    RenderSettings& settings = engine.State<RenderSettings>();
    settings.ambientLight = Color(0.55f, 0.6f, 0.72f, 1);

    Object* sun = Object::Create("Sun");
    sun->transform().SetEulerAngles({50, 65, 0});
    sun->AddComponent<Light>()->intensity = 1.0f;

    Object* cam = Object::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({-5.5f, 6.5f, -5});
    // The aim is worked out from the camera's current position, so this has to follow SetPosition.
    cam->transform().LookAt(Vector3{0.5f, 0, 11});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 55;
    camera->farClipPlane = 200;

    // Road, stripes and grass: static scenery.
    auto road = AddStatic("Road", shapes::Box({7, 0.2f, 70}), Lit(Color::FromBytes(105, 112, 130), 0.1f),
                          {0, -0.1f, 30});
    road->object().AddComponent<DecalReceiver>();
    const auto stripe = Lit(Color::FromBytes(250, 250, 245), 0.1f);
    // Stripes run from z = 1 to 60.8, inside the road's -5 to 65. Their tops lie at 0.015, just
    // above the road's surface, so the two do not fight for the same depth.
    for (int i = 0; i < 14; ++i)
        AddStatic("Stripe", shapes::Box({0.18f, 0.02f, 1.6f}), stripe,
                  {0, 0.005f, 1.0f + 4.6f * static_cast<float>(i)});
    // A 30 wide plane centred 18.5 from the middle begins at 3.5, exactly the edge of the 7 wide
    // road.
    AddStatic("Grass L", shapes::Plane({30, 70}), Lit(Color::FromBytes(120, 210, 90), 0.05f),
              {-18.5f, -0.15f, 30});
    AddStatic("Grass R", shapes::Plane({30, 70}), Lit(Color::FromBytes(120, 210, 90), 0.05f),
              {18.5f, -0.15f, 30});

    // The wheel near the camera.
    {
        MeshBuilder b;
        // Turned by 90 degrees about z so that the wheel's axis lies along x, across the track.
        b.Add(shapes::Cylinder(0.9f, 0.7f, 24, 1), {}, math::Euler(0, 0, 90), {1, 1, 1},
              Color::FromBytes(40, 40, 48));
        b.Add(shapes::Torus(0.9f, 0.18f, 24, 8), {0.35f, 0, 0}, math::Euler(0, 0, 90), {1, 1, 1},
              Color::FromBytes(30, 30, 36));
        b.Add(shapes::Torus(0.9f, 0.18f, 24, 8), {-0.35f, 0, 0}, math::Euler(0, 0, 90), {1, 1, 1},
              Color::FromBytes(30, 30, 36));
        b.Add(shapes::Cylinder(0.45f, 0.76f, 16, 1), {}, math::Euler(0, 0, 90), {1, 1, 1},
              Color::FromBytes(255, 190, 30));
        // The height is the tyre's ring radius plus its tube, 0.9 + 0.18 = 1.08, so the wheel just
        // touches the road.
        AddStatic("Wheel", b.Build(), Lit(Color::white, 0.6f), {0, 1.08f, 0.2f}, true);
    }

    // 300 objects on the track.
    const std::vector<Kind> kinds = MakeKinds();
    // Runs on across rows, from 0 to 299, and drives heading, phase and weight below.
    int n = 0;
    for (int row = 0; row < 30; ++row) {
        for (int lane = 0; lane < 10; ++lane, ++n) {
            // Each row starts three kinds further on, so equal objects do not line up in columns:
            // with seven kinds, row 0 starts at index 0, row 1 at 3, row 2 at 6 and row 3 at 2.
            const Kind& kind = kinds[static_cast<size_t>((row * 3 + lane) % static_cast<int>(kinds.size()))];
            Object* o = Object::Create("Smashable");
            // Lanes span x from -2.9 to 2.86 and rows span z from 2.2 to 57.3, which keeps all the
            // objects on the road.
            o->transform().SetPosition(
                {-2.9f + 0.64f * static_cast<float>(lane), 0, 2.2f + 1.9f * static_cast<float>(row)});
            // 47 and 360 share no factor, so all 300 headings differ; object 8 gets 376 - 360 = 16
            // degrees.
            o->transform().SetEulerAngles({0, static_cast<float>((n * 47) % 360), 0});
            auto* r = o->AddComponent<SkinnedMeshRenderer>();
            r->sharedMesh = kind.mesh;
            r->SetSharedMaterial(kind.material);
            if (!weights) {
                // All at rest: what the scene costs without any deformation.
            } else if (n % 3 == 0) {
                // Every third object is animated: 100 of them change weight each frame, at speeds
                // from 2.0 to 3.6.
                auto* s = o->AddComponent<Squasher>();
                s->phase = static_cast<float>(n) * 0.37f;
                s->speed = 2.0f + static_cast<float>(n % 5) * 0.4f;
            } else if (n % 3 == 1) {
                // A fixed weight between 1 and 59: object 4 gets 52, object 7 gets 91 - 60 = 31.
                // It cannot be 0, since that needs a multiple of 60, which falls in the branch
                // above. The remaining third stays at rest.
                r->SetBlendShapeWeight(0, static_cast<float>((n * 13) % 60));
            }
        }
    }

    // 10 particle systems: confetti fountains and sparkles.
    for (int i = 0; i < 10; ++i) {
        Object* o = Object::Create("Particles");
        // Systems alternate between the two sides, 0.3 outside the road's edge at 3.5, and run
        // from z = 3 to 52.5.
        o->transform().SetPosition({i % 2 ? 3.8f : -3.8f, 0.2f, 3.0f + 5.5f * static_cast<float>(i)});
        o->transform().SetEulerAngles({-90, 0, 0});
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->emissionRate = 30;
        ps->startSpeed = 4.5f;
        ps->startLifetime = 1.6f;
        ps->startSize = 0.22f;
        ps->shapeAngle = 22;
        ps->gravityModifier = 0.9f;
        ps->randomColor = true;
        ps->startColor = i % 2 ? Color::FromBytes(255, 90, 160) : Color::FromBytes(255, 220, 60);
        ps->startColor2 = i % 2 ? Color::FromBytes(90, 200, 255) : Color::FromBytes(120, 255, 140);
        ps->variation = 0.4f;
        ps->colorOverLifetime = true;
        ps->simulationSpace = ParticleSpace::World;
    }

    // Splashes on the road.
    const Color splashColours[] = {Color::FromBytes(230, 40, 50, 230), Color::FromBytes(255, 170, 30, 230),
                                   Color::FromBytes(120, 60, 200, 220)};
    for (int i = 0; i < 6; ++i) {
        Object* o = Object::Create("Spawner");
        // The six spawners cross the road diagonally, from x = -1.5 to 1.5 and z = 1.2 to 16.7, a
        // little above its surface.
        o->transform().SetPosition(
            {-1.5f + 0.6f * static_cast<float>(i), 0.3f, 1.2f + 3.1f * static_cast<float>(i)});
        auto* spawner = o->AddComponent<DecalSpawner>();
        spawner->color = splashColours[i % 3];
        spawner->size = {1.1f, 1.1f, 0.6f};
        // Called directly, so the splashes are requested while the scene is built, before the
        // first tick.
        spawner->Spawn();
    }
}

// Kept odd so that the median is a window that was really measured: of five sorted windows, index
// 5 / 2 = 2 is the middle one.
constexpr int kWindows = 5;

// A close look at a few objects the way the game's camera frames the wheel, for judging the look.
void BuildShowcase(Engine& engine) {
    engine.State<RenderSettings>().ambientLight = Color(0.55f, 0.6f, 0.72f, 1);
    Object* sun = Object::Create("Sun");
    sun->transform().SetEulerAngles({50, 65, 0});
    sun->AddComponent<Light>();

    const Vector3 wheelAt{0, 0.95f, 1.2f};
    Object* cam = Object::Create("Main Camera");
    cam->SetTag("MainCamera");
    // Given relative to the wheel, so moving wheelAt carries the camera along and keeps the
    // framing.
    cam->transform().SetPosition(wheelAt + Vector3{-6.5f, 3.6f, 1.8f});
    cam->transform().SetEulerAngles({22, 118, 0});
    cam->AddComponent<Camera>()->fieldOfView = 55;

    auto road = AddStatic("Road", shapes::Box({4, 0.2f, 40}), Lit(Color::FromBytes(105, 112, 130), 0.1f),
                          {0, -0.1f, 0});
    road->object().AddComponent<DecalReceiver>();
    const auto stripe = Lit(Color::FromBytes(250, 250, 245), 0.1f);
    for (int i = 0; i < 10; ++i)
        AddStatic("Stripe", shapes::Box({0.14f, 0.02f, 1.2f}), stripe,
                  {0, 0.005f, -12.0f + 3.0f * static_cast<float>(i)});
    AddStatic("Grass", shapes::Plane({60, 60}), Lit(Color::FromBytes(120, 210, 90), 0.05f), {0, -0.15f, 0});

    // The wheel: tyre, treads and a bright hub; a receiver so splashes stick to it.
    MeshBuilder b;
    b.Add(shapes::Cylinder(0.9f, 0.7f, 32, 1), {}, math::Euler(0, 0, 90), {1, 1, 1},
          Color::FromBytes(44, 44, 52));
    b.Add(shapes::Torus(0.9f, 0.16f, 32, 10), {0.33f, 0, 0}, math::Euler(0, 0, 90), {1, 1, 1},
          Color::FromBytes(34, 34, 40));
    b.Add(shapes::Torus(0.9f, 0.16f, 32, 10), {-0.33f, 0, 0}, math::Euler(0, 0, 90), {1, 1, 1},
          Color::FromBytes(34, 34, 40));
    b.Add(shapes::Cylinder(0.5f, 0.74f, 24, 1), {}, math::Euler(0, 0, 90), {1, 1, 1},
          Color::FromBytes(255, 190, 30));
    b.Add(shapes::Cylinder(0.16f, 0.8f, 12, 1), {}, math::Euler(0, 0, 90), {1, 1, 1},
          Color::FromBytes(230, 60, 60));
    auto wheel = AddStatic("Wheel", b.Build(), Lit(Color::white, 0.6f), wheelAt, true);
    wheel->object().AddComponent<DecalReceiver>();

    // Objects ahead of the wheel, the nearest ones squashed by it.
    const std::vector<Kind> kinds = MakeKinds();
    // One entry for each object in the loop below; raising the loop's count needs more entries
    // here, or it reads past the end.
    const float weights[] = {100, 70, 30, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        Object* o = Object::Create("Smashable");
        // Objects alternate sides, even ones on the left at -0.55, and recede from z = 0.25 to
        // -7.45.
        o->transform().SetPosition({(i % 2 ? 0.55f : -0.55f), 0, 0.25f - 1.1f * static_cast<float>(i)});
        o->transform().SetEulerAngles({0, static_cast<float>(i * 40), 0});
        auto* r = o->AddComponent<SkinnedMeshRenderer>();
        // There are eight objects and seven kinds, so the last one is an apple again, this time
        // unsquashed.
        const Kind& kind = kinds[static_cast<size_t>(i) % kinds.size()];
        r->sharedMesh = kind.mesh;
        r->SetSharedMaterial(kind.material);
        r->SetBlendShapeWeight(0, weights[i]);
    }

    // Splashes where the first two were squashed, one of them on the tyre too.
    const Color juice = Color::FromBytes(235, 45, 50, 235);
    // The third point is the one for the tyre: at y = 1.5 it lies about 0.26 outside the tread,
    // while the other two hang 0.3 above the road.
    for (const Vector3& at :
         {Vector3{-0.4f, 0.3f, 0.9f}, Vector3{0.6f, 0.3f, -0.6f}, Vector3{-0.3f, 1.5f, 0.0f}}) {
        Object* o = Object::Create("Spawner");
        o->transform().SetPosition(at);
        auto* spawner = o->AddComponent<DecalSpawner>();
        spawner->color = juice;
        spawner->size = {1.0f, 1.0f, 0.5f};
        spawner->radius = 2;
        spawner->Spawn();
    }

    // A burst of confetti over the squashed apple.
    Object* fx = Object::Create("Confetti");
    fx->transform().SetPosition({-0.5f, 0.3f, 0.3f});
    fx->transform().SetEulerAngles({-90, 0, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    // Playing on awake is turned off so that the 60 particles from Emit below are the whole burst,
    // with no steady stream added.
    ps->playOnAwake = false;
    ps->startSpeed = 3.5f;
    ps->startLifetime = 2;
    ps->startSize = 0.12f;
    ps->shapeAngle = 35;
    ps->gravityModifier = 0.6f;
    ps->randomColor = true;
    ps->startColor = Color::FromBytes(255, 80, 160);
    ps->startColor2 = Color::FromBytes(80, 200, 255);
    ps->variation = 0.5f;
    ps->simulationSpace = ParticleSpace::World;
    ps->Emit(60);
    (void)engine;
}

// Averages over one window of frames. fps covers logic and drawing together, while renderMs and
// tickMs split them. medianFps and stats are filled in only for the result that Measure hands
// back.
struct Run {
    double fps = 0;
    double medianFps = 0;
    double renderMs = 0;
    double tickMs = 0;
    RenderStats stats;
};

// Returns false if the window or render system cannot be set up, or if the screenshot cannot be
// saved. In the last case out has already been filled, so callers must go by the return value.
bool Measure(int frames, bool instancing, bool weights, const char* screenshot, Run& out,
             std::string& renderer) {
    // Declared before the engine and render system so that it is destroyed after both.
    Window window;
    std::string error;
    if (!window.OpenOffscreen(540, 960, error)) {
        std::fprintf(stderr, "render_fps: %s\n", error.c_str());
        return false;
    }
    renderer = window.rendererName();
    EngineOptions options;
    // A fixed seed gives each run the same random sequence, which keeps runs comparable.
    options.seed = 42;
    Engine engine(options);
    {
        RenderSystem system(window);
        if (!system.ok()) {
            std::fprintf(stderr, "render_fps: %s\n", system.error().c_str());
            return false;
        }
        system.SetInstancing(instancing);
        BuildScene(engine, weights);
        using Clock = std::chrono::steady_clock;
        // Runs one frame and adds its two durations to the caller's sums, which it never resets
        // itself.
        auto frame = [&](double& tickSeconds, double& renderSeconds) {
            const auto t0 = Clock::now();
            // The step is fixed whatever the real frame time, so a slow machine simulates the same
            // motion per frame as a fast one.
            engine.Tick(1.0 / 60.0);
            const auto t1 = Clock::now();
            system.RenderFrame(engine, 1.0f);
            // Waits until the drawing is complete. Without it the clock would stop once the
            // commands were queued, and their cost would spill into a later frame.
            glFinish();
            const auto t2 = Clock::now();
            tickSeconds += std::chrono::duration<double>(t1 - t0).count();
            renderSeconds += std::chrono::duration<double>(t2 - t1).count();
        };
        double tick = 0, render = 0;
        // Warm-up frames. Their times land in the same sums, but each window clears those before
        // it starts.
        for (int i = 0; i < 60; ++i) frame(tick, render);
        // The machine may be shared: keep the best of a few windows, and the median as well.
        std::vector<Run> windows;
        for (int w = 0; w < kWindows; ++w) {
            tick = render = 0;
            const auto start = Clock::now();
            for (int i = 0; i < frames; ++i) frame(tick, render);
            const double total = std::chrono::duration<double>(Clock::now() - start).count();
            Run r;
            // 200 frames in 0.8 s give 250 fps. main keeps frames at 1 or more, so the divisions
            // here are by a positive count.
            r.fps = frames / total;
            r.renderMs = render * 1000.0 / frames;
            r.tickMs = tick * 1000.0 / frames;
            windows.push_back(r);
        }
        // Fastest first, so the front entry is the best window, and its render and logic times
        // belong to that same window.
        std::sort(windows.begin(), windows.end(), [](const Run& a, const Run& b) { return a.fps > b.fps; });
        out = windows.front();
        out.medianFps = windows[windows.size() / 2].fps;
        // Read after all windows have run, so these counts come from the render system's final
        // state and not from the best window.
        out.stats = system.stats();
        // Saved after the timing is over, so writing the file does not count towards any window.
        if (screenshot && !system.SaveScreenshot(screenshot)) return false;
    }
    return true;
}

bool Showcase(const char* path) {
    Window window;
    std::string error;
    if (!window.OpenOffscreen(540, 960, error)) {
        std::fprintf(stderr, "render_fps: %s\n", error.c_str());
        return false;
    }
    Engine engine;
    RenderSystem system(window);
    BuildShowcase(engine);
    // Twelve ticks make 0.2 s, enough for the confetti to spread but well short of its 2 s
    // lifetime. Only the final state is drawn.
    for (int i = 0; i < 12; ++i) engine.Tick(1.0 / 60.0);
    system.RenderFrame(engine, 1.0f);
    return system.SaveScreenshot(path);
}

}  // namespace
}  // namespace rollover

// Exits with 0 on success, 1 when a run fails and 2 on bad arguments; after the second run the
// child's own exit code is passed on.
int main(int argc, char** argv) {
    int frames = 200;
    bool instancing = true;
    bool weights = true;
    bool single = false;
    const char* screenshot = nullptr;
    const char* showcase = nullptr;
    for (int i = 1; i < argc; ++i) {
        // A flag that needs a value but comes last fails this test and falls through to the usage
        // message.
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            // atoi gives 0 for text that is not a number, and max turns that, or a negative count,
            // into 1.
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (!std::strcmp(argv[i], "--showcase") && i + 1 < argc) {
            showcase = argv[++i];
        } else if (!std::strcmp(argv[i], "--no-instancing")) {
            instancing = false;
        } else if (!std::strcmp(argv[i], "--no-weights")) {
            weights = false;
        } else if (!std::strcmp(argv[i], "--single")) {
            single = true;
        } else {
            std::fprintf(stderr,
                         "usage: render_fps [--frames N] [--screenshot FILE.png] [--showcase FILE.png] "
                         "[--no-instancing] [--no-weights] [--single]\n");
            return 2;
        }
    }
    // Takes precedence over measuring: the other flags are accepted but have no effect.
    if (showcase) return rollover::Showcase(showcase) ? 0 : 1;
    rollover::Run run;
    std::string renderer;
    if (!rollover::Measure(frames, instancing, weights, screenshot, run, renderer)) return 1;
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf(
        "%s, LP_NUM_THREADS=%s%s: best %.1f fps (median %.1f of %d windows of %d frames); render %.2f ms, "
        "logic %.2f ms per frame; %d draws, %d batches, %d instances, %d triangles, %d particles [%s]\n",
        "540x960, 300 meshes, 10 particle systems", threads ? threads : "default",
        std::string(instancing ? "" : ", no instancing").append(weights ? "" : ", all weights 0").c_str(),
        run.fps, run.medianFps, rollover::kWindows, frames, run.renderMs, run.tickMs, run.stats.drawCalls,
        run.stats.batches, run.stats.instances, run.stats.triangles, run.stats.particles, renderer.c_str());
    // The child writes to the same output. If that is a pipe or a file, this line could otherwise
    // stay buffered and appear after the child's.
    std::fflush(stdout);
    if (single) return 0;

    // The same with two rasteriser threads, in a fresh process (llvmpipe reads it at start-up).
    std::vector<std::string> args = {"/proc/self/exe", "--single", "--frames", std::to_string(frames)};
    if (!instancing) args.emplace_back("--no-instancing");
    if (!weights) args.emplace_back("--no-weights");
    std::vector<char*> childArgv;
    // The pointers refer to the strings inside args, so they are collected only once args is
    // complete; adding to it later could move the strings. posix_spawn needs the closing null in
    // both arrays.
    for (auto& a : args) childArgv.push_back(a.data());
    childArgv.push_back(nullptr);
    std::vector<std::string> env = {"LP_NUM_THREADS=2"};
    for (char** e = environ; *e; ++e) {
        // Drops an inherited setting so that the child sees the variable only once. 15 is the
        // length of the name with its equals sign.
        if (std::strncmp(*e, "LP_NUM_THREADS=", 15) != 0) env.emplace_back(*e);
    }
    std::vector<char*> childEnv;
    for (auto& e : env) childEnv.push_back(e.data());
    childEnv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so anything but 0 means that no child was
    // started.
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, childArgv.data(), childEnv.data()) != 0) {
        std::fprintf(stderr, "render_fps: could not start the two-thread run\n");
        return 1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and is reported as 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
