/*
 * Keeps a list of running tweens and drives them from the engine's frame time. The making methods
 * wrap the caller's values in an apply function and hand it to Add, which returns a handle holding
 * only an id; the handle's setters look the tween up again by that id. Advance then computes each
 * tween's eased fraction and runs its callbacks. Stopping a tween only marks it dead, and Advance
 * erases the dead ones once its loop is over.
 */
#include "platform/tween/TweenService.h"

#include <cmath>

#include "platform/loop/Engine.h"

namespace rollover {

float Evaluate(Ease ease, float t) {
    t = math::Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            // At t = 0.5 this gives 1 - 0.25 = 0.75: fast at first, slowing towards the end.
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InSine:
            // The end is pinned because the cosine of a rounded half pi is not exactly 0.
            return t >= 1.0f ? 1.0f : 1.0f - std::cos(t * math::kPi * 0.5f);
        case Ease::InExpo:
            // The curve itself gives 2^-10, about 0.001, at t = 0, so the start is pinned to 0. At
            // t = 0.5 it gives 2^-5 = 0.03125.
            return t <= 0.0f ? 0.0f : (t >= 1.0f ? 1.0f : std::pow(2.0f, 10.0f * (t - 1.0f)));
    }
    return t;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* t = service_ ? service_->Find(id_) : nullptr) t->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetLoop(bool loop) {
    if (auto* t = service_ ? service_->Find(id_) : nullptr) t->loop = loop;
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto* t = service_ ? service_->Find(id_) : nullptr) t->onComplete = std::move(callback);
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void(float)> callback) {
    if (auto* t = service_ ? service_->Find(id_) : nullptr) t->onUpdate = std::move(callback);
    return *this;
}
bool TweenHandle::IsRunning() const {
    return service_ && service_->Find(id_) != nullptr;
}
// Safe inside a callback too: the entry stays in the list until Advance erases it, so no index
// shifts.
void TweenHandle::Cancel() {
    if (auto* t = service_ ? service_->Find(id_) : nullptr) t->dead = true;
}

TweenService::TweenService(Engine& engine) : engine_(engine) {
    destroyListener_ = engine_.AddDestroyListener([this](Object& o) { Cancel(o); });
}

// The listener captures this service, so it must be gone before the service is.
TweenService::~TweenService() {
    engine_.RemoveDestroyListener(destroyListener_);
}

// A dead tween counts as not found, so handles stop acting on it before it is erased. The pointer
// holds only until the list next changes.
TweenService::Tween* TweenService::Find(uint64_t id) {
    for (Tween& t : tweens_) {
        if (t.id == id && !t.dead) return &t;
    }
    return nullptr;
}

// Earlier tweens of the same owner keep running. When two drive the same property, the later one
// in the list writes last in each frame.
TweenHandle TweenService::Add(Object& owner, double duration, std::function<void(float, bool)> apply) {
    Tween t;
    t.id = nextId_++;
    t.owner = Ref<Object>(&owner);
    t.ownerAddress = &owner;
    t.start = engine_.frameTime();
    t.duration = duration;
    t.createdFrame = engine_.currentFrame();
    t.apply = std::move(apply);
    tweens_.push_back(std::move(t));
    return TweenHandle(this, tweens_.back().id);
}

TweenHandle TweenService::Value(Object& owner, float from, float to, double duration,
                                std::function<void(float)> onUpdate) {
    return Add(owner, duration, [from, to, cb = std::move(onUpdate)](float e, bool atEnd) {
        if (cb) cb(atEnd ? to : from + (to - from) * e);
    });
}

TweenHandle TweenService::ValueInt(Object& owner, int from, int to, double duration,
                                   std::function<void(int)> onUpdate) {
    return Add(owner, duration, [from, to, cb = std::move(onUpdate)](float e, bool atEnd) {
        if (!cb) return;
        // Worked out in double, as a float cannot hold every large int. From 0 to 10 at e = 0.25
        // gives 2.5, which lround takes away from zero to 3.
        cb(atEnd ? to : static_cast<int>(std::lround(from + (to - from) * static_cast<double>(e))));
    });
}

TweenHandle TweenService::ValueVector(Object& owner, const Vector3& from, const Vector3& to, double duration,
                                      std::function<void(Vector3)> onUpdate) {
    return Add(owner, duration, [from, to, cb = std::move(onUpdate)](float e, bool atEnd) {
        if (cb) cb(atEnd ? to : from + (to - from) * e);
    });
}

TweenHandle TweenService::Move(Object& target, const Vector3& to, double duration) {
    const Vector3 from = target.transform().position();
    Ref<Object> ref(&target);
    return Add(target, duration, [ref, from, to](float e, bool atEnd) {
        if (Object* o = ref.get()) o->transform().SetPosition(atEnd ? to : from + (to - from) * e);
    });
}

TweenHandle TweenService::Scale(Object& target, const Vector3& to, double duration) {
    const Vector3 from = target.transform().localScale();
    Ref<Object> ref(&target);
    return Add(target, duration, [ref, from, to](float e, bool atEnd) {
        if (Object* o = ref.get()) o->transform().SetLocalScale(atEnd ? to : from + (to - from) * e);
    });
}

// The angle is interpolated, not the rotation, so turns beyond 360 degrees survive: -2262 at e =
// 0.5 is -1131. Each update starts from the captured rotation, so no error builds up.
TweenHandle TweenService::RotateAround(Object& target, const Vector3& axis, float degrees, double duration) {
    const Quaternion from = target.transform().localRotation();
    Ref<Object> ref(&target);
    return Add(target, duration, [ref, from, axis, degrees](float e, bool atEnd) {
        if (Object* o = ref.get()) {
            const float angle = atEnd ? degrees : degrees * e;
            o->transform().SetLocalRotation(from * math::AngleAxis(angle, axis));
        }
    });
}

void TweenService::Cancel(Object& owner) {
    for (Tween& t : tweens_) {
        // Compares the stored address, so the match does not depend on what the Ref answers while
        // the owner is being destroyed.
        if (t.ownerAddress == &owner) t.dead = true;
    }
}

bool TweenService::IsTweening(const Object& owner) const {
    for (const Tween& t : tweens_) {
        if (!t.dead && t.ownerAddress == &owner) return true;
    }
    return false;
}

size_t TweenService::activeCount() const {
    size_t n = 0;
    for (const Tween& t : tweens_) n += t.dead ? 0 : 1;
    return n;
}

void TweenService::Advance() {
    const double now = engine_.frameTime();
    const int frame = engine_.frameCount();
    // Callbacks may add tweens (appended, first updated next frame) or cancel any.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        if (tweens_[i].dead || tweens_[i].createdFrame >= frame) continue;
        if (!tweens_[i].owner) {
            tweens_[i].dead = true;
            continue;
        }
        const double elapsed = now - tweens_[i].start;
        // The epsilon lets a frame that falls short by a rounding error count as the end. A
        // duration of 0 or less ends at the first update and is kept out of the division below.
        const bool atEnd = tweens_[i].duration <= 0 || elapsed + kTimeEpsilon >= tweens_[i].duration;
        const float fraction = atEnd ? 1.0f : static_cast<float>(elapsed / tweens_[i].duration);
        const float eased = atEnd ? 1.0f : Evaluate(tweens_[i].ease, fraction);
        // Copy the callbacks: running them may grow the vector.
        auto apply = tweens_[i].apply;
        auto onUpdate = tweens_[i].onUpdate;
        apply(eased, atEnd);
        // The apply call may have cancelled this tween, so the flag is read again, by index
        // because the list may have moved.
        if (onUpdate && !tweens_[i].dead) onUpdate(eased);
        if (!atEnd || tweens_[i].dead) continue;
        if (tweens_[i].loop && tweens_[i].duration > 0) {
            // Whole rounds are skipped and the remainder kept: with duration 2 and elapsed 4.5,
            // start moves on by 4 and the next round is already 0.5 in.
            const double loops = std::floor((elapsed + kTimeEpsilon) / tweens_[i].duration);
            tweens_[i].start += loops * tweens_[i].duration;
            continue;
        }
        // Marked dead before the callback, so IsRunning is false inside it and a new tween can be
        // started there.
        tweens_[i].dead = true;
        auto onComplete = std::move(tweens_[i].onComplete);
        if (onComplete) onComplete();
    }
    std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
}

}  // namespace rollover
