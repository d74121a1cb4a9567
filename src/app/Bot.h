#pragma once
// The --bot player. Before every frame it looks at the scene the way a person looks at the screen
// and injects the pointer input of that frame: it presses on the play area, drags right at a steady
// speed, releases and lets the wheel coast, and re-grips for the next stroke. It watches the
// animated hazards ahead (where their colliders have been seen, and whether one is in the wheel's
// way now), stops short of a closed one, waits for it to open and then rolls through. It taps
// through the panels that follow a level (continue, next level, no thanks, restart), opens the
// chest with its keys, and now and then takes a video's reward or buys a wheel in the shop.
//
// With a target level it opens that level through the level list on start, plays it, and ends the
// run when the level is won or after a few failed attempts. A race it waits out the countdown of
// and then drives at full tilt; playing on, it accepts every second race offered (watching the
// video) and refuses the others. With a target race it opens that race template behind its offer,
// accepts it and races, as for a target level.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace rollover {
class Engine;
class Level;
class Collider;
class Obstacle;
class Smashable;
class ChestPanel;
class WashManager;
}  // namespace rollover

namespace rollover::app {

struct BotOptions {
    // A normal level to open through the level list, or none to play on from the stored level.
    std::optional<int> level;
    // A race template to open behind its offer and race, or none.
    std::optional<int> race;
    // Failed attempts before a target level is given up.
    int attempts = 3;
    // An arena template to open behind its offer, accept and play, or none.
    std::optional<int> arena;
    // Pit stops to pass on a chill run opened from the main menu before leaving it, or none.
    std::optional<int> chill;
};

// What happened to one level the bot played.
struct BotLevelResult {
    std::string level;  // the level object's name, e.g. "Level4"
    bool won = false;
    double gameSeconds = 0;  // from the loaded level's first frame to the outcome
    double wallSeconds = 0;
    // Wall time before that: from the bot's tap that asked for the level until it was there
    // (reading and building the level's template); 0 for a level the game opened by itself.
    double loadSeconds = 0;
};

class Bot {
public:
    Bot(Engine& engine, BotOptions options);

    // Looks at the scene and injects this frame's input. Call before the frame runs.
    void BeforeFrame();
    // True once a target level has been won or given up.
    [[nodiscard]] bool finished() const { return finished_; }
    [[nodiscard]] const std::vector<BotLevelResult>& results() const { return results_; }
    // One line per level played, for the console.
    [[nodiscard]] std::string Summary() const;

private:
    enum class Hand { Up, Down };

    void Drive(Level& level);
    void DriveArena(Level& level);
    void DriveScale(Level& level);
    void TapThroughPanels();
    // In the wash bay: sprays over the tyre until each phase's coverage is reached, then taps next
    // or done. False when the bay is not waiting for the bot.
    bool Wash(WashManager& wash);
    // The videos and the purchase the bot takes now and then; true when it tapped (or is about to).
    bool TakeRewards();
    // Taps the first closed chest; false when none is left.
    bool OpenAChest(const ChestPanel& chests);
    // Opens the target level or race once the menu has been on screen for a moment.
    bool OpenTarget(Level& level);
    bool TryTap(const std::string& panel, const std::string& button);
    [[nodiscard]] bool PanelShown(const std::string& panel) const;
    // A chill run: true when this frame went to a pit stop's panel or to leaving the run, false
    // when the wheel is to be driven.
    // Whether the run was asked to open one level, race, arena or chill run (rather than play on).
    [[nodiscard]] bool Targeted() const {
        return options_.level || options_.race || options_.arena || options_.chill;
    }
    bool PlayChill(Level& level);
    // At a pit stop: the reward taken (the smash store's free cells chosen first) or refused.
    void AnswerPitStop();
    // Nearest hazard not yet passed; its gap is the distance from the wheel's front to its zone.
    struct Hazard {
        Obstacle* obstacle = nullptr;
        float gap = 0;
        bool blocked = false;
    };
    std::optional<Hazard> NextHazard(Level& level);
    void ObserveHazards(Level& level);
    std::optional<Vector2> FreeSpot(float xFraction) const;
    void Press(Vector2 at);
    void MoveTo(Vector2 at);
    void Release();
    void OnNewLevel(Level& level);
    void OnOutcome(bool won);

    Engine& engine_;
    BotOptions options_;
    long long frame_ = 0;
    bool finished_ = false;
    bool openedTarget_ = false;

    // The pointer.
    Hand hand_ = Hand::Up;
    Vector2 pointer_{0, 0};
    int stillFrames_ = 0;  // frames the pressed pointer has not moved
    int waitFrames_ = 0;   // frames to keep the hand up (between strokes, before a tap)
    long long releaseAt_ = -1;

    // The level being played.
    Ref<Level> level_;
    long long levelStartFrame_ = 0;
    std::chrono::steady_clock::time_point levelStartWall_;
    // When the bot last asked for something that may load a level (a tap, the level list).
    std::optional<std::chrono::steady_clock::time_point> askedWall_;
    double levelLoadSeconds_ = 0;
    bool outcomeSeen_ = false;
    // Whether the race offer over the level being played is to be accepted, races offered so far
    // when playing on, and the frame of the last tap on an offer's accept button.
    bool acceptOffer_ = false;
    int racesOffered_ = 0;
    long long acceptedAt_ = -1;
    // Arena offers met so far, and which way the wheel is headed in the arena (true: right).
    int arenaOffersSeen_ = 0;
    int chillOffersSeen_ = 0;
    // The number of wins at the last success claim, chest video, mystery box video, wheel purchase
    // and shop videos (so each is taken once per panel), and whether the bot is in the shop to buy.
    size_t claimedAt_ = SIZE_MAX;
    size_t chestVideoAt_ = SIZE_MAX;
    size_t mysteryVideoAt_ = SIZE_MAX;
    size_t boughtAt_ = SIZE_MAX;
    size_t shopCoinsVideoAt_ = SIZE_MAX;
    size_t shopEpicVideoAt_ = SIZE_MAX;
    bool shopping_ = false;
    // The big objects of a scale level, which only a grown wheel flattens.
    std::vector<Ref<Smashable>> bigObjects_;
    bool arenaRight_ = true;
    bool strokeRight_ = true;
    int failures_ = 0;
    // The hazards of the level with every place their colliders have been seen since it loaded,
    // and the wheel's own colliders; gathered once per level.
    struct Watched {
        Ref<Obstacle> obstacle;
        std::vector<Ref<Collider>> colliders;
        Bounds zone;
        std::vector<Bounds> now;  // where the colliders are on this frame
    };
    std::vector<Watched> hazards_;
    std::vector<Ref<Collider>> wheelColliders_;
    // Waiting at a hazard: it has been seen closed while waiting (so its next opening is the whole
    // window), and for how long.
    const Obstacle* waitingAt_ = nullptr;
    bool sawClosed_ = false;
    int waitedFrames_ = 0;
    const Obstacle* committedTo_ = nullptr;
    long long panelSeenFrame_ = -1;
    long long washStroke_ = 0;  // frames of spraying, for the sweep over the tyre
    // The chill run: pit stops entered, whether the wheel waits at one now, the frame of the last
    // reward tap (its video plays), the smash store's cells chosen at this stop, and whether the
    // back button was tapped.
    int chillStops_ = 0;
    bool atPitStop_ = false;
    long long rewardTappedAt_ = -1;
    int cellsChosen_ = 0;
    bool leftChill_ = false;

    std::vector<BotLevelResult> results_;
};

}  // namespace rollover::app
