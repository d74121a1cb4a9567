/*
 * Draws an ordinary level's reward; Range excludes its upper bound, 80.
 */
#include "economy/Const.h"

#include "platform/loop/EngineShortcuts.h"

namespace rollover {

int Const::LevelCompletionPrice() {
    return Random::Range(60, 80);
}

}  // namespace rollover
