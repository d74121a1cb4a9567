/*
 * Turns requested shakes into camera rotation. ShakeOnce queues a shake in the current engine's
 * service, and the LateUpdate of the shaker registered there drops finished shakes, sums the noise
 * of the rest and applies it to the rest rotation. Service and shaker share the shake list and the
 * rest rotation, so a shaker has to be enabled before a shake can start.
 */
#include "platform/services/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/Engine.h"

namespace rollover {

namespace {
float Hash(int i, float seed) {
    // Integer hash to [-1, 1].
    uint32_t h = static_cast<uint32_t>(i) * 0x9e3779b1u ^ static_cast<uint32_t>(seed * 1000.0f) * 0x85ebca6bu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    // The low 24 bits fit a float exactly: 0 gives -1, and 0xffffff (16777215) gives 2 - 1 = 1.
    return static_cast<float>(h & 0xffffff) / 8388607.5f - 1.0f;
}
}  // namespace

float SmoothNoise(float x, float seed) {
    const float f = std::floor(x);
    const float t = x - f;
    // The smoothstep weight has zero slope at both ends, so the motion has no kink where x passes
    // a whole number. For example, t = 0.25 gives 0.0625 * 2.5 = 0.156.
    const float s = t * t * (3.0f - 2.0f * t);
    const int i = static_cast<int>(f);
    return Hash(i, seed) * (1.0f - s) + Hash(i + 1, seed) * s;
}

CameraShakeService& CameraShakeService::Current() {
    return Engine::Current().State<CameraShakeService>();
}

void CameraShakeService::ShakeOnce(float magnitude, float roughness, float fadeIn, float fadeOut) {
    CameraShaker* shaker = shaker_.get();
    if (suppressed_ || !shaker || !shaker->isActiveAndEnabled()) return;
    // During a shake the camera's rotation already contains noise, so the rest rotation is read
    // only when no shake is queued.
    if (shakes_.empty()) restRotation_ = shaker->transform().rotation();
    // A new seed gives each shake its own noise. LateUpdate's per-axis offsets, 0.37 and 0.71,
    // stay below this step of 1.
    nextSeed_ += 1.0f;
    shakes_.push_back(
        {magnitude, roughness, std::max(fadeIn, 0.0f), std::max(fadeOut, 0.0f), Time::time(), nextSeed_});
}

float CameraShakeService::strongestMagnitude() const {
    float strongest = 0;
    for (const Shake& s : shakes_) strongest = std::max(strongest, s.magnitude);
    return strongest;
}

void CameraShakeService::SetSuppressed(bool suppressed) {
    suppressed_ = suppressed;
    if (suppressed) shakes_.clear();
}

void CameraShaker::OnEnable() {
    auto& service = CameraShakeService::Current();
    service.shaker_ = this;
    service.restRotation_ = transform().rotation();
}

void CameraShaker::OnDisable() {
    auto& service = CameraShakeService::Current();
    if (wasShaking_) transform().SetRotation(service.restRotation_);
    wasShaking_ = false;
    // If another shaker has registered since, its shakes and registration are left alone.
    if (service.shaker_.get() == this) {
        service.shakes_.clear();
        service.shaker_ = nullptr;
    }
}

void CameraShaker::LateUpdate() {
    auto& service = CameraShakeService::Current();
    if (service.shaker_.get() != this) return;
    const double now = Time::time();
    Vector3 euler{0, 0, 0};
    std::erase_if(service.shakes_, [&](const CameraShakeService::Shake& s) {
        const float age = static_cast<float>(now - s.start);
        if (age >= s.fadeIn + s.fadeOut) return true;
        // With fadeIn 0.5 and fadeOut 1, strength is 0.5 at age 0.25, 1 at 0.5 and 0.5 again at 1;
        // the shake is erased at 1.5. A fadeIn of 0 starts at full strength.
        const float strength = age < s.fadeIn ? (s.fadeIn > 0 ? age / s.fadeIn : 1.0f)
                                              : (s.fadeOut > 0 ? 1.0f - (age - s.fadeIn) / s.fadeOut : 0.0f);
        const float x = age * s.roughness;
        euler +=
            Vector3(SmoothNoise(x, s.seed), SmoothNoise(x, s.seed + 0.37f), SmoothNoise(x, s.seed + 0.71f)) *
            (s.magnitude * strength);
        return false;
    });
    if (!service.shakes_.empty()) {
        transform().SetRotation(service.restRotation_ * math::Euler(euler * rotationInfluence));
        wasShaking_ = true;
    } else if (wasShaking_) {
        // Written once after the last shake; from then on other code can turn the camera freely.
        transform().SetRotation(service.restRotation_);
        wasShaking_ = false;
    }
}

}  // namespace rollover
