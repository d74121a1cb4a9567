// The mystery box on its real content (the box's rig from the game scene and the game canvas): it
// takes the screen from the game, opens on a tap, reveals its gift, pays a coin gift at the tap,
// then offers a locked epic wheel for a video or ends by itself. Taps go through the real hit test.

#include <gmock/gmock.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "economy/UnlockManager.h"
#include "monetisation/AdManager.h"
#include "platform/anim/Animator.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/input/UiAutomation.h"
#include "platform/render/Camera.h"
#include "platform/services/AdService.h"
#include "platform/services/ReducedMotion.h"
#include "platform/store/Prefs.h"
#include "support/EngineFixture.h"
#include "support/MenuDelegate.h"
#include "support/Paths.h"
#include "support/ScriptedServices.h"
#include "ui/MenuManager.h"

namespace rollover::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr Wheel kEpics[] = {Wheel::EpicA, Wheel::EpicB, Wheel::EpicC,
                            Wheel::EpicD, Wheel::EpicE, Wheel::EpicF};
// The deployment's token of the box's reward.
constexpr const char* kRewardToken = "23ydes";
constexpr int kRevealFrames = 180;

class MysteryBoxTest : public EngineFixture {
protected:
    MysteryBoxTest() {
        RegisterGameTypes(Registry());
        TemplateLibrary::Current().SetRoot(SourceDir() + "/content");
        attribution = &RecordingAttribution::Install(engine);
        Object* cameraObject = Object::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        mainCamera = cameraObject->AddComponent<Camera>();
        economy = Object::Create("UnlockManager")->AddComponent<UnlockManager>();
        delegate = Object::Create("GameManager")->AddComponent<MenuDelegate>();
        // As in the game scene: the box's rig beside the canvas, which finds it when it wakes.
        rig = Instantiate("Prefabs/MysteryBox/MysteryBox");
        canvas = Instantiate("Prefabs/UI/GameCanvas");
        menu = canvas->GetComponent<MenuManager>();
        menu->unlockManager = economy;
        menu->menuDelegate = static_cast<IMenuManager*>(delegate);
        Frames(1);
    }

    Object& At(const std::string& path) {
        Transform* t = rig->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->object() : *rig;
    }
    bool Shown(const std::string& path) { return At(path).activeInHierarchy(); }
    // Below the box's canvas, as taps name them.
    static std::string Ui(const std::string& path) { return "MysteryBoxCanvas/MysteryBoxPanel/" + path; }
    std::string TextAt(const std::string& path) { return At(Ui(path)).GetComponent<Text>()->text; }
    Animator& BoxAnimator() { return *At("Box").GetComponent<Animator>(); }
    Object* Gift() { return rig->GetComponent<MysteryBoxPanel>()->gift(); }

    void OwnEveryEpicWheelBut(std::optional<Wheel> locked) {
        for (Wheel w : kEpics) {
            if (w != locked) economy->UnlockWheel(w);
        }
    }

    // The local ad service, answering the next rewarded request with `answer`, once it is ready.
    LocalAdService& LocalAds() {
        if (!local) {
            local = std::make_shared<LocalAdService>(engine);
            engine.SetService<AdService>(local);
            AdManager::Instance()->InitializeAds();
            Frames(60);
        }
        return *local;
    }

    RecordingAttribution* attribution = nullptr;
    Camera* mainCamera = nullptr;
    UnlockManager* economy = nullptr;
    MenuDelegate* delegate = nullptr;
    Object* rig = nullptr;
    Object* canvas = nullptr;
    MenuManager* menu = nullptr;
    std::shared_ptr<LocalAdService> local;
};

TEST_F(MysteryBoxTest, TheBoxTakesTheScreenOpensOnATapRevealsTheSpinningGiftAndOffersAnEpicWheel) {
    ASSERT_THAT(menu->MissingPanels(), IsEmpty());
    OwnEveryEpicWheelBut(Wheel::EpicC);
    menu->DisplayMainMenu(true);
    Vector2 centre;
    std::string error;
    const UiAutomation& ui = engine.State<UiAutomation>();
    ASSERT_TRUE(ui.locate("MainMenuPanel/ShopButton", centre, error)) << error;
    menu->DisplayMysteryBoxPanel(Item::SodaCan);
    EXPECT_TRUE(Shown("MysteryBoxCanvas"));
    EXPECT_TRUE(Shown("MysteryBoxCamera"));
    EXPECT_FALSE(ui.locate("MainMenuPanel/ShopButton", centre, error));  // the game's canvas is off
    EXPECT_TRUE(Shown("MysteryBoxCanvas/MysteryBoxPanel"));
    EXPECT_FALSE(mainCamera->enabled());
    EXPECT_EQ(TextAt("GiftText"), "New item: Soda Can");
    EXPECT_TRUE(Shown(Ui("TapToOpenButton")));
    EXPECT_FALSE(Shown(Ui("CoinPanel")));
    EXPECT_FALSE(Shown(Ui("PopupPanel")));
    EXPECT_TRUE(Shown("Box"));
    EXPECT_EQ(BoxAnimator().currentStateName(), "Idle");

    Tap("MysteryBoxPanel/TapToOpenButton");
    EXPECT_FALSE(Shown(Ui("TapToOpenButton")));
    EXPECT_FALSE(Shown(Ui("GiftText")));
    EXPECT_EQ(BoxAnimator().currentStateName(), "Open");
    Object* gift = Gift();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->name().rfind("GiftBoxSodaCan", 0), 0u) << gift->name();
    EXPECT_EQ(gift->layer(), At("Box").layer());  // only the box's camera films it
    EXPECT_NE(At("Box").layer(), 0);
    EXPECT_EQ(gift->transform().position(), Vector3(0, 0, 0));
    // -2π turns over 20 s: about 113° in the first second, turning the negative way.
    const Ref<Object> spun = gift;
    Frames(60);
    EXPECT_NEAR(spun->transform().eulerAngles().y, 360 - 2 * 3.14159265f * 360 / 20, 1.5f);

    Frames(kRevealFrames - 70);
    EXPECT_FALSE(Shown(Ui("PopupPanel")));
    Frames(10);
    EXPECT_FALSE(spun.get());
    EXPECT_TRUE(Shown(Ui("PopupPanel")));
    EXPECT_FALSE(Shown("Box"));
    EXPECT_EQ(rig->GetComponent<MysteryBoxPanel>()->mysteryBoxPopupWheelToUnlock(), Wheel::EpicC);
    EXPECT_THAT(delegate->calls, IsEmpty());

    Tap("MysteryBoxPanel/PopupPanel/LoseButton");
    EXPECT_THAT(delegate->calls, ElementsAre("MysteryBoxDone"));
    EXPECT_FALSE(economy->IsWheelUnlocked(Wheel::EpicC));
    menu->HideMysteryBoxPanel();
    EXPECT_FALSE(Shown("MysteryBoxCanvas"));
    EXPECT_FALSE(Shown("MysteryBoxCamera"));
    EXPECT_TRUE(ui.locate("MainMenuPanel/ShopButton", centre, error)) << error;
    EXPECT_TRUE(mainCamera->enabled());

    // The next box waits closed again, although the offer hid it.
    menu->DisplayMysteryBoxPanel(Item::Apple);
    EXPECT_TRUE(Shown("Box"));
    EXPECT_EQ(BoxAnimator().currentStateName(), "Idle");
    EXPECT_FALSE(Shown(Ui("PopupPanel")));
    EXPECT_TRUE(Shown(Ui("TapToOpenButton")));
}

TEST_F(MysteryBoxTest, WithReducedMotionTheGiftTurnsAtAThirdOfTheSpeed) {
    ReducedMotion::Set(true);
    menu->DisplayMysteryBoxPanel(Item::SodaCan);
    Tap("MysteryBoxPanel/TapToOpenButton");
    const Ref<Object> spun = Gift();
    ASSERT_TRUE(spun.get());
    Frames(60);
    EXPECT_NEAR(spun->transform().eulerAngles().y, 360 - 2 * 3.14159265f * 360 / 20 / 3, 1.5f);
}

TEST_F(MysteryBoxTest, ACoinGiftPaysFiftyAtTheTapOnceAndWithEveryEpicWheelOwnedTheBoxEndsByItself) {
    OwnEveryEpicWheelBut(std::nullopt);
    economy->IncreaseCoins(100);
    menu->DisplayMysteryBoxPanel(Item::Coin);
    EXPECT_EQ(TextAt("GiftText"), "A coin gift!");
    Tap("MysteryBoxPanel/TapToOpenButton");
    EXPECT_TRUE(Shown(Ui("CoinPanel")));
    EXPECT_EQ(TextAt("CoinPanel/Count"), "50");
    EXPECT_EQ(economy->GetCurrentCoinCount(), 150);
    menu->MysteryBoxTapToOpenButtonTapped();  // a second tap opens nothing and pays nothing
    EXPECT_EQ(economy->GetCurrentCoinCount(), 150);

    Frames(kRevealFrames - 10);
    EXPECT_THAT(delegate->calls, IsEmpty());
    Frames(20);
    EXPECT_THAT(delegate->calls, ElementsAre("MysteryBoxDone"));
    EXPECT_FALSE(Shown(Ui("PopupPanel")));
}

TEST_F(MysteryBoxTest, WithoutAGiftTemplateOrSpritesTheBoxStillRunsWithOneWarningPerPictureAndHidingEndsIt) {
    // No item has the value 33, so there is no gift box and no icon for it.
    const Item none = static_cast<Item>(33);
    for (int round = 0; round < 2; ++round) {
        menu->DisplayMysteryBoxPanel(none);
        Frames(3);
        EXPECT_FALSE(Shown(Ui("GiftImage")));
        menu->MysteryBoxTapToOpenButtonTapped();
        EXPECT_EQ(Gift(), nullptr);
        Frames(kRevealFrames + 1);
        EXPECT_TRUE(Shown(Ui("PopupPanel")));
        menu->HideMysteryBoxPanel();
    }
    // One warning for the missing gift box and one for the missing picture, however often shown
    // (the offered wheels' pictures are all in the content).
    std::set<std::string> warned;
    for (const auto& l : logs) {
        EXPECT_NE(l.level, LogLevel::Error) << l.text;
        if (l.level == LogLevel::Warning) {
            EXPECT_TRUE(warned.insert(l.text).second) << l.text;
        }
    }
    EXPECT_EQ(warned.count("MysteryBoxPanel: no sprite 'Item'; its picture stays hidden"), 1u);
    EXPECT_EQ(warned.count("MysteryBoxPanel: no gift box for item 33; the box opens empty"), 1u);
    EXPECT_EQ(warned.size(), 2u);

    // Hidden while the gift shows: the gift goes with it and nothing follows.
    menu->DisplayMysteryBoxPanel(Item::Apple);
    menu->MysteryBoxTapToOpenButtonTapped();
    const Ref<Object> gift = Gift();
    ASSERT_TRUE(gift.get());
    Frames(30);
    menu->HideMysteryBoxPanel();
    Frames(kRevealFrames);
    EXPECT_FALSE(gift.get());
    EXPECT_FALSE(Shown(Ui("PopupPanel")));
    EXPECT_THAT(delegate->calls, IsEmpty());
}

TEST_F(MysteryBoxTest, TheOfferPaysItsWheelOnceForAFinishedVideoAndNeverForAnyOtherAnswer) {
    using K = ScriptedAnswer::Kind;
    struct Case {
        const char* name;
        ScriptedAnswer answer;
        bool loseMeanwhile;  // the player declines while the video has not answered yet
        bool paid;
    };
    const Case cases[] = {
        {"finished", {K::Finished}, false, true},
        {"twice", {K::Twice}, false, true},
        {"late", {K::Late, 1}, false, true},
        {"late after declining", {K::Late, 1}, true, false},
        {"skipped", {K::Skipped}, false, false},
        {"failed to load", {K::FailedToLoad}, false, false},
        {"failed to play", {K::FailedToPlay}, false, false},
        {"never", {K::Never}, false, false},
    };
    LocalAdService& ads = LocalAds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate->calls.clear();
        attribution->tokens.clear();
        for (Wheel w : kEpics) ASSERT_FALSE(economy->IsWheelUnlocked(w));  // every case has a fresh store
        menu->DisplayMysteryBoxPanel(Item::Apple);
        Tap("MysteryBoxPanel/TapToOpenButton");
        Frames(kRevealFrames);
        ASSERT_TRUE(Shown(Ui("PopupPanel")));
        const Wheel offered = *rig->GetComponent<MysteryBoxPanel>()->mysteryBoxPopupWheelToUnlock();

        ads.SetScript({c.answer});
        Tap("MysteryBoxPanel/PopupPanel/RewardButton");
        if (c.loseMeanwhile) {
            menu->MysteryBoxPopupLoseButtonTapped();
            menu->HideMysteryBoxPanel();
        }
        Frames(120);

        EXPECT_EQ(economy->IsWheelUnlocked(offered), c.paid);
        EXPECT_EQ(economy->GetSelectedWheel() == offered, c.paid);
        std::vector<std::string> done;
        if (c.paid || c.loseMeanwhile) done.emplace_back("MysteryBoxDone");
        EXPECT_EQ(delegate->calls, done);
        EXPECT_EQ(attribution->tokens,
                  c.paid ? std::vector<std::string>{kRewardToken} : std::vector<std::string>{});
        // The offer stays while the video paid nothing.
        if (!c.paid && !c.loseMeanwhile) {
            EXPECT_TRUE(Shown(Ui("PopupPanel")));
        }

        menu->HideMysteryBoxPanel();
        ads.SetScript({});
        Prefs().DeleteAll();
        economy->Refresh();
    }
}

}  // namespace
}  // namespace rollover::testing
