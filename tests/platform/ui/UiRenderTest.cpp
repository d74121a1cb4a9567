// Drawing the UI into an offscreen GLES 3.0 context and reading the pixels back.

#include <gmock/gmock.h>

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdlib>
#include <string>

#include "UiTestSupport.h"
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
    // One context for the whole test process: the GL driver leaks a little each time a context is
    // torn down and its library unloaded, which the leak checker of the sanitizer run reports.
    struct Shared {
        SDL_Window* window = nullptr;
        SDL_GLContext context = nullptr;
        std::string error;
    };
    static Shared& Context() {
        static Shared* shared = [] {
            auto* s = new Shared;
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                s->error = std::string("no offscreen video driver: ") + SDL_GetError();
                return s;
            }
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
            s->window = SDL_CreateWindow("ui", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (s->window) s->context = SDL_GL_CreateContext(s->window);
            if (!s->context) s->error = std::string("no GLES 3.0 context: ") + SDL_GetError();
            return s;
        }();
        return *shared;
    }

    void SetUp() override {
        Shared& shared = Context();
        if (!shared.context) GTEST_SKIP() << shared.error;
        window_ = shared.window;
        context_ = shared.context;
        SDL_GL_MakeCurrent(window_, context_);
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    }
    void TearDown() override {
        if (context_) {
            ReleaseUiGraphics(engine);
            glDeleteFramebuffers(1, &fbo_);
            glDeleteRenderbuffers(1, &colour_);
        }
    }

    void Draw(const char* screenshot) {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        RenderUi(engine, kWidth, kHeight);
        pixels_.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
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

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GLuint fbo_ = 0, colour_ = 0;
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

TEST_F(UiRenderTest, EverySpriteAndWidgetDraws) {
    // The sprite sheet, a row of buttons-to-be, a slider, an open drop-down and a developer window,
    // for a look by eye (ROLLOVER_UI_SCREENSHOT_DIR) and a check that each sprite leaves pixels.
    const auto& sprites = SpriteAtlas::Get().sprites();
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

}  // namespace
}  // namespace rollover::testing
