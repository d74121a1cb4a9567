#pragma once
// Coins that fly from where they were won to the balance on the success panel: a handful of coin
// images leave one after another, bow upwards and swell a little mid-way, and land in turn so that
// the last lands as the count-up ends; each landing plays the coin sound. With reduced motion fewer
// coins fly, slower, straight and without swelling. Purely a picture: no count or balance depends on it.

#include <functional>

#include "platform/math/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

namespace rollover {

struct CoinFlightPlan {
    int coins = 0;       // how many fly (0: none)
    double delay = 0;    // seconds before the first coin leaves
    double stagger = 0;  // seconds between one coin's start and the next's
    double flight = 0;   // seconds each coin flies
    float arc = 0;       // reference pixels the path bows upwards at its middle
    float swell = 0;     // extra scale at the middle of a flight (0.3: 1.3 times as big)
    float coinSize = 0;  // reference pixels

    // The flight of `addedCoins` coins over `seconds` (the count-up's length).
    [[nodiscard]] static CoinFlightPlan For(int addedCoins, double seconds, bool reducedMotion);
    // Total length: the last coin's start plus its flight.
    [[nodiscard]] double duration() const { return coins > 0 ? delay + stagger * (coins - 1) + flight : 0; }
    // Seconds from the start of the flight to coin `index` leaving.
    [[nodiscard]] double StartOf(int index) const { return delay + stagger * index; }
};

// Where a coin is at `elapsed` seconds into the flight of coin `index` (before its start it waits at
// `from`, after landing it stays at `to`), and its scale.
struct CoinPose {
    Vector2 position;
    float scale = 1;
};
[[nodiscard]] CoinPose CoinPoseAt(const CoinFlightPlan& plan, int index, double elapsed, Vector2 from,
                                  Vector2 to);

// Where the centre of `target` is drawn now, in reference pixels from the centre of `layer`; false
// when either is not laid out (inactive, or on no active canvas).
bool CentreInLayer(const Object& layer, const Object& target, Vector2& out);

// Starts a flight on a new child of `layer` (a UI object the coins draw in; positions are reference
// pixels from its centre) and returns that child, which destroys itself when the last coin has
// landed; destroying it earlier ends the flight. `onLand` runs as each coin lands. Nothing (nullptr)
// for a plan of no coins.
Object* FlyCoins(Object& layer, const CoinFlightPlan& plan, Vector2 from, Vector2 to,
                 std::function<void()> onLand);

}  // namespace rollover
