#pragma once
// A component that records every callback it receives, as "<object>.<Callback>" lines, into a log
// shared by all recorders of a test.

#include <memory>
#include <string>
#include <vector>

#include "platform/loop/Engine.h"

namespace rollover::testing {

using CallLog = std::vector<std::string>;

class Recorder : public Component {
public:
    std::shared_ptr<CallLog> calls;
    bool recordFrames = true;  // Update, FixedUpdate and LateUpdate too

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override {
        if (recordFrames) Record("Update");
    }
    void FixedUpdate() override {
        if (recordFrames) Record("FixedUpdate");
    }
    void LateUpdate() override {
        if (recordFrames) Record("LateUpdate");
    }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnApplicationQuit() override { Record("OnApplicationQuit"); }

private:
    void Record(const char* what) {
        if (calls) calls->push_back(name() + "." + what);
    }
};

// Adds a Recorder bound to `calls`. AddComponent runs Awake at once, so the log is attached in the
// constructor argument rather than after.
class BoundRecorder : public Recorder {
public:
    explicit BoundRecorder(std::shared_ptr<CallLog> log) { calls = std::move(log); }
};

}  // namespace rollover::testing
