// The hit test, taps on buttons, sliders and drop-downs, content bindings and scripted-input lookups.

#include <gmock/gmock.h>

#include "UiTestSupport.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/input/UiAutomation.h"
#include "platform/ui/Button.h"
#include "platform/ui/DevWindow.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace rollover::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Screen 540 x 960 (scale 0.5): a box of size s at offset p covers the centre (270, 480) + p/2 ± s/4.
class UiEventsTest : public UiFixture {
protected:
    // Created anew for each test, outside the canvas. Its calls list records every operation that
    // reaches it as text, such as "Buy 3", in order, so comparing the whole list also proves that
    // nothing else was called.
    UiReceiver* receiver = Object::Create("Receiver")->AddComponent<UiReceiver>();

    // At scale 0.5 the box is 100 x 50 pixels on screen: position (0, 300) puts its centre at
    // (270, 630) and its edges at y 605 and 655. Without bindings the button can still be hit but
    // calls nothing on the receiver.
    Button* MakeButton(Object* parent, std::string name, Vector2 position,
                       std::vector<UiBinding> bindings = {}) {
        Object* o = UiBox(parent, std::move(name), position, {200, 100});
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        b->onClick = std::move(bindings);
        return b;
    }
    // Braced arguments such as {3} become the JSON array [3]. Left null, an operation called from
    // a button gets no argument, while one called from a value binding gets the control's new
    // value.
    UiBinding Bind(std::string operation, json args = nullptr) {
        return UiBinding{&receiver->object(), "UiReceiver", std::move(operation), std::move(args)};
    }
    bool OverUi(Vector2 at) {
        // A frame has to run between the injected move and the question, so that the answer is for
        // the new position. No press is sent, so no button fires.
        engine.input().InjectPointerMove(at);
        Frames(1);
        return engine.input().IsPointerOverUI();
    }
};

TEST_F(UiEventsTest, AButtonFiresOnReleaseOverItselfAndNotWhenReleasedElsewhere) {
    MakeButton(canvasObject, "Shop", {0, 0}, {Bind("Buy", {3})});
    int listened = 0;
    // The listener is added next to the content binding to show that one click runs both, once
    // each.
    canvasObject->transform().Find("Shop")->object().GetComponent<Button>()->AddListener([&] { ++listened; });

    engine.input().InjectPointerDown({270, 480});
    Frames(1);
    EXPECT_THAT(receiver->calls, IsEmpty()) << "a button fires on release, not on press";
    // The release is a little away from the press but still inside the button, which covers x 220
    // to 320 and y 455 to 505, so it counts as a click.
    engine.input().InjectPointerUp({275, 470});
    Frames(1);
    EXPECT_THAT(receiver->calls, ElementsAre("Buy 3"));
    EXPECT_EQ(listened, 1);

    Drag({270, 480}, {20, 20});  // released off the button
    Drag({20, 20}, {270, 480});  // pressed off the button
    EXPECT_THAT(receiver->calls, ElementsAre("Buy 3"));
}

TEST_F(UiEventsTest, TheHitTestIgnoresHiddenPanelsAndNonTargetsAndCountsDisabledButtons) {
    // Bottom to top: a non-target background over the whole screen, a locked (non-interactable)
    // button, and a hidden panel covering the middle that would otherwise take every press.
    Object* background = UiObject(canvasObject, "Background", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    background->AddComponent<Image>()->raycastTarget = false;
    Button* locked = MakeButton(canvasObject, "Locked", {0, 300}, {Bind("Ping")});
    locked->interactable = false;
    Button* open = MakeButton(canvasObject, "Open", {0, -300}, {Bind("Buy", {1})});
    // Anchors from (0, 0) to (1, 1) with no offset or extra size stretch the panel over the whole
    // canvas. As the last sibling it lies above both buttons once it is active.
    Object* cover = UiObject(canvasObject, "Cover", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    cover->AddComponent<Panel>();
    cover->SetActive(false);

    EXPECT_FALSE(OverUi({100, 100})) << "a background that is not a target lets the game have the press";
    EXPECT_TRUE(OverUi({270, 630})) << "a non-interactable button is still UI";
    EXPECT_TRUE(OverUi({270, 330}));
    Tap({270, 630});
    Tap({270, 330});
    // The missing "Ping" matters as much as the "Buy 1": the locked button took its press without
    // firing.
    EXPECT_THAT(receiver->calls, ElementsAre("Buy 1"));

    cover->SetActive(true);
    // The same point was free before. The background there is still no target, so the hit can only
    // come from the cover.
    EXPECT_TRUE(OverUi({100, 100}));
    Tap({270, 330});
    EXPECT_THAT(receiver->calls, ElementsAre("Buy 1")) << "the shown panel is on top of the button";
    EXPECT_TRUE(open->interactable);
}

TEST_F(UiEventsTest, LaterSiblingsAndHigherCanvasesAreOnTop) {
    MakeButton(canvasObject, "First", {0, 0}, {Bind("Buy", {1})});
    MakeButton(canvasObject, "Second", {0, 0}, {Bind("Buy", {2})});
    // Both buttons fill the same box. Only the later sibling may answer, so this tap adds "Buy 2"
    // and no "Buy 1".
    Tap({270, 480});
    Object* popup = Object::Create("Popup");
    popup->AddComponent<Canvas>()->sortOrder = 5;
    MakeButton(popup, "Third", {0, 0}, {Bind("Buy", {3})});
    Tap({270, 480});
    EXPECT_THAT(receiver->calls, ElementsAre("Buy 2", "Buy 3"));
}

TEST_F(UiEventsTest, AButtonBoundInContentCallsItsOperationWithItsConstantArgument) {
    TemplateLibrary::Current().Define(
        "Prefabs/UiTest/Menu",
        json::parse(R"({"name": "Menu", "components": [{"type": "Canvas"}, {"type": "UiReceiver"}],
          "children": [{"name": "Panel", "components": [{"type": "Panel", "raycastTarget": false}],
            "children": [{"name": "ShopButton",
              "components": [{"type": "RectTransform", "sizeDelta": [300, 120], "anchoredPosition": [0, -200]},
                             {"type": "Image", "sprite": "RoundedRect"},
                             {"type": "Button", "onClick": [{"target": "", "component": "UiReceiver",
                                                             "operation": "Buy", "args": [3]}]}]}]}]})"));
    auto menu = TemplateLibrary::Current().Get("Prefabs/UiTest/Menu");
    ASSERT_TRUE(menu);
    Object* root = Instantiate(*menu);
    // The receiver sits on the prefab's root, two levels above the button, so the call checked
    // below shows that the binding found its way out of the button's own object.
    auto* menuReceiver = root->GetComponent<UiReceiver>();

    const UiAutomation& automation = engine.State<UiAutomation>();
    Vector2 centre;
    std::string error;
    // The path starts below the canvas object, so "Menu" is not part of it. On failure the reason
    // is left in error.
    ASSERT_TRUE(automation.locate("Panel/ShopButton", centre, error)) << error;
    // The anchored y of -200 is halved by the scale: 480 - 100 = 380.
    EXPECT_EQ(centre, Vector2(270, 380));
    Tap(centre);
    EXPECT_THAT(menuReceiver->calls, ElementsAre("Buy 3"));
}

TEST_F(UiEventsTest, AnUnknownBoundOperationIsAnErrorNamingTheFileAndTheField) {
    struct Case {
        const char* binding;
        const char* where;
        const char* message;
    };
    const Case cases[] = {
        {R"({"target": "", "component": "UiReceiver", "operation": "Sell"})", "/onClick/0/operation",
         "unknown operation 'Sell' of UiReceiver"},
        {R"({"target": "", "component": "MenuManagerX", "operation": "Buy", "args": [1]})",
         "/onClick/0/component", "unknown component 'MenuManagerX'"},
        {R"({"target": "", "component": "UiReceiver", "operation": "Buy", "args": ["three"]})",
         "/onClick/0/args/0", "expected an integer"},
        {R"({"target": "", "component": "UiReceiver", "operation": "Buy"})", "/onClick/0/args",
         "expected 1 argument(s)"},
        {R"({"target": "Nowhere", "component": "UiReceiver", "operation": "Ping"})", "/onClick/0/target",
         "missing referenced path 'Nowhere'"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binding);
        // A path of its own for each case keeps one definition from standing in for another.
        const std::string path = "Prefabs/UiTest/Bad" + std::to_string(n++);
        TemplateLibrary::Current().Define(
            path,
            json{{"name", "Bad"},
                 {"components",
                  json::array({{{"type", "UiReceiver"}},
                               {{"type", "Button"}, {"onClick", json::array({json::parse(c.binding)})}}})}});
        ContentError error;
        // Bad bindings are refused when the file is loaded, before anything is instantiated or
        // pressed. That includes a target path that leads nowhere.
        EXPECT_EQ(TemplateLibrary::Current().Load(path, error), nullptr);
        // The Button is the second component, after the UiReceiver, so a wrong argument is
        // reported at /components/1/onClick/0/args/0.
        EXPECT_EQ(error.jsonPath, std::string("/components/1") + c.where);
        EXPECT_THAT(error.file, HasSubstr(path));
        EXPECT_THAT(error.message, HasSubstr(c.message));
    }
}

TEST_F(UiEventsTest, ADropdownFiresWhenItsValueChangesUnlessSetWithoutNotify) {
    Object* o = UiBox(canvasObject, "Language", {0, 0}, {400, 100});
    auto* dd = o->AddComponent<Dropdown>();
    dd->options = {"English", "Ελληνικά", "Русский"};
    dd->onValueChanged = {UiValueBinding{Bind("Pick")}};

    dd->SetValue(2);
    dd->SetValue(2);  // no change, no event
    // This silent step makes the next call a change: 9 is clamped to 2, which differs from 1, so a
    // second "Pick 2" is sent. Were the value still 2, nothing would fire.
    dd->SetValueWithoutNotify(1);
    dd->SetValue(9);  // clamped to the last option
    EXPECT_THAT(receiver->calls, ElementsAre("Pick 2", "Pick 2"));
    EXPECT_EQ(dd->value(), 2);

    // Tap it open, then tap the first option (rows of the box's height, below it).
    const UiAutomation& automation = engine.State<UiAutomation>();
    Tap({270, 480});
    ASSERT_TRUE(dd->isOpen());
    Vector2 option;
    std::string error;
    ASSERT_TRUE(automation.locate("Language/#0", option, error)) << error;
    // The box is 100 units high, 50 pixels on screen, so the first row's centre is one row below
    // the box's centre at 480.
    EXPECT_EQ(option, Vector2(270, 480 - 50));
    EXPECT_EQ(automation.hitPath(option), "Language/#0");
    EXPECT_EQ(automation.hitPath({20, 900}), "Language") << "an open list takes every press";
    // Choosing a row closes the list and sets the value. Going from 2 to 0 is a change, so it
    // notifies just as SetValue does.
    Tap(option);
    EXPECT_FALSE(dd->isOpen());
    EXPECT_THAT(receiver->calls, ElementsAre("Pick 2", "Pick 2", "Pick 0"));

    Tap({270, 480});
    Tap({20, 900});  // outside: closes without a choice
    EXPECT_FALSE(dd->isOpen());
    EXPECT_EQ(receiver->calls.size(), 3u);
}

TEST_F(UiEventsTest, ASliderFollowsTheDragAndPassesItsValue) {
    Object* o = UiBox(canvasObject, "Volume", {0, 0}, {800, 80});  // x from 70 to 470
    auto* slider = o->AddComponent<Slider>();
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // The three bindings differ in what they receive: Pick gets the value as an integer, Volume as
    // a float, and Buy has arguments of its own, so it gets 7 whatever the value is.
    slider->onValueChanged = {UiValueBinding{Bind("Pick")}, UiValueBinding{Bind("Volume")},
                              UiValueBinding{Bind("Buy", {7})}};

    // The position is (170 - 70) / 400 = 0.25 of the track, and 0.25 * 10 = 2.5. The value changes
    // on the press already, without waiting for a release.
    engine.input().InjectPointerDown({170, 480});  // a quarter: 2.5 rounds to 3 (away from zero)
    Frames(1);
    // The pointer is now outside the slider and even off the 540-pixel screen, yet the drag goes
    // on because it began on the slider.
    engine.input().InjectPointerMove({900, 480});  // past the end: clamped
    Frames(1);
    engine.input().InjectPointerUp();
    Frames(1);
    EXPECT_EQ(slider->value(), 10);
    // Two value changes times three bindings, in binding order within each change. The release
    // adds nothing.
    EXPECT_THAT(receiver->calls,
                ElementsAre("Pick 3", "Volume 3.000000", "Buy 7", "Pick 10", "Volume 10.000000", "Buy 7"));

    // The tap below would set 3 on a working slider, so starting from 4 makes an unwanted change
    // visible. Setting it silently keeps the call count at six.
    slider->SetValueWithoutNotify(4);
    slider->interactable = false;
    Tap({170, 480});
    EXPECT_EQ(slider->value(), 4);
    EXPECT_EQ(receiver->calls.size(), 6u);
}

TEST_F(UiEventsTest, AValueBindingWithoutArgsNeedsAnOperationOfOneNumber) {
    ReadContext ctx;
    // The reading is done without resolving references, as there is no object tree here for the
    // target to be looked up in.
    ctx.resolve = false;
    UiValueBinding b;
    EXPECT_TRUE(FieldCodec<UiValueBinding>::Read(
        json::parse(R"({"target": "", "component": "UiReceiver", "operation": "Pick"})"), b, ctx, "/v"));
    // An operation that takes no argument is accepted too; the value is then not needed.
    EXPECT_TRUE(FieldCodec<UiValueBinding>::Read(
        json::parse(R"({"target": "", "component": "UiReceiver", "operation": "Ping"})"), b, ctx, "/v"));
    EXPECT_FALSE(FieldCodec<UiValueBinding>::Read(
        json::parse(R"({"target": "", "component": "UiReceiver", "operation": "Named"})"), b, ctx, "/v"));
    // The path passed to Read is the prefix of the reported one, and the operation is blamed, not
    // the absent args.
    EXPECT_EQ(ctx.error.jsonPath, "/v/operation");
    // The first context already holds an error, so the valid case gets a clean one. With its text
    // argument written out, Named no longer depends on the control's number.
    ReadContext fresh;
    fresh.resolve = false;
    EXPECT_TRUE(FieldCodec<UiValueBinding>::Read(
        json::parse(R"({"target": "", "component": "UiReceiver", "operation": "Named", "args": ["x"]})"), b,
        fresh, "/v"));
}

TEST_F(UiEventsTest, AutomationLocatesByPathAndReportsWhatAPressWouldReach) {
    Object* menu = UiObject(canvasObject, "MainMenuPanel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Button* shop = MakeButton(menu, "ShopButton", {0, 0});
    Object* label = UiObject(&shop->object(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    label->AddComponent<Image>();  // a target inside the button: the press still goes to the button
    const UiAutomation& automation = engine.State<UiAutomation>();

    Vector2 centre;
    std::string error;
    ASSERT_TRUE(automation.locate("MainMenuPanel/ShopButton", centre, error)) << error;
    EXPECT_EQ(centre, Vector2(270, 480));
    // The label covers the whole button and is hit first, but the path given is that of the button
    // that would receive the press.
    EXPECT_EQ(automation.hitPath(centre), "MainMenuPanel/ShopButton");
    EXPECT_EQ(automation.hitPath({10, 10}), "");

    // 600 units are 300 pixels, so the popup spans x 120 to 420 and y 330 to 630 and hides the
    // button as a later sibling.
    Object* popup = UiBox(canvasObject, "Popup", {0, 0}, {600, 600});
    popup->AddComponent<Panel>();
    EXPECT_EQ(automation.hitPath(centre), "Popup");

    menu->SetActive(false);
    EXPECT_FALSE(automation.locate("MainMenuPanel/ShopButton", centre, error));
    EXPECT_EQ(error, "the UI object is hidden");
    // The parent is still hidden here, yet a missing child is reported as missing, so the two
    // errors can be told apart.
    EXPECT_FALSE(automation.locate("MainMenuPanel/Nothing", centre, error));
    EXPECT_EQ(error, "no UI object at that path");
}

TEST_F(UiEventsTest, ShowingAndHidingAPanelWritesPanelEvents) {
    std::vector<json> trace;
    // Keeps only panel events, and of those only the two fields compared below, so other trace
    // lines and fields cannot upset the test.
    engine.trace().SetSink([&](const json& line) {
        if (line["event"] == "panel") trace.push_back({{"panel", line["panel"]}, {"shown", line["shown"]}});
    });
    Object* shopPanel = UiBox(canvasObject, "ShopPanel", {0, 0}, {100, 100});
    shopPanel->AddComponent<Panel>();
    shopPanel->SetActive(false);
    shopPanel->SetActive(false);
    Object* child = UiBox(shopPanel, "Inner", {0, 0}, {10, 10});  // decoration: never reported
    // The flag is set after the component is added. That is early enough because ShopPanel is
    // inactive at this point, so Inner has not been shown yet.
    child->AddComponent<Panel>()->traceVisibility = false;
    canvasObject->SetActive(false);
    shopPanel->SetActive(true);  // still hidden: the canvas is inactive
    canvasObject->SetActive(true);
    shopPanel->GetComponent<Panel>()->SetEnabled(false);  // not a hide
    // The three events come from adding the Panel to an active object, from the first
    // SetActive(false), and from the canvas becoming active again. A panel counts as shown only
    // while all its parents are active too, and repeating a state writes nothing.
    EXPECT_THAT(trace, ElementsAre(json{{"panel", "ShopPanel"}, {"shown", true}},
                                   json{{"panel", "ShopPanel"}, {"shown", false}},
                                   json{{"panel", "ShopPanel"}, {"shown", true}}));
}

TEST_F(UiEventsTest, ADeveloperWindowTakesItsPressesAndKeepsThemFromTheCanvas) {
    MakeButton(canvasObject, "Under", {0, 850}, {Bind("Ping")});  // y 880 to 930, under the window
    struct Dev : Component {
        int resets = 0;
        // The window exists only through these calls, repeated in each frame's Update. Button
        // returns true in the frame in which it is clicked, so one tap adds one reset.
        void Update() override {
            DevWindow::Begin("Tuning", {{0, 700}, {540, 960}});  // rows of 32 px below a 32 px title
            if (DevWindow::Button("Reset")) ++resets;            // y 893 to 922
            DevWindow::End();
        }
    };
    auto* dev = Object::Create("Dev")->AddComponent<Dev>();
    // Lets Update declare the window once before the tap, so that there is something to take the
    // press.
    Frames(1);
    Tap({270, 905});
    EXPECT_EQ(dev->resets, 1);
    EXPECT_TRUE(engine.input().IsPointerOverUI());
    // A developer window is reported by its title under DevWindow/, not by the canvas button that
    // lies at the same point.
    EXPECT_EQ(engine.State<UiAutomation>().hitPath({270, 905}), "DevWindow/Tuning");
    Drag({270, 905}, {270, 600});  // released off the button
    EXPECT_EQ(dev->resets, 1);
    EXPECT_THAT(receiver->calls, IsEmpty()) << "the canvas button under the window never saw a press";
}

}  // namespace
}  // namespace rollover::testing
