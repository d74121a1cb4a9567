#pragma once

namespace rollover {

class Obstacle;

// Receiver of an obstacle's hit (its level).
class IObstacle {
public:
    virtual ~IObstacle() = default;
    virtual void ObstacleDidHitPlayer(Obstacle& obstacle) = 0;
};

}  // namespace rollover
