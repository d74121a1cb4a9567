/*
 * Connects the game to the menu panels in both directions. Awake finds and binds the panels and
 * makes this object the delegate of the editor sliders, chests, mystery box and shop cells; Start
 * then hides some panels and applies the saved sound and motion settings. The game calls the
 * Display and Update methods, which record the call and pass it to the panel if it exists. Taps
 * come in as registered operations, which either change a setting here or go on to menuDelegate. A
 * missing panel, economy or delegate makes the step concerned a no-op.
 */
#include "ui/MenuManager.h"

#include <optional>
#include <string_view>
#include <utility>

#include "economy/UnlockManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/loop/Engine.h"
#include "platform/services/ReducedMotion.h"
#include "platform/store/Prefs.h"
#include "player/CameraFollow.h"
#include "ui/Localization.h"
#include "ui/Map.h"

namespace rollover {

// An empty result means that no economy is connected, which differs from a balance of 0: callers
// then leave the displayed number alone.
std::optional<int> MenuManager::CoinBalance() const {
    if (const UnlockManager* e = unlockManager.get()) return e->GetCurrentCoinCount();
    return std::nullopt;
}

bool MenuManager::Tracing() const {
    return object().engine().tracing();
}

// Sends one "menu" trace event holding the method's name and its arguments as JSON. The arguments
// are taken by value so they can be moved into the event.
void MenuManager::WriteRecord(std::string_view call, nlohmann::json args) const {
    object().engine().TraceEvent("menu", {{"call", std::string(call)}, {"args", std::move(args)}});
}

void MenuManager::Awake() {
    mainCanvas = GetComponent<Canvas>();
    // Unpacks the tuple of panel references and walks it twice in tuple order. The first pass
    // looks up each panel type below this object, inactive ones included; the second binds those
    // that were found. The lookups must come first in Awake, because the Get calls further down
    // read these references.
    std::apply(
        [this]<class... T>(Ref<T>&... panel) {
            ((panel = GetComponentInChildren<T>(true)), ...);
            ((panel ? panel->Bind() : void()), ...);
        },
        panels_);
    // The editor build panel's sliders report to the manager, which moves the camera.
    if (EditorBuildPanel* editor = Get<EditorBuildPanel>()) {
        for (auto& slider : editor->sliders) {
            // The cast selects the slider interface among the manager's base classes.
            if (EditorSlider* s = slider.get()) s->sliderDelegate = static_cast<IEditorSlider*>(this);
        }
    }
    if (ChestPanel* chest = Get<ChestPanel>()) chest->SetChestDelegate(*this);
    // The mystery box has a canvas of its own beside this one.
    if (Ref<MysteryBoxPanel>& box = std::get<Ref<MysteryBoxPanel>>(panels_); !box) {
        box = Object::FindObjectOfType<MysteryBoxPanel>(true);
        if (box) box->Bind();
    }
    // Lets the mystery box reach the manager although it may sit outside this object's hierarchy.
    if (MysteryBoxPanel* box = Get<MysteryBoxPanel>()) box->menuManager = this;
    if (ShopPanel* shop = Get<ShopPanel>()) {
        // Taps on the wheel cells come back to this object through its IShopWheelItem side.
        for (ShopWheelItem* cell : shop->Cells()) cell->itemDelegate = Ref<IShopWheelItem>(this);
    }
}

// Lists the type names of the panels whose references are empty, in tuple order. The references
// are filled by Awake, so the answer is meaningful only afterwards.
std::vector<std::string> MenuManager::MissingPanels() const {
    std::vector<std::string> missing;
    std::apply(
        [&missing]<class... T>(const Ref<T>&... panel) {
            ((panel ? void() : void(missing.emplace_back(T::kTypeName))), ...);
        },
        panels_);
    return missing;
}

void MenuManager::Start() {
    // The build button stays visible only when the engine runs with developer tools.
    if (GamePanel* hud = Get<GamePanel>(); hud && !object().engine().options().developerTools)
        hud->HideEditorBuildButton();
    // These panels start hidden whatever state the loaded scene left them in.
    Show<ShopPanel>(false);
    Show<MapPanel>(false);
    Show<EditorBuildPanel>(false);
    mainCamera_ = Camera::Main();
    // Without a main camera the follow reference keeps its earlier value.
    if (Camera* camera = mainCamera_.get()) editorBuildCameraFollow = camera->GetComponent<CameraFollow>();
    MainMenuUpdateVolume();
    // Only a stored 1 means reduced motion; a store without the key gives 0 and therefore full
    // motion.
    reducedMotion_ = Prefs().GetInt(reducedMotionKey, 0) == 1;
    ApplyMotion();
}

// Main menu.

void MenuManager::DisplayMainMenu(bool display) {
    // The call is recorded before the panel is looked up, here and in the Display and Update
    // methods below, so the record does not depend on the panel being there.
    Record("DisplayMainMenu", display);
    Show<MainMenuPanel>(display);
    // The counters are written each time the menu opens, since races, arenas and coins may have
    // changed while it was hidden. Hiding needs no such work.
    if (!display) return;
    const UnlockManager* economy = unlockManager.get();
    if (MainMenuPanel* panel = Get<MainMenuPanel>(); panel && economy) panel->ShowProgress(*economy);
}

// The argument is ignored: the drawer's present state decides whether it opens or closes.
void MenuManager::MainMenuSettingsButtonTapped(bool) {
    if (MainMenuPanel* panel = Get<MainMenuPanel>()) panel->ToggleSettings();
}

void MenuManager::MainMenuVolumeButtonTapped(bool) {
    // A stored value other than 1 counts as off, so a tap turns it into 1 and the sound on. The
    // argument plays no part.
    audioVolume_ = audioVolume_ == 1 ? 0 : 1;
    Prefs().SetInt(audioVolumeKey, audioVolume_);
    ApplyVolume();
}

void MenuManager::MainMenuUpdateVolume() {
    // Reads the preference again rather than relying on the member; a store without the key gives
    // 1, so sound starts on.
    audioVolume_ = Prefs().GetInt(audioVolumeKey, 1);
    ApplyVolume();
}

// Only 1 means sound on; any other stored value counts as off, like the buttons show it.
void MenuManager::ApplyVolume() {
    const bool on = audioVolume_ == 1;
    // The listener is set before the panel is looked up, so the volume applies even without a main
    // menu.
    AudioListener::SetVolume(on ? 1.0f : 0.0f);
    if (MainMenuPanel* panel = Get<MainMenuPanel>()) panel->ShowVolume(on);
}

void MenuManager::DisplayMainMenuChillButton(bool display) {
    Record("DisplayMainMenuChillButton", display);
    if (MainMenuPanel* panel = Get<MainMenuPanel>()) panel->ShowChillButton(display);
}

void MenuManager::MainMenuMotionButtonTapped() {
    // The new value is saved and then applied, which mirrors the volume button; Start reads it
    // back under the same key.
    reducedMotion_ = !reducedMotion_;
    Prefs().SetInt(reducedMotionKey, reducedMotion_ ? 1 : 0);
    ApplyMotion();
}

void MenuManager::ApplyMotion() {
    // The setting takes effect independently of the panel, which merely displays it.
    ReducedMotion::Set(reducedMotion_);
    if (MainMenuPanel* panel = Get<MainMenuPanel>()) panel->ShowReducedMotion(reducedMotion_);
}

// HUD.

void MenuManager::DisplayGamePanel(bool display) {
    Record("DisplayGamePanel", display);
    Show<GamePanel>(display);
}
void MenuManager::UpdateGamePanelCoins() {
    Record("UpdateGamePanelCoins");
    const std::optional<int> coins = CoinBalance();
    // An unknown balance leaves the old number in place instead of showing 0.
    if (GamePanel* hud = Get<GamePanel>(); hud && coins) hud->UpdateCoins(*coins);
}
void MenuManager::UpdateGamePanelKeys(int keyCount) {
    Record("UpdateGamePanelKeys", keyCount);
    if (GamePanel* hud = Get<GamePanel>()) hud->UpdateKeys(keyCount);
}
void MenuManager::UpdateLevelIndex(int levelIndex) {
    Record("UpdateLevelIndex", levelIndex);
    if (GamePanel* hud = Get<GamePanel>()) hud->UpdateLevelIndex(levelIndex);
}
void MenuManager::UpdateLevelProgress(float progress, bool force) {
    Record("UpdateLevelProgress", progress, force);
    // The force flag is passed on untouched; the panel decides whether the bar may move back.
    if (GamePanel* hud = Get<GamePanel>()) hud->UpdateLevelProgress(progress, force);
}

void MenuManager::DisplayRaceGamePanel(bool display) {
    Record("DisplayRaceGamePanel", display);
    Show<RaceGamePanel>(display);
}
void MenuManager::UpdateRaceLevelProgress(float progress, float aiProgress) {
    Record("UpdateRaceLevelProgress", progress, aiProgress);
    if (RaceGamePanel* hud = Get<RaceGamePanel>()) hud->UpdateProgress(progress, aiProgress);
}
void MenuManager::DisplayRaceCountdown(bool display) {
    Record("DisplayRaceCountdown", display);
    // The countdown belongs to the race panel, so this switches a part of that panel and not the
    // panel itself.
    if (RaceGamePanel* hud = Get<RaceGamePanel>()) hud->DisplayCountdown(display);
}
void MenuManager::UpdateRaceCountdown(const std::string& count) {
    Record("UpdateRaceCountdown", count);
    if (RaceGamePanel* hud = Get<RaceGamePanel>()) hud->UpdateCountdown(count);
}
void MenuManager::DisplayArenaGamePanel(bool display) {
    Record("DisplayArenaGamePanel", display);
    Show<ArenaGamePanel>(display);
}
void MenuManager::UpdateArenaLevelProgress(float progress, bool animated) {
    Record("UpdateArenaLevelProgress", progress, animated);
    if (ArenaGamePanel* hud = Get<ArenaGamePanel>()) hud->UpdateProgress(progress, animated);
}
void MenuManager::UpdateArenaLevelCountdown(int seconds) {
    Record("UpdateArenaLevelCountdown", seconds);
    if (ArenaGamePanel* hud = Get<ArenaGamePanel>()) hud->UpdateCountdown(seconds);
}
void MenuManager::DisplayChillGamePanel(bool display) {
    Record("DisplayChillGamePanel", display);
    Show<ChillGamePanel>(display);
}

// Offers, hints, outcome panels.

void MenuManager::DisplayWannaRacePanel(bool display) {
    Record("DisplayWannaRacePanel", display);
    Show<WannaRacePanel>(display);
}
void MenuManager::DisplayWannaSmashPanel(bool display) {
    Record("DisplayWannaSmashPanel", display);
    Show<WannaSmashPanel>(display);
}
void MenuManager::DisplayWannaChillPanel(bool display) {
    Record("DisplayWannaChillPanel", display);
    Show<WannaChillPanel>(display);
}
void MenuManager::DisplayTutorialPanel(bool display, bool isTapAndHold) {
    Record("DisplayTutorialPanel", display, isTapAndHold);
    // Goes through the panel's own Display instead of Show, because the panel also needs the kind
    // of hint.
    if (TutorialPanel* panel = Get<TutorialPanel>()) panel->Display(display, isTapAndHold);
}
void MenuManager::DisplaySwipeToFinishPanel(bool display) {
    Record("DisplaySwipeToFinishPanel", display);
    Show<SwipeToFinishPanel>(display);
}
void MenuManager::DisplayFailPanel() {
    Record("DisplayFailPanel");
    // There is no matching call to hide this panel here; RestartLevelButtonTapped closes it.
    Show<FailPanel>(true);
}
void MenuManager::DisplaySecondChance(bool display) {
    Record("DisplaySecondChance", display);
    Show<SecondChancePanel>(display);
}
void MenuManager::DisplayBannerAdPanel(bool display) {
    Record("DisplayBannerAdPanel", display);
    Show<BannerAdPanel>(display);
}
void MenuManager::HideParticles() {
    Record("HideParticles");
    // Hides the confetti effect alone and leaves the panels as they are.
    if (SuccessConfetti* confetti = Get<SuccessConfetti>()) confetti->Hide();
}
void MenuManager::DisplayLevelSelectionPanel(bool display) {
    Record("DisplayLevelSelectionPanel", display);
    Show<LevelSelectPanel>(display);
}

void MenuManager::DisplayLanguagePanel(bool display) {
    Record("DisplayLanguagePanel", display);
    LanguagePanel* panel = Get<LanguagePanel>();
    if (!panel) return;
    // Captions and mark are brought up to date before the panel appears, so it never opens with
    // the mark of an earlier language. Without a localization table the default language is
    // marked.
    if (display) {
        const Localization* table = Localization::Instance();
        panel->Refresh(table ? std::string_view(table->CurrentLanguage()) : Localization::kDefaultLanguage);
    }
    panel->Display(display);
}

// The shop (the success panel and the map are in MenuManagerMap.cpp, the chest and the mystery box
// in files of their own).

// Buttons.

#define ROLLOVER_FORWARD(button, call)                            \
    void MenuManager::button() {                                  \
        if (IMenuManager* d = menuDelegate.get()) d->call(*this); \
    }

// Each line defines an operation without parameters that passes the manager to one delegate
// callback and does nothing when no delegate is set. The two names do not always match:
// MainMenuStoreButtonTapped reports as the shop button, MysteryBoxPopupLoseButtonTapped as
// MysteryBoxDone, and three pit stop refusals share one callback.
ROLLOVER_FORWARD(MainMenuWRButtonTapped, MenuManagerMainMenuWRButtonTapped)
ROLLOVER_FORWARD(MainMenuSAButtonTapped, MenuManagerMainMenuSAButtonTapped)
ROLLOVER_FORWARD(MainMenuChillButtonTapped, MenuManagerMainMenuChillButtonTapped)
ROLLOVER_FORWARD(MainMenuStoreButtonTapped, MenuManagerMainMenuShopButtonTapped)
ROLLOVER_FORWARD(SuccessPanelContinueButtonTapped, MenuManagerSuccessPanelContinueButtonTapped)
ROLLOVER_FORWARD(SuccessPanelAdButtonTapped, MenuManagerSuccessPanelAdButtonTapped)
ROLLOVER_FORWARD(MapShopButtonTapped, MenuManagerMapShopButtonTapped)
ROLLOVER_FORWARD(MysteryBoxPopupLoseButtonTapped, MenuManagerMysteryBoxDone)
ROLLOVER_FORWARD(SecondChanceAdButtonTapped, MenuManagerSecondChanceAdButtonTapped)
ROLLOVER_FORWARD(SecondChanceNoButtonTapped, MenuManagerSecondChanceNoButtonTapped)
ROLLOVER_FORWARD(ChestContinueButtonTapped, MenuManagerChestContinueButtonTapped)
ROLLOVER_FORWARD(WannaRaceAcceptedButtonTapped, MenuManagerWannaRaceAcceptedButtonTapped)
ROLLOVER_FORWARD(WannaRaceNoThanksButtonTapped, MenuManagerWannaRaceNoThanksButtonTapped)
ROLLOVER_FORWARD(WannaSmashAcceptedButtonTapped, MenuManagerWannaSmashAcceptedButtonTapped)
ROLLOVER_FORWARD(WannaSmashNoThanksButtonTapped, MenuManagerWannaSmashNoThanksButtonTapped)
ROLLOVER_FORWARD(WannaChillAcceptedButtonTapped, MenuManagerWannaChillAcceptedButtonTapped)
ROLLOVER_FORWARD(WannaChillNoThanksButtonTapped, MenuManagerWannaChillNoThanksButtonTapped)
ROLLOVER_FORWARD(ChillGamePanelBackButtonTapped, MenuManagerChillGamePanelBackButtonTapped)
ROLLOVER_FORWARD(PitStopWSRewardButtonTapped, MenuManagerPitStopWSRewardButtonTapped)
ROLLOVER_FORWARD(PitStopWSNoThanksButtonTapped, MenuManagerPitStopNoThanksButtonTapped)
ROLLOVER_FORWARD(PitStopWWRewardButtonTapped, MenuManagerPitStopWWRewardButtonTapped)
ROLLOVER_FORWARD(PitStopWWNoThanksButtonTapped, MenuManagerPitStopNoThanksButtonTapped)
ROLLOVER_FORWARD(PitStopSSNoThanksButtonTapped, MenuManagerPitStopNoThanksButtonTapped)

#undef ROLLOVER_FORWARD

// The restart button forwards first and then hides its panel; the level list hides first.
void MenuManager::RestartLevelButtonTapped() {
    // The delegate runs while the fail panel is still showing. The panel is hidden afterwards in
    // every case, even without a delegate.
    if (IMenuManager* d = menuDelegate.get()) d->MenuManagerRestartLevelTapped(*this);
    Show<FailPanel>(false);
}
void MenuManager::LoadLevelButtonTapped(int index) {
    // Hiding first means that whatever the delegate shows while loading is not touched afterwards.
    Show<LevelSelectPanel>(false);
    if (IMenuManager* d = menuDelegate.get()) d->MenuManagerLoadLevelTapped(*this, index);
}
void MenuManager::LanguageButtonTapped(int languageIdx) {
    // The delegate has to switch the language during this call, because the refresh below reads
    // the current language from the table. Refreshing first would leave the mark on the old one.
    if (IMenuManager* d = menuDelegate.get()) d->MenuManagerEditorBuildLanguageChanged(*this, languageIdx);
    // A closed panel is skipped, since DisplayLanguagePanel refreshes it on opening anyway.
    if (LanguagePanel* panel = Get<LanguagePanel>(); panel && panel->object().activeSelf()) {
        if (const Localization* table = Localization::Instance()) panel->Refresh(table->CurrentLanguage());
    }
}
void MenuManager::MapNextLevelButtonTapped() {
    // As with restart, the delegate runs first, so the map closes even if the delegate has just
    // shown it.
    if (IMenuManager* d = menuDelegate.get()) d->MenuManagerMapNextLevelButtonTapped(*this);
    Show<MapPanel>(false);
}

namespace {

// A panel with buttons of its own (outside the game canvas) registers their operations.
template <class T>
void AddPanel(ComponentRegistry& registry) {
    // Each panel type must supply kTypeName, the name it is registered under.
    TypeBuilder<T> type = registry.Add<T>(T::kTypeName);
    // The check happens at compile time: a panel type without a fitting RegisterOperations is
    // registered by name alone, with no empty stub needed.
    if constexpr (requires { T::RegisterOperations(type); }) T::RegisterOperations(type);
}

// The pointer exists only so that the compiler can deduce the panel types from the tuple. It is
// never read, which is why the caller can pass nullptr.
template <class... T>
void AddPanels(ComponentRegistry& registry, std::tuple<Ref<T>...>* /*list*/) {
    (AddPanel<T>(registry), ...);
}

}  // namespace

// Makes the manager, its panels and the item types they use known to the registry. A panel type
// added to MenuManager::Panels is registered through the first call without a line of its own
// here.
void RegisterMenuManager(ComponentRegistry& registry) {
    AddPanels(registry, static_cast<MenuManager::Panels*>(nullptr));
    RegisterChestItem(registry);
    RegisterMap(registry);
    RegisterShopWheelItem(registry);
    RegisterSmashStoreCell(registry);
    TypeBuilder<MenuManager> type = registry.Add<MenuManager>("MenuManager");
    // The pit stop buttons are added by a function of their own, so their operations do not appear
    // in the list below.
    MenuManager::RegisterPitStopOperations(type);
    // The compiler checks the method pointers but not the names beside them, so renaming a method
    // leaves its registered name unchanged. An operation meant for a button needs an entry of its
    // own; defining the method is not enough.
    type.Field("unlockManager", &MenuManager::unlockManager)
        .Operation("MainMenuSettingsButtonTapped", &MenuManager::MainMenuSettingsButtonTapped)
        .Operation("MainMenuVolumeButtonTapped", &MenuManager::MainMenuVolumeButtonTapped)
        .Operation("MainMenuMotionButtonTapped", &MenuManager::MainMenuMotionButtonTapped)
        .Operation("EditorBuildButtonTapped", &MenuManager::EditorBuildButtonTapped)
        .Operation("EditorBuildLoadButtonTapped", &MenuManager::EditorBuildLoadButtonTapped)
        .Operation("EditorPlayerDecorationChanged", &MenuManager::EditorPlayerDecorationChanged)
        .Operation("EditorAIPlayerDecorationChanged", &MenuManager::EditorAIPlayerDecorationChanged)
        .Operation("EditorLanguageChanged", &MenuManager::EditorLanguageChanged)
        .Operation("GarrageButtonTapped", &MenuManager::GarrageButtonTapped)
        .Operation("DisplayLevelSelectionPanel", &MenuManager::DisplayLevelSelectionPanel)
        .Operation("DisplayLanguagePanel", &MenuManager::DisplayLanguagePanel)
        .Operation("LanguageButtonTapped", &MenuManager::LanguageButtonTapped)
        .Operation("MainMenuWRButtonTapped", &MenuManager::MainMenuWRButtonTapped)
        .Operation("MainMenuSAButtonTapped", &MenuManager::MainMenuSAButtonTapped)
        .Operation("MainMenuChillButtonTapped", &MenuManager::MainMenuChillButtonTapped)
        .Operation("MainMenuStoreButtonTapped", &MenuManager::MainMenuStoreButtonTapped)
        .Operation("RestartLevelButtonTapped", &MenuManager::RestartLevelButtonTapped)
        .Operation("LoadLevelButtonTapped", &MenuManager::LoadLevelButtonTapped)
        .Operation("SuccessPanelContinueButtonTapped", &MenuManager::SuccessPanelContinueButtonTapped)
        .Operation("SuccessPanelAdButtonTapped", &MenuManager::SuccessPanelAdButtonTapped)
        .Operation("MapNextLevelButtonTapped", &MenuManager::MapNextLevelButtonTapped)
        .Operation("MapShopButtonTapped", &MenuManager::MapShopButtonTapped)
        .Operation("ShopBackButtonTapped", &MenuManager::ShopBackButtonTapped)
        .Operation("ShopWheelTabDidTap", &MenuManager::ShopWheelTabDidTap)
        .Operation("ShopRareUnlockRandomButtonTapped", &MenuManager::ShopRareUnlockRandomButtonTapped)
        .Operation("ShopRareRewardButtonTapped", &MenuManager::ShopRareRewardButtonTapped)
        .Operation("ShopEpicUnlockRandomButtonTapped", &MenuManager::ShopEpicUnlockRandomButtonTapped)
        .Operation("MysteryBoxPopupLoseButtonTapped", &MenuManager::MysteryBoxPopupLoseButtonTapped)
        .Operation("MysteryBoxTapToOpenButtonTapped", &MenuManager::MysteryBoxTapToOpenButtonTapped)
        .Operation("MysteryBoxPopupRewardButtonTapped", &MenuManager::MysteryBoxPopupRewardButtonTapped)
        .Operation("SecondChanceAdButtonTapped", &MenuManager::SecondChanceAdButtonTapped)
        .Operation("SecondChanceNoButtonTapped", &MenuManager::SecondChanceNoButtonTapped)
        .Operation("ChestContinueButtonTapped", &MenuManager::ChestContinueButtonTapped)
        .Operation("ChestRewardButtonTapped", &MenuManager::ChestRewardButtonTapped)
        .Operation("WannaRaceAcceptedButtonTapped", &MenuManager::WannaRaceAcceptedButtonTapped)
        .Operation("WannaRaceNoThanksButtonTapped", &MenuManager::WannaRaceNoThanksButtonTapped)
        .Operation("WannaSmashAcceptedButtonTapped", &MenuManager::WannaSmashAcceptedButtonTapped)
        .Operation("WannaSmashNoThanksButtonTapped", &MenuManager::WannaSmashNoThanksButtonTapped)
        .Operation("WannaChillAcceptedButtonTapped", &MenuManager::WannaChillAcceptedButtonTapped)
        .Operation("WannaChillNoThanksButtonTapped", &MenuManager::WannaChillNoThanksButtonTapped)
        .Operation("ChillGamePanelBackButtonTapped", &MenuManager::ChillGamePanelBackButtonTapped);
}

}  // namespace rollover
