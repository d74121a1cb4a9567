#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "economy/Const.h"
#include "economy/UnlockManager.h"
#include "levels/ChillLevel.h"
#include "levels/Level.h"
#include "levels/Obstacle.h"
#include "levels/ScaleLevel.h"
#include "platform/input/UiAutomation.h"
#include "platform/loop/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Screen.h"
#include "player/PanGestureRecognizer.h"
#include "player/Player.h"
#include "smashables/Smashable.h"
#include "ui/MenuManager.h"
#include "wash/WashManager.h"

namespace rollover::app {

namespace {

// A steady drag of about a screen width a second, and a quick swipe through an open hazard.
constexpr float kStrokeSpeed = 0.0185f;  // screen widths per frame
constexpr float kDashSpeed = 0.09f;      // close to the fastest drag the wheel follows
constexpr float kStrokeFrom = 0.2f;
constexpr float kStrokeTo = 0.8f;
// Where the wheel stops short of a closed hazard, and how far ahead a free coast is safe (units).
constexpr float kStopGap = 0.25f;
// How long a press takes to stop a coasting wheel, for the margin it needs at speed.
constexpr float kBrakeSeconds = 0.06f;
constexpr float kCoastGap = 4.0f;
// Frames the hand stays still before a release that must not fling, and between strokes.
constexpr int kSettleFrames = 4;
constexpr int kRegripFrames = 6;
// Frames a person looks at a panel before tapping it.
constexpr int kReadFrames = 30;
// In a race the hand flicks over most of the screen and regrips at once, each release flinging the
// wheel on while the finger comes back, as a player racing does.
constexpr float kRaceStrokeFrom = 0.1f;
constexpr float kRaceStrokeTo = 0.9f;
constexpr int kRaceRegripFrames = 2;
// A hazard never seen closed within this many frames of waiting is taken as not in the way.
constexpr int kPatienceFrames = 240;
// After tapping an offer's accept button, the video plays: no second tap for this many frames.
constexpr int kVideoFrames = 600;

// The panels that follow a level, each with the button a player who just wants to play on taps.
struct PanelButton {
    const char* panel;
    const char* button;
};
constexpr PanelButton kPanels[] = {
    {"SecondChancePanel", "SecondChancePanel/NoThanksButton"},
    {"FailPanel", "FailPanel/RestartButton"},
    {"SuccessPanel", "SuccessPanel/ContinueButton"},
    {"MysteryBoxPanel/PopupPanel", "MysteryBoxPanel/PopupPanel/LoseButton"},
    {"MysteryBoxPanel", "MysteryBoxPanel/TapToOpenButton"},
    {"ChestPanel", "ChestPanel/ContinueImageButton"},
    {"ChestPanel", "ChestPanel/ContinueButton"},
    {"MapPanel", "MapPanel/NextLevelButton"},
    {"WannaRacePanel", "WannaRacePanel/NoThanksButton"},
    {"WannaSmashPanel", "WannaSmashPanel/NoThanksButton"},
};

// Pit stops a bot that took a chill offer on its way passes before it leaves the run.
constexpr int kPlainChillStops = 3;

// In the arena the bot turns back this far before either end of the stage.
constexpr float kArenaTurn = 2.5f;
// Quicker strokes than on a track: nothing in the arena needs waiting for.
constexpr float kArenaStrokeSpeed = 0.045f;

// In a scale level: how far ahead of a big object the finger goes down and how far ahead of a low
// beam it lifts, beyond the way the wheel rolls while it grows or shrinks. An object counts as big
// when it stands this much larger than its template.
constexpr float kGrowAhead = 3.0f;
constexpr float kShrinkAhead = 3.5f;
constexpr float kBigObjectScale = 1.5f;
// A low beam counts as ahead until the wheel is this far past it: about a grown wheel's radius, so
// that growing for the next big object starts only once the grown wheel clears the beam.
constexpr float kBeamBehind = 3.0f;

bool Overlaps(float aMin, float aMax, float bMin, float bMax) {
    return aMin <= bMax && bMin <= aMax;
}

}  // namespace

Bot::Bot(Engine& engine, BotOptions options) : engine_(engine), options_(options) {}

void Bot::Press(Vector2 at) {
    pointer_ = at;
    engine_.input().InjectPointerDown(at);
    hand_ = Hand::Down;
    stillFrames_ = 0;
}

void Bot::MoveTo(Vector2 at) {
    if (at.x == pointer_.x && at.y == pointer_.y) {
        ++stillFrames_;
        return;
    }
    pointer_ = at;
    engine_.input().InjectPointerMove(at);
    stillFrames_ = 0;
}

void Bot::Release() {
    if (hand_ == Hand::Down) engine_.input().InjectPointerUp(pointer_);
    hand_ = Hand::Up;
    stillFrames_ = 0;
}

std::optional<Vector2> Bot::FreeSpot(float xFraction) const {
    const Screen& screen = engine_.State<Screen>();
    const UiAutomation& ui = engine_.State<UiAutomation>();
    for (float y : {0.3f, 0.4f, 0.5f, 0.22f, 0.6f, 0.15f}) {
        const Vector2 at{xFraction * static_cast<float>(screen.width), y * static_cast<float>(screen.height)};
        if (!ui.hitPath || ui.hitPath(at).empty()) return at;
    }
    return std::nullopt;
}

bool Bot::PanelShown(const std::string& panel) const {
    const UiAutomation& ui = engine_.State<UiAutomation>();
    Vector2 centre;
    std::string why;
    return ui.locate && ui.locate(panel, centre, why);
}

bool Bot::TryTap(const std::string& panel, const std::string& button) {
    const UiAutomation& ui = engine_.State<UiAutomation>();
    if (!ui.locate) return false;
    Vector2 centre;
    std::string why;
    if (!ui.locate(panel, centre, why)) return false;
    if (!ui.locate(button, centre, why)) return false;
    if (ui.hitPath && ui.hitPath(centre) != button) return false;
    if (panelSeenFrame_ < 0) panelSeenFrame_ = frame_;
    if (frame_ - panelSeenFrame_ < kReadFrames) return true;
    askedWall_ = std::chrono::steady_clock::now();
    Press(centre);
    releaseAt_ = frame_ + 1;
    panelSeenFrame_ = -1;
    return true;
}

bool Bot::PlayChill(Level& level) {
    if (level.state == Level::State::PitStop) {
        if (!atPitStop_) {
            atPitStop_ = true;
            ++chillStops_;
            rewardTappedAt_ = -1;
            cellsChosen_ = 0;
        }
        if (hand_ == Hand::Down) Release();
        AnswerPitStop();
        return true;
    }
    atPitStop_ = false;
    const int wanted = options_.chill.value_or(kPlainChillStops);
    if (chillStops_ < wanted || level.state != Level::State::Started) return false;
    // Enough pit stops: leave the run as a person would, with the HUD's back button.
    if (hand_ == Hand::Down) Release();
    if (TryTap("ChillGamePanel", "ChillGamePanel/BackButton") && panelSeenFrame_ < 0) leftChill_ = true;
    return true;
}

void Bot::AnswerPitStop() {
    // Every fourth pit stop is refused; the others' videos are watched. A video that has not paid
    // out by the time it would have ended counts as failed, and the offer is refused.
    const bool refuse =
        chillStops_ % 4 == 0 || (rewardTappedAt_ >= 0 && frame_ - rewardTappedAt_ > kVideoFrames);
    if (rewardTappedAt_ >= 0 && !refuse) return;  // the video plays
    for (const char* panel : {"PitStopWSPanel", "PitStopWWPanel", "PitStopSSPanel"}) {
        const std::string name(panel);
        if (refuse) {
            if (TryTap(name, name + "/NoThanksButton")) return;
            continue;
        }
        if (name == "PitStopSSPanel" && cellsChosen_ < 2 && PanelShown(name)) {
            // The first two cells that are not locked.
            MenuManager* menu = engine_.FindObjectOfType<MenuManager>();
            int free = 0;
            for (SmashStoreCell* cell : menu ? menu->SmashStoreCells() : std::vector<SmashStoreCell*>{}) {
                if (cell->state == SmashStoreCell::State::Locked || free++ != cellsChosen_) continue;
                if (TryTap(name, name + "/Grid/" + cell->object().name())) {
                    if (panelSeenFrame_ < 0) ++cellsChosen_;
                    return;
                }
            }
            if (free <= cellsChosen_) cellsChosen_ = 2;  // fewer free cells than wanted
        }
        if (TryTap(name, name + "/RewardButton")) {
            if (panelSeenFrame_ < 0) rewardTappedAt_ = frame_;
            return;
        }
    }
}

void Bot::TapThroughPanels() {
    const Level* level = level_.get();
    const bool raceOffered =
        level && level->type() == Level::Type::Race && level->state == Level::State::Loaded;
    if (acceptOffer_ && raceOffered && (acceptedAt_ < 0 || frame_ - acceptedAt_ > kVideoFrames)) {
        const bool wasReading = panelSeenFrame_ >= 0;
        if (TryTap("WannaRacePanel", "WannaRacePanel/AcceptButton")) {
            if (wasReading && panelSeenFrame_ < 0) acceptedAt_ = frame_;  // tapped now
            return;
        }
    }
    if (acceptOffer_ && raceOffered) return;  // watching the video
    // Every other arena offer is taken (always the one a --bot-arena run asked for); the video
    // plays over the arena and the arena starts when it ends.
    if (arenaOffersSeen_ % 2 == 0 || options_.arena) {
        if (TryTap("WannaSmashPanel", "WannaSmashPanel/AcceptButton")) {
            if (hand_ == Hand::Down) ++arenaOffersSeen_;
            return;
        }
    } else if (TryTap("WannaSmashPanel", "WannaSmashPanel/NoThanksButton")) {
        if (hand_ == Hand::Down) ++arenaOffersSeen_;
        return;
    }
    // Every second chill offer is taken by a bot that plays on: a few pit stops, then back to the
    // levels (a --bot-chill run opens its run from the main menu instead).
    const bool takeChill = !options_.chill && chillOffersSeen_ % 2 == 1;
    if (TryTap("WannaChillPanel",
               takeChill ? "WannaChillPanel/AcceptButton" : "WannaChillPanel/NoThanksButton")) {
        if (hand_ == Hand::Down) ++chillOffersSeen_;
        return;
    }
    if (TakeRewards()) return;
    const ChestPanel* chests = engine_.FindObjectOfType<ChestPanel>();
    // Openings a video gave are spent before the panel is left.
    if (chests && chests->leftRewardedKeys() > 0 && OpenAChest(*chests)) return;
    for (const PanelButton& p : kPanels) {
        if (TryTap(p.panel, p.button)) return;
    }
    // The chest panel shows its continue button once the keys are spent: until then, open chests.
    if (chests && OpenAChest(*chests)) return;
    panelSeenFrame_ = -1;
}

bool Bot::OpenAChest(const ChestPanel& chests) {
    for (int i = 0; i < ChestPanel::kChestCount; ++i) {
        const ChestItem* chest = chests.chest(i);
        if (!chest || chest->GetState() != ChestItem::State::Closed) continue;
        return TryTap("ChestPanel", "ChestPanel/Grid/" + chest->name());
    }
    return false;
}

// Like a player now and then: every third win it claims the success panel's coins with a video,
// every second chest panel it takes the video's openings, after an odd number of wins it takes the
// mystery box's epic wheel for a video, and with a wheel's price in hand on the map it buys a random
// rare wheel in the shop, there also taking the 500 coins' video and the epic wheel's after a
// multiple of three wins, then goes on.
bool Bot::TakeRewards() {
    const size_t won = results_.size();
    const auto tapOnce = [&](const char* panel, const char* button, size_t& doneAt) {
        if (doneAt == won) return false;
        if (!TryTap(panel, button)) return false;
        if (panelSeenFrame_ < 0) doneAt = won;  // tapped now, not still reading
        return true;
    };
    if (won % 3 == 0 && tapOnce("SuccessPanel", "SuccessPanel/ClaimButton", claimedAt_)) return true;
    if (won % 2 == 0 && tapOnce("ChestPanel", "ChestPanel/RewardButton", chestVideoAt_)) return true;
    if (won % 2 == 1 &&
        tapOnce("MysteryBoxPanel/PopupPanel", "MysteryBoxPanel/PopupPanel/RewardButton", mysteryVideoAt_))
        return true;
    if (shopping_) {
        if (tapOnce("ShopPanel", "ShopPanel/RareUnlockButton", boughtAt_)) return true;
        if (won % 3 == 0) {
            if (tapOnce("ShopPanel", "ShopPanel/CoinsVideoButton", shopCoinsVideoAt_)) return true;
            if (tapOnce("ShopPanel", "ShopPanel/EpicVideoButton", shopEpicVideoAt_)) return true;
        }
        if (TryTap("ShopPanel", "ShopPanel/BackButton")) {
            if (panelSeenFrame_ < 0) shopping_ = false;
            return true;
        }
        return false;
    }
    const UnlockManager* economy = engine_.FindObjectOfType<UnlockManager>();
    const bool rareLocked =
        economy && std::any_of(std::begin(UnlockManager::rarePool), std::end(UnlockManager::rarePool),
                               [&](Wheel w) { return !economy->IsWheelUnlocked(w); });
    if (rareLocked && economy->GetCurrentCoinCount() >= Const::WheelPrice && boughtAt_ != won &&
        TryTap("MapPanel", "MapPanel/ShopButton")) {
        if (panelSeenFrame_ < 0) shopping_ = true;
        return true;
    }
    return false;
}

void Bot::ObserveHazards(Level& /*level*/) {
    for (Watched& h : hazards_) {
        h.now.clear();
        for (const Ref<Collider>& c : h.colliders) {
            const Collider* collider = c.get();
            if (!collider) continue;
            h.now.push_back(collider->bounds());
            h.zone.Encapsulate(h.now.back());
        }
    }
}

std::optional<Bot::Hazard> Bot::NextHazard(Level& level) {
    Player* wheel = level.player.get();
    if (!wheel) return std::nullopt;
    Bounds w;
    for (const Ref<Collider>& c : wheelColliders_) {
        if (const Collider* collider = c.get()) w.Encapsulate(collider->bounds());
    }
    if (w.empty()) w = Bounds::FromCenterExtents(wheel->transform().position(), {0.5f, 0.5f, 0.5f});
    std::optional<Hazard> best;
    for (Watched& watched : hazards_) {
        Obstacle* obstacle = watched.obstacle.get();
        const Bounds& zone = watched.zone;
        if (!obstacle || !obstacle->object().activeInHierarchy() || zone.empty()) continue;
        // Only what can reach the wheel's corridor matters; the wheel rolls towards smaller z.
        if (!Overlaps(zone.min.x, zone.max.x, w.min.x, w.max.x) ||
            !Overlaps(zone.min.y, zone.max.y, w.min.y, w.max.y)) {
            continue;
        }
        if (zone.min.z > w.max.z) continue;  // passed
        Hazard h{obstacle, w.min.z - zone.max.z, false};
        for (const Bounds& b : watched.now) {
            if (Overlaps(b.min.x, b.max.x, w.min.x - 0.05f, w.max.x + 0.05f) &&
                Overlaps(b.min.y, b.max.y, w.min.y - 0.05f, w.max.y + 0.05f)) {
                h.blocked = true;
            }
        }
        if (!best || h.gap < best->gap) best = h;
    }
    return best;
}

void Bot::OnNewLevel(Level& level) {
    level_ = &level;
    if (leftChill_ && options_.chill) finished_ = true;
    leftChill_ = false;
    chillStops_ = 0;
    atPitStop_ = false;
    levelStartFrame_ = frame_;
    levelStartWall_ = std::chrono::steady_clock::now();
    levelLoadSeconds_ =
        askedWall_ ? std::chrono::duration<double>(levelStartWall_ - *askedWall_).count() : 0.0;
    askedWall_.reset();
    outcomeSeen_ = false;
    hazards_.clear();
    for (Obstacle* obstacle : level.GetComponentsInChildren<Obstacle>()) {
        Watched& w = hazards_.emplace_back();
        w.obstacle = obstacle;
        for (Collider* c : obstacle->GetComponentsInChildren<Collider>()) w.colliders.emplace_back(c);
    }
    bigObjects_.clear();
    for (Smashable* s : level.GetComponentsInChildren<Smashable>()) {
        if (s->transform().lossyScale().y > kBigObjectScale) bigObjects_.emplace_back(s);
    }
    wheelColliders_.clear();
    if (Player* wheel = level.player.get()) {
        for (Collider* c : wheel->GetComponentsInChildren<Collider>()) {
            if (!c->isTrigger()) wheelColliders_.emplace_back(c);
        }
    }
    waitingAt_ = nullptr;
    committedTo_ = nullptr;
    sawClosed_ = false;
    waitedFrames_ = 0;
    Release();
    waitFrames_ = kRegripFrames;
    acceptedAt_ = -1;
    acceptOffer_ = false;
    if (level.type() == Level::Type::Race && (!options_.level || options_.race)) {
        acceptOffer_ = options_.race.has_value() || ++racesOffered_ % 2 == 0;
    }
}

void Bot::OnOutcome(bool won) {
    outcomeSeen_ = true;
    Level* level = level_.get();
    BotLevelResult r;
    r.level = level ? level->object().name() : "";
    r.won = won;
    r.gameSeconds = static_cast<double>(frame_ - levelStartFrame_) / 60.0;
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - levelStartWall_).count();
    r.loadSeconds = levelLoadSeconds_;
    results_.push_back(r);
    Release();
    if (!options_.level && !options_.race && !options_.arena) return;
    if (won || ++failures_ >= options_.attempts) finished_ = true;
}

void Bot::DriveArena(Level& level) {
    // Back and forth over the whole stage: a stroke at a time towards one end, turning near it.
    Player* wheel = level.player.get();
    if (!wheel || level.state != Level::State::Started) return;
    const float z = wheel->transform().position().z;
    if (arenaRight_ && z < level.rightBounds + kArenaTurn) arenaRight_ = false;
    if (!arenaRight_ && z > level.leftBounds - kArenaTurn) arenaRight_ = true;
    const float width = static_cast<float>(engine_.State<Screen>().width);
    const float from = arenaRight_ ? kStrokeFrom : kStrokeTo;
    const float to = arenaRight_ ? kStrokeTo : kStrokeFrom;
    if (hand_ == Hand::Up) {
        if (waitFrames_ > 0) {
            --waitFrames_;
        } else if (std::optional<Vector2> at = FreeSpot(from)) {
            Press(*at);
            strokeRight_ = arenaRight_;
        }
        return;
    }
    const float step = (strokeRight_ ? kArenaStrokeSpeed : -kArenaStrokeSpeed) * width;
    const float next = pointer_.x + step;
    // A turn ends the stroke at once; so does reaching the end of the screen.
    if (strokeRight_ != arenaRight_ || (strokeRight_ ? next > to * width : next < to * width)) {
        Release();
        waitFrames_ = kRegripFrames;
        return;
    }
    MoveTo({next, pointer_.y});
}

void Bot::DriveScale(Level& level) {
    // The wheel rolls by itself: a touch starts it, then the finger is down (the wheel grown) for
    // the big objects ahead and up (the wheel at its own size) for the low beams.
    Player* wheel = level.player.get();
    if (!wheel) return;
    if (level.state == Level::State::Loaded) {
        if (hand_ == Hand::Up) {
            if (std::optional<Vector2> at = FreeSpot(0.5f)) Press(*at);
        } else {
            Release();
        }
        return;
    }
    const float z = wheel->transform().position().z;
    float nearestBig = 1e9f;
    for (const Ref<Smashable>& s : bigObjects_) {
        const Smashable* big = s.get();
        if (!big || big->CurrentHp() <= 0) continue;
        const float gap = z - big->transform().position().z;
        if (gap > -1.0f) nearestBig = std::min(nearestBig, gap);
    }
    float nearestBeam = 1e9f;
    for (Watched& h : hazards_) {
        if (h.zone.empty()) continue;
        const float gap = z - h.zone.max.z;
        if (z > h.zone.min.z - kBeamBehind) nearestBeam = std::min(nearestBeam, gap);
    }
    // Growing and shrinking take a moment in which the wheel rolls on: the faster it rolls, the
    // earlier the finger moves.
    const auto* scaling = dynamic_cast<const ScaleLevel*>(&level);
    const float lead = std::fabs(wheel->currentSpeed) * (scaling ? scaling->scaleDuration : 0.0f);
    const bool grow =
        nearestBig < kGrowAhead + lead && !(nearestBeam < kShrinkAhead + lead && nearestBeam < nearestBig);
    if (grow && hand_ == Hand::Up) {
        if (std::optional<Vector2> at = FreeSpot(0.5f)) Press(*at);
    } else if (!grow && hand_ == Hand::Down) {
        Release();
    } else if (hand_ == Hand::Down) {
        MoveTo(pointer_);
    }
}

void Bot::Drive(Level& level) {
    Player* wheel = level.player.get();
    if (!wheel) return;
    if (level.type() == Level::Type::Scale) {
        ObserveHazards(level);
        DriveScale(level);
        return;
    }
    if (level.type() == Level::Type::Arena) {
        DriveArena(level);
        return;
    }
    const Screen& screen = engine_.State<Screen>();
    const float width = static_cast<float>(screen.width);
    ObserveHazards(level);

    // Decide whether to roll on this frame.
    bool go = true;
    const std::optional<Hazard> hazard = NextHazard(level);
    if (hazard && hazard->obstacle != committedTo_) {
        if (hazard->gap < 0) {
            committedTo_ = hazard->obstacle;  // already inside its reach: keep going
        } else if (hazard->gap < kStopGap + std::fabs(wheel->currentSpeed) * kBrakeSeconds) {
            if (waitingAt_ != hazard->obstacle) {
                waitingAt_ = hazard->obstacle;
                sawClosed_ = false;
                waitedFrames_ = 0;
            }
            ++waitedFrames_;
            if (hazard->blocked) sawClosed_ = true;
            // Go the moment it opens after being seen closed, so the whole opening is ahead.
            if (!hazard->blocked && (sawClosed_ || waitedFrames_ > kPatienceFrames)) {
                committedTo_ = hazard->obstacle;
            } else {
                go = false;
            }
        }
    }
    const bool nearHazard = hazard && hazard->obstacle != committedTo_ && hazard->gap < kCoastGap;

    if (level.isTapAndHold()) {
        // Holding drives the wheel at its own speed; letting go stops it.
        if (go && hand_ == Hand::Up) {
            if (std::optional<Vector2> at = FreeSpot(0.5f)) Press(*at);
        } else if (!go && hand_ == Hand::Down) {
            Release();
        }
        return;
    }

    const bool racing = level.type() == Level::Type::Race;
    const float strokeFrom = racing ? kRaceStrokeFrom : kStrokeFrom;
    const float strokeTo = racing ? kRaceStrokeTo : kStrokeTo;
    if (hand_ == Hand::Up) {
        PanGestureRecognizer* pan = wheel->horizontalPanGesture.get();
        const bool coasting = pan && std::fabs(pan->GetVelocity()) > 0.01f;
        // A press brakes a coasting wheel at once; otherwise re-grip after a short pause.
        if (coasting && !go) {
            if (std::optional<Vector2> at = FreeSpot(strokeFrom)) Press(*at);
            return;
        }
        if (waitFrames_ > 0) {
            --waitFrames_;
            return;
        }
        if (!go) return;
        if (std::optional<Vector2> at = FreeSpot(strokeFrom)) Press(*at);
        return;
    }

    if (!go) {
        MoveTo(pointer_);  // hold still: the wheel stays where it is
        return;
    }
    const bool dashing = committedTo_ && hazard && hazard->obstacle == committedTo_;
    // A race is driven at the fastest drag throughout.
    const float step = (dashing || racing ? kDashSpeed : kStrokeSpeed) * width;
    if (pointer_.x + step <= strokeTo * width) {
        MoveTo({pointer_.x + step, pointer_.y});
        return;
    }
    // End of the stroke: let it coast when the way ahead is free, else settle first so it stops. A
    // racer flicks on regardless and brakes with a press when the hazard is close.
    if (nearHazard && !racing && stillFrames_ < kSettleFrames) {
        MoveTo(pointer_);
        return;
    }
    Release();
    waitFrames_ = racing ? kRaceRegripFrames : kRegripFrames;
}

void Bot::BeforeFrame() {
    if (releaseAt_ == frame_) {
        Release();
        releaseAt_ = -1;
    }
    if (WashManager* wash = engine_.FindObjectOfType<WashManager>(); wash && Wash(*wash)) {
        ++frame_;
        return;
    }
    // The level in play stays until the game destroys it for the next one.
    Level* level = level_.get();
    if (!level) level = engine_.FindObjectOfType<Level>();
    if (level && level != level_.get()) OnNewLevel(*level);

    if (level && OpenTarget(*level)) {
        ++frame_;
        return;
    }

    if (level && !outcomeSeen_) {
        if (level->state == Level::State::Succeed) OnOutcome(true);
        if (level->state == Level::State::Failed) OnOutcome(false);
    }
    if (finished_ || releaseAt_ >= 0) {
        ++frame_;
        return;
    }

    if (level && level->type() == Level::Type::Chill && (!options_.chill || openedTarget_) &&
        PlayChill(*level)) {
        ++frame_;
        return;
    }

    using S = Level::State;
    const S state = level ? level->state : S::Succeed;
    const bool targeted = Targeted();
    // A race starts itself after its countdown; until then its offer or countdown is on screen.
    const bool startsOnMove = level && level->type() != Level::Type::Race;
    // An arena waits behind its offer until the offer is taken.
    // So does a chill run behind its offer.
    const bool offered = level && state == S::Loaded &&
                         (level->type() == Level::Type::Arena ||
                          (level->type() == Level::Type::Chill && PanelShown("WannaChillPanel")));
    const bool playable =
        level && (!targeted || openedTarget_) && !offered &&
        ((state == S::Loaded && startsOnMove) || state == S::Started || state == S::FinishTutorial);
    if (level && !startsOnMove && state == S::CountDown) {
        if (hand_ == Hand::Down) Release();
        ++frame_;
        return;
    }
    if (playable) {
        Drive(*level);
    } else {
        if (hand_ == Hand::Down) Release();
        if (!level || offered || state == S::Succeed || state == S::Failed ||
            (state == S::Loaded && !startsOnMove))
            TapThroughPanels();
    }
    ++frame_;
}

bool Bot::Wash(WashManager& wash) {
    using S = WashManager::State;
    if (wash.state == S::Washed || wash.state == S::Cleaned) {
        if (hand_ == Hand::Down) Release();
        if (wash.state == S::Washed) {
            TryTap("WashedPanel", "WashedPanel/NextButton");
        } else {
            TryTap("CleanedPanel", "CleanedPanel/DoneButton");
        }
        return true;
    }
    if (wash.state != S::Washing && wash.state != S::Cleaning) return false;
    // Sweeps a slow figure over the middle of the screen, where the bay shows the tyre.
    const Screen& screen = engine_.State<Screen>();
    const auto w = static_cast<float>(screen.width);
    const auto h = static_cast<float>(screen.height);
    const auto t = static_cast<float>(washStroke_++);
    const Vector2 at{w * (0.5f + 0.3f * std::sin(t * 0.05f)), h * (0.55f + 0.18f * std::sin(t * 0.031f))};
    if (hand_ == Hand::Up) {
        Press(at);
    } else {
        MoveTo(at);
    }
    return true;
}

bool Bot::OpenTarget(Level& level) {
    // As a person would, once the menu has been on screen for a moment (and the level behind it
    // has started).
    if (openedTarget_ || !Targeted() || level.state != Level::State::Loaded ||
        frame_ - levelStartFrame_ < kReadFrames) {
        return false;
    }
    MenuManager* menu = engine_.FindObjectOfType<MenuManager>();
    if (!menu || !menu->menuDelegate) return false;
    openedTarget_ = true;
    askedWall_ = std::chrono::steady_clock::now();
    if (options_.level) {
        // The level list's button.
        menu->LoadLevelButtonTapped(*options_.level);
    } else if (options_.chill) {
        menu->MainMenuChillButtonTapped();
    } else if (GameManager* game = engine_.FindObjectOfType<GameManager>()) {
        // No button opens a chosen race or arena; the game opens it as the map does.
        if (options_.race && !game->OfferRace(*options_.race)) finished_ = true;
        if (options_.arena && !game->OfferArenaLevel(*options_.arena, *menu)) finished_ = true;
    }
    return true;
}

std::string Bot::Summary() const {
    std::string out;
    for (const BotLevelResult& r : results_) {
        char line[256];
        const auto speed = [&](double wall) { return wall > 0 ? r.gameSeconds / wall : 0.0; };
        std::snprintf(line, sizeof line,
                      "bot: %s %s after %.2f s of play (%.1f ms, %.0fx real time; loading %.1f ms, %.0fx "
                      "with it)\n",
                      r.level.c_str(), r.won ? "won" : "failed", r.gameSeconds, r.wallSeconds * 1000.0,
                      speed(r.wallSeconds), r.loadSeconds * 1000.0, speed(r.wallSeconds + r.loadSeconds));
        out += line;
    }
    return out;
}

}  // namespace rollover::app
