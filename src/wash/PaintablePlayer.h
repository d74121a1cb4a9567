#pragma once
// PaintablePlayer: the copy of the person's wheel that stands in the wash bay. It shows the same
// model and carries copies of the splashes and stains on the game's wheel, and lays a paint coat
// over the shown tyre: a Paintable on a white copy of the tyre's mesh, unwrapped around the axle
// (u: the angle round the wheel, v: across the tread and down both side walls), so the spray can
// cover it without seams. The coat starts transparent, so its alpha share is the painted share of
// the tyre. The wheel turns slowly on its stand so every side of the tyre passes the spray.

#include <memory>

#include "economy/Wheel.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rollover {

class Mesh;
class Paintable;
class Player;

class PaintablePlayer : public Component {
public:
    // The inner wheel object that shows the model and carries the copied decals.
    Ref<Player> player;
    // The model shown when there is no wheel to copy.
    Wheel wheel = Wheel::RareA;
    // Degrees per second the wheel turns about its axle.
    float spinSpeed = 30;

    [[nodiscard]] Wheel GetWheelType() const { return wheel; }
    // Shows the game wheel's model and copies its decals; without a wheel, the template's model.
    void CloneFromPlayer(Player* gamePlayer);
    // Destroys every decal object under the copy.
    void ClearDecals();
    // The paint coat over the shown tyre (nullptr before CloneFromPlayer or without a tyre).
    [[nodiscard]] Paintable* paintCoat() const { return coat_.get(); }

    // The coat's mesh for a tyre mesh: white, a little larger, unwrapped around its x axis.
    [[nodiscard]] static Mesh UnwrapTyre(const Mesh& tyre);

    void Update() override;

private:
    void UpdateWheel(Wheel w);
    void ImportDecals(Player& gamePlayer);
    void LayCoat();

    Ref<Paintable> coat_;
};

}  // namespace rollover
