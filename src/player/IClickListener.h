#pragma once

#include "platform/math/Math.h"

namespace rollover {

class ClickListener;

// Receiver of a click listener's reports.
class IClickListener {
public:
    virtual ~IClickListener() = default;
    // Asked on a press; false ignores the press and the drag that follows it.
    virtual bool ClickListenerShouldBeginListening(ClickListener& clickListener) = 0;
    // The press point, then the pointer's point on every frame of the drag.
    virtual void ClickListenerDidReceiveClick(ClickListener& clickListener, Vector3 worldPosition) = 0;
    // The accepted press has ended.
    virtual void ClickListenerDidEndListening(ClickListener& clickListener) = 0;
};

}  // namespace rollover
