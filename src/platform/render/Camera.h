#pragma once
// Camera: renders the objects on the layers of its culling mask, looking along its forward (+z)
// with a left-handed perspective projection. Enabled cameras on active objects render every frame
// in order of `depth` (lower first; later ones draw over earlier ones), into the screen or into
// `targetTexture`. Components on the camera's object that implement OnRenderImage post-process
// its image (see RenderSystem).

#include <cstdint>
#include <memory>

#include "platform/math/Math.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Component.h"

namespace rollover {

enum class CameraClearFlags : uint8_t {
    Sky,         // the scene's sky (RenderSettings::skybox), else the background colour
    SolidColor,  // the background colour
    DepthOnly,   // keep the colours drawn so far, clear depth only
    Nothing,     // clear nothing
};

enum class DepthTextureMode : uint8_t { None = 0, Depth = 1 };
[[nodiscard]] constexpr DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr DepthTextureMode& operator|=(DepthTextureMode& a, DepthTextureMode b) {
    return a = a | b;
}
[[nodiscard]] constexpr bool HasFlag(DepthTextureMode mode, DepthTextureMode flag) {
    return (static_cast<uint8_t>(mode) & static_cast<uint8_t>(flag)) != 0;
}

// Which side of the screen the field of view spans.
enum class FieldOfViewAxis : uint8_t {
    Vertical,    // the height, whatever the screen's shape
    LongerSide,  // the height of a portrait screen, the width of a landscape one: turned, a screen
                 // shows the same angles along its long and its short side
};

class Camera : public Component {
public:
    float depth = 0;
    uint32_t cullingMask = 0xffffffffu;  // bit n: objects on layer n are drawn
    CameraClearFlags clearFlags = CameraClearFlags::Sky;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float fieldOfView = 60;  // degrees, across the side fieldOfViewAxis names
    FieldOfViewAxis fieldOfViewAxis = FieldOfViewAxis::Vertical;
    // With LongerSide, the narrowest shape (shorter side over longer side) framed that way; a
    // narrower screen keeps this shape's angle across its shorter side and shows more along the
    // longer one. 0: any shape.
    float narrowestFrame = 0;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // With Depth, image effects on this camera can sample its depth as _SceneDepth.
    DepthTextureMode depthTextureMode = DepthTextureMode::None;
    // Render into this texture instead of the screen (nullptr: the screen).
    std::shared_ptr<RenderTexture> targetTexture;

    // The first enabled camera on an active object tagged "MainCamera", in scene order; nullptr.
    [[nodiscard]] static Camera* Main();

    // The size of what it renders into (the target texture, else the screen), in pixels.
    [[nodiscard]] int pixelWidth() const;
    [[nodiscard]] int pixelHeight() const;
    [[nodiscard]] float aspect() const;
    // The field of view across the screen's height, degrees, at this aspect ratio (width / height).
    [[nodiscard]] float VerticalFieldOfView(float aspectRatio) const;

    // The ray from the camera through a screen point (pixels from the bottom left), starting on
    // the near plane.
    [[nodiscard]] Ray ScreenPointToRay(Vector2 pixels) const;
    // Pixels from the bottom left, and z the distance in front of the camera along its forward.
    [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The inverse: a screen point at distance z in front of the camera.
    [[nodiscard]] Vector3 ScreenToWorldPoint(const Vector3& screen) const;

    // View (world to camera, scale ignored) and projection matrices of the current pose.
    [[nodiscard]] Matrix4 worldToCameraMatrix() const;
    [[nodiscard]] Matrix4 projectionMatrix() const;
    // The same for a given camera pose (the renderer draws interpolated poses).
    [[nodiscard]] static Matrix4 ViewMatrix(const Vector3& position, const Quaternion& rotation);
    [[nodiscard]] Matrix4 ProjectionMatrix(float aspectRatio) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace rollover
