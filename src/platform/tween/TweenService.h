#pragma once
// Tweens: a value (float, int rounded to nearest, Vector3) or a transform (world position, scale, or
// a relative, unbounded turn about an axis) driven from a start to an end over a duration with an
// easing. The first update comes on the frame after the tween was made; the last lands exactly on
// the end value, then the completion callback runs. Every tween has an owner object and keeps
// running while the owner is inactive; stopping the owner's tweens, or destroying the owner, stops
// them without calling their completion.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/loop/EngineModule.h"
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace rollover {

class Engine;
class Object;

enum class Ease : uint8_t { Linear, OutQuad, InSine, InExpo };

// Eased fraction for t in [0, 1]; every easing maps 0 to 0 and 1 to 1.
[[nodiscard]] float Evaluate(Ease ease, float t);

class TweenService;

// Refers to a tween after it has been made; stays safe to use after the tween has ended.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenService* service, uint64_t id) : service_(service), id_(id) {}

    TweenHandle& SetEase(Ease ease);
    // Starts again from the beginning each time it reaches the end; never completes.
    TweenHandle& SetLoop(bool loop = true);
    TweenHandle& OnComplete(std::function<void()> callback);
    // For transform tweens: called after each update with the eased fraction (0 to 1).
    TweenHandle& OnUpdate(std::function<void(float)> callback);
    [[nodiscard]] bool IsRunning() const;
    void Cancel();
    [[nodiscard]] uint64_t id() const { return id_; }

private:
    TweenService* service_ = nullptr;
    uint64_t id_ = 0;
};

class TweenService {
public:
    static constexpr auto kModule = EngineModule::Tweens;

    explicit TweenService(Engine& engine);
    ~TweenService();
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    TweenHandle Value(Object& owner, float from, float to, double duration,
                      std::function<void(float)> onUpdate);
    TweenHandle ValueInt(Object& owner, int from, int to, double duration, std::function<void(int)> onUpdate);
    TweenHandle ValueVector(Object& owner, const Vector3& from, const Vector3& to, double duration,
                            std::function<void(Vector3)> onUpdate);
    // Moves the object's world position from where it is now to `to`.
    TweenHandle Move(Object& target, const Vector3& to, double duration);
    // Scales the object's local scale from what it is now to `to`.
    TweenHandle Scale(Object& target, const Vector3& to, double duration);
    // Turns the object by `degrees` about its local `axis`, relative to its rotation now; any angle,
    // so -2262 turns it six and a bit times.
    TweenHandle RotateAround(Object& target, const Vector3& axis, float degrees, double duration);

    // Stops every tween owned by the object, without completion callbacks.
    void Cancel(Object& owner);
    [[nodiscard]] bool IsTweening(const Object& owner) const;
    [[nodiscard]] size_t activeCount() const;

    // The engine calls this once per frame.
    void Advance();

private:
    friend class TweenHandle;
    struct Tween {
        uint64_t id;
        Ref<Object> owner;
        const Object* ownerAddress;
        double start;
        double duration;
        int createdFrame;
        Ease ease = Ease::Linear;
        bool loop = false;
        bool dead = false;
        std::function<void(float eased, bool atEnd)> apply;
        std::function<void(float)> onUpdate;
        std::function<void()> onComplete;
    };
    TweenHandle Add(Object& owner, double duration, std::function<void(float, bool)> apply);
    Tween* Find(uint64_t id);

    Engine& engine_;
    std::vector<Tween> tweens_;
    uint64_t nextId_ = 1;
    int destroyListener_ = 0;
};

}  // namespace rollover
