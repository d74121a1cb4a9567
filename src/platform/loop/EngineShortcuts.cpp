/*
 * Forwards static log and random calls to whichever engine is current at the moment of the call,
 * keeping no state here.
 */
#include "platform/loop/EngineShortcuts.h"

#include "platform/loop/Engine.h"

namespace rollover {

namespace {
// Looks the engine up with CurrentOrNull, so a message sent while none exists still reaches
// stderr, unlike the generator calls below, which need an engine.
void WriteCurrent(LogLevel level, std::string_view text) {
    if (Engine* e = Engine::CurrentOrNull()) {
        e->log().Write(level, text);
    } else {
        EchoToStderr(level, text);
    }
}
}  // namespace

void Log::Info(std::string_view text) {
    WriteCurrent(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    WriteCurrent(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    WriteCurrent(LogLevel::Error, text);
}

int Random::Range(int min, int max) {
    return Engine::Current().random().Range(min, max);
}
float Random::Range(float min, float max) {
    return Engine::Current().random().Range(min, max);
}
float Random::Value() {
    return Engine::Current().random().Value();
}
void Random::InitState(uint64_t seed) {
    Engine::Current().random().Seed(seed);
}

}  // namespace rollover
