// The wheel wash, on the real bay opened by the developer scene WashPreview: the thresholds per
// wheel, the stains carried into the copy and out of both, the tutorial hint, the sparkles, the
// spray under a held or a UI press, leaving the bay mid-wash, and a bay with parts missing.

#include <gmock/gmock.h>

#include "app/demo/DemoComponents.h"
#include "core/GameTypes.h"
#include "platform/content/Registry.h"
#include "platform/content/SceneFiles.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/paint/PaintBrush.h"
#include "platform/paint/Paintable.h"
#include "platform/render/Camera.h"
#include "platform/render/Decal.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "player/Player.h"
#include "support/EngineFixture.h"
#include "support/Paths.h"
#include "wash/PaintablePlayer.h"
#include "wash/WashManager.h"
#include "wash/WashPreview.h"
#include "wash/WashSceneController.h"

namespace rollover::testing {
namespace {

using State = WashManager::State;

// Drives a complete wheel wash through the engine fixture, by ticking frames, painting the coat
// directly and tapping buttons by path, then checks the state, panels, decals and scenes that
// result. The constructor registers the component types and the content root, which must happen
// before a scene is loaded. OpenBay then loads the preview scene and fills the shared wash and
// preview pointers that CoatAll and the tests use. Paint changes reach the wash manager's state on
// a later tick, so the tests run a frame between painting and checking. The threshold and sparkle
// tests need no scene and call the manager directly.
class WashTest : public EngineFixture {
protected:
    WashTest() {
        demo::RegisterDemoTypes(Registry());
        RegisterGameTypes(Registry());
        TemplateLibrary::Current().SetRoot(SourceDir() + "/content");
    }
    // Registers the game's scenes, the real bay among them.
    void LoadScenes() {
        // The list file is read through the template library, so the root set in the constructor
        // decides which scenes get registered.
        BuildList build;
        ContentError error;
        ASSERT_TRUE(LoadBuildList(TemplateLibrary::Current(), engine.scenes(), build, error))
            << error.ToString();
    }
    // Opens the preview scene, which asks for the wash on its first frame, and lets the bay start.
    void OpenBay() {
        // Registration comes first because LoadScene finds WashPreview by name. Both pointers are
        // looked up again on every call, so a test may open the bay several times.
        LoadScenes();
        engine.scenes().LoadScene("WashPreview");
        Frames(4);
        wash = engine.FindObjectOfType<WashManager>();
        preview = engine.FindObjectOfType<WashPreview>();
        ASSERT_NE(wash, nullptr);
        ASSERT_NE(preview, nullptr);
        ASSERT_EQ(wash->state, State::Washing);
    }
    // Goes through the wheel copy that stands in the bay, so it needs OpenBay to have run and the
    // bay to be still loaded.
    Paintable& Coat() { return *wash->player->paintCoat(); }
    // Paints (or erases) the whole coat towards `alpha` coverage in one go.
    void CoatAll(PaintBlendMode mode, float amount = 1) {
        // Centring the sphere on the coat itself covers it from all sides, and amount sets how far
        // one call moves it: 0.05 leaves a faint film, 1 takes the ratio to full or, when erasing,
        // to zero.
        Paintable& coat = Coat();
        coat.PaintSphere(coat.transform().position(), 5, Color::white, amount, mode);
    }
    static int Decals(const Object& o) {
        return static_cast<int>(o.GetComponentsInChildren<Decal>(true).size());
    }
    // An unset panel reference counts as not shown, and so does an active panel under an inactive
    // parent.
    bool Shown(const Ref<Object>& panel) { return panel && panel->activeInHierarchy(); }

    WashManager* wash = nullptr;
    WashPreview* preview = nullptr;
};

TEST_F(WashTest, EachWheelNeedsItsOwnShareOfPaint) {
    const WashManager manager;
    const struct {
        Wheel wheel;
        float threshold;
    } cases[] = {{Wheel::RareA, 0.33f},   {Wheel::RareI, 0.36f},   {Wheel::EpicA, 0.21f},
                 {Wheel::EpicF, 0.45f},   {Wheel::LegendE, 0.56f}, {Wheel::LegendF, 0.18f},
                 {Wheel::LegendG, 0.38f}, {Wheel::LegendH, 0.42f}, {Wheel::LegendI, 0.45f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(manager.ThresholdFor(c.wheel), c.threshold) << static_cast<int>(c.wheel);
    // The default list has an entry for each wheel, so a new wheel type needs a threshold here
    // too.
    EXPECT_EQ(manager.alphaTresholds.size(), static_cast<size_t>(kWheelCount));
    WashManager shortList;
    // With a single entry the list has no value for RareB, so the lookup has to fall back to the
    // default instead of reading past the end.
    shortList.alphaTresholds = {0.5f};
    EXPECT_FLOAT_EQ(shortList.ThresholdFor(Wheel::RareB), WashManager::kDefaultThreshold);
}

TEST_F(WashTest, SparklesStartInvisibleAndAreFullyBrightExactlyAtATenth) {
    const struct {
        float a, start, alpha;
    } cases[] = {{0.8f, 0.8f, 0}, {0.45f, 0.8f, 0.5f}, {0.1f, 0.8f, 1},   {0.05f, 0.8f, 1},
                 {0.9f, 0.8f, 0}, {0.1f, 0.1f, 1},     {0.3f, 0.5f, 0.5f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(WashManager::SparkleAlpha(c.a, c.start), c.alpha) << c.a << " of " << c.start;
    }
    // EXPECT_FLOAT_EQ above tolerates a few units in the last place, so this repeats the end point
    // with an exact comparison.
    EXPECT_EQ(WashManager::SparkleAlpha(0.1f, 0.8f), 1.0f) << "exactly, not nearly";
}

TEST_F(WashTest, AWholeWashCarriesTheStainsInAndTakesThemOffBothWheels) {
    OpenBay();
    // The wheel in the preview outlives the bay, while the copy goes away with it. That is why
    // only gameWheel is checked after the wash is done.
    Object& gameWheel = preview->player->object();
    Object& copy = wash->player->player->object();
    EXPECT_EQ(Decals(gameWheel), 3);
    EXPECT_EQ(Decals(copy), 3) << "the copy wears the game wheel's stains";
    EXPECT_EQ(wash->player->GetWheelType(), Wheel::RareC);
    // A camera exists although Main() is null, so the bay is drawn by one that is not the main
    // camera.
    EXPECT_FALSE(engine.FindObjectOfType<Camera>() == nullptr);
    EXPECT_EQ(Camera::Main(), nullptr) << "the game's camera is off while washing";
    EXPECT_TRUE(Shown(wash->tutorialPanel));

    // The first paint hides the hint; enough paint for RareC ends the phase.
    CoatAll(PaintBlendMode::Paint, 0.05f);
    Frames(1);
    EXPECT_GT(wash->AlphaRatio(), 0);
    EXPECT_LT(wash->AlphaRatio(), 0.35f);
    EXPECT_FALSE(Shown(wash->tutorialPanel));
    EXPECT_EQ(wash->state, State::Washing);
    CoatAll(PaintBlendMode::Paint);
    Frames(1);
    EXPECT_EQ(wash->state, State::Washed);
    EXPECT_TRUE(Shown(wash->washedPanel));

    Tap("WashedPanel/NextButton");
    EXPECT_EQ(wash->state, State::Cleaning);
    // This recorded peak is the starting ratio for the sparkles, so a full coat makes them fade in
    // over the range from 1 down to 0.1.
    EXPECT_FLOAT_EQ(wash->maxAlphaRatioBeforeCleaning, 1.0f);
    EXPECT_EQ(Decals(copy), 0) << "the copy's stains go when cleaning starts";
    EXPECT_EQ(Decals(gameWheel), 3);
    EXPECT_EQ(wash->paintSphere->blendMode, PaintBlendMode::Erase);
    EXPECT_EQ(wash->washPartice->startColor, WashManager::kCleaningSprayColor);
    EXPECT_FALSE(Shown(wash->washedPanel));

    // Sparkles brighten as the paint goes and are fully bright once a tenth or less is left.
    CoatAll(PaintBlendMode::Erase, 0.5f);
    Frames(1);
    const float a = wash->AlphaRatio();
    // Guards the checks below: at or under the clean ratio the phase would end and the fade could
    // not be seen half way.
    ASSERT_GT(a, WashManager::kCleanRatio);
    EXPECT_TRUE(wash->sparkleParticle->object().activeSelf());
    // The sparkle formula with a start of 1: a ratio of 0.55 would give 1 - 0.45 / 0.9 = 0.5.
    EXPECT_NEAR(wash->sparkleParticle->startColor.a, 1 - (a - 0.1f) / 0.9f, 1e-5);
    EXPECT_EQ(wash->tinySparkleParticle->startColor.a, wash->sparkleParticle->startColor.a);
    EXPECT_EQ(wash->state, State::Cleaning);
    CoatAll(PaintBlendMode::Erase);
    Frames(1);
    EXPECT_EQ(wash->AlphaRatio(), 0);
    EXPECT_EQ(wash->sparkleParticle->startColor.a, 1);
    EXPECT_EQ(wash->state, State::Cleaned);
    EXPECT_TRUE(Shown(wash->cleanedPanel));

    Tap("CleanedPanel/DoneButton");
    Frames(1);
    EXPECT_EQ(preview->washesDone, 1);
    EXPECT_EQ(Decals(gameWheel), 0) << "the game wheel comes back clean";
    EXPECT_EQ(engine.scenes().GetSceneByName("WashScene"), nullptr);
    EXPECT_NE(Camera::Main(), nullptr);
    EXPECT_FALSE(WashSceneController::Instance()->washing());
}

TEST_F(WashTest, HoldingStillKeepsSprayingAndAButtonPressDoesNotSpray) {
    OpenBay();
    ParticleSystem& spray = *wash->washPartice;
    const Vector2 spot{270, 600};
    engine.input().InjectPointerDown(spot);
    Frames(1);
    EXPECT_TRUE(spray.isPlaying());
    // Taken by value, so it keeps the position from the first frame of the press while the object
    // is free to move.
    const Vector3 nozzle = wash->washObject->transform().position();
    // No pointer event is injected during these frames, so the spray has to go on from the held
    // state alone.
    Frames(30);
    EXPECT_TRUE(spray.isPlaying());
    EXPECT_EQ(wash->washObject->transform().position(), nozzle)
        << "a still finger leaves the nozzle where it is";
    engine.input().InjectPointerUp(spot);
    Frames(1);
    EXPECT_FALSE(spray.isPlaying());

    CoatAll(PaintBlendMode::Paint);
    Frames(1);
    ASSERT_TRUE(Shown(wash->washedPanel));
    Tap("WashedPanel/NextButton");
    EXPECT_FALSE(spray.isPlaying()) << "the press on the next button sprayed";

    // The process ending mid-wash takes the bay with it quietly.
    engine.Quit();
    // The wash is in its cleaning phase when the engine quits, so this is an unfinished wash that
    // must not be reported as abandoned. The text has to match the logged one exactly, since with
    // an expected count of zero a mismatch would pass unnoticed.
    EXPECT_EQ(
        CountLogs(
            LogLevel::Warning,
            "[WashSceneController] Wash abandoned: the wash scene was unloaded before the wash was done."),
        0);
}

TEST_F(WashTest, LeavingTheBayMidWashLeavesNothingBehindAndNeverCompletes) {
    const struct {
        const char* name;
        // The actions read preview when they are called, not when the table is built, so they act
        // on the scene that OpenBay has just loaded.
        std::function<void()> leave;
    } cases[] = {
        {"the bay unloaded", [this] { engine.scenes().UnloadSceneAsync("WashScene"); }},
        {"the washed wheel destroyed", [this] { Object::Destroy(&preview->player->object()); }},
    };
    // Given up while the bay is still loading: it is unloaded as soon as it arrives.
    {
        LoadScenes();
        Object* wheel = Object::Create("Wheel");
        int completions = 0;
        WashSceneController::Instance()->LoadWashScene(*wheel->AddComponent<Player>(),
                                                       [&] { ++completions; });
        // No frame has run since the request, so the wheel is gone before the bay can arrive.
        Object::Destroy(wheel);
        Frames(4);
        EXPECT_EQ(engine.scenes().GetSceneByName("WashScene"), nullptr);
        EXPECT_EQ(engine.FindObjectOfType<WashManager>(), nullptr);
        EXPECT_EQ(completions, 0);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenBay();
        // A partial coat puts the wash under way without finishing it.
        CoatAll(PaintBlendMode::Paint, 0.2f);
        Frames(1);
        c.leave();
        Frames(3);
        EXPECT_EQ(engine.FindObjectOfType<WashManager>(), nullptr);
        EXPECT_EQ(engine.scenes().GetSceneByName("WashScene"), nullptr);
        EXPECT_NE(Camera::Main(), nullptr);
        EXPECT_FALSE(WashSceneController::Instance()->washing());
        // The preview must still exist here even when its wheel was destroyed, so its counter
        // shows that completion was not called.
        EXPECT_EQ(preview->washesDone, 0);
        // Leaves the preview scene, so the next case opens it afresh.
        engine.scenes().LoadScene("Game");
        Frames(2);
    }
}

TEST_F(WashTest, ABayWithoutItsNozzleOrWheelCopyEndsTheWashAtOnce) {
    for (const char* missing : {"washObject", "player"}) {
        SCOPED_TRACE(missing);
        EngineFixture::logs.clear();
        // Registers a minimal bay under the real scene's name, so the controller loads this one.
        // The builder runs later, during the frames below, and therefore captures missing by
        // value.
        engine.scenes().Register("WashScene", 3, [missing](Scene&) {
            Object* stand = Object::Create("Copy");
            auto* copy = stand->AddComponent<PaintablePlayer>();
            Object* nozzle = Object::Create("Nozzle");
            Object* manager = Object::Create("WashManager");
            // The manager stays inactive until its fields are set, so that it starts up with
            // exactly one part missing. Adding the component to an active object could let it
            // start before either was assigned.
            manager->SetActive(false);
            auto* w = manager->AddComponent<WashManager>();
            if (std::string(missing) != "player") w->player = copy;
            if (std::string(missing) != "washObject") w->washObject = nozzle;
            manager->SetActive(true);
        });
        Object* wheel = Object::Create("Wheel");
        Player* player = wheel->AddComponent<Player>();
        int completions = 0;
        WashSceneController::Instance()->LoadWashScene(*player, [&] { ++completions; });
        Frames(4);
        // Unlike a wash that is left half way, one that cannot start still reports completion,
        // exactly once, so the caller is not left waiting.
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(WashSceneController::Instance()->washing());
        const std::string what =
            std::string(missing) == "player" ? "wheel copy (player)" : "nozzle (washObject)";
        EXPECT_EQ(CountLogs(LogLevel::Error,
                            "[WashManager] The wash scene has no " + what + "; the wash ends at once."),
                  1);
        EXPECT_EQ(engine.scenes().GetSceneByName("WashScene"), nullptr);
        // The wheel is removed and a frame run before the next round, which creates its own.
        Object::Destroy(wheel);
        Frames(1);
    }
}

}  // namespace
}  // namespace rollover::testing
