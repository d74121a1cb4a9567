#pragma once
// Where colour curves of animation clips go. The renderer fills `write` (per engine, through
// Engine::State<AnimatedColorSink>()) to set the target object's material colour; while it is
// empty, colour curves are ignored.

#include <functional>

#include "platform/math/Math.h"

namespace rollover {

class Object;

struct AnimatedColorSink {
    std::function<void(Object& target, const Color&)> write;
};

}  // namespace rollover
