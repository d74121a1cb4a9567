#pragma once
// The world poses of everything drawn after each of the last two fixed steps, so the renderer can
// draw a frame between them without game code seeing the poses drawn. An engine module (see
// EngineModule): it records after the physics step of every fixed step, from the first frame a
// renderer asks for it on (headless runs draw nothing and record nothing).

#include <cstdint>
#include <unordered_map>

#include "platform/loop/EngineModule.h"
#include "platform/math/Math.h"

namespace rollover {

class Engine;

class PoseHistory {
public:
    static constexpr auto kModule = EngineModule::PoseHistory;

    struct Entry {
        Matrix4 last{1.0f};  // the world matrix at the last step, to tell a move since then
        Vector3 position[2];
        Quaternion rotation[2];
        Vector3 scale[2];
        int steps = 0;  // steps recorded in a row, up to 2
        uint64_t stamp = 0;
    };

    explicit PoseHistory(Engine& engine);
    ~PoseHistory();
    PoseHistory(const PoseHistory&) = delete;
    PoseHistory& operator=(const PoseHistory&) = delete;

    // Starts recording at the next fixed step; the renderer calls it each frame it draws.
    void StartRecording() { recording_ = true; }
    // By object serial (Object::slotId().serial).
    std::unordered_map<uint64_t, Entry> entries;

private:
    void Record();

    Engine& engine_;
    int hookId_ = 0;
    bool recording_ = false;
    uint64_t stamp_ = 0;
};

}  // namespace rollover
