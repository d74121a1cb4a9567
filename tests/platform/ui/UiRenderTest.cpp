// Drawing the UI through the renderer into an offscreen window and reading the pixels back.

#include <gmock/gmock.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "UiTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/DevWindow.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRender.h"
#include "platform/ui/UiSystem.h"

// For looking at a frame by eye (ROLLOVER_UI_SCREENSHOT_DIR); private to this file.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace rollover::testing {
namespace {

constexpr int kWidth = 540, kHeight = 960;

struct Rgb {
    int r, g, b;
};

class UiRenderTest : public UiFixture {
protected:
    // One window and renderer for the whole test process: the GL driver leaks a little each time a
    // context is torn down and its library unloaded, which the leak checker of the sanitizer run
    // reports.
    struct Shared {
        Window window;
        std::unique_ptr<RenderSystem> renderer;
        std::string error;
    };
    static Shared& Context() {
        static Shared* shared = [] {
            auto* s = new Shared;
            if (s->window.OpenOffscreen(kWidth, kHeight, s->error)) {
                s->renderer = std::make_unique<RenderSystem>(s->window);
                if (!s->renderer->ok()) s->error = s->renderer->error();
            }
            return s;
        }();
        return *shared;
    }

    void SetUp() override {
        Shared& shared = Context();
        if (!shared.renderer || !shared.renderer->ok()) GTEST_SKIP() << shared.error;
        shared_ = &shared;
        shared.window.MakeCurrent();
        overlay_ = shared.renderer->AddOverlay(100, [](Engine& e, int w, int h) { RenderUi(e, w, h); });
        // The scene behind the UI: a plain dark blue clear.
        auto* camera = Object::Create("Camera")->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(0.1f, 0.1f, 0.2f, 1.0f);
        camera->cullingMask = 0;
    }
    void TearDown() override {
        if (shared_) {
            shared_->renderer->RemoveOverlay(overlay_);
            ReleaseUiGraphics(engine);
        }
    }

    void Draw(const char* screenshot) {
        shared_->renderer->RenderFrame(engine);
        const std::vector<Rgba8> frame = shared_->renderer->ReadPixels();
        ASSERT_EQ(frame.size(), static_cast<size_t>(kWidth) * kHeight);
        pixels_.assign(&frame.front().r, &frame.front().r + frame.size() * 4);
        if (const char* dir = std::getenv("ROLLOVER_UI_SCREENSHOT_DIR")) {
            const std::string file = std::string(dir) + "/" + screenshot;
            stbi_flip_vertically_on_write(1);
            stbi_write_png(file.c_str(), kWidth, kHeight, 4, pixels_.data(), kWidth * 4);
        }
    }
    [[nodiscard]] Rgb At(int x, int y) const {
        const unsigned char* p = &pixels_[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    // Pixels of a region brighter than `level` in every channel.
    [[nodiscard]] int Bright(int x0, int y0, int x1, int y1, int level = 200) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Rgb c = At(x, y);
                n += (c.r > level && c.g > level && c.b > level) ? 1 : 0;
            }
        }
        return n;
    }

    Shared* shared_ = nullptr;
    int overlay_ = 0;
    std::vector<unsigned char> pixels_;
};

MATCHER_P3(IsColour, r, g, b, "") {
    return std::abs(arg.r - r) <= 3 && std::abs(arg.g - g) <= 3 && std::abs(arg.b - b) <= 3;
}

TEST_F(UiRenderTest, APanelATextAndAFilledBarAreDrawnWhereTheLayoutPutsThem) {
    // A red panel at the top right: x 340..540, y 760..960.
    Object* panel = UiObject(canvasObject, "Panel", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {400, 400});
    panel->AddComponent<Panel>()->color = Color(1, 0, 0, 1);
    // White text in a box at the left middle: x 20..320, y 440..520.
    Object* label = UiObject(canvasObject, "Label", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 0}, {600, 160});
    auto* text = label->AddComponent<Text>();
    text->text = "Level 12 · Ωμέγα · Уровень";
    text->fontSize = 44;
    text->alignment = TextAlignment::Left;
    // A green bar at the bottom, filled 50% from the left: x 70..470, y 100..140.
    Object* bar = UiObject(canvasObject, "Bar", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 200}, {800, 80});
    auto* fill = bar->AddComponent<Image>();
    fill->color = Color(0, 1, 0, 1);
    fill->fillAmount = 0.5f;
    // A half-transparent black veil over the bar's right end blends with what is below.
    Object* veil = UiObject(canvasObject, "Veil", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {300, 200}, {100, 80});
    veil->AddComponent<Image>()->color = Color(0, 0, 0, 0.5f);
    // A hidden panel draws nothing.
    Object* hidden = UiObject(canvasObject, "Hidden", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200});
    hidden->AddComponent<Panel>()->color = Color(1, 1, 0, 1);
    hidden->SetActive(false);

    Draw("ui_panel_text.png");
    EXPECT_THAT(At(440, 860), IsColour(255, 0, 0));
    EXPECT_THAT(At(335, 860), IsColour(26, 26, 51)) << "left of the panel: the clear colour";
    EXPECT_THAT(At(100, 120), IsColour(0, 255, 0));
    EXPECT_THAT(At(300, 120), IsColour(26, 26, 51)) << "past the fill amount";
    EXPECT_THAT(At(50, 50), IsColour(26, 26, 51)) << "the hidden panel";
    EXPECT_THAT(At(420, 120), IsColour(13, 13, 26)) << "half of the clear colour under the veil";
    EXPECT_GT(Bright(20, 440, 320, 520), 300) << "text pixels inside the label's box";
    EXPECT_EQ(Bright(0, 560, 320, 700), 0) << "nothing bright above the label";
}

TEST_F(UiRenderTest, RightToLeftDrawsBarsFromTheRightAndSideAlignedTextOnTheOtherSide) {
    // A bar filled 30% from the left across the bottom, and a short left-aligned text in a wide box.
    Object* bar = UiObject(canvasObject, "Bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {0, 80});
    auto* fill = bar->AddComponent<Image>();
    fill->color = Color(0, 1, 0, 1);
    fill->fillAmount = 0.3f;
    Object* label = UiObject(canvasObject, "Label", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 160});
    auto* text = label->AddComponent<Text>();
    text->text = "12";
    text->fontSize = 60;
    text->alignment = TextAlignment::Left;
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        UiSystem::Of(engine).SetRightToLeft(rtl);
        Draw(rtl ? "ui_rtl.png" : "ui_ltr.png");
        const int filled = rtl ? kWidth - 20 : 20, empty = rtl ? 20 : kWidth - 20;
        EXPECT_THAT(At(filled, 70), IsColour(0, 255, 0));
        EXPECT_THAT(At(empty, 70), IsColour(26, 26, 51));
        const int near = rtl ? Bright(kWidth - 100, 440, kWidth, 520) : Bright(0, 440, 100, 520);
        const int far = rtl ? Bright(0, 440, 100, 520) : Bright(kWidth - 100, 440, kWidth, 520);
        EXPECT_GT(near, 50);
        EXPECT_EQ(far, 0);
    }
    UiSystem::Of(engine).SetRightToLeft(false);
}

TEST_F(UiRenderTest, EverySpriteAndWidgetDraws) {
    // The sprite sheet, a row of buttons-to-be, a slider, an open drop-down and a developer window,
    // for a look by eye (ROLLOVER_UI_SCREENSHOT_DIR) and a check that each sprite leaves pixels.
    // Model sprites (rendered from templates) have their own tests; these are the drawn shapes.
    std::vector<SpriteInfo> sprites;
    for (const SpriteInfo& s : SpriteAtlas::Of(engine).sprites()) {
        if (!s.model) sprites.push_back(s);
    }
    for (size_t i = 0; i < sprites.size(); ++i) {
        const float x = -400 + static_cast<float>(i % 5) * 200, y = 700 - static_cast<float>(i / 5) * 220;
        Object* o = UiBox(canvasObject, sprites[i].name, {x, y}, {180, 180});
        auto* image = o->AddComponent<Image>();
        image->sprite = sprites[i].name;
        if (sprites[i].name == "RoundedRect" || sprites[i].name == "Circle")
            image->color = Color::FromBytes(80, 180, 255);
    }
    Object* wide = UiBox(canvasObject, "Wide", {0, 200}, {700, 160});
    auto* button = wide->AddComponent<Image>();
    button->sprite = "RoundedRect";
    button->color = Color::FromBytes(255, 170, 40);
    Object* caption = UiObject(wide, "Caption", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    caption->AddComponent<Text>()->text = "PLAY";
    caption->GetComponent<Text>()->fontSize = 70;
    Object* timer = UiBox(canvasObject, "Timer", {-350, -100}, {200, 200});
    auto* radial = timer->AddComponent<Image>();
    radial->sprite = "Circle";
    radial->fillMethod = FillMethod::Radial360;
    radial->fillOrigin = 2;
    radial->fillAmount = 0.7f;
    Object* volume = UiBox(canvasObject, "Volume", {100, -100}, {600, 80});
    volume->AddComponent<Slider>()->SetValueWithoutNotify(0.6f);
    Object* language = UiBox(canvasObject, "Language", {0, -300}, {600, 100});
    auto* dd = language->AddComponent<Dropdown>();
    dd->options = {"English", "Ελληνικά", "Русский"};
    dd->SetValueWithoutNotify(1);
    dd->Show();

    struct Dev : Component {
        float speed = 4;
        void Update() override {
            DevWindow::Begin("Tuning", {{300, 10}, {530, 200}});
            DevWindow::Label("Wheel");
            DevWindow::Slider("speed", speed, 0, 10);
            DevWindow::Button("Reset");
            DevWindow::End();
        }
    };
    Object::Create("Dev")->AddComponent<Dev>();
    Frames(1);

    Draw("ui_widgets.png");
    const UiLayout layout = ComputeUiLayout(engine, kWidth, kHeight);
    for (const SpriteInfo& s : sprites) {
        const UiRect r = layout.Find(&canvasObject->transform().Find(s.name)->object())->rect;
        int painted = 0;
        for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y) {
            for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x) {
                const Rgb c = At(x, y);
                painted += (std::abs(c.r - 26) + std::abs(c.g - 26) + std::abs(c.b - 51)) > 60 ? 1 : 0;
            }
        }
        EXPECT_GT(painted, static_cast<int>(r.size().x * r.size().y * 0.15f)) << s.name;
    }
    EXPECT_GT(Bright(300, 10, 530, 200, 230), 100) << "the developer window's texts";
}

TEST_F(UiRenderTest, LabelsInEveryScriptDrawFromOneAtlas) {
    // One label a row, from the top; each row's box is 540 x 96.
    const char* labels[] = {"العب الآن",   "שחק עכשיו",  "ゲームを始める", "开始游戏",       "게임 시작",
                            "Начать игру", "Παίξε τώρα", "Şimdi oyna ığ",  "Jetzt spielen ß"};
    const int rows = static_cast<int>(std::size(labels));
    for (int i = 0; i < rows; ++i) {
        Object* o = UiObject(canvasObject, labels[i], {0, 1}, {1, 1}, {0.5f, 1}, {0, -192.0f * i}, {0, 192});
        auto* text = o->AddComponent<Text>();
        text->text = labels[i];
        text->fontSize = 60;
    }
    Draw("ui_scripts.png");
    for (int i = 0; i < rows; ++i) {
        const int top = kHeight - 96 * (i + 1);
        EXPECT_GT(Bright(0, top, kWidth, top + 96), 150) << labels[i];
    }
    // The atlas grew for the fallback glyphs; a second frame draws the same.
    const std::vector<unsigned char> first = pixels_;
    Draw("ui_scripts_again.png");
    EXPECT_EQ(pixels_, first);
}

TEST_F(UiRenderTest, ATextureNamedByAnImageIsDrawnUprightThroughTheResolver) {
    // Texture rows run from the bottom: row 1 (red) is the top of the image.
    Texture picture(1, 2);
    picture.filter = TextureFilter::Point;
    picture.wrap = TextureWrap::Clamp;
    picture.mipmaps = false;
    picture.SetPixel(0, 0, Color(0, 0, 1, 1));
    picture.SetPixel(0, 1, Color(1, 0, 0, 1));
    engine.State<UiTextures>().resolve = [&](std::string_view name) {
        return name == "Picture" ? &picture : nullptr;
    };
    // x 170..370, y 380..580 on the screen.
    UiBox(canvasObject, "Shown", {0, 0}, {400, 400})->AddComponent<Image>()->texture = "Picture";
    // An unknown name falls back to the image's sprite (none: a plain rectangle).
    Object* fallback = UiBox(canvasObject, "Fallback", {0, 600}, {100, 100});
    fallback->AddComponent<Image>()->texture = "Missing";
    fallback->GetComponent<Image>()->color = Color(0, 1, 0, 1);

    Draw("ui_texture.png");
    EXPECT_THAT(At(270, 560), IsColour(255, 0, 0)) << "the top of the picture";
    EXPECT_THAT(At(270, 400), IsColour(0, 0, 255)) << "its bottom";
    EXPECT_THAT(At(270, 780), IsColour(0, 255, 0));
}

}  // namespace
}  // namespace rollover::testing
