// The renderer's 2D batch: runs of triangles by texture, drawn over the screen in an overlay.

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/Batch2D.h"

namespace rollover::testing {
namespace {

class Batch2DTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        auto* camera = Object::Create("Camera")->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(0, 0, 0, 1);
        camera->cullingMask = 0;
    }
    void TearDown() override {
        if (overlay_) renderer().RemoveOverlay(overlay_);
    }
    // Draws `batch` (in a screen of kRenderWidth x kRenderHeight pixels) as the frame's overlay.
    void DrawOverlay(const Batch2D& batch) {
        overlay_ = renderer().AddOverlay(0, [&batch, this](Engine&, int, int) {
            drew_ = DrawBatch2D(batch, static_cast<float>(kRenderWidth), static_cast<float>(kRenderHeight));
        });
        renderer().RenderFrame(engine);
    }
    // Two triangles covering [x0, x1) x [y0, y1) with the whole of the texture.
    static void Rect(Batch2D& batch, Batch2D::Source source, float x0, float y0, float x1, float y1,
                     const Color& c) {
        batch.Triangle(source, {{x0, y0}, {x1, y0}, {x1, y1}}, {{0, 0}, {1, 0}, {1, 1}}, c);
        batch.Triangle(source, {{x0, y0}, {x1, y1}, {x0, y1}}, {{0, 0}, {1, 1}, {0, 1}}, c);
    }

    int overlay_ = 0;
    bool drew_ = false;
};

TEST_F(Batch2DTest, RunsOfOneTextureAreOneDrawEachAndTintTheirTexture) {
    const auto checker = std::make_shared<Texture>(2, 1);
    checker->filter = TextureFilter::Point;
    checker->wrap = TextureWrap::Clamp;
    checker->mipmaps = false;
    checker->SetPixel(0, 0, Color(1, 0, 0, 1));
    checker->SetPixel(1, 0, Color(0, 0, 1, 1));
    const unsigned char coverage[4] = {255, 255, 0, 0};  // 2 x 2: bottom row covered, top row not
    AlphaMask mask;
    mask.width = mask.height = 2;
    mask.pixels = coverage;

    Batch2D batch;
    Rect(batch, {}, 0, 0, 60, 40, Color(0, 1, 0, 0.5f));  // white texture, half-transparent green
    Rect(batch, {}, 60, 0, 120, 40, Color(1, 1, 0, 1));   // same source: the same run
    Rect(batch, {checker.get(), nullptr}, 0, 40, 120, 80, Color::white);
    Rect(batch, {nullptr, &mask}, 0, 80, 120, 160, Color(1, 1, 1, 1));
    ASSERT_EQ(batch.runs().size(), 3u);

    DrawOverlay(batch);
    EXPECT_TRUE(drew_);
    EXPECT_LE(Distance(Pixel(30, 20), Rgba8{0, 128, 0, 255}), 3) << "blended over the black clear";
    EXPECT_EQ(Pixel(90, 20), (Rgba8{255, 255, 0, 255}));
    EXPECT_EQ(Pixel(20, 60), (Rgba8{255, 0, 0, 255})) << "the checker's left texel";
    EXPECT_EQ(Pixel(100, 60), (Rgba8{0, 0, 255, 255})) << "the checker's right texel";
    EXPECT_GT(Pixel(60, 90).r, 200) << "the mask's covered row reads white";
    EXPECT_LT(Pixel(60, 150).r, 50) << "its uncovered row leaves the clear";
    EXPECT_EQ(renderer().stats().drawCalls, 3) << "one draw per run (no camera draws)";
}

// Drawn at a small fraction of their size, a texture and a mask with mipmaps read as the mean of
// their texels, odd sides included.
TEST_F(Batch2DTest, MinifiedTexturesAndMasksShowTheMeanOfTheirTexels) {
    const auto checker = std::make_shared<Texture>(63, 33);
    checker->wrap = TextureWrap::Clamp;
    checker->filter = TextureFilter::Trilinear;
    for (int y = 0; y < checker->height(); ++y) {
        for (int x = 0; x < checker->width(); ++x)
            checker->SetPixel(x, y, (x + y) % 2 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1));
    }
    std::vector<unsigned char> stripes(64 * 31);
    for (size_t i = 0; i < stripes.size(); ++i) stripes[i] = (i % 64) % 2 ? 255 : 0;
    AlphaMask mask;
    mask.width = 64;
    mask.height = 31;
    mask.pixels = stripes.data();

    Batch2D batch;
    Rect(batch, {checker.get(), nullptr}, 10, 10, 14, 12, Color::white);
    Rect(batch, {nullptr, &mask}, 40, 10, 44, 12, Color::white);
    DrawOverlay(batch);
    EXPECT_LE(Distance(Pixel(12, 11), Rgba8{128, 0, 128, 255}), 24) << "red and blue texels mixed";
    EXPECT_LE(Distance(Pixel(42, 11), Rgba8{128, 128, 128, 255}), 24) << "half the stripes covered";
}

TEST_F(Batch2DTest, OutsideARenderedFrameNothingIsDrawn) {
    Batch2D batch;
    Rect(batch, {}, 0, 0, 10, 10, Color::white);
    EXPECT_FALSE(DrawBatch2D(batch, 100, 100));
}

}  // namespace
}  // namespace rollover::testing
