// The bay camera's two-pass effect: it asks for the depth texture and draws the picture through
// both passes of its material on the way to the screen.

#include <gmock/gmock.h>

#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTestSupport.h"
#include "wash/PostProcessing.h"

namespace rollover::testing {
namespace {

class PostProcessingTest : public RenderFixture {};

TEST_F(PostProcessingTest, TwoPassesOverTheCameraPictureWithTheDepthTexture) {
    Object* eye = Object::Create("Camera");
    eye->transform().SetPosition({0, 0, -5});
    auto* camera = eye->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::black;
    Object* box = Object::Create("Box");
    box->AddComponent<MeshFilter>()->mesh = std::make_shared<Mesh>(shapes::Box({2, 2, 2}));
    box->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("Unlit"));
    Draw();
    const int plain = renderer().stats().drawCalls;
    const Vector2 edge(camera->WorldToScreenPoint({1, 0, -1}));
    EXPECT_EQ(Pixel(static_cast<int>(edge.x) + 1, static_cast<int>(edge.y)).r, 0);

    auto* effect = eye->AddComponent<PostProcessing>();
    effect->material = std::make_shared<Material>("ImageEffect");
    effect->material->SetFloat("_Vignette", 0);
    Draw();
    EXPECT_TRUE(HasFlag(camera->depthTextureMode, DepthTextureMode::Depth));
    EXPECT_EQ(renderer().stats().drawCalls, plain + 2);
    // The blur of the passes spreads the white box over its edge.
    EXPECT_GT(Pixel(static_cast<int>(edge.x) + 1, static_cast<int>(edge.y)).r, 20);
    EXPECT_GE(Pixel(kRenderWidth / 2, kRenderHeight / 2).r, 240);
}

}  // namespace
}  // namespace rollover::testing
