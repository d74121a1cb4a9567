/*
 * Maps between screen pixels, camera space and world space, and finds the main camera. Nothing is
 * cached: each conversion reads the transform, the public fields and the size of the current
 * target anew, so a change shows at the next call. The matrices and the point conversions take
 * their angle from VerticalFieldOfView, which keeps picking in line with the projected image.
 * Enabling and disabling enter the camera in RenderWorld's list and take it out.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "platform/loop/Engine.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Screen.h"

namespace rollover {

Camera* Camera::Main() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    Camera* found = nullptr;
    engine->ForEachObject([&](Object* o) {
        if (!o->activeInHierarchy() || !o->CompareTag("MainCamera")) return true;
        for (const auto& c : o->components()) {
            auto* cam = dynamic_cast<Camera*>(c.get());
            if (cam && cam->enabled()) {
                // Returning false ends the walk, so the first match in scene order stands.
                found = cam;
                return false;
            }
        }
        return true;
    });
    return found;
}

int Camera::pixelWidth() const {
    return targetTexture ? targetTexture->width() : object().engine().State<Screen>().width;
}

int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->height() : object().engine().State<Screen>().height;
}

float Camera::aspect() const {
    const int h = pixelHeight();
    // A target of zero height counts as square instead of dividing by zero.
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

float Camera::VerticalFieldOfView(float aspectRatio) const {
    if (fieldOfViewAxis == FieldOfViewAxis::Vertical || aspectRatio <= 0) return fieldOfView;
    // Half-angle tangents: across the longer side, widened on a screen narrower than the frame.
    const float shape = std::min(aspectRatio, 1 / aspectRatio);
    float tanHalfLonger = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    if (shape < narrowestFrame) tanHalfLonger *= narrowestFrame / shape;
    // With 60 degrees on the longer side, aspect 2 halves the tangent 0.577 to 0.289, about 32
    // degrees of height. With narrowestFrame 0.5625, aspect 0.45 widens it by 1.25 to 0.722, about
    // 72 degrees.
    const float tanHalfHeight = aspectRatio <= 1 ? tanHalfLonger : tanHalfLonger / aspectRatio;
    return 2 * std::atan(tanHalfHeight) * math::kRad2Deg;
}

Ray Camera::ScreenPointToRay(Vector2 pixels) const {
    const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    const float tanHalf = std::tan(VerticalFieldOfView(aspect()) * 0.5f * math::kDeg2Rad);
    const float nx = pixels.x / w * 2 - 1;
    const float ny = pixels.y / h * 2 - 1;
    // Depth is exactly 1 here, so scaling by nearClipPlane below puts the origin on the near
    // plane. The direction is not unit length away from the screen's centre.
    const Vector3 local{nx * tanHalf * aspect(), ny * tanHalf, 1.0f};
    const Quaternion q = transform().rotation();
    const Vector3 origin = transform().position() + q * (local * nearClipPlane);
    return Ray(origin, q * local);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    const float tanHalf = std::tan(VerticalFieldOfView(aspect()) * 0.5f * math::kDeg2Rad);
    // A point level with the camera has no projection, and the divisions below would blow up.
    // Behind the camera z is negative and x and y come out mirrored, so check z before using them.
    if (std::fabs(local.z) < 1e-7f) return {0, 0, local.z};
    const float nx = local.x / (local.z * tanHalf * aspect());
    const float ny = local.y / (local.z * tanHalf);
    return {(nx + 1) * 0.5f * static_cast<float>(pixelWidth()),
            (ny + 1) * 0.5f * static_cast<float>(pixelHeight()), local.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const float tanHalf = std::tan(VerticalFieldOfView(aspect()) * 0.5f * math::kDeg2Rad);
    const float nx = screen.x / static_cast<float>(pixelWidth()) * 2 - 1;
    const float ny = screen.y / static_cast<float>(pixelHeight()) * 2 - 1;
    const Vector3 local{nx * tanHalf * aspect() * screen.z, ny * tanHalf * screen.z, screen.z};
    return transform().position() + transform().rotation() * local;
}

Matrix4 Camera::ViewMatrix(const Vector3& position, const Quaternion& rotation) {
    // The inverse of rotate-then-translate: undo the position first, then the rotation.
    return glm::mat4_cast(glm::inverse(rotation)) * glm::translate(Matrix4(1.0f), -position);
}

Matrix4 Camera::ProjectionMatrix(float aspectRatio) const {
    // Keeps near above zero and far beyond near, as the projection divides by their difference.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(VerticalFieldOfView(aspectRatio) * math::kDeg2Rad, aspectRatio, nearPlane,
                                 farPlane);
}

Matrix4 Camera::worldToCameraMatrix() const {
    return ViewMatrix(transform().position(), transform().rotation());
}

Matrix4 Camera::projectionMatrix() const {
    return ProjectionMatrix(aspect());
}

void Camera::OnEnable() {
    RenderWorld::Add(object().engine().State<RenderWorld>().cameras, this);
}

void Camera::OnDisable() {
    RenderWorld::Remove(object().engine().State<RenderWorld>().cameras, this);
}

}  // namespace rollover
