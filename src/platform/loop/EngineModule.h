#pragma once
// The parts of the frame that engine modules hook into, the order of those hooks, and the list of
// the modules themselves. See Engine.h for the frame as a whole.

#include <cstdint>

namespace rollover {

// Points in the frame at which engine modules (physics, UI, animators, renderer, store) do their work.
enum class FramePhase : uint8_t {
    UiEvents,       // after input sampling: buttons, sliders, drop-downs
    PointerEvents,  // collider pointer callbacks
    PhysicsStep,    // once per fixed step, after FixedUpdate
    Animators,      // after tweens
    EndOfFrame,     // after destroys and scene changes
    Render,         // last
    Count
};

// Every kind of work hooked into a frame phase. Within a phase, hooks run in this order whatever
// the order they were added in; hooks of one kind (two service files, say) run in the order added.
enum class HookOrder : uint8_t {
    UiEvents,         // UiEvents: the UI system's buttons, sliders and drop-downs
    ServiceTimers,    // PointerEvents: the local ad service's timers
    ColliderPointer,  // PointerEvents: the physics world's collider pointer callbacks
    PhysicsStep,      // PhysicsStep: the simulation step and its contact callbacks
    PoseRecord,       // PhysicsStep: the render pose history, after the step has moved the bodies
    Animators,        // Animators: the animator system
    Audio,            // EndOfFrame: sound positions in game time
    StoreSave,        // EndOfFrame: the preference store's autosave
    ServiceFiles,     // EndOfFrame: the analytics and attribution files
    Other,            // anything else (tests, tools), after the engine's own work of the phase
};

// The engine's modules, in the order the engine builds them; it tears them down in the reverse
// order, after every scene has been destroyed. A module type names its slot as `kModule` and is
// built from the engine (`explicit T(Engine&)`).
enum class EngineModule : uint8_t {
    Store,        // the preference store service (in memory until the program opens one) and its autosave
    Physics,      // the physics world; built on first use, as a world costs about a megabyte
    Tweens,       // the tween service
    Animators,    // the animator system
    Ui,           // the UI system; built on first use (until then nothing answers UI hit tests)
    Audio,        // the audio system (no output device until something plays)
    PoseHistory,  // world poses after the last two fixed steps, recorded once something draws
    Count
};

}  // namespace rollover
