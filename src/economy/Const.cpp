#include "economy/Const.h"

#include "platform/math/Random.h"

namespace rollover {

int Const::LevelCompletionPrice() {
    return Random::Range(60, 80);
}

}  // namespace rollover
