// The material scene as shipped: the orbit camera's hold rule and the window that stops it, the
// pinch and scroll zoom within their bounds, and the window's sliders and freeze button writing the
// materials.

#include <gmock/gmock.h>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineFixture.h"
#include "support/ShippedScenes.h"
#include "tools/MaterialDemo.h"

namespace rollover::testing {
namespace {

class MaterialDemoTest : public EngineFixture {
protected:
    MaterialDemoTest() {
        UseShippedScenes(engine);
        EXPECT_TRUE(engine.scenes().LoadScene("MaterialDemo"));
        Frames(3);  // the developer window takes presses from its second frame
        gui = Object::FindObjectOfType<Gui>();
        camera = Camera::Main();
    }
    float Yaw() const { return gui->HCamera->transform().eulerAngles().y; }
    // A press held for `frames` frames, moving `dx` pixels a frame, then released.
    void Drag(Vector2 from, float dx, int frames) {
        engine.input().InjectPointerDown(from);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            engine.input().InjectPointerMove(from + Vector2(dx * static_cast<float>(i), 0));
            Frames(1);
        }
        engine.input().InjectPointerUp();
        Frames(1);
    }
    // The centre of the window's row `row` (0 is the title bar), rows being 32 pixels at this size.
    Vector2 Row(int row) const {
        const Vector4& r = gui->windowRect();
        return {r.x + r.z / 2, 960 - r.y - 16 - 32.0f * static_cast<float>(row) - 2};
    }

    Gui* gui = nullptr;
    Camera* camera = nullptr;
};

TEST_F(MaterialDemoTest, AHeldDragOrbitsOnlyAfterThreeFramesAndNeverFromTheWindow) {
    ASSERT_NE(gui, nullptr);
    ASSERT_NE(camera, nullptr);
    const float before = Yaw();
    Drag({400, 200}, 10, 2);  // released on the third frame held, before the hold counts
    EXPECT_FLOAT_EQ(Yaw(), before);
    Drag({400, 200}, 10, 12);
    const float turned = Yaw();
    EXPECT_GT(std::abs(turned - before), 10.0f);
    Drag(Row(3) + Vector2(0, 0), 2, 12);  // over the window
    EXPECT_FLOAT_EQ(Yaw(), turned);
}

TEST_F(MaterialDemoTest, FastPinchingOutNarrowsTheViewByThreeAFrameToTenAndScrollingWidensItToSixty) {
    ASSERT_NE(camera, nullptr);
    camera->fieldOfView = 40;
    engine.input().InjectTouch(1, TouchPhase::Began, {200, 500});
    engine.input().InjectTouch(2, TouchPhase::Began, {340, 500});
    Frames(1);
    std::vector<float> fov;
    for (int i = 1; i <= 12; ++i) {
        engine.input().InjectTouch(1, TouchPhase::Moved, {200.0f - 6 * i, 500});
        engine.input().InjectTouch(2, TouchPhase::Moved, {340.0f + 6 * i, 500});
        Frames(1);
        fov.push_back(camera->fieldOfView);
    }
    EXPECT_FLOAT_EQ(fov[0], 37);
    EXPECT_FLOAT_EQ(fov[1], 34);
    EXPECT_FLOAT_EQ(fov.back(), 10);
    engine.input().InjectTouch(1, TouchPhase::Ended, {128, 500});
    engine.input().InjectTouch(2, TouchPhase::Ended, {412, 500});
    Frames(1);
    for (int i = 0; i < 30; ++i) {
        engine.input().InjectScroll({0, -1});
        Frames(1);
    }
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    engine.input().InjectScroll({0, 1});
    Frames(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 57);
}

TEST_F(MaterialDemoTest, TheWindowsSlidersWriteTheIceAndItsButtonFreezesAndThawsTheWater) {
    ASSERT_NE(gui, nullptr);
    Material& ice = *gui->iceCube->material();
    Material& water = *gui->FreezeObject->material();
    EXPECT_FLOAT_EQ(ice.GetFloat("_RefStrength"), 3.5f);
    EXPECT_FLOAT_EQ(water.GetFloat("_Cutoff"), -1);
    // "Reflection Strength" is the second row below the title; a press at its right end sets it high.
    const Vector4& r = gui->windowRect();
    const Vector2 right{r.x + r.z - 12, Row(2).y};
    engine.input().InjectPointerDown(right);
    Frames(1);
    engine.input().InjectPointerUp(right);
    Frames(1);
    EXPECT_GT(ice.GetFloat("_RefStrength"), 18.0f);

    const Vector2 freeze = Row(10);  // title, help, six sliders, two texture buttons, then this
    engine.input().InjectPointerDown(freeze);
    Frames(1);
    engine.input().InjectPointerUp(freeze);
    Frames(1);
    ASSERT_EQ(gui->frozen(), 1);
    // From -1 to 1 at 1 / FreezeTime a second: 4 s.
    Frames(118);
    EXPECT_NEAR(water.GetFloat("_Cutoff"), 0, 0.05f);
    Frames(240);
    EXPECT_LE(water.GetFloat("_Cutoff"), 1);
    EXPECT_GT(water.GetFloat("_Cutoff"), 0.95f);
    gui->ToggleFreeze();
    Frames(480);
    EXPECT_GE(water.GetFloat("_Cutoff"), -1);
    EXPECT_LT(water.GetFloat("_Cutoff"), -0.95f);
}

}  // namespace
}  // namespace rollover::testing
