/*
 * Answers each query from the engine current at that moment and keeps no clock of its own, so
 * callers need a current engine.
 */
#include "platform/loop/Time.h"

#include "platform/loop/Engine.h"

namespace rollover {

double Time::time() {
    return Engine::Current().time();
}
float Time::deltaTime() {
    return Engine::Current().deltaTime();
}
double Time::fixedTime() {
    return Engine::Current().fixedTime();
}
double Time::realtimeSinceStartup() {
    return Engine::Current().realtimeSinceStartup();
}
int Time::frameCount() {
    return Engine::Current().frameCount();
}

}  // namespace rollover
