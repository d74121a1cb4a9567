#pragma once
// WashManager: runs the wash bay. The person drags the nozzle over the wheel copy: the spray plays
// while the finger is down (a press on a button does not spray) and paints the tyre until the paint
// covers the wheel's share (alphaTresholds, by wheel); the next button turns the spray light blue
// and into an eraser, and sparkles brighten as the tyre comes clean; at a tenth of paint or less the
// done button ends the wash. Nozzle moves are in pixels of the 1080 × 1920 reference canvas, so a
// drag across the screen moves it the same on any window size.

#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rollover {

class AudioSource;
class PaintBrush;
class PaintChannelCounter;
class PaintablePlayer;
class WashSceneController;
class ParticleSystem;
enum class Wheel : int32_t;

class WashManager : public Component {
public:
    enum class State : int32_t { Loaded = 0, Washing = 1, Washed = 2, Cleaning = 3, Cleaned = 4 };

    // Coverage at which cleaning may end, and the light blue of the cleaning spray.
    static constexpr float kCleanRatio = 0.1f;
    static const Color kCleaningSprayColor;

    State state = State::Loaded;
    // Paint coverage needed, by Wheel; a wheel past the end of the list needs kDefaultThreshold.
    std::vector<float> alphaTresholds = DefaultThresholds();
    float maxAlphaRatioBeforeCleaning = 1;
    Vector3 lastMouseDownPosition{0, 0, 0};
    Vector3 initialWashObjectPosition{0, 0, 0};
    Ref<Object> tutorialPanel;
    Ref<Object> washedPanel;
    Ref<Object> cleanedPanel;
    Ref<PaintablePlayer> player;
    Ref<PaintBrush> paintSphere;
    // Measures the paint on the wheel copy.
    Ref<PaintChannelCounter> counter;
    Ref<ParticleSystem> sparkleParticle;
    Ref<ParticleSystem> tinySparkleParticle;
    Ref<ParticleSystem> washPartice;
    Ref<AudioSource> washAudio;
    Ref<Object> washObject;
    Ref<Object> playerContainer;

    static constexpr float kDefaultThreshold = 0.3f;
    [[nodiscard]] static std::vector<float> DefaultThresholds();
    [[nodiscard]] float ThresholdFor(Wheel wheel) const;
    // The sparkles' alpha at paint share a when cleaning began at `start`: 0 at the start, rising
    // to exactly 1 at kCleanRatio and staying there below it.
    [[nodiscard]] static float SparkleAlpha(float a, float start);
    // The painted share of the tyre now (0 without a counter).
    [[nodiscard]] float AlphaRatio() const;

    void NextButtonTapped();
    void DoneButtonTapped();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Steer();
    void Settle();
    void CheckState();

    bool started_ = false;
    Ref<WashSceneController> controller_;
};

}  // namespace rollover
