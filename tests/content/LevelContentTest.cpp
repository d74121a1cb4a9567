// The shipped wheel, levels, finish pieces and environments: what the level and wheel code expect
// of them is there, a steady drag finishes them in a sensible time, and content that lacks an
// optional piece still loads and plays.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/demo/DemoComponents.h"
#include "core/GameTypes.h"
#include "core/RequiredContent.h"
#include "levels/Level.h"
#include "levels/Obstacle.h"
#include "levels/Target.h"
#include "platform/anim/Animator.h"
#include "platform/content/Instantiate.h"
#include "platform/content/SceneFiles.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/DecalReceiver.h"
#include "platform/render/RenderTypes.h"
#include "player/CameraFollow.h"
#include "player/CameraTrigger.h"
#include "player/PanGestureRecognizer.h"
#include "player/Player.h"
#include "player/PlayerDecoration.h"
#include "smashables/Smashable.h"
#include "support/EngineFixture.h"
#include "support/Paths.h"

namespace rollover::testing {
namespace {

std::string LevelPath(int i) {
    return "Prefabs/ShortLevels/Level" + std::to_string(i);
}

// Stands in for the game manager: starts the level on the first move and notes how it ends.
struct PlayDirector : Component, ILevel {
    Ref<Level> level;
    double startedAt = -1;
    double finishingAt = -1;
    bool completed = false;
    bool failed = false;
    void LevelDidMovePlayerFirstTime(Level& l) override {
        l.UpdateState(Level::State::Started);
        startedAt = Engine::Current().time();
    }
    void LevelDidProgress(Level&, float, float) override {}
    void LevelDidCollectKey(Level&) override {}
    void LevelDidSmash(Level&) override {}
    void LevelDidComplete(Level&, float) override { completed = true; }
    void LevelDidFail(Level&) override { failed = true; }
    // The tutorial stop lasts until the next touch, which the steady drag gives at once.
    void LevelDidDisplayTutorial(Level&) override {}
    void LevelDidHideTutorial(Level&) override {}
    void LevelDidEnterPitStop(Level&, PitStop&) override {}
};

class LevelContentTest : public EngineFixture {
protected:
    LevelContentTest() {
        // The build list reads every scene, the engine demo's too.
        demo::RegisterDemoTypes(Registry());
        RegisterGameTypes(Registry());
        library.SetRoot(SourceDir() + "/content");
    }

    std::shared_ptr<const Template> Load(const std::string& path) {
        ContentError error;
        auto t = library.Load(path, error);
        EXPECT_NE(t, nullptr) << error.ToString();
        return t;
    }
    // The number of normal levels, as the game scene gives it to the game manager.
    int LevelCount() const {
        const int n = LevelCountOfScene(library, "scenes/Game");
        EXPECT_GT(n, 4);
        return n;
    }

    // A camera that follows the wheel, as the game scene has.
    void AddCamera() {
        Object* cam = Object::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        cam->AddComponent<CameraFollow>()->smoothspeed = 8;
    }

    PlayDirector* Direct(Level& level) {
        Object* o = Object::Create("Director");
        auto* director = o->AddComponent<PlayDirector>();
        director->level = &level;
        level.levelDelegate = static_cast<ILevel*>(director);
        return director;
    }

    // A person dragging steadily: swipes of 300 px at 10 px a frame, lifting the finger for a
    // tenth of a second between swipes. Runs until the level leaves play or the time runs out.
    void DragSteadily(Level& level, double seconds, PlayDirector* director = nullptr) {
        const int frames = static_cast<int>(seconds * 60);
        int frame = 0;
        auto step = [&](int n) {
            for (int k = 0; k < n; ++k) {
                Frames(1);
                if (director && director->finishingAt < 0 && level.state == Level::State::Finishing) {
                    director->finishingAt = engine.time();
                }
            }
        };
        auto playing = [&] {
            return level.state == Level::State::Loaded || level.state == Level::State::Started ||
                   level.state == Level::State::FinishTutorial;
        };
        while (frame < frames && playing()) {
            engine.input().InjectPointerDown({100, 400});
            step(1);
            for (int i = 1; i <= 30 && playing(); ++i, ++frame) {
                engine.input().InjectPointerMove({100.0f + 10.0f * static_cast<float>(i), 400});
                step(1);
            }
            engine.input().InjectPointerUp();
            step(6);
            frame += 7;
        }
        // Let the fling die out so a released wheel completes.
        for (int i = 0; i < 240 && level.state == Level::State::Finishing; ++i) step(1);
    }

    TemplateLibrary& library = TemplateLibrary::Current();
};

TEST_F(LevelContentTest, EveryLevelHasItsWheelBoundsFinishAndAnimatedObstacles) {
    const int levelCount = LevelCount();
    int bonus = 0, keys = 0, cameraTriggers = 0;
    for (int i = 0; i < levelCount; ++i) {
        SCOPED_TRACE(LevelPath(i));
        auto t = Load(LevelPath(i));
        ASSERT_NE(t, nullptr);
        Object* root = Instantiate(*t);
        ASSERT_NE(root, nullptr);
        auto* level = root->GetComponent<Level>();
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(level->player);
        EXPECT_TRUE(level->player->object().CompareTag("Player"));
        EXPECT_GT(level->leftBounds, level->rightBounds);
        EXPECT_NE(level->environment, Environment::None);
        bonus += level->isBonusLevel ? 1 : 0;

        int finishes = 0;
        for (Target* target : root->GetComponentsInChildren<Target>()) {
            if (target->object().CompareTag("FinishTarget")) {
                ++finishes;
                const auto* box = target->GetComponent<BoxCollider>();
                ASSERT_NE(box, nullptr);
                EXPECT_TRUE(box->isTrigger());
                // The wheel must be able to reach the finish inside its bounds.
                const float z = target->transform().position().z;
                EXPECT_LT(z, level->player->transform().position().z);
                EXPECT_GT(z, level->rightBounds);
            }
            keys += target->object().CompareTag("KeyTarget") ? 1 : 0;
        }
        EXPECT_EQ(finishes, 1);
        ASSERT_TRUE(root->transform().Find("Smashables"));
        // Objects stand on the camera's side (-x) of the tyre's middle, within its reach, so the
        // tyre does not hide them while they squash (a scale level's big objects stand in the
        // middle, for the grown wheel).
        for (Transform* o : root->transform().Find("Smashables")->children()) {
            const float x = o->localPosition().x;
            if (level->type() == Level::Type::Scale && x == 0) continue;
            EXPECT_TRUE(x < 0 && x >= -0.45f) << o->object().name() << " stands at x = " << x;
        }

        const auto obstacles = root->GetComponentsInChildren<Obstacle>();
        // A scale level's low beams stand still: growing and shrinking is what passes them.
        if (level->type() != Level::Type::Scale) {
            for (Obstacle* o : obstacles)
                EXPECT_NE(o->GetComponent<Animator>(), nullptr) << o->object().name();
        }
        if (i < 3) {
            EXPECT_TRUE(obstacles.empty());
            bool tutorial = false;
            for (Transform* c : root->transform().children())
                tutorial |= c->object().CompareTag("FinishTutorialTarget");
            EXPECT_TRUE(tutorial);
        }
        bool finishPref = false;
        for (Transform* c : root->transform().children()) finishPref |= c->object().CompareTag("FinishPref");
        EXPECT_TRUE(finishPref);
        cameraTriggers += static_cast<int>(root->GetComponentsInChildren<CameraTrigger>().size());
        Object::Destroy(root);
        Frames(1);
    }
    EXPECT_THAT(bonus, ::testing::AllOf(::testing::Ge(1), ::testing::Le(2)));
    EXPECT_GT(keys, 0);
    EXPECT_GT(cameraTriggers, 0);
    // Hazards grow in number: the last levels hold more than the early ones.
    auto count = [&](int i) {
        Object* root = Instantiate(*Load(LevelPath(i)));
        const size_t n = root->GetComponentsInChildren<Obstacle>().size();
        Object::Destroy(root);
        Frames(1);
        return n;
    };
    EXPECT_GT(count(levelCount - 1), count(4));
}

TEST_F(LevelContentTest, TheWheelHasTwentyFourModelsAndFiveAnimatedDecorations) {
    auto t = Load("Prefabs/Player/Wheel");
    ASSERT_NE(t, nullptr);
    Object* wheel = Instantiate(*t);
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(wheel->CompareTag("Player"));
    EXPECT_NE(wheel->GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(wheel->GetComponent<SphereCollider>(), nullptr);
    auto* pan = wheel->GetComponent<PanGestureRecognizer>();
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->direction, PanGestureRecognizer::Direction::horizontal);
    EXPECT_GT(pan->velocityLimit, 0);
    auto* player = wheel->GetComponent<Player>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->wheelContainer);
    EXPECT_EQ(player->wheelMeshes.size(), 24u);

    Transform* models = wheel->transform().GetChild(0)->GetChild(0);
    ASSERT_EQ(models->childCount(), 24);
    for (int w = 0; w < 24; ++w) {
        Object& model = models->GetChild(w)->object();
        EXPECT_EQ(model.name(), WheelName(static_cast<Wheel>(w)));
        EXPECT_NE(model.GetComponentInChildren<DecalReceiver>(true), nullptr) << model.name();
    }
    player->UpdateWheel(Wheel::LegendC);
    for (int w = 0; w < 24; ++w) EXPECT_EQ(models->GetChild(w)->object().activeSelf(), w == 17);

    ASSERT_TRUE(player->decorationContainer);
    Transform& decorations = player->decorationContainer->transform();
    const std::vector<std::string> names = {"Stickman", "Hamster", "Truck", "Jeep", "Roller"};
    ASSERT_EQ(decorations.childCount(), 5);
    for (int d = 0; d < 5; ++d) {
        Object& o = decorations.GetChild(d)->object();
        EXPECT_EQ(o.name(), names[static_cast<size_t>(d)]);
        auto* decoration = o.GetComponent<PlayerDecoration>();
        ASSERT_NE(decoration, nullptr) << o.name();
        EXPECT_TRUE(decoration->animator) << o.name();
    }
}

TEST_F(LevelContentTest, EveryEnvironmentAndRoadMaterialTheLevelAsksForExists) {
    auto material = [](const std::string& path) {
        ContentError error;
        auto m = LoadMaterial(path, error);
        EXPECT_NE(m, nullptr) << error.ToString();
        return m != nullptr;
    };
    EXPECT_TRUE(material("Environments/RoadUp"));
    EXPECT_TRUE(material("Environments/RoadDown"));
    for (int e = 1; e <= static_cast<int>(Environment::Chill); ++e) {
        const std::string name(EnvironmentName(static_cast<Environment>(e)));
        SCOPED_TRACE(name);
        auto t = Load("Environments/" + name + "Environment");
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(material("Environments/" + name + "Up"));
        EXPECT_TRUE(material("Environments/" + name + "Down"));
    }

    // The tap-and-hold finish: a finish target of its own and the truck as the first animator.
    auto truck = Load("Prefabs/Roads/finishPref2");
    ASSERT_NE(truck, nullptr);
    Object* instance = Instantiate(*truck);
    auto* animator = instance->GetComponentInChildren<Animator>();
    ASSERT_NE(animator, nullptr);
    bool hasTruckState = false;
    for (const auto& s : animator->states) hasTruckState |= s.name == "TruckAnim";
    EXPECT_TRUE(hasTruckState);
    Object::Destroy(instance);

    // Switching the environment gives the shared road materials that environment's surfaces.
    AddCamera();
    Object* jungle = Instantiate(*Load(LevelPath(3)));
    ASSERT_EQ(jungle->GetComponent<Level>()->environment, Environment::Jungle);
    Frames(2);
    ContentError error;
    EXPECT_EQ(LoadMaterial("Environments/RoadUp", error)->mainTexture(),
              LoadMaterial("Environments/JungleUp", error)->mainTexture());
    EXPECT_EQ(LoadMaterial("Environments/RoadDown", error)->mainTexture(),
              LoadMaterial("Environments/JungleDown", error)->mainTexture());

    instance = Instantiate(*truck);
    bool finish = false;
    for (Target* target : instance->GetComponentsInChildren<Target>()) {
        finish |= target->object().CompareTag("FinishTarget") && target->GetComponent<BoxCollider>();
    }
    EXPECT_TRUE(finish);
    for (const auto& l : logs) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST_F(LevelContentTest, TheNearVergeIsFilledAndKeepsBelowTheSightLineToTheSmash) {
    // The ground between the road's camera-side edge and the camera fills the lower screen. What
    // stands there must stay under the line from the camera (its offset above the wheel's axle)
    // down to an object at the road's top, or it would hide the smash.
    constexpr float kRoadEdge = -1.5f, kCameraX = -4.62f, kCameraY = 0.92f + 1.3f, kObjectX = -0.3f;
    const auto sightLine = [&](float x) { return kCameraY * (x - kObjectX) / (kCameraX - kObjectX); };
    for (int e = 1; e <= static_cast<int>(Environment::Chill); ++e) {
        const std::string name(EnvironmentName(static_cast<Environment>(e)));
        SCOPED_TRACE(name);
        ContentError error;
        auto mesh = LoadMesh("Meshes/Game/Environments/" + name + "PropsRight", error);
        ASSERT_NE(mesh, nullptr) << error.ToString();
        int near = 0;
        for (const Vector3& p : mesh->positions) {
            if (p.x >= kRoadEdge) ADD_FAILURE() << "a prop on the road at x " << p.x;
            if (p.x < kCameraX + 0.3f || p.x >= kRoadEdge) continue;
            ++near;
            EXPECT_LT(p.y, sightLine(p.x) - 0.3f) << "at x " << p.x << ", z " << p.z;
        }
        EXPECT_GE(near, 1000) << "an empty verge";
    }
}

TEST_F(LevelContentTest, ASteadyDragFinishesTheFirstLevelInThePreviewScene) {
    BuildList build;
    ContentError error;
    ASSERT_TRUE(LoadBuildList(library, engine.scenes(), build, error)) << error.ToString();
    engine.scenes().LoadScene("LevelPreview");
    Level* level = nullptr;
    for (int i = 0; i < 3 && !level; ++i) {
        Frames(1);
        level = Object::FindObjectOfType<Level>();
    }
    ASSERT_NE(level, nullptr);
    PlayDirector* director = Direct(*level);
    DragSteadily(*level, 60, director);
    EXPECT_FALSE(director->failed);
    EXPECT_GE(director->finishingAt, 0) << "never reached the finish";
    EXPECT_TRUE(director->completed);
    for (const auto& l : logs) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

// Rolling time from the first move to the finish with the hazards left harmless, so the track
// itself takes 15 to 40 s to drive; waiting at hazards comes on top.
TEST_F(LevelContentTest, EveryTrackTakesFifteenToFortySecondsOfSteadyDragging) {
    const int levelCount = LevelCount();
    AddCamera();
    for (int i = 0; i < levelCount; ++i) {
        SCOPED_TRACE(LevelPath(i));
        Object* root = Instantiate(*Load(LevelPath(i)));
        auto* level = root->GetComponent<Level>();
        if (level->type() == Level::Type::Scale) {
            // Not dragged: the wheel rolls by itself (played below).
            Object::Destroy(root);
            Frames(1);
            continue;
        }
        PlayDirector* director = Direct(*level);
        Frames(2);
        for (Obstacle* o : root->GetComponentsInChildren<Obstacle>()) o->obstacleDelegate.reset();
        DragSteadily(*level, 60, director);
        const double seconds = director->finishingAt - director->startedAt;
        ASSERT_GE(director->finishingAt, 0) << "never reached the finish";
        EXPECT_GE(seconds, 15);
        EXPECT_LE(seconds, 40);
        RecordProperty(("Level" + std::to_string(i)).c_str(), std::to_string(seconds));
        std::printf("Level%d: %.2f s\n", i, seconds);
        Object::Destroy(root);
        Object::Destroy(&director->object());
        Frames(1);
    }
}

// A scale level rolls by itself once touched: at the wheel's own size it takes as long as a track
// (15 to 40 s) and leaves its big objects whole; held grown it flattens a big object and then hits a
// low beam.
TEST_F(LevelContentTest, EveryScaleLevelIsLongAndNeedsBothGrowingAndShrinking) {
    const int levelCount = LevelCount();
    int scaleLevels = 0;
    for (int i = 0; i < levelCount; ++i) {
        for (const bool hold : {false, true}) {
            SCOPED_TRACE(LevelPath(i) + (hold ? " held" : " tapped"));
            Object* root = Instantiate(*Load(LevelPath(i)));
            auto* level = root->GetComponent<Level>();
            if (level->type() != Level::Type::Scale) {
                Object::Destroy(root);
                Frames(1);
                break;
            }
            scaleLevels += hold ? 0 : 1;
            PlayDirector* director = Direct(*level);
            Frames(2);
            engine.input().InjectPointerDown({270, 500});
            Frames(3);
            if (!hold) engine.input().InjectPointerUp();
            for (int f = 0; f < 60 * 60 &&
                            (level->state == Level::State::Loaded || level->state == Level::State::Started);
                 ++f) {
                Frames(1);
            }
            int big = 0;
            int bigSmashed = 0;
            for (Smashable* s : root->GetComponentsInChildren<Smashable>()) {
                if (s->transform().lossyScale().y <= 1.5f) continue;
                ++big;
                if (s->CurrentHp() < s->hp) ++bigSmashed;
            }
            if (hold) {
                EXPECT_TRUE(director->failed) << "a grown wheel passed every beam";
                EXPECT_GE(bigSmashed, 1) << "a grown wheel flattened no big object";
                engine.input().InjectPointerUp();
            } else {
                EXPECT_FALSE(director->failed);
                ASSERT_TRUE(level->state == Level::State::Finishing || level->state == Level::State::Succeed)
                    << "never reached the finish";
                const double seconds = engine.time() - director->startedAt;
                EXPECT_GE(seconds, 15);
                EXPECT_LE(seconds, 40);
                EXPECT_GE(big, 5);
                EXPECT_EQ(bigSmashed, 0) << "a wheel at its own size flattened a big object";
            }
            Object::Destroy(root);
            Object::Destroy(&director->object());
            Frames(1);
        }
    }
    EXPECT_GE(scaleLevels, 3);
}

// Holding the finger down drives the first level to the truck, which takes the wheel away.
TEST_F(LevelContentTest, TapAndHoldFinishesOnTheTruck) {
    AddCamera();
    Object* root = Instantiate(*Load(LevelPath(0)));
    auto* level = root->GetComponent<Level>();
    PlayDirector* director = Direct(*level);
    level->SetIsTapAndHold(true);
    Frames(2);
    Transform* truck = root->transform().Find("finishPref2");
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(root->transform().Find("Finish"), nullptr);
    engine.input().InjectPointerDown({200, 400});
    for (int i = 0; i < 600 && !director->completed; ++i) Frames(1);
    EXPECT_TRUE(director->completed);
    EXPECT_FALSE(director->failed);
    EXPECT_NEAR(level->player->transform().position().z, level->rightBounds, 1e-3f);
    EXPECT_TRUE(truck->object().GetComponentInChildren<Animator>()->GetBool("TruckAnim"));
}

// The camera triggers on a track widen the view before a hazard and bring it back after it.
TEST_F(LevelContentTest, CameraTriggersWidenTheViewAndRestoreIt) {
    AddCamera();
    Object* root = Instantiate(*Load(LevelPath(4)));
    auto* level = root->GetComponent<Level>();
    PlayDirector* director = Direct(*level);
    Frames(2);
    ASSERT_EQ(root->GetComponentsInChildren<CameraTrigger>().size(), 4u);
    for (Obstacle* o : root->GetComponentsInChildren<Obstacle>()) o->obstacleDelegate.reset();
    CameraFollow* follow = level->cameraFollow.get();
    ASSERT_NE(follow, nullptr);
    float widest = follow->offset.x;
    const int frames = 60 * 40;
    for (int i = 0; i < frames && director->finishingAt < 0; i += 38) {
        DragSteadily(*level, 0.6, director);
        widest = std::min(widest, follow->offset.x);
    }
    EXPECT_NEAR(widest, -6.2f, 0.05f);
    EXPECT_NEAR(follow->offset.x, level->defaultCameraOffset().x, 0.05f);
}

// A quick flick of the finger, released while moving, rolls the wheel on a few units.
TEST_F(LevelContentTest, AFlickCoastsAFewUnits) {
    AddCamera();
    Object* root = Instantiate(*Load(LevelPath(0)));
    auto* level = root->GetComponent<Level>();
    Direct(*level);
    Frames(2);
    Player* wheel = level->player.get();
    engine.input().InjectPointerDown({100, 400});
    Frames(1);
    for (int i = 1; i <= 4; ++i) {
        engine.input().InjectPointerMove({100.0f + 40.0f * static_cast<float>(i), 400});
        Frames(1);
    }
    const float released = wheel->transform().position().z;
    engine.input().InjectPointerUp();
    Frames(240);
    const float coast = released - wheel->transform().position().z;
    std::printf("flick: drag %.2f units, coast %.2f units\n", 2 - released, coast);
    EXPECT_GT(coast, 1.5f);
    EXPECT_LT(coast, 5.0f);
    EXPECT_EQ(wheel->horizontalPanGesture->GetVelocity(), 0.0f);
}

// Content may leave out optional pieces: the code skips them rather than failing.
TEST_F(LevelContentTest, ContentWithoutOptionalPiecesStillPlays) {
    AddCamera();
    struct Case {
        const char* what;
        int level;
        std::function<void(json&)> strip;
    };
    auto dropChild = [](json& j, const std::string& name) {
        auto& kids = j["children"];
        for (auto it = kids.begin(); it != kids.end(); ++it) {
            if (it->value("name", "") == name) {
                kids.erase(it);
                return;
            }
        }
    };
    // Removes every Animator from the level's obstacles (they sit one level below a hazard).
    std::function<void(json&)> dropAnimators = [&](json& j) {
        if (j.contains("components")) {
            auto& comps = j["components"];
            bool obstacle = false;
            for (auto& c : comps) obstacle |= c.value("type", "") == "Obstacle";
            if (obstacle) {
                for (auto it = comps.begin(); it != comps.end();) {
                    it = it->value("type", "") == "Animator" ? comps.erase(it) : it + 1;
                }
            }
        }
        if (j.contains("children")) {
            for (auto& c : j["children"]) dropAnimators(c);
        }
    };
    const std::vector<Case> cases = {
        {"no finish", 1, [&](json& j) { dropChild(j, "Finish"); }},
        {"obstacles without animators", 6, dropAnimators},
        {"a wheel without decorations", 6,
         [](json& j) {
             for (auto& c : j["children"]) {
                 if (c.value("name", "") == "Wheel") c["overrides"] = {{"Decorations", {{"active", true}}}};
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json j;
        ContentError error;
        ASSERT_TRUE(library.ReadJson(LevelPath(c.level), j, error)) << error.ToString();
        c.strip(j);
        library.Define(std::string("Stripped/") + c.what, j);
        Object* root = Instantiate(*library.Get(std::string("Stripped/") + c.what));
        ASSERT_NE(root, nullptr);
        auto* level = root->GetComponent<Level>();
        PlayDirector* director = Direct(*level);
        Player* player = level->player.get();
        ASSERT_NE(player, nullptr);
        if (std::string(c.what) == "a wheel without decorations") {
            Transform& container = player->decorationContainer->transform();
            while (container.childCount() > 0) {
                Object& child = container.GetChild(0)->object();
                child.transform().SetParent(nullptr);
                Object::Destroy(&child);
            }
            player->UpdateDecoration(PlayerDecoration::Type::Jeep);
            EXPECT_FALSE(player->decoration);
        }
        Frames(2);
        // Long enough to pass the first hazard, or the whole track without a finish.
        DragSteadily(*level, 30);
        EXPECT_NE(level->state, Level::State::Loaded);
        if (std::string(c.what) == "no finish") {
            EXPECT_EQ(level->state, Level::State::Started);
            EXPECT_NEAR(player->transform().position().z, level->rightBounds, 1e-3f);
        }
        Object::Destroy(root);
        Object::Destroy(&director->object());
        Frames(1);
    }
}

}  // namespace
}  // namespace rollover::testing
