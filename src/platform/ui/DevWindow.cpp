/*
 * Wraps Dear ImGui so that widget calls become plain screen triangles. Every DevWindow call goes
 * through State, which selects the current engine's ImGui context. The first Begin of a frame
 * opens the ImGui frame, the widgets act only while a window is being built, and Finish renders it
 * all into triangles; NewFrame discards a frame that was not finished. Positions have y up outside
 * and y down in ImGui, so they are flipped on the way in and out.
 */
#include "platform/ui/DevWindow.h"

#include <imgui.h>

#include <algorithm>

#include "platform/loop/Engine.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"

namespace rollover {

namespace {

constexpr float kRow = 64.0f;       // reference pixels: a widget and the gap below it
constexpr float kTextSize = 34.0f;  // reference pixels
constexpr float kGap = 8.0f;        // reference pixels between rows
constexpr float kPad = 16.0f;       // reference pixels at the window's sides

// ImGui works on one global current context, so it has to be selected again before each use in
// case another engine's was left current.
DevWindowState& State() {
    Engine& engine = Engine::Current();
    UiSystem::Of(engine);
    DevWindowState& s = engine.State<DevWindowState>();
    s.MakeCurrent();
    return s;
}

ImVec4 Rgba(float r, float g, float b, float a = 1) {
    return {r, g, b, a};
}

}  // namespace

DevWindowState::DevWindowState() = default;

void DevWindowState::CreateContext() {
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing is kept between runs
    io.LogFilename = nullptr;
    ImGuiStyle& style = ImGui::GetStyle();
    // Flat shapes: each triangle has one colour, which the UI batch draws as it is.
    style.AntiAliasedLines = false;
    style.AntiAliasedLinesUseTex = false;
    style.AntiAliasedFill = false;
    style.WindowRounding = 0;
    style.FrameRounding = 0;
    style.GrabRounding = 0;
    style.WindowBorderSize = 0;
    style.Colors[ImGuiCol_WindowBg] = Rgba(0.08f, 0.09f, 0.14f, 0.86f);
    style.Colors[ImGuiCol_TitleBg] = style.Colors[ImGuiCol_TitleBgActive] = Rgba(0.2f, 0.45f, 0.9f);
    style.Colors[ImGuiCol_Button] = Rgba(0.25f, 0.75f, 0.4f);
    style.Colors[ImGuiCol_ButtonHovered] = Rgba(0.3f, 0.8f, 0.45f);
    style.Colors[ImGuiCol_ButtonActive] = Rgba(0.2f, 0.6f, 0.3f);
    style.Colors[ImGuiCol_FrameBg] = style.Colors[ImGuiCol_FrameBgHovered] =
        style.Colors[ImGuiCol_FrameBgActive] = Rgba(0.3f, 0.32f, 0.4f);
    style.Colors[ImGuiCol_SliderGrab] = style.Colors[ImGuiCol_SliderGrabActive] = Rgba(0.3f, 0.8f, 1.0f);
}

DevWindowState::~DevWindowState() {
    if (context_) ImGui::DestroyContext(context_);
}

void DevWindowState::MakeCurrent() const {
    if (context_) ImGui::SetCurrentContext(context_);
}

// Glyphs are baked at one pixel size, so StartFrame calls this again when the size changes, before
// it opens the ImGui frame.
void DevWindowState::BuildFont(float pixelSize) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    const Font* font = UiFont(Engine::Current());
    ImFontConfig config;
    config.SizePixels = pixelSize;
    // Glyphs on whole pixels, as the UI's own texts: sharp at the small sizes of a phone.
    config.OversampleH = 1;
    config.PixelSnapH = true;
    // SizePixels above is what gives the built-in font its size when the UI font is absent or does
    // not load.
    if (!font || !io.Fonts->AddFontFromFileTTF(font->file().c_str(), pixelSize, &config))
        io.Fonts->AddFontDefault(&config);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
    // The pixels belong to ImGui's atlas and are valid until the next Clear. The raised version
    // tells a holder of a copy to take the new one.
    atlas_ = {pixels, width, height, atlas_.version + 1};
    fontSize_ = pixelSize;
}

void DevWindowState::NewFrame(bool pointerHeld, bool pointerReleased) {
    MakeCurrent();
    // ImGui needs each frame closed before the next is opened; this covers a frame for which
    // Finish was not called.
    if (frameOpen_) ImGui::EndFrame();
    frameOpen_ = false;
    triangles_.clear();
    lastWindows = std::move(windows);
    windows.clear();
    // Resets the flag in case a Begin was left without its End.
    building_ = false;
    // Down from the frame of the press to the frame before the release, so a press and its release
    // reach the widgets on the frames they happen.
    pointerDown_ = (pointerHeld || Engine::Current().input().GetMouseButtonDown()) && !pointerReleased;
}

bool DevWindowState::StartFrame() {
    if (frameOpen_) return true;
    Engine& engine = Engine::Current();
    const Screen& screen = engine.State<Screen>();
    if (screen.width <= 0 || screen.height <= 0) return false;
    if (!context_) CreateContext();
    MakeCurrent();
    unit_ = std::max(0.5f, CanvasScaleFactor(screen.width, screen.height));
    // The widgets' heights follow from the font size and the padding: a row of kRow reference pixels.
    const float fontSize = std::round(kTextSize * unit_ * 0.5f) * 2;
    // The size above is rounded to an even number of pixels: at unit 0.7, 23.8 halves to 11.9,
    // rounds to 12 and becomes 24. Small changes of scale therefore often need no new atlas.
    if (fontSize != fontSize_) BuildFont(fontSize);
    ImGuiStyle& style = ImGui::GetStyle();
    const float rowHeight = kRow * unit_;
    const float gap = kGap * unit_;
    // The padding fills what the text leaves of a row. At unit 1 it is (64 - 8 - 34) / 2 = 11, so
    // a widget is 34 + 22 = 56 high and the gap of 8 completes the 64.
    style.FramePadding = {kPad * unit_ * 0.5f, (rowHeight - gap - fontSize) * 0.5f};
    style.ItemSpacing = {kPad * unit_ * 0.5f, gap};
    style.WindowPadding = {kPad * unit_ * 0.5f, gap};
    style.WindowMinSize = {1, 1};

    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {static_cast<float>(screen.width), static_cast<float>(screen.height)};
    // ImGui needs a step above 0. This one is fixed, so its inner timers count frames and not real
    // time.
    io.DeltaTime = 1.0f / 60.0f;
    const Vector2 pointer = engine.input().mousePosition();
    screenHeight_ = static_cast<float>(screen.height);
    io.MousePos = {pointer.x, screenHeight_ - pointer.y};
    io.MouseDown[0] = pointerDown_;
    ImGui::NewFrame();
    frameOpen_ = true;
    return true;
}

// A second call in the same frame returns the triangles already made, since the frame is closed by
// then. With no window this frame the list is empty.
const std::vector<DevWindowState::Triangle>& DevWindowState::Finish() {
    if (!frameOpen_) return triangles_;
    MakeCurrent();
    ImGui::Render();
    frameOpen_ = false;
    const ImDrawData* data = ImGui::GetDrawData();
    if (!data) return triangles_;
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) continue;
            for (unsigned int i = 0; i + 2 < cmd.ElemCount; i += 3) {
                Triangle t;
                for (int k = 0; k < 3; ++k) {
                    // Indices are relative to the command's own vertex offset, so both offsets
                    // have to be added.
                    const ImDrawVert& v = list->VtxBuffer[static_cast<int>(
                        cmd.VtxOffset + list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i + k)])];
                    t.positions[k] = {v.pos.x, screenHeight_ - v.pos.y};
                    t.uvs[k] = {v.uv.x, v.uv.y};
                    // One corner's colour stands for the whole triangle, which holds because
                    // anti-aliasing is off. The red byte is the lowest.
                    if (k == 0)
                        t.color = Color::FromBytes(v.col & 0xFF, (v.col >> 8) & 0xFF, (v.col >> 16) & 0xFF,
                                                   (v.col >> 24) & 0xFF);
                }
                triangles_.push_back(t);
            }
        }
    }
    return triangles_;
}

void DevWindow::Begin(std::string_view title, const UiRect& rect) {
    DevWindowState& s = State();
    if (!s.StartFrame()) return;
    s.SetBuilding(true);
    const std::string name(title);
    s.windows.push_back({name, rect});
    const float height = ImGui::GetIO().DisplaySize.y;
    // ImGui places a window by its top left corner: with a screen 1000 high and max.y 940, the
    // window starts 60 below the top.
    ImGui::SetNextWindowPos({rect.min.x, height - rect.max.y});
    ImGui::SetNextWindowSize({rect.size().x, rect.size().y});
    // The answer is not needed: ImGui wants an End for every Begin, whatever Begin returns.
    ImGui::Begin(name.c_str(), nullptr,
                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar);
}

void DevWindow::Label(std::string_view text) {
    DevWindowState& s = State();
    if (!s.building()) return;
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

bool DevWindow::Slider(std::string_view label, float& value, float min, float max) {
    DevWindowState& s = State();
    if (!s.building()) return false;
    const std::string name(label);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(name.c_str());
    ImGui::SameLine(ImGui::GetWindowContentRegionMax().x * 0.48f);
    ImGui::SetNextItemWidth(-1);
    // The "##" prefix hides the label but keeps it as the widget's identity, so two sliders in one
    // window need different labels. The empty format hides the number.
    return ImGui::SliderFloat(("##" + name).c_str(), &value, min, max, "");
}

bool DevWindow::Button(std::string_view label) {
    DevWindowState& s = State();
    if (!s.building()) return false;
    return ImGui::Button(std::string(label).c_str(), {-1, 0});
}

void DevWindow::End() {
    DevWindowState& s = State();
    // Without an open window, as when there is no screen, there is no ImGui Begin to match.
    if (!s.building()) return;
    ImGui::End();
    s.SetBuilding(false);
}

}  // namespace rollover
