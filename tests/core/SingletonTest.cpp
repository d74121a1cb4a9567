// The singleton holder: found or created once, survives loads when it created the instance, and
// refuses for good once the application quits or the instance is destroyed.

#include <gmock/gmock.h>

#include "core/Singleton.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Registry.h"
#include "platform/content/TemplateLibrary.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

class Ads : public Singleton<Ads> {
public:
    int awakes = 0;
    bool sawInstanceInAwake = false;
    void Awake() override {
        ++awakes;
        // Reading the instance from Awake must not deadlock: Awake runs after the lock is released.
        sawInstanceInAwake = Instance() == this;
    }
};

class SingletonTest : public EngineFixture {
protected:
    const std::string kWarning = "[Singleton] Instance 'Ads' already destroyed. Returning null.";
};

TEST_F(SingletonTest, TheFirstReadCreatesOneNamedObjectThatLaterReadsReturn) {
    Ads* ads = Ads::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->object().name(), "Ads (Singleton)");
    EXPECT_EQ(ads->awakes, 1);
    EXPECT_TRUE(ads->sawInstanceInAwake);
    EXPECT_EQ(Ads::Instance(), ads);
    EXPECT_EQ(engine.FindObjectsOfType<Ads>().size(), 1u);
    EXPECT_EQ(engine.liveObjectCount(), 1u);

    // A created instance survives scene loads.
    engine.scenes().Register("Game", 2, [](Scene&) {});
    engine.scenes().LoadScene("Game");
    Frames(2);
    EXPECT_EQ(Ads::Instance(), ads);
    EXPECT_EQ(ads->object().scene()->name(), "DontDestroyOnLoad");
}

TEST_F(SingletonTest, AnInstanceInTheSceneIsReturnedAndNothingIsCreated) {
    Ads* placed = Object::Create("Placed")->AddComponent<Ads>();
    EXPECT_EQ(Ads::Instance(), placed);
    EXPECT_EQ(engine.liveObjectCount(), 1u);
    EXPECT_EQ(placed->object().scene()->name(), "Untitled");  // not marked to survive loads

    // Unloading the scene that held it destroys it, and the holder refuses from then on.
    engine.scenes().Register("Game", 2, [](Scene&) {});
    engine.scenes().LoadScene("Game");
    Frames(1);
    EXPECT_EQ(Ads::Instance(), nullptr);
    EXPECT_EQ(CountLogs(LogLevel::Warning, kWarning), 1);
}

TEST_F(SingletonTest, AfterQuitEveryReadReturnsNullWithTheWarningEachTime) {
    ASSERT_NE(Ads::Instance(), nullptr);
    engine.Quit();
    EXPECT_EQ(Ads::Instance(), nullptr);
    EXPECT_EQ(Ads::Instance(), nullptr);
    EXPECT_EQ(CountLogs(LogLevel::Warning, kWarning), 2);
    EXPECT_EQ(engine.liveObjectCount(), 0u);
}

TEST_F(SingletonTest, DestroyingTheInstanceMakesLaterReadsReturnNullRatherThanCreateAnother) {
    Ads* ads = Ads::Instance();
    Object::Destroy(&ads->object());
    Frames(1);
    EXPECT_EQ(Ads::Instance(), nullptr);
    EXPECT_EQ(engine.liveObjectCount(), 0u);
    EXPECT_EQ(CountLogs(LogLevel::Warning, kWarning), 1);
}

TEST_F(SingletonTest, EachEngineHasItsOwnHolderState) {
    // The first engine's singleton stays alive, so a fresh one cannot take its address.
    Ads* first = Ads::Instance();
    {
        Engine second;
        second.log().SetEchoToStderr(false, false);
        Ads* fresh = Ads::Instance();
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(static_cast<void*>(fresh), static_cast<void*>(first));
    }
    EXPECT_EQ(&Engine::Current(), &engine);
}

// Asks for the singleton as soon as it wakes, as a game manager on an earlier root does.
using nlohmann::json;

class AsksForAds : public Component {
public:
    Ads* found = nullptr;
    void Awake() override { found = Ads::Instance(); }
};

TEST_F(SingletonTest, AnInstancePlacedOnALaterRootIsFoundWhileTheRootsAreStillWaking) {
    if (!Registry().Find("SingletonTestAds")) {
        Registry().Add<Ads>("SingletonTestAds");
        Registry().Add<AsksForAds>("SingletonTestAsker");
    }
    TemplateLibrary& library = TemplateLibrary::Current();
    library.Define("Test/Asker", json{{"name", "Asker"}, {"components", {{{"type", "SingletonTestAsker"}}}}});
    library.Define("Test/Placed", json{{"name", "Placed"}, {"components", {{{"type", "SingletonTestAds"}}}}});
    const auto asker = library.Get("Test/Asker");
    const auto placed = library.Get("Test/Placed");
    ASSERT_TRUE(asker && placed);
    const std::vector<Object*> roots =
        BuildRoots({&asker->root, &placed->root}, engine.scenes().GetActiveScene(), "test scene");
    Ads* ads = roots[1]->GetComponent<Ads>();
    EXPECT_EQ(roots[0]->GetComponent<AsksForAds>()->found, ads);
    EXPECT_EQ(ads->awakes, 1);
    EXPECT_EQ(engine.FindObjectsOfType<Ads>().size(), 1u);
    EXPECT_EQ(Ads::Instance(), ads);
}

}  // namespace
}  // namespace rollover::testing
