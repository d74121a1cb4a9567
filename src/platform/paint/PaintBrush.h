#pragma once
// PaintBrush: while its linked particle system plays, paints every frame where a ray along the
// brush object's forward (+z) first hits an active Paintable, within maxDistance. The brush is
// a sphere of `radius` world units; `strength` is how far per second a texel at its centre moves
// towards the brush colour (1: all the way in one second). In Erase mode it restores the
// Paintable's starting picture instead.

#include "platform/math/Math.h"
#include "platform/paint/Paintable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rollover {

class ParticleSystem;

class PaintBrush : public Component {
public:
    Ref<ParticleSystem> particles;  // paints only while this plays; empty: never paints
    Color color = Color::white;
    PaintBlendMode blendMode = PaintBlendMode::Paint;
    float radius = 0.25f;
    float strength = 3;
    float maxDistance = 10;

    // The Paintable hit this frame and where (nothing while not painting).
    [[nodiscard]] Paintable* lastHit() const { return lastHit_.get(); }
    [[nodiscard]] const Vector3& lastHitPoint() const { return lastHitPoint_; }

    void Update() override;

private:
    Ref<Paintable> lastHit_;
    Vector3 lastHitPoint_{0, 0, 0};
};

}  // namespace rollover
