// The shipped smashable templates: each loads, its kind finds on its first frame the children,
// meshes, colliders and bodies it works with, and a wheel rolled back and forth over it crosses
// its ranges fully, so every hit point it is worth is reported.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/demo/DemoComponents.h"
#include "core/GameTypes.h"
#include "economy/UnlockManager.h"
#include "levels/Level.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "player/Player.h"
#include "smashables/Smashable.h"
#include "smashables/SoundManager.h"
#include "support/EngineFixture.h"
#include "support/Paths.h"

namespace rollover::testing {
namespace {

using nlohmann::json;

struct SmashCounter : Component, ISmashable {
    std::vector<std::pair<int, int>> reports;
    void SmashableDidSmash(Smashable& /*smashable*/, int beforeHp, int currentHp) override {
        reports.emplace_back(beforeHp, currentHp);
    }
};

const std::set<std::string> kContainerSwap = {
    "SoccerBallSmashable", "AmericanBallSmashable", "TrainSmashable",     "LongBalloonSmashable",
    "OctopusSmashable",    "RubberDuckSmashable",   "LightBulbSmashable", "LighterSmashable",
    "RubikCubeSmashable",  "DiamondSmashable",      "PiggyBankSmashable"};
const std::set<std::string> kReleased = {"CornSmashable",     "JengaSmashable",    "SpagettiSmashable",
                                         "BathBombSmashable", "IceBrickSmashable", "KeyboardSmashable"};
const std::set<std::string> kDataDriven = {"BlendShapeSmashable", "EggSmashable", "SquashSmashable",
                                           "TidePodSmashable"};
// Kinds that deform no mesh of their own.
const std::set<std::string> kNoSquash = {"LightBulbSmashable", "LighterSmashable",  "DiamondSmashable",
                                         "PiggyBankSmashable", "CornSmashable",     "JengaSmashable",
                                         "SpagettiSmashable",  "IceBrickSmashable", "KeyboardSmashable"};

class SmashableContentTest : public EngineFixture {
protected:
    SmashableContentTest() {
        demo::RegisterDemoTypes(Registry());
        RegisterGameTypes(Registry());
        library.SetRoot(SourceDir() + "/content");
    }

    std::vector<std::string> Templates() {
        std::vector<std::string> paths = library.List("Prefabs/Smashables");
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    // The game scene's SoundManager root, as the scene file writes it.
    void AddGameSoundManager() {
        std::ifstream in(SourceDir() + "/content/scenes/Game.json");
        const json scene = json::parse(in);
        for (const json& root : scene.at("roots")) {
            if (root.value("name", "") == "SoundManager") library.Define("Tests/GameSoundManager", root);
        }
        ASSERT_NE(Instantiate("Tests/GameSoundManager"), nullptr);
    }

    // A level with a bare wheel (no collider: it is moved by hand), a road and the object at z = 0.
    Object* LevelWith(const std::string& path) {
        library.Define(
            "Tests/SmashLevel",
            json{{"name", "Level"},
                 {"components", json::array({json{{"type", "Level"},
                                                  {"environment", "None"},
                                                  {"player", "Wheel"},
                                                  {"leftBounds", 10},
                                                  {"rightBounds", -10}}})},
                 {"children",
                  json::array(
                      {json{{"name", "Wheel"},
                            {"tag", "Player"},
                            {"position", {0, 0.9, kReach}},
                            {"components",
                             json::array(
                                 {json{{"type", "Rigidbody"}, {"useGravity", false}, {"isKinematic", true}},
                                  json{{"type", "PanGestureRecognizer"}}, json{{"type", "Player"}}})}},
                       json{{"name", "Road"},
                            {"components", json::array({json{{"type", "BoxCollider"},
                                                             {"size", {4, 0.4, 12}},
                                                             {"center", {0, -0.2, 0}}}})}},
                       json{{"name", "Smashables"}, {"children", json::array({json{{"prefab", path}}})}}})}});
        return Instantiate("Tests/SmashLevel");
    }

    // Moves the wheel by hand to z, in steps of 0.02, one frame each.
    void RollTo(Player& wheel, float z) {
        const float from = wheel.transform().position().z;
        const int steps = static_cast<int>(std::ceil(std::abs(z - from) / 0.02f));
        for (int k = 1; k <= steps; ++k) {
            wheel.direction = z < from ? Direction::right : Direction::left;
            wheel.transform().SetPosition(
                {0, 0.9f, from + (z - from) * static_cast<float>(k) / static_cast<float>(steps)});
            Frames(1);
        }
    }

    [[nodiscard]] int Complaints() const {
        int n = 0;
        for (const auto& l : logs) n += l.level >= LogLevel::Warning ? 1 : 0;
        return n;
    }

    static constexpr float kReach = 2.6f;
    TemplateLibrary& library = TemplateLibrary::Current();
};

TEST_F(SmashableContentTest, EveryTemplateLoadsAndItsKindFindsWhatItWorksWith) {
    AddGameSoundManager();
    const auto paths = Templates();
    ASSERT_EQ(paths.size(), 43u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        logs.clear();
        Object* level = LevelWith(path);
        ASSERT_NE(level, nullptr) << (logs.empty() ? "" : logs.back().text);
        Frames(2);
        EXPECT_EQ(Complaints(), 0) << logs.back().text;
        auto* smashable = level->GetComponentInChildren<Smashable>();
        ASSERT_NE(smashable, nullptr);
        const std::string kind = Registry().TypeOf(*smashable)->name;
        EXPECT_TRUE(smashable->level);
        EXPECT_NE(smashable->Owner(), nullptr);
        EXPECT_EQ(smashable->CurrentHp(), smashable->hp);
        EXPECT_FALSE(smashable->ranges.empty());

        // The item is written on the template itself; objects that are no item carry Coin.
        const std::string name = path.substr(path.rfind('/') + 1);
        const std::string itemName(ItemName(smashable->item));
        EXPECT_TRUE(itemName == name || itemName == "Coin") << itemName;
        EXPECT_NE(library.TryGet("Prefabs/GiftBoxes/GiftBox" + itemName), nullptr);

        Object& object = smashable->object();
        if (!kNoSquash.contains(kind)) {
            auto* mesh = object.GetComponentInChildren<SkinnedMeshRenderer>();
            ASSERT_NE(mesh, nullptr);
            EXPECT_GE(mesh->blendShapeCount(), kDataDriven.contains(kind) ? 2 : 1);
        }
        if (smashable->particles.size() > 0) {
            EXPECT_EQ(smashable->particlePos.size(), smashable->particles.size());
            for (const auto& anchor : smashable->particlePos) EXPECT_TRUE(anchor);
        }
        const auto held = object.GetComponentsInChildren<Rigidbody>(true);
        for (Rigidbody* body : held) EXPECT_TRUE(body->isKinematic()) << body->object().name();
        if (kContainerSwap.contains(kind)) {
            // The whole object shows; the pieces wait hidden with an exploder among them.
            ASSERT_GE(object.transform().childCount(), 2);
            Object& pieces = object.transform().GetChild(1)->object();
            EXPECT_TRUE(object.transform().GetChild(0)->object().activeSelf());
            EXPECT_FALSE(pieces.activeSelf());
            EXPECT_FALSE(pieces.GetComponentsInChildren<Rigidbody>(true).empty());
            if (kind == "RubikCubeSmashable") {
                EXPECT_NE(object.GetComponent<BoxCollider>(), nullptr);
            } else {
                EXPECT_NE(pieces.GetComponentInChildren<SphereCollider>(true), nullptr);
            }
        }
        if (kReleased.contains(kind)) {
            EXPECT_FALSE(held.empty());
        }
        if (kind == "KeyboardSmashable") {
            EXPECT_EQ(smashable->hp, 6);
        }
        if (kind == "IceBrickSmashable") {
            EXPECT_EQ(object.GetComponents<BoxCollider>().size(), smashable->ranges.size());
            EXPECT_EQ(smashable->hp, static_cast<int>(smashable->ranges.size()));
        }
        Object::Destroy(level);
        Frames(1);
    }
}

TEST_F(SmashableContentTest, PassesBackAndForthCrossEveryRangeAndUseUpEveryHitPoint) {
    AddGameSoundManager();
    for (const std::string& path : Templates()) {
        SCOPED_TRACE(path);
        logs.clear();
        Object* level = LevelWith(path);
        ASSERT_NE(level, nullptr);
        Frames(1);
        auto* smashable = level->GetComponentInChildren<Smashable>();
        Player* wheel = level->GetComponentInChildren<Player>();
        ASSERT_NE(smashable, nullptr);
        ASSERT_NE(wheel, nullptr);
        Object* counterObject = Object::Create("Counter");
        auto* counter = counterObject->AddComponent<SmashCounter>();
        smashable->smashDelegate = static_cast<ISmashable*>(counter);
        const std::string kind = Registry().TypeOf(*smashable)->name;
        // Each range lies within the wheel's reach of the object.
        for (const SmashRange& range : smashable->ranges) {
            EXPECT_GT(std::min(range.start, range.end), -kReach + 0.1f);
            EXPECT_LT(std::max(range.start, range.end), kReach - 0.1f);
            EXPECT_NE(range.start, range.end);
        }

        // Two passes each way: every range reaches 1 going right and 0 coming back (to within one
        // step of the wheel).
        auto slack = [&](size_t i) {
            return 0.021f / std::abs(smashable->ranges[i].end - smashable->ranges[i].start);
        };
        for (int pass = 0; pass < 2; ++pass) {
            RollTo(*wheel, -kReach);
            for (size_t i = 0; i < smashable->ranges.size(); ++i) {
                EXPECT_GE(smashable->LastProcessedProgresses()[i], 1 - slack(i))
                    << "range " << i << " going right";
            }
            RollTo(*wheel, kReach);
            for (size_t i = 0; i < smashable->ranges.size(); ++i) {
                EXPECT_LE(smashable->LastProcessedProgresses()[i], slack(i))
                    << "range " << i << " going left";
            }
        }
        // Every hit point is reported; the bath bomb fizzes once more as the wheel comes back.
        const size_t expected = static_cast<size_t>(smashable->hp) + (kind == "BathBombSmashable" ? 1 : 0);
        EXPECT_EQ(counter->reports.size(), expected);
        EXPECT_EQ(smashable->CurrentHp(), 0);
        for (Rigidbody* body : smashable->object().GetComponentsInChildren<Rigidbody>(true)) {
            EXPECT_FALSE(body->isKinematic()) << body->object().name() << " was never freed";
        }
        EXPECT_EQ(Complaints(), 0) << logs.back().text;
        Object::Destroy(level);
        Object::Destroy(counterObject);
        Frames(1);
    }
}

// A burst reads as one only when the pieces end up apart: after a pass (of a wheel that pushes
// nothing, so only the content moves them) most freed pieces lie outside the whole object, and
// none has flown off the road.
TEST_F(SmashableContentTest, FreedPiecesLandApartFromTheObjectAndStayOnTheRoad) {
    AddGameSoundManager();
    int checked = 0;
    for (const std::string& path : Templates()) {
        logs.clear();
        Object* level = LevelWith(path);
        ASSERT_NE(level, nullptr);
        Frames(1);
        auto* smashable = level->GetComponentInChildren<Smashable>();
        ASSERT_NE(smashable, nullptr);
        const std::string kind = Registry().TypeOf(*smashable)->name;
        if (!kContainerSwap.contains(kind) && !kReleased.contains(kind)) {
            Object::Destroy(level);
            Frames(1);
            continue;
        }
        SCOPED_TRACE(path);
        ++checked;
        // Where the pieces wait: their centres' extent across and along the track.
        const auto bodies = smashable->object().GetComponentsInChildren<Rigidbody>(true);
        ASSERT_FALSE(bodies.empty());
        std::vector<Object*> pieces;
        float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
        for (Rigidbody* body : bodies) {
            pieces.push_back(&body->object());
            const Vector3 p = body->transform().position();
            lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
            lo[1] = std::min(lo[1], p.z), hi[1] = std::max(hi[1], p.z);
        }
        RollTo(*level->GetComponentInChildren<Player>(), -kReach);
        Frames(60);

        int freed = 0, apart = 0;
        for (Object* piece : pieces) {
            auto* body = piece->GetComponent<Rigidbody>();
            if (body && body->isKinematic()) continue;  // a keyboard's back rows wait for the way back
            ++freed;
            const Vector3 p = piece->transform().position();
            constexpr float kMargin = 0.1f;
            if (p.x < lo[0] - kMargin || p.x > hi[0] + kMargin || p.z < lo[1] - kMargin ||
                p.z > hi[1] + kMargin) {
                ++apart;
            }
            EXPECT_GT(p.y, -0.1f) << piece->name() << " fell through or off the road";
            // The levels' road reaches 1.5 either side of the track's middle, and an object stands
            // up to 0.45 off the middle.
            EXPECT_LT(std::abs(p.x), 1.05f) << piece->name() << " flew off the road";
        }
        EXPECT_GT(freed, 0);
        EXPECT_GE(2 * apart, freed) << apart << " of " << freed << " freed pieces lie apart";
        EXPECT_EQ(Complaints(), 0) << logs.back().text;
        Object::Destroy(level);
        Frames(1);
    }
    // Every kind of both families, some in more than one template.
    EXPECT_GE(checked, static_cast<int>(kContainerSwap.size() + kReleased.size()));
}

TEST_F(SmashableContentTest, EveryItemHasAGiftBoxAndTheSoundBankCoversEveryIndexPlayed) {
    for (int v = -1; v <= 37; ++v) {
        const std::string name(ItemName(static_cast<Item>(v)));
        if (name.empty()) continue;
        SCOPED_TRACE(name);
        auto t = library.TryGet("Prefabs/GiftBoxes/GiftBox" + name);
        ASSERT_NE(t, nullptr);
        Object* box = Instantiate(*t);
        ASSERT_NE(box, nullptr);
        EXPECT_GE(box->transform().childCount(), 1);
        Object::Destroy(box);
    }
    AddGameSoundManager();
    Frames(1);
    auto* bank = Object::FindObjectOfType<SoundManager>();
    ASSERT_NE(bank, nullptr);
    // The highest index each array is played with, by any kind.
    const struct {
        SoundManager::Clips SoundManager::*array;
        size_t highest;
    } uses[] = {{&SoundManager::plasticSound, 3}, {&SoundManager::woodSound, 3},
                {&SoundManager::duckSound, 1},    {&SoundManager::fruitSound, 1},
                {&SoundManager::stuckSound, 3},   {&SoundManager::glassSound, 2},
                {&SoundManager::cartonSound, 0},  {&SoundManager::squizySound, 4},
                {&SoundManager::colaSound, 2},    {&SoundManager::creamSound, 2}};
    for (const auto& use : uses) {
        const auto& clips = bank->*use.array;
        ASSERT_GT(clips.size(), use.highest);
        for (const auto& clip : clips) EXPECT_NE(clip, nullptr);
    }
}

}  // namespace
}  // namespace rollover::testing
