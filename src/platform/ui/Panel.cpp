#include "platform/ui/Panel.h"

#include "platform/loop/Engine.h"

namespace rollover {

void Panel::OnEnable() {
    if (!traceVisibility || reportedShown_) return;
    reportedShown_ = true;
    object().engine().TraceEvent("panel", {{"panel", name()}, {"shown", true}});
}

void Panel::OnDisable() {
    // Only a hide: the component being disabled or destroyed on a visible object is not one.
    if (!reportedShown_ || object().activeInHierarchy() || object().destroyPending()) return;
    reportedShown_ = false;
    if (traceVisibility && !object().engine().hasQuit()) {
        object().engine().TraceEvent("panel", {{"panel", name()}, {"shown", false}});
    }
}

}  // namespace rollover
