#pragma once

namespace rollover {

class Level;
class PitStop;

// Receiver of a level's reports (the game manager), in slot order.
class ILevel {
public:
    virtual ~ILevel() = default;
    virtual void LevelDidMovePlayerFirstTime(Level& level) = 0;
    // progress: the wheel's place between start (0) and finish (1), unclamped.
    virtual void LevelDidProgress(Level& level, float progress, float aiProgress) = 0;
    virtual void LevelDidCollectKey(Level& level) = 0;
    virtual void LevelDidSmash(Level& level) = 0;
    virtual void LevelDidComplete(Level& level, float score) = 0;
    virtual void LevelDidFail(Level& level) = 0;
    virtual void LevelDidDisplayTutorial(Level& level) = 0;
    virtual void LevelDidHideTutorial(Level& level) = 0;
    virtual void LevelDidEnterPitStop(Level& level, PitStop& pitStop) = 0;
};

}  // namespace rollover
