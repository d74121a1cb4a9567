// The chill run built from a small template (tests/support/ChillContent.h): the sections and their
// layout, the cycle of pit stops, "chill_length", the candidates of the smash store's choice, the
// pit-stop entry with its door, halt, camera glide and delayed report, the old sections removed
// behind the wheel, and templates missing their parts.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "levels/ChillLevel.h"
#include "levels/Target.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/render/Camera.h"
#include "player/CameraFollow.h"
#include "player/PanGestureRecognizer.h"
#include "smashables/Smashable.h"
#include "support/ChillContent.h"
#include "support/EngineFixture.h"
#include "support/ScriptedServices.h"

namespace rollover::testing {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;

struct PitStopRecorder : Component, ILevel {
    std::vector<PitStop*> entered;
    void LevelDidMovePlayerFirstTime(Level&) override {}
    void LevelDidProgress(Level&, float, float) override {}
    void LevelDidCollectKey(Level&) override {}
    void LevelDidSmash(Level&) override {}
    void LevelDidComplete(Level&, float) override {}
    void LevelDidFail(Level&) override {}
    void LevelDidDisplayTutorial(Level&) override {}
    void LevelDidHideTutorial(Level&) override {}
    void LevelDidEnterPitStop(Level&, PitStop& pitStop) override { entered.push_back(&pitStop); }
};

class ChillLevelTest : public EngineFixture {
protected:
    ChillLevelTest() {
        RegisterGameTypes(Registry());
        remote = &FixedRemoteConfig::Install(engine);
        Object* cameraObject = Object::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();
        follow = cameraObject->AddComponent<CameraFollow>();
    }

    // Instantiates the level (after DefineChillContent) and runs its first frame.
    void Build(const json& level = ChillLevelTemplate()) {
        DefineChillContent(level);
        Object* o = Instantiate("Prefabs/ChillLevels/Level0");
        ASSERT_NE(o, nullptr);
        chill = o->GetComponent<ChillLevel>();
        recorder = o->AddComponent<PitStopRecorder>();
        chill->levelDelegate = static_cast<ILevel*>(recorder);
        Frames(1);
    }

    Object& Section(size_t i) const { return *chill->sections().at(i).get(); }
    static std::vector<float> ZOf(const Object& section, const std::string& name) {
        std::vector<float> out;
        for (Transform* child : section.transform().children()) {
            if (child->object().name() == name) out.push_back(child->position().z);
        }
        return out;
    }
    // The kind of every object of a section (a crate's two parts counted as one crate).
    static std::vector<std::string> ObjectNames(const Object& section) {
        std::vector<std::string> out;
        for (const Smashable* s : section.GetComponentsInChildren<Smashable>()) {
            if (s->object().name() == "B") continue;
            out.push_back(s->object().name() == "A" ? "Crate" : s->object().name());
        }
        return out;
    }
    PitStop* LastPitStop() const { return chill->sections().back()->GetComponentInChildren<PitStop>(); }
    void Enter(PitStop& stop) { chill->TargetDidHitPlayer(*stop.target); }

    FixedRemoteConfig* remote = nullptr;
    Camera* camera = nullptr;
    CameraFollow* follow = nullptr;
    ChillLevel* chill = nullptr;
    PitStopRecorder* recorder = nullptr;
};

TEST_F(ChillLevelTest, TheFirstSectionIsLaidOutFromTheInitialRoadAndClosedByASmashStore) {
    Build();
    ASSERT_EQ(chill->sections().size(), 2u);  // the initial road and the first section
    const Object& section = Section(1);
    EXPECT_THAT(ZOf(section, "Road"), ElementsAre(-21, -42, -63, -84, -105, -126));
    ASSERT_NE(LastPitStop(), nullptr);
    EXPECT_EQ(LastPitStop()->type, PitStop::Type::SmashStore);
    EXPECT_FLOAT_EQ(LastPitStop()->transform().position().z, -124.5f);
    // 35 objects, 3 apart, from the beginning of the road to the end of the pit stop.
    std::vector<float> zs;
    for (const Smashable* s : section.GetComponentsInChildren<Smashable>()) {
        if (s->object().name() != "B") zs.push_back(s->transform().position().z);
    }
    ASSERT_EQ(zs.size(), 35u);
    EXPECT_FLOAT_EQ(zs.front(), -10.5f);
    EXPECT_FLOAT_EQ(zs.back(), -112.5f);
    for (const Smashable* s : section.GetComponentsInChildren<Smashable>()) EXPECT_EQ(s->level.get(), chill);
    EXPECT_EQ(chill->pitStopCount, 1);
    EXPECT_FLOAT_EQ(chill->lastRoadPosition.z, -126);
    // The wheel can roll up to the far end of the pit stop, no further.
    EXPECT_FLOAT_EQ(chill->rightBounds, -124.5f - 12 + 1);
}

TEST_F(ChillLevelTest, PitStopsFollowTheCycleSmashStoreWheelWashWheelStore) {
    Build();
    std::vector<PitStop::Type> kinds{LastPitStop()->type};
    for (int i = 0; i < 6; ++i) {
        const PitStop::Type next = chill->GetNextPitStopType();
        chill->InstantiateSection(next, nullptr, std::nullopt);
        kinds.push_back(LastPitStop()->type);
    }
    using T = PitStop::Type;
    EXPECT_THAT(kinds, ElementsAre(T::SmashStore, T::WheelWash, T::WheelStore, T::SmashStore, T::WheelWash,
                                   T::WheelStore, T::SmashStore));
}

TEST_F(ChillLevelTest, ChillLengthSetsTheRoadPiecesOfASectionWithinItsRange) {
    struct Case {
        FixedRemoteConfig::Value value;
        size_t pieces;
    };
    for (const Case& c : std::vector<Case>{{int32_t{3}, 3},
                                           {std::string("3"), 6},  // wrong type: the default
                                           {true, 6},
                                           {int32_t{0}, 1},  // below the range: its lower end
                                           {int32_t{-5}, 1},
                                           {int32_t{1000}, ChillLevel::kMaxSectionLength}}) {
        remote->values["chill_length"] = c.value;
        Build();
        EXPECT_EQ(ZOf(Section(1), "Road").size(), c.pieces);
        Object::Destroy(&chill->object());
        Frames(1);
    }
    // Three pieces: objects from -10.5 to the pit stop's end at -49.5, 3 apart.
    remote->values["chill_length"] = int32_t{3};
    Build();
    EXPECT_EQ(ObjectNames(Section(1)).size(), 14u);
}

TEST_F(ChillLevelTest, CandidatesComeFromTheChosenItemsOrElseFromEveryItem) {
    Build();
    struct Case {
        std::vector<int> chosen;
        std::vector<std::string> allowed;
    };
    for (const Case& c : std::vector<Case>{
             {{2, 2, 9}, {"Crate"}},
             {{0}, {"Egg"}},
             {{}, {"Egg", "Apple", "Crate"}},
             {{7, -1}, {"Egg", "Apple", "Crate"}},  // nothing left: every item, with a warning
         }) {
        chill->InstantiateSection(PitStop::Type::SmashStore, &c.chosen, std::nullopt);
        for (const std::string& name : ObjectNames(*chill->sections().back())) {
            EXPECT_THAT(c.allowed, ::testing::Contains(name));
        }
    }
    EXPECT_EQ(CountLogs(LogLevel::Warning,
                        "ChillLevel: no chosen smash store item exists; every item lines the section"),
              1);
}

TEST_F(ChillLevelTest, SpacingBelowOneIsTakenAsOne) {
    json level = ChillLevelTemplate();
    level["components"][0]["smashableSpacing"] = 0.4;
    Build(level);
    EXPECT_FLOAT_EQ(chill->smashableSpacing, 1);
    // |-10.5 - (-112.5)| = 102 units: 103 objects (the crate counted once).
    int count = 0;
    for (Transform* child : Section(1).transform().children())
        count += child->object().name() != "Road" ? 1 : 0;
    EXPECT_EQ(count - 1, 103);  // less the pit stop
    EXPECT_EQ(CountLogs(LogLevel::Warning, "ChillLevel 'Chill': smashableSpacing 0.4 is below 1; 1 is used"),
              1);
}

TEST_F(ChillLevelTest, EnteringAPitStopHaltsOpensGlidesAndReportsASecondLater) {
    Build();
    chill->UpdateState(Level::State::Started);
    PitStop* stop = LastPitStop();
    PanGestureRecognizer* pan = chill->player->horizontalPanGesture.get();
    ASSERT_NE(pan, nullptr);
    Enter(*stop);
    EXPECT_EQ(chill->state, Level::State::PitStop);
    EXPECT_EQ(chill->lastEnteredPitStop.get(), stop);
    EXPECT_TRUE(stop->doorAnimator->GetBool("Start"));
    EXPECT_FLOAT_EQ(pan->GetVelocity(), 0);
    Frames(30);
    EXPECT_TRUE(recorder->entered.empty());
    Frames(31);
    EXPECT_THAT(recorder->entered, ElementsAre(stop));
    // Only the offset glides: the pit-stop angles are the chill defaults.
    EXPECT_NEAR(follow->offset.y, 6, 1e-4);
    EXPECT_NEAR(camera->transform().eulerAngles().y, 115, 1e-3);
    // The trigger is gone: the pit stop cannot be entered twice.
    EXPECT_EQ(stop->target.get(), nullptr);

    chill->InstantiateSection(chill->GetNextPitStopType(), nullptr, std::nullopt);
    chill->UpdateState(Level::State::Started);
    Frames(61);
    EXPECT_NEAR(follow->offset.x, -4.5f, 1e-4);
    EXPECT_NEAR(follow->offset.y, 0.8f, 1e-4);
}

TEST_F(ChillLevelTest, AWheelStoreShowsTheWheelGivenOrLegendF) {
    Build();
    chill->InstantiateSection(PitStop::Type::WheelStore, nullptr, Wheel::EpicB);
    EXPECT_EQ(LastPitStop()->wheel(), Wheel::EpicB);
    EXPECT_EQ(LastPitStop()->player->WheelType(), Wheel::EpicB);
    chill->InstantiateSection(PitStop::Type::WheelStore, nullptr, std::nullopt);
    EXPECT_EQ(LastPitStop()->wheel(), Wheel::LegendF);
    // The other kinds have no stand and offer nothing; their door opens (the wash has none).
    chill->InstantiateSection(PitStop::Type::WheelWash, nullptr, Wheel::EpicB);
    EXPECT_EQ(LastPitStop()->wheel(), std::nullopt);
    LastPitStop()->UpdateWheel(Wheel::RareC);
    EXPECT_EQ(LastPitStop()->wheel(), std::nullopt);
}

TEST_F(ChillLevelTest, OldSectionsAreRemovedSoALongRunStaysTheSameSize) {
    Build();
    Object* initialRoad = chill->initialRoad.get();
    std::vector<size_t> objects;
    for (int i = 0; i < 12; ++i) {
        chill->InstantiateSection(chill->GetNextPitStopType(), nullptr, std::nullopt);
        Frames(1);
        size_t alive = 0;
        for (const Ref<Object>& section : chill->sections()) alive += section->transform().childCount();
        objects.push_back(alive);
    }
    EXPECT_EQ(chill->initialRoad.get(), nullptr);
    EXPECT_NE(initialRoad, nullptr);
    EXPECT_EQ(chill->sections().size(), ChillLevel::kKeptSections);
    EXPECT_THAT(objects, Each(objects.front()));
    // The wheel may roll back only to the end of the pit stop it left.
    EXPECT_FLOAT_EQ(chill->leftBounds, chill->lastRoadPosition.z + 6 * 21 - 10.5f + 24);
}

TEST_F(ChillLevelTest, TemplatesMissingPartsAreReportedAndTheRunStillCloses) {
    // No road piece: sections keep their pit stop and objects.
    json noRoad = ChillLevelTemplate();
    noRoad["components"][0].erase("roadTemplate");
    Build(noRoad);
    EXPECT_EQ(CountLogs(LogLevel::Error, "ChillLevel 'Chill' has no road template; sections have no road"),
              1);
    EXPECT_NE(LastPitStop(), nullptr);
    EXPECT_THAT(ChillLevel::MissingContent(*TemplateLibrary::Current().Get("Prefabs/ChillLevels/Level0")),
                ::testing::HasSubstr("no roadTemplate"));
    Object::Destroy(&chill->object());
    Frames(1);

    // No wheel wash: another kind closes that section.
    json noWash = ChillLevelTemplate();
    noWash["components"][0].erase("wheelWashTemplate");
    Build(noWash);
    chill->InstantiateSection(PitStop::Type::WheelWash, nullptr, std::nullopt);
    EXPECT_EQ(LastPitStop()->type, PitStop::Type::SmashStore);
    EXPECT_EQ(CountLogs(LogLevel::Error,
                        "ChillLevel 'Chill' has no WheelWash template; another pit stop closes the section"),
              1);
    Object::Destroy(&chill->object());
    Frames(1);

    // No smash store items: sections without objects.
    json noItems = ChillLevelTemplate();
    noItems["components"][0]["smashStoreItems"] = json::array();
    Build(noItems);
    EXPECT_TRUE(Section(1).GetComponentsInChildren<Smashable>().empty());
    EXPECT_EQ(
        CountLogs(LogLevel::Error, "ChillLevel 'Chill' has no smash store items; sections have no objects"),
        1);
    EXPECT_EQ(ChillLevel::MissingContent(*TemplateLibrary::Current().Get("Prefabs/ChillLevels/Level0")), "");

    // A pit stop that could not halt the wheel (no trigger named) is missing content too.
    TemplateLibrary::Current().Define("Test/Chill/Shed", json::parse(R"({"name": "Shed",
        "components": [{"type": "PitStop", "fields": {"type": "WheelWash"}}]})"));
    json shed = ChillLevelTemplate();
    shed["components"][0]["wheelWashTemplate"] = "Test/Chill/Shed";
    TemplateLibrary::Current().Define("Test/Chill/ShedLevel", shed);
    EXPECT_EQ(ChillLevel::MissingContent(*TemplateLibrary::Current().Get("Test/Chill/ShedLevel")),
              "wheelWashTemplate 'Test/Chill/Shed' without a PitStop and its target");
}

}  // namespace
}  // namespace rollover::testing
