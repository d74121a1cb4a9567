/*
 * Turns pointer input into nozzle movement and takes the wash from painting the tyre to erasing
 * the paint. Start needs the wheel copy and the nozzle; without either it ends the wash and leaves
 * Update idle. Update steers or settles the nozzle, then CheckState compares the painted share
 * with the limits and moves Washing to Washed or Cleaning to Cleaned. The next button makes the
 * step between, and the done button ends the wash through the scene controller.
 */
#include "wash/WashManager.h"

#include <algorithm>

#include "economy/Wheel.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/loop/EngineShortcuts.h"
#include "platform/paint/PaintBrush.h"
#include "platform/paint/PaintChannelCounter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "wash/PaintablePlayer.h"
#include "wash/WashSceneController.h"

namespace rollover {

namespace {

constexpr float kNozzlePerPixel = 0.0005f;
constexpr float kSettle = 0.1f;

// Converts window pixels to reference canvas pixels: at a scale factor of 2, a 200 pixel drag
// counts as 100. A factor of zero or less gives 1 to avoid the division.
float ReferencePixelsPerPixel(Engine& engine) {
    const Screen& screen = engine.State<Screen>();
    const float scale = CanvasScaleFactor(screen.width, screen.height);
    return scale > 0 ? 1.0f / scale : 1.0f;
}

void SetShown(const Ref<Object>& panel, bool shown) {
    if (Object* o = panel.get()) o->SetActive(shown);
}

}  // namespace

const Color WashManager::kCleaningSprayColor{0, 210.0f / 255.0f, 1, 1};

std::vector<float> WashManager::DefaultThresholds() {
    // RareA to LegendF as designed; LegendG, LegendH and LegendI, the last legends, ask a little
    // more than most (0.38, 0.42 and 0.45) while staying well inside what a wash can cover.
    return {0.33f, 0.30f, 0.35f, 0.35f, 0.25f, 0.28f, 0.27f, 0.28f, 0.36f, 0.21f, 0.30f, 0.21f,
            0.28f, 0.23f, 0.45f, 0.40f, 0.36f, 0.35f, 0.28f, 0.56f, 0.18f, 0.38f, 0.42f, 0.45f};
}

// The list is indexed by the wheel's numeric value. A negative value becomes a huge size_t in the
// cast and so also gets the default.
float WashManager::ThresholdFor(Wheel wheel) const {
    const auto index = static_cast<size_t>(wheel);
    return index < alphaTresholds.size() ? alphaTresholds[index] : kDefaultThreshold;
}

// Linear between the two ends: from a start of 0.5 the span is 0.4, so a share of 0.3 gives 1 -
// 0.2 / 0.4 = 0.5. A start at or below kCleanRatio leaves no span to divide by and gives full
// alpha.
float WashManager::SparkleAlpha(float a, float start) {
    const float span = start - kCleanRatio;
    return span > 0 ? std::clamp(1.0f - (a - kCleanRatio) / span, 0.0f, 1.0f) : 1.0f;
}

float WashManager::AlphaRatio() const {
    const PaintChannelCounter* c = counter.get();
    return c ? c->alphaRatio() : 0.0f;
}

void WashManager::Start() {
    WashSceneController* controller = WashSceneController::Instance();
    const char* missing = !player ? "wheel copy (player)" : !washObject ? "nozzle (washObject)" : nullptr;
    if (missing) {
        Log::Error(std::string("[WashManager] The wash scene has no ") + missing +
                   "; the wash ends at once.");
        // started_ stays false on this path, so Update does nothing and OnDestroy does not report
        // the scene as gone.
        if (controller) controller->CompleteWashing();
        return;
    }
    controller_ = controller;
    if (controller) controller->StartWashing(*player);
    state = State::Washing;
    SetShown(tutorialPanel, true);
    initialWashObjectPosition = washObject->transform().position();
    started_ = true;
}

void WashManager::Update() {
    if (!started_) return;
    const Input& input = object().engine().input();
    ParticleSystem* spray = washPartice.get();
    if (input.GetMouseButtonDown()) {
        // Leaves before the spray is started, and skips settling and the state check for this one
        // frame.
        if (input.IsPointerOverUI()) return;
        // Steer moves by the difference from this point, so without the reset the nozzle would
        // jump by the distance between two drags.
        lastMouseDownPosition = Vector3(input.mousePosition(), 0);
        if (spray) spray->Play();
        if (AudioSource* audio = washAudio.get()) audio->Play();
    } else if (input.GetMouseButtonUp()) {
        if (spray) spray->Stop();
        if (AudioSource* audio = washAudio.get()) audio->Stop();
    }
    if (input.GetMouseButton() && spray && spray->isPlaying()) {
        Steer();
    } else {
        Settle();
    }
    CheckState();
}

void WashManager::Steer() {
    const Vector3 pointer(object().engine().input().mousePosition(), 0);
    const Vector3 delta = (pointer - lastMouseDownPosition) * ReferencePixelsPerPixel(object().engine());
    lastMouseDownPosition = pointer;
    Transform& nozzle = washObject->transform();
    Vector3 p = nozzle.position();
    p.x += delta.x * kNozzlePerPixel;
    p.y += delta.y * kNozzlePerPixel;
    // Depth follows height: z grows while the nozzle moves away from its rest height, up or down,
    // and shrinks on the way back. A rise of 100 reference pixels above it adds 0.05 to y and 0.01
    // to z.
    const float side = p.y > initialWashObjectPosition.y ? 1.0f : -1.0f;
    p.z += delta.y * side * kNozzlePerPixel * 0.2f;
    nozzle.SetPosition(p);
    Object* stand = playerContainer.get();
    const Vector3 standAt = stand ? stand->transform().position() : Vector3{0, 0, 0};
    // Aims at the stand, shifted by how far the nozzle has left its rest position.
    nozzle.LookAt({standAt.x + p.x - initialWashObjectPosition.x,
                   standAt.y + p.y - initialWashObjectPosition.y, standAt.z});
    if (stand) {
        // With the nozzle 0.1 past rest on both x and y, yaw is 30 degrees and roll is 30 / 40 *
        // -150 * 0.1 = -11.25. Yaw reaches its limit about 0.17 to either side.
        const float yaw = std::clamp((p.x - initialWashObjectPosition.x) * 300.0f, -50.0f, 50.0f);
        const float roll =
            std::clamp(yaw / 40.0f * -150.0f * (p.y - initialWashObjectPosition.y), -30.0f, 30.0f);
        stand->transform().SetEulerAngles({stand->transform().eulerAngles().x, yaw, roll});
    }
}

// Closes a tenth of the remaining gap per call, so nozzle and stand slow down as they near rest;
// after ten calls about 35 percent of the nozzle's distance is left.
void WashManager::Settle() {
    Transform& nozzle = washObject->transform();
    nozzle.SetPosition(math::Lerp(nozzle.position(), initialWashObjectPosition, kSettle));
    if (Object* stand = playerContainer.get()) {
        Transform& t = stand->transform();
        t.SetRotation(glm::slerp(t.rotation(), Quaternion(1, 0, 0, 0), kSettle));
        nozzle.LookAt(t.position());
    }
}

void WashManager::CheckState() {
    const Wheel wheel = player ? player->GetWheelType() : Wheel::RareA;
    if (state == State::Washing) {
        const float a = AlphaRatio();
        if (a > 0 && tutorialPanel && tutorialPanel->activeSelf()) SetShown(tutorialPanel, false);
        if (a >= ThresholdFor(wheel)) {
            state = State::Washed;
            SetShown(washedPanel, true);
        }
    } else if (state == State::Cleaning) {
        const float a = AlphaRatio();
        if (a < maxAlphaRatioBeforeCleaning) {
            if (ParticleSystem* sparkle = sparkleParticle.get(); sparkle && !sparkle->object().activeSelf()) {
                sparkle->object().SetActive(true);
            }
            const float alpha = SparkleAlpha(a, maxAlphaRatioBeforeCleaning);
            for (ParticleSystem* s : {sparkleParticle.get(), tinySparkleParticle.get()}) {
                if (s) s->startColor = Color(1, 1, 1, alpha);
            }
        }
        if (a <= kCleanRatio) {
            state = State::Cleaned;
            SetShown(cleanedPanel, true);
        }
    }
}

void WashManager::NextButtonTapped() {
    if (state != State::Washed) return;
    // The share at this moment is where the sparkle alpha starts from zero, so it is read before
    // the brush is set to erase.
    maxAlphaRatioBeforeCleaning = AlphaRatio();
    if (PaintablePlayer* copy = player.get()) copy->ClearDecals();
    if (ParticleSystem* spray = washPartice.get()) {
        spray->startColor = kCleaningSprayColor;
        spray->shapeAngle = 1;
        spray->colorOverLifetime = false;
        spray->emissionRate = 1000;
    }
    if (PaintBrush* brush = paintSphere.get()) brush->blendMode = PaintBlendMode::Erase;
    SetShown(washedPanel, false);
    state = State::Cleaning;
}

void WashManager::DoneButtonTapped() {
    if (state != State::Cleaned) return;
    if (WashSceneController* controller = WashSceneController::Instance()) controller->CompleteWashing();
}

void WashManager::OnDestroy() {
    if (!started_) return;
    started_ = false;
    // The holder may already be gone when the whole process is shutting down.
    if (WashSceneController* controller = controller_.get()) controller->WashSceneGone();
}

}  // namespace rollover
