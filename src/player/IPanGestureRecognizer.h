#pragma once

namespace rollover {

class PanGestureRecognizer;

// Receiver of a pan gesture recognizer's callbacks, in slot order.
class IPanGestureRecognizer {
public:
    virtual ~IPanGestureRecognizer() = default;
    // Asked when a press begins; false makes the recognizer ignore the press.
    virtual bool PanGestureRecognizerShouldStartListening(PanGestureRecognizer& recognizer) = 0;
    // A touch has begun and is tracked.
    virtual void PanGestureRecognizerDidStartListening(PanGestureRecognizer& recognizer) = 0;
    // One value on every fixed step while the touch lasts (also 0) and on every fixed step of a fling.
    virtual void PanGestureRecognizerDidChangeValue(PanGestureRecognizer& recognizer, float value) = 0;
    // The touch has ended; the fling velocity has already been computed.
    virtual void PanGestureRecognizerDidEndListening(PanGestureRecognizer& recognizer) = 0;
};

}  // namespace rollover
