#pragma once
// A tap as a player makes it: a press at the centre of the UI element at `path` (from the canvas
// root), a frame, the release, another frame. It fails the test when the element is not there or
// something else would take the press.

#include <gtest/gtest.h>

#include <string>

#include "platform/input/UiAutomation.h"
#include "platform/loop/Engine.h"
#include "support/EngineFixture.h"

namespace rollover::testing {

inline void TapUi(Engine& engine, const std::string& path) {
    Vector2 centre;
    std::string error;
    ASSERT_TRUE(engine.State<UiAutomation>().locate(path, centre, error)) << error;
    ASSERT_EQ(engine.State<UiAutomation>().hitPath(centre), path);
    engine.input().InjectPointerDown(centre);
    engine.Tick(kFrame);
    engine.input().InjectPointerUp(centre);
    engine.Tick(kFrame);
}

}  // namespace rollover::testing
