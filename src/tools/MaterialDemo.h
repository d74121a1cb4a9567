#pragma once
// The material demonstration scene: an ice-like material tuned from a developer window, a frost
// layer that freezes and thaws, and an orbit-and-zoom camera.
//
// The camera rig is a HoriPivot (turns about the world's vertical axis) holding a VertPivot (tilts
// up and down) holding the camera with Zoom. A press has to be held for more than three frames
// before it orbits, so a tap on the window never swings the view; Gui stops the orbit while the
// pointer is over its window. Zoom changes the camera's field of view by pinching or scrolling.

#include <string>
#include <vector>

#include "platform/content/Registry.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rollover {

class Camera;
class MeshRenderer;

// The hold rule of both pivots: counts the frames the primary button is held (0 when released) and
// ignores everything from a press of two fingers until every finger is lifted.
class OrbitHold {
public:
    // True when this frame's motion may orbit.
    bool Update(bool trueOrbit);
    [[nodiscard]] bool blocked() const { return multiTouch_; }

private:
    int holdTimer_ = 0;
    bool multiTouch_ = false;
};

class HoriPivot : public Component {
public:
    bool TrueOrbit = true;
    void Update() override;
    [[nodiscard]] float speed() const { return speed_; }

private:
    OrbitHold hold_;
    float speed_ = 0;
};

class VertPivot : public Component {
public:
    bool TrueOrbit = true;
    void Start() override;
    void Update() override;
    [[nodiscard]] float rotationY() const { return rotationY_; }

private:
    OrbitHold hold_;
    float rotationY_ = 0;
    Quaternion originalRotation_{1, 0, 0, 0};
};

class Zoom : public Component {
public:
    float minPinchSpeed = 5;
    float minDistance = 5;
    float speed = 3;
    float maxOut = 60;
    float maxIn = 10;
    void Update() override;

private:
    void Change(Camera& camera, float by) const;
};

class Gui : public Component {
public:
    // The material shown and tuned, and the object whose material freezes.
    Ref<MeshRenderer> iceCube;
    Ref<MeshRenderer> FreezeObject;
    Ref<Object> Target;  // not used
    float FreezeTime = 2;
    // Materials whose main textures are the choices of "Change Texture" and "Change Normal".
    std::vector<std::string> Textures;
    std::vector<std::string> NRMTextures;
    Ref<HoriPivot> HCamera;
    Ref<VertPivot> VCamera;

    void Start() override;
    void Update() override;

    [[nodiscard]] float cutoff() const { return cutoff_; }
    [[nodiscard]] int frozen() const { return frozen_; }
    // The window's rectangle: x and y from the top left of the screen, then width and height.
    [[nodiscard]] const Vector4& windowRect() const { return windowRect_; }
    void ChangeTexture();
    void ChangeNormal();
    void ToggleFreeze() { frozen_ = 1 - frozen_; }
    void ResetScene();

private:
    void Window();
    void UpdateFreeze();

    float cutoff_ = -1;
    float Cutoff_ = 1;
    float RefStrength_ = 3.5f;
    float LightStrength_ = 1;
    float FrenelPower_ = 5;
    float TexAlphaAdd_ = 0.1f;
    float RefractionStrength_ = 1;
    // Tall and wide enough for its twelve rows at the phone's UI scale.
    Vector4 windowRect_{16, 16, 330, 400};
    int frozen_ = 0;
    size_t i_ = 1;
    size_t j_ = 1;
};

void RegisterMaterialDemo(ComponentRegistry& registry);

}  // namespace rollover
