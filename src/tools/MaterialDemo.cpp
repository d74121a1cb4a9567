/*
 * Drives an orbiting, zooming camera and a developer window that tunes one material and fades
 * another. Each frame Gui tests the pointer against its window and writes the result into
 * TrueOrbit of both pivots, which pass it to their own OrbitHold before turning. Gui then moves
 * the frost cutoff and draws the window, whose values go into the material of iceCube. Texture
 * choices are paths of materials, from which the main texture is borrowed.
 */
#include "tools/MaterialDemo.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ResourceLibrary.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/DevWindow.h"
#include "platform/ui/Screen.h"

namespace rollover {

namespace {

// The count has to exceed this, so the fourth held frame is the first that orbits.
constexpr int kHoldFrames = 3;
constexpr float kOrbitDegrees = 5;
// Comes to -4 degrees per unit of vertical speed.
constexpr float kTiltFactor = -5 * 0.8f;
const Vector3 kUp{0, 1, 0};
const Vector3 kLeft{-1, 0, 0};

// The main texture of the material at `path`; nullptr (with a warning) when there is none.
std::shared_ptr<Texture> TextureOf(const std::string& path) {
    const std::shared_ptr<Material> material = Engine::Current().State<MaterialLibrary>().Get(path);
    if (!material || !material->mainTexture()) {
        Log::Warning("Gui: no texture in '" + path + "'");
        return nullptr;
    }
    return material->mainTexture();
}

}  // namespace

// Counts calls as frames, so each pivot must call it exactly once per frame on its own instance.
// The two-finger latch is tested before the button, which keeps the finger left over from a pinch
// from swinging the view. trueOrbit gates the result but not the count: a press held over the
// window keeps counting and orbits as soon as the pointer leaves it.
bool OrbitHold::Update(bool trueOrbit) {
    const Input& input = Engine::Current().input();
    if (input.touchCount() >= 2) multiTouch_ = true;
    if (multiTouch_) {
        // The frame that clears the latch still returns false, so counting restarts from 0 on the
        // next one.
        if (input.touchCount() == 0) multiTouch_ = false;
        holdTimer_ = 0;
        return false;
    }
    holdTimer_ = input.GetMouseButton(0) ? holdTimer_ + 1 : 0;
    return holdTimer_ > kHoldFrames && trueOrbit;
}

void HoriPivot::Update() {
    const bool orbits = hold_.Update(TrueOrbit);
    // Falls back to 0 when not orbiting, so the turn stops with the press and has no momentum.
    speed_ = orbits ? Engine::Current().input().GetAxis("Mouse X") : 0;
    transform().Rotate(kUp, speed_ * kOrbitDegrees, Space::World);
}

void VertPivot::Start() {
    originalRotation_ = transform().localRotation();
}

// The tilt is kept as an angle and the local rotation is rebuilt from the starting one, so the
// clamp holds it within 90 degrees either way. A mouse motion of 2 up gives a vertSpeed of -2, and
// times -4 that adds 8 degrees.
void VertPivot::Update() {
    const Input& input = Engine::Current().input();
    const bool orbits = hold_.Update(TrueOrbit);
    const float vertSpeed = orbits ? -input.GetAxis("Mouse Y") : 0;
    const float horiSpeed = orbits ? input.GetAxis("Mouse X") : 0;
    rotationY_ = std::clamp(rotationY_ + vertSpeed * kTiltFactor, -90.0f, 90.0f);
    transform().SetLocalRotation(originalRotation_ * math::AngleAxis(rotationY_, kLeft));
    // Has to follow SetLocalRotation, which would overwrite a turn made before it.
    transform().Rotate(kUp, horiSpeed * kOrbitDegrees, Space::World);
}

// A positive step widens the view and a negative one narrows it. maxIn is the lower limit and must
// not exceed maxOut: with the defaults, 58 plus 3 stops at 60.
void Zoom::Change(Camera& camera, float by) const {
    camera.fieldOfView = std::clamp(camera.fieldOfView + by, maxIn, maxOut);
}

void Zoom::Update() {
    Camera* camera = GetComponent<Camera>();
    if (!camera) return;
    const Input& input = Engine::Current().input();
    if (input.touchCount() == 2) {
        const Touch a = input.GetTouch(0);
        const Touch b = input.GetTouch(1);
        if (a.phase == TouchPhase::Moved && b.phase == TouchPhase::Moved) {
            const float currentDistance = glm::length(a.position - b.position);
            // Taking each finger's own delta away gives last frame's positions, so no pinch state
            // is stored between frames.
            const float previousDistance =
                glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
            const float touchDelta = currentDistance - previousDistance;
            // The floor keeps the speed test from dividing by zero on a frame with no elapsed
            // time.
            const float dt = std::max(Time::deltaTime(), 1e-6f);
            const bool fast = glm::length(a.deltaPosition) / dt > minPinchSpeed &&
                              glm::length(b.deltaPosition) / dt > minPinchSpeed;
            // With minDistance at 5 the test comes down to touchDelta <= 0. Fingers going from 200
            // to 190 apart give -10 + 5 = -5, so the view widens by speed; fingers moving apart
            // narrow it.
            if (fast) Change(*camera, touchDelta + minDistance <= 5 ? speed : -speed);
        }
    }
    const float scroll = input.mouseScrollDelta().y;
    if (scroll < 0) Change(*camera, speed);
    if (scroll > 0) Change(*camera, -speed);
}

// Sends the starting cutoff at once, so the material agrees with cutoff_ before the first step.
void Gui::Start() {
    if (MeshRenderer* frost = FreezeObject.get()) frost->material()->SetFloat("_Cutoff", cutoff_);
}

void Gui::Update() {
    const Input& input = Engine::Current().input();
    const Screen& screen = Engine::Current().State<Screen>();
    const Vector2 p = input.mousePosition();
    // The pointer's y runs up from the bottom while the window's runs down from the top. On a
    // screen 800 high, y 700 is 100 from the top, inside the default window's 16 to 416.
    const float fromTop = static_cast<float>(screen.height) - p.y;
    const bool overWindow = p.x >= windowRect_.x && p.x <= windowRect_.x + windowRect_.z &&
                            fromTop >= windowRect_.y && fromTop <= windowRect_.y + windowRect_.w;
    if (HoriPivot* h = HCamera.get()) h->TrueOrbit = !overWindow;
    if (VertPivot* v = VCamera.get()) v->TrueOrbit = !overWindow;
    UpdateFreeze();
    // Drawn after UpdateFreeze, so a press of the freeze button takes effect from the next frame.
    Window();
}

// cutoff_ rises while frozen_ is 1 and falls while it is 0, and a toggle midway reverses from the
// current value. FreezeTime is the time for one unit, so at 2 seconds the full travel from -1 to 1
// takes about 4.
void Gui::UpdateFreeze() {
    const float step = Time::deltaTime() / std::max(FreezeTime, 1e-3f);
    const float next = frozen_ == 1 ? cutoff_ + step : cutoff_ - step;
    // A step that would pass a limit is dropped whole, not clamped, so cutoff_ can rest just short
    // of 1 or -1.
    if (next > 1 || next < -1) return;
    cutoff_ = next;
    if (MeshRenderer* frost = FreezeObject.get()) frost->material()->SetFloat("_Cutoff", cutoff_);
}

void Gui::Window() {
    const Screen& screen = Engine::Current().State<Screen>();
    // Turns the rectangle back to y running up: on a screen 800 high the default window spans 384
    // to 784.
    const float top = static_cast<float>(screen.height) - windowRect_.y;
    DevWindow::Begin("Demo", {{windowRect_.x, top - windowRect_.w}, {windowRect_.x + windowRect_.z, top}});
    DevWindow::Label("Rotate: Left mouse | Zoom: Scroll wheel");
    DevWindow::Slider("Reflection Strength", RefStrength_, 0, 20);
    DevWindow::Slider("Light Strength", LightStrength_, 0, 20);
    DevWindow::Slider("Frenel Power", FrenelPower_, 0.1f, 5);
    DevWindow::Slider("TexAlphaAdd", TexAlphaAdd_, -1, 1);
    DevWindow::Slider("Refraction Strength", RefractionStrength_, -10, 10);
    DevWindow::Slider("Cutoff", Cutoff_, -1, 1);
    if (DevWindow::Button("Change Texture")) ChangeTexture();
    if (DevWindow::Button("Change Normal")) ChangeNormal();
    if (DevWindow::Button("Freeze/Defrost")) ToggleFreeze();
    if (DevWindow::Button("Reset scene")) ResetScene();
    DevWindow::End();
    // Written every frame, moved slider or not, so these members override values set on the
    // material elsewhere. Cutoff_ here is the slider's value and separate from cutoff_, which
    // belongs to the frost.
    if (MeshRenderer* ice = iceCube.get()) {
        Material& m = *ice->material();
        m.SetFloat("_RefStrength", RefStrength_);
        m.SetFloat("_LightStrength", LightStrength_);
        m.SetFloat("_FrenelPower", FrenelPower_);
        m.SetFloat("_TexAlphaAdd", TexAlphaAdd_);
        m.SetFloat("_RefractionStrength", RefractionStrength_);
        m.SetFloat("_Cutoff", Cutoff_);
    }
}

void Gui::ChangeTexture() {
    MeshRenderer* ice = iceCube.get();
    if (!ice || Textures.empty()) return;
    // Wraps before use, so the index is valid even for a list of one. Starting at 1, three entries
    // are applied in the order 1, 2, 0.
    if (i_ >= Textures.size()) i_ = 0;
    if (std::shared_ptr<Texture> t = TextureOf(Textures[i_])) ice->material()->SetMainTexture(std::move(t));
    // Advances even when no texture was found, so the next press moves past a bad entry.
    ++i_;
}

void Gui::ChangeNormal() {
    MeshRenderer* ice = iceCube.get();
    if (!ice || NRMTextures.empty()) return;
    if (j_ >= NRMTextures.size()) j_ = 0;
    if (std::shared_ptr<Texture> t = TextureOf(NRMTextures[j_]))
        ice->material()->SetTexture("_Refraction", std::move(t));
    // Keeps its own index, so the normal maps cycle independently of the textures.
    ++j_;
}

void Gui::ResetScene() {
    if (MeshRenderer* ice = iceCube.get()) {
        if (!Textures.empty())
            if (std::shared_ptr<Texture> t = TextureOf(Textures[0]))
                ice->material()->SetMainTexture(std::move(t));
        if (!NRMTextures.empty())
            if (std::shared_ptr<Texture> t = TextureOf(NRMTextures[0]))
                ice->material()->SetTexture("_Refraction", std::move(t));
    }
    // Loads the scene by its own name; an object that is in no scene skips this.
    if (const Scene* scene = object().scene()) object().engine().scenes().LoadScene(scene->name());
}

void RegisterMaterialDemo(ComponentRegistry& registry) {
    registry.Add<HoriPivot>("HoriPivot").Field("TrueOrbit", &HoriPivot::TrueOrbit);
    registry.Add<VertPivot>("VertPivot").Field("TrueOrbit", &VertPivot::TrueOrbit);
    registry.Add<Zoom>("Zoom")
        .Field("minPinchSpeed", &Zoom::minPinchSpeed)
        .Field("minDistance", &Zoom::minDistance)
        .Field("speed", &Zoom::speed)
        .Field("maxOut", &Zoom::maxOut)
        .Field("maxIn", &Zoom::maxIn);
    registry.Add<Gui>("Gui")
        .Field("iceCube", &Gui::iceCube)
        .Field("FreezeObject", &Gui::FreezeObject)
        .Field("Target", &Gui::Target)
        .Field("FreezeTime", &Gui::FreezeTime)
        .Field("Textures", &Gui::Textures)
        .Field("NRMTextures", &Gui::NRMTextures)
        .Field("HCamera", &Gui::HCamera)
        .Field("VCamera", &Gui::VCamera);
}

}  // namespace rollover
