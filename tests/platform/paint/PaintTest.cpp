// The painting service: a brush paints while its particle system plays and erases back to the
// starting picture, what it paints reaches the screen, and the channel counter's shares follow
// every stroke (checked against a full count of the texture).

#include <gmock/gmock.h>

#include "platform/math/Random.h"
#include "platform/paint/PaintBrush.h"
#include "platform/paint/PaintChannelCounter.h"
#include "platform/paint/Paintable.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTestSupport.h"

namespace rollover::testing {
namespace {

class PaintTest : public RenderFixture {
protected:
    // A 2 × 2 square facing the camera at the origin, white and opaque until painted.
    Paintable* MakeCanvas(const std::string& name, Vector3 position, const Color& clear = Color::white) {
        Object* o = Object::Create(name);
        o->transform().SetPosition(position);
        o->transform().SetEulerAngles({-90, 0, 0});
        o->AddComponent<MeshFilter>()->mesh = std::make_shared<Mesh>(shapes::Plane({2, 2}, 4));
        auto* renderer = o->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(std::make_shared<Material>("Unlit"));
        renderer->castShadows = false;
        // Set up while inactive: a Paintable reads its fields when it wakes.
        o->SetActive(false);
        auto* paintable = o->AddComponent<Paintable>();
        paintable->textureSize = 64;
        paintable->clearColor = clear;
        o->SetActive(true);
        return paintable;
    }
    PaintBrush* MakeBrush(Vector3 position) {
        Object* o = Object::Create("Nozzle");
        o->transform().SetPosition(position);
        auto* spray = o->AddComponent<ParticleSystem>();
        spray->Stop(true);
        spray->emissionRate = 0;
        auto* brush = o->AddComponent<PaintBrush>();
        brush->particles = spray;
        brush->color = Color::red;
        brush->radius = 0.5f;
        brush->strength = 60;  // the whole way in one frame at the centre
        return brush;
    }
    Camera* MakeCamera() {
        Object* o = Object::Create("Camera");
        o->transform().SetPosition({0, 0, -5});
        auto* camera = o->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->fieldOfView = 40;
        return camera;
    }
    Rgba8 ScreenAt(const Camera& camera, Vector3 world) {
        const Vector3 p = camera.WorldToScreenPoint(world);
        return Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // The channel sums counted from the texture itself.
    static std::array<uint64_t, 4> CountedFromPixels(const Paintable& p) {
        std::array<uint64_t, 4> sums{};
        const Texture& t = *p.texture();
        for (int y = 0; y < t.height(); ++y) {
            for (int x = 0; x < t.width(); ++x) {
                const Rgba8 c = t.GetPixel(x, y);
                sums[0] += c.r, sums[1] += c.g, sums[2] += c.b, sums[3] += c.a;
            }
        }
        return sums;
    }
};

TEST_F(PaintTest, TheBrushPaintsWhileItsSprayPlaysAndErasesBackToTheStart) {
    Camera* camera = MakeCamera();
    Paintable* canvas = MakeCanvas("Canvas", {0, 0, 0});
    auto* counter = canvas->object().AddComponent<PaintChannelCounter>();
    PaintBrush* brush = MakeBrush({0, 0, -2});
    ASSERT_EQ(canvas->coveredTexels(), 64 * 64);

    Draw();
    EXPECT_EQ(brush->lastHit(), nullptr) << "a brush whose spray is not playing paints nothing";
    EXPECT_EQ(ScreenAt(*camera, {0, 0, 0}), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(counter->ratios(), Vector4(1, 1, 1, 1));

    brush->particles->Play();
    Draw();
    EXPECT_EQ(brush->lastHit(), canvas);
    EXPECT_NEAR(brush->lastHitPoint().z, 0, 1e-4);
    EXPECT_EQ(ScreenAt(*camera, {0, 0, 0}), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(ScreenAt(*camera, {0.8f, 0.8f, 0}), (Rgba8{255, 255, 255, 255})) << "outside the sphere";
    const Vector4 painted = counter->ratios();
    EXPECT_EQ(painted.x, 1);
    EXPECT_LT(painted.y, 0.95f);
    EXPECT_GT(painted.y, 0.8f);
    EXPECT_EQ(canvas->channelSums(), CountedFromPixels(*canvas));

    // Aimed past the canvas it hits nothing; holding still keeps painting the same spot.
    brush->transform().SetPosition({5, 0, -2});
    Draw();
    EXPECT_EQ(brush->lastHit(), nullptr);
    EXPECT_EQ(counter->ratios(), painted);

    brush->transform().SetPosition({0, 0, -2});
    brush->blendMode = PaintBlendMode::Erase;
    brush->strength = 20;  // a third of the way per frame: erasing takes a few frames
    Draw();
    EXPECT_GT(counter->ratios().y, painted.y);
    EXPECT_LT(counter->ratios().y, 1);
    for (int i = 0; i < 60; ++i) Draw();
    EXPECT_EQ(counter->ratios(), Vector4(1, 1, 1, 1)) << "erasing lands exactly on the start";
    EXPECT_EQ(ScreenAt(*camera, {0, 0, 0}), (Rgba8{255, 255, 255, 255}));

    brush->particles->Stop();
    brush->blendMode = PaintBlendMode::Paint;
    Draw();
    EXPECT_EQ(counter->ratios(), Vector4(1, 1, 1, 1));
}

TEST_F(PaintTest, TheCounterWeighsTheCountedTexturesByTheirCoveredTexels) {
    Object* root = Object::Create("Root");
    auto* counter = root->AddComponent<PaintChannelCounter>();
    EXPECT_EQ(counter->ratios(), Vector4(0, 0, 0, 0)) << "nothing counted";

    Paintable* a = MakeCanvas("A", {0, 0, 0}, Color::clear);
    Paintable* b = MakeCanvas("B", {4, 0, 0}, Color::clear);
    Paintable* ignored = MakeCanvas("Ignored", {8, 0, 0}, Color::clear);
    for (Paintable* p : {a, b, ignored}) p->transform().SetParent(&root->transform());
    ignored->counted = false;

    // All of A painted opaque, B untouched: half of the counted surface.
    EXPECT_EQ(a->PaintSphere({0, 0, 0}, 3, Color::white, 1, PaintBlendMode::Paint), 64 * 64);
    ignored->PaintSphere({8, 0, 0}, 3, Color::white, 1, PaintBlendMode::Paint);
    EXPECT_FLOAT_EQ(counter->alphaRatio(), 0.5f);

    // Random strokes keep the running sums equal to a full count.
    for (int i = 0; i < 40; ++i) {
        const Vector3 at{4 + Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), 0};
        b->PaintSphere(at, Random::Range(0.1f, 0.6f), Color(0.2f, 0.5f, 0.9f, 0.7f),
                       Random::Range(0.05f, 1.0f),
                       i % 3 == 0 ? PaintBlendMode::Erase : PaintBlendMode::Paint);
    }
    EXPECT_EQ(b->channelSums(), CountedFromPixels(*b));
    EXPECT_GT(counter->alphaRatio(), 0.5f);

    b->object().SetActive(false);
    EXPECT_FLOAT_EQ(counter->alphaRatio(), 1.0f) << "an inactive texture is not counted";
    a->ResetPaint();
    EXPECT_FLOAT_EQ(counter->alphaRatio(), 0.0f);
}

}  // namespace
}  // namespace rollover::testing
