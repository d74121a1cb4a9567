// The bot in the wash bay: it sprays the tyre through both phases and taps next and done, so the
// developer scene's wash completes once with the game wheel clean.

#include <gmock/gmock.h>

#include "app/Bot.h"
#include "app/demo/DemoComponents.h"
#include "core/GameTypes.h"
#include "platform/content/Registry.h"
#include "platform/content/SceneFiles.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/render/Decal.h"
#include "player/Player.h"
#include "support/EngineFixture.h"
#include "support/Paths.h"
#include "wash/WashManager.h"
#include "wash/WashPreview.h"

namespace rollover::testing {
namespace {

// Component types are registered and the content root is set before any test loads a scene,
// because scene files name their components and are read from that root.
class BotWashTest : public EngineFixture {
protected:
    BotWashTest() {
        demo::RegisterDemoTypes(Registry());
        RegisterGameTypes(Registry());
        TemplateLibrary::Current().SetRoot(SourceDir() + "/content");
    }
};

TEST_F(BotWashTest, SpraysThroughBothPhasesAndTapsNextAndDone) {
    BuildList build;
    ContentError error;
    ASSERT_TRUE(LoadBuildList(TemplateLibrary::Current(), engine.scenes(), build, error)) << error.ToString();
    engine.scenes().LoadScene("WashPreview");
    Frames(1);
    app::Bot bot(engine, {});
    std::vector<WashManager::State> states;
    WashPreview* preview = nullptr;
    // Ends at the first completed wash, or after 6000 frames if the bot gets stuck.
    for (int frame = 0; frame < 6000 && !(preview && preview->washesDone > 0); ++frame) {
        bot.BeforeFrame();
        Frames(1);
        // Looked up until found and then kept, as the preview's scene stays loaded while the bay
        // is added on top. The WashManager is looked up anew each frame because it comes and goes
        // with the bay.
        if (!preview) preview = engine.FindObjectOfType<WashPreview>();
        if (const WashManager* wash = engine.FindObjectOfType<WashManager>();
            wash && (states.empty() || states.back() != wash->state)) {
            // Only changes are stored, so Loaded, Loaded, Washing becomes Loaded, Washing. States
            // are sampled once a frame, so the exact list expected below also requires each state
            // to last until the end of some frame.
            states.push_back(wash->state);
        }
    }
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->washesDone, 1);
    using S = WashManager::State;
    EXPECT_THAT(states, ::testing::ElementsAre(S::Loaded, S::Washing, S::Washed, S::Cleaning, S::Cleaned));
    EXPECT_TRUE(preview->player->GetComponentsInChildren<Decal>(true).empty());
}

}  // namespace
}  // namespace rollover::testing
