#pragma once
// The checkout's content with every scene of its build list registered, for tests that load the
// shipped scenes by name, as the game does:
//
//   UseShippedScenes(engine);
//   engine.scenes().LoadScene("ShopCPI");

#include <gtest/gtest.h>

#include "app/demo/DemoComponents.h"
#include "core/GameTypes.h"
#include "platform/content/SceneFiles.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/loop/Engine.h"
#include "support/Paths.h"

namespace rollover::testing {

inline void UseShippedScenes(Engine& engine) {
    demo::RegisterDemoTypes(Registry());  // the build list reads every scene, the engine demo's too
    RegisterGameTypes(Registry());
    TemplateLibrary::Current().SetRoot(SourceDir() + "/content");
    BuildList build;
    ContentError error;
    EXPECT_TRUE(LoadBuildList(TemplateLibrary::Current(), engine.scenes(), build, error)) << error.ToString();
}

}  // namespace rollover::testing
