#pragma once
// Shared helpers of the UI tests: the UI types registered, a receiver of bound operations, and a
// small way to build UI trees in code.

#include <string>
#include <vector>

#include "platform/content/Registry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"
#include "support/EngineFixture.h"

namespace rollover::testing {

// Records the bound operations it receives.
struct UiReceiver : Component {
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void Buy(int item) { calls.push_back("Buy " + std::to_string(item)); }
    void Volume(float v) { calls.push_back("Volume " + std::to_string(v)); }
    void Pick(int index) { calls.push_back("Pick " + std::to_string(index)); }
    void Named(std::string s) { calls.push_back("Named " + s); }
};

inline void EnsureUiTypes() {
    ComponentRegistry& r = Registry();
    if (!r.Find("Canvas")) RegisterUiTypes(r);
    if (!r.Find("UiReceiver")) {
        r.Add<UiReceiver>("UiReceiver")
            .Operation("Ping", &UiReceiver::Ping)
            .Operation("Buy", &UiReceiver::Buy)
            .Operation("Volume", &UiReceiver::Volume)
            .Operation("Pick", &UiReceiver::Pick)
            .Operation("Named", &UiReceiver::Named);
    }
}

// A UI object under `parent` with a RectTransform.
inline Object* UiObject(Object* parent, std::string name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                        Vector2 position, Vector2 size) {
    Object* o = Object::Create(std::move(name));
    if (parent) o->transform().SetParent(&parent->transform(), false);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return o;
}

// A centred fixed-size UI object.
inline Object* UiBox(Object* parent, std::string name, Vector2 position, Vector2 size) {
    return UiObject(parent, std::move(name), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

class UiFixture : public EngineFixture {
protected:
    UiFixture() {
        EnsureUiTypes();
        canvasObject = Object::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }

    // A press at `at` on one frame and the release at `to` on the next.
    void Tap(Vector2 at) { Drag(at, at); }
    void Drag(Vector2 at, Vector2 to) {
        engine.input().InjectPointerDown(at);
        Frames(1);
        engine.input().InjectPointerUp(to);
        Frames(1);
    }

    Object* canvasObject;
    Canvas* canvas;
};

}  // namespace rollover::testing
