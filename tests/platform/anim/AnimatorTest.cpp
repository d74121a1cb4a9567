// Animators as the game drives them: playback in both directions, states chosen by boolean
// parameters, restarts on activation, writes limited to what a clip animates, and clip events.

#include "AnimTestSupport.h"
#include "platform/anim/AnimatedColorSink.h"

namespace rollover::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class AnimatorTest : public AnimFixture {
protected:
    AnimatorTest() {
        // Rises from 0 to 2 over one second and stays there.
        DefineClip("Animations/Rise", R"({"duration": 1, "curves": [{"property": "localPosition.y",
            "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 2}]}]})");
    }

    // An object whose animator has one state playing `clip`.
    Object* SpawnPlaying(const std::string& clip, float speed = 1) {
        json t = json::parse(
            R"({"name": "Gate", "components": [{"type": "Animator", "states": [{"name": "Play"}]}]})");
        t["components"][0]["states"][0]["clip"] = clip;
        t["components"][0]["speed"] = speed;
        const std::string text = t.dump();
        return Spawn(text.c_str());
    }
    static float Y(Object* o) { return o->transform().localPosition().y; }
};

TEST_F(AnimatorTest, PlaysAClipForwardsOrBackwardsAndHoldsItsExactEnd) {
    struct Case {
        float speed;
        // Pose after frames 0, 30, 60 and 90.
        float y[4];
        bool playingAtTheEnd;
    };
    const Case cases[] = {
        {1, {0, 1, 2, 2}, false},         {-1, {2, 1, 0, 0}, false},  // backwards starts from the end
        {0.5f, {0, 0.5f, 1, 1.5f}, true}, {2, {0, 2, 2, 2}, false},  {0, {0, 0, 0, 0}, true},
    };
    std::vector<Object*> gates;
    for (const Case& c : cases) gates.push_back(SpawnPlaying("Animations/Rise", c.speed));
    for (int checkpoint = 0; checkpoint < 4; ++checkpoint) {
        Frames(checkpoint == 0 ? 1 : 30);
        for (size_t i = 0; i < gates.size(); ++i) {
            SCOPED_TRACE("speed " + std::to_string(cases[i].speed) + ", frame " +
                         std::to_string(engine.currentFrame()));
            const float expected = cases[i].y[checkpoint];
            // The ends are exact; the middle of the clip is as exact as the sum of frame times.
            if (expected == 0 || expected == 2) {
                EXPECT_EQ(Y(gates[i]), expected);
            } else {
                EXPECT_NEAR(Y(gates[i]), expected, 1e-5f);
            }
        }
    }
    for (size_t i = 0; i < gates.size(); ++i) {
        auto* animator = gates[i]->GetComponent<Animator>();
        EXPECT_EQ(animator->isPlaying(), cases[i].playingAtTheEnd) << "speed " << cases[i].speed;
    }
    EXPECT_FLOAT_EQ(gates[0]->GetComponent<Animator>()->normalizedTime(), 1.0f);
    EXPECT_FLOAT_EQ(gates[1]->GetComponent<Animator>()->normalizedTime(), 0.0f);

    // Turning the speed negative mid-clip plays back from where the clip is.
    Object* gate = gates[2];  // at 0.75 s
    gate->GetComponent<Animator>()->speed = -1;
    Frames(15);
    EXPECT_NEAR(Y(gate), 1.0f, 1e-5f);
}

TEST_F(AnimatorTest, BooleanParametersChooseTheStateAndAChangeStartsItsClip) {
    DefineClip("Animations/Still", R"({"duration": 1, "loop": true,
        "curves": [{"property": "localPosition.y", "keys": [{"time": 0, "value": -1}]}]})");
    // The default state is listed first: states with conditions still win when theirs hold.
    Object* gate = Spawn(R"({"name": "Gate", "components": [{"type": "Animator", "states": [
        {"name": "Idle", "clip": "Animations/Still"},
        {"name": "Jammed", "clip": "Animations/Still", "when": {"Open": true, "Jammed": true}},
        {"name": "Open", "clip": "Animations/Rise", "when": {"Open": true}}]}]})");
    auto* animator = gate->GetComponent<Animator>();
    Frames(10);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(Y(gate), -1);

    animator->SetBool("Open", true);
    EXPECT_EQ(animator->currentStateName(), "Open");
    EXPECT_TRUE(animator->GetBool("Open"));
    Frames(1);
    EXPECT_EQ(Y(gate), 0);  // the new state shows its first pose on the frame it begins
    Frames(15);
    EXPECT_NEAR(Y(gate), 0.5f, 1e-5f);

    animator->SetBool("Open", true);  // no change: the clip goes on
    animator->SetBool("Unused", false);
    Frames(15);
    EXPECT_NEAR(Y(gate), 1.0f, 1e-5f);

    animator->SetBool("Jammed", true);
    EXPECT_EQ(animator->currentStateName(), "Jammed");
    animator->SetBool("Open", false);
    EXPECT_EQ(animator->currentStateName(), "Idle");

    // Play picks a state whatever the parameters say, and restarts it when it is the current one.
    animator->Play("Open");
    Frames(31);  // the frame it begins at 0 s, then 30 more
    EXPECT_NEAR(Y(gate), 1.0f, 1e-5f);
    animator->Play("Open");
    Frames(1);
    EXPECT_EQ(Y(gate), 0);
    animator->Play("Nope");
    EXPECT_EQ(animator->currentStateName(), "Open");
    EXPECT_EQ(CountLogs(LogLevel::Warning, "Animator on 'Gate' has no state 'Nope'"), 1);

    // With no state whose conditions hold and no default, nothing plays and the pose stays.
    Object* door = Spawn(R"({"components": [{"type": "Animator", "states": [
        {"name": "Open", "clip": "Animations/Rise", "when": {"Open": true}}]}]})");
    door->transform().SetLocalPosition({0, 7, 0});
    Frames(5);
    EXPECT_EQ(door->GetComponent<Animator>()->currentState(), nullptr);
    EXPECT_EQ(Y(door), 7);
}

TEST_F(AnimatorTest, ActivationRestartsTheClipAndDisablingStopsIt) {
    // The animator sits below the object that is switched, as on a box whose opening replays.
    Object* box = Spawn(R"({"name": "Box", "children": [{"name": "Lid", "components": [{"type": "Animator",
        "states": [{"name": "Open", "clip": "Animations/Rise"}]}]}]})");
    Object* lid = &box->transform().Find("Lid")->object();
    auto* animator = lid->GetComponent<Animator>();
    Frames(31);
    EXPECT_NEAR(Y(lid), 1.0f, 1e-5f);

    box->SetActive(false);
    EXPECT_FALSE(animator->isPlaying());
    Frames(30);
    EXPECT_NEAR(Y(lid), 1.0f, 1e-5f);  // nothing advanced or was written while inactive
    box->SetActive(true);
    Frames(1);
    EXPECT_EQ(Y(lid), 0);
    Frames(15);
    EXPECT_NEAR(Y(lid), 0.5f, 1e-5f);

    // Off and on again between two frames also restarts.
    box->SetActive(false);
    box->SetActive(true);
    Frames(1);
    EXPECT_EQ(Y(lid), 0);

    // A disabled animator stops where it is; enabling it again restarts the state.
    Frames(15);
    animator->SetEnabled(false);
    Frames(30);
    EXPECT_NEAR(Y(lid), 0.5f, 1e-5f);
    animator->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Y(lid), 0);
}

TEST_F(AnimatorTest, AClipWritesOnlyWhatItAnimates) {
    DefineClip("Animations/Swing", R"({"duration": 1, "curves": [
        {"target": "Arm", "property": "localEulerAngles.x", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 120}]},
        {"target": "Arm", "property": "localPosition.y", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
        {"target": "Arm", "property": "color", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1, 1, 1, 0]}]},
        {"target": "Arm/Lamp", "property": "active", "keys": [{"time": 0, "value": false}, {"time": 0.5, "value": true}]}]})");
    std::vector<std::pair<std::string, Color>> colours;
    engine.State<AnimatedColorSink>().write = [&](Object& target, const Color& c) {
        colours.emplace_back(target.name(), c);
    };

    Object* gate = Spawn(R"({"name": "Gate", "position": [7, 0, 0],
        "components": [{"type": "Animator", "states": [{"name": "Swing", "clip": "Animations/Swing"}]}],
        "children": [{"name": "Arm", "position": [3, 9, 4], "rotation": [0, 30, 0], "scale": [2, 2, 2],
                      "children": [{"name": "Lamp"}]},
                     {"name": "Post", "position": [1, 1, 1]}]})");
    Transform& arm = *gate->transform().Find("Arm");
    Object& lamp = arm.Find("Lamp")->object();
    Frames(1);
    EXPECT_FALSE(lamp.activeSelf());
    for (int frame = 1; frame <= 60; ++frame) {
        // Code moves the arm along x every frame; the clip never touches x.
        arm.SetLocalPosition({5, arm.localPosition().y, arm.localPosition().z});
        Frames(1);
        if (frame == 29 || frame == 30) {
            EXPECT_EQ(lamp.activeSelf(), frame == 30) << "frame " << frame;
        }
    }
    EXPECT_TRUE(math::Approximately(arm.localPosition(), {5, 1, 4}));
    EXPECT_TRUE(math::Approximately(arm.localScale(), {2, 2, 2}));
    // The x angle passed 90 degrees; the y turn the clip does not animate is kept all the same.
    EXPECT_TRUE(math::SameRotation(arm.localRotation(), math::Euler(120, 30, 0), 1e-4f));
    EXPECT_TRUE(math::Approximately(gate->transform().localPosition(), {7, 0, 0}));
    EXPECT_TRUE(math::Approximately(gate->transform().Find("Post")->localPosition(), {1, 1, 1}));

    ASSERT_EQ(colours.size(), 61u);  // once per frame, through the renderer's hook
    EXPECT_EQ(colours.front().first, "Arm");
    EXPECT_EQ(colours.front().second, Color(0, 0, 0, 1));
    EXPECT_EQ(colours.back().second, Color(1, 1, 1, 0));

    // Without the hook colour curves are skipped and the rest still plays.
    engine.State<AnimatedColorSink>().write = nullptr;
    gate->GetComponent<Animator>()->Play("Swing");
    Frames(31);
    EXPECT_EQ(colours.size(), 61u);
    EXPECT_NEAR(arm.localPosition().y, 0.5f, 1e-5f);
}

struct EventCase {
    const char* name;
    const char* clip;
    float speed;
    int frames;
    std::vector<std::string> notes;
};

class AnimatorEventTest : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {
protected:
    AnimatorEventTest() {
        DefineClip("Animations/Beats", R"({"duration": 1, "events": [
            {"time": 0, "component": "AnimEventProbe", "operation": "Note", "args": ["start"]},
            {"time": 0.25, "target": "Child", "component": "AnimEventProbe", "operation": "Note", "args": ["quarter"]},
            {"time": 0.5, "component": "AnimEventProbe", "operation": "Note", "args": ["half-a"]},
            {"time": 0.5, "component": "AnimEventProbe", "operation": "Note", "args": ["half-b"]},
            {"time": 1, "component": "AnimEventProbe", "operation": "Note", "args": ["end"]}]})");
        DefineClip("Animations/Loop", R"({"duration": 1, "loop": true, "events": [
            {"time": 0, "component": "AnimEventProbe", "operation": "Note", "args": ["zero"]},
            {"time": 0.5, "component": "AnimEventProbe", "operation": "Note", "args": ["half"]}]})");
    }
};

TEST_P(AnimatorEventTest, FireOncePerPassInTimeOrder) {
    const EventCase& c = GetParam();
    json t = json::parse(R"({"name": "Drum", "components": [{"type": "AnimEventProbe"},
        {"type": "Animator", "states": [{"name": "Play"}]}],
        "children": [{"name": "Child", "components": [{"type": "AnimEventProbe"}]}]})");
    t["components"][1]["states"][0]["clip"] = c.clip;
    t["components"][1]["speed"] = c.speed;
    const std::string text = t.dump();
    Spawn(text.c_str());
    Frames(c.frames);
    EXPECT_THAT(notes(), ElementsAreArray(c.notes));
}

INSTANTIATE_TEST_SUITE_P(
    AnimEvents, AnimatorEventTest,
    ::testing::Values(
        EventCase{"Forwards",
                  "Animations/Beats",
                  1,
                  120,
                  {"start@0", "quarter@15", "half-a@30", "half-b@30", "end@60"}},
        EventCase{"Backwards",
                  "Animations/Beats",
                  -1,
                  120,
                  {"end@0", "half-b@30", "half-a@30", "quarter@45", "start@60"}},
        EventCase{"AllInOneFrame",
                  "Animations/Beats",
                  60,
                  5,
                  {"start@0", "quarter@1", "half-a@1", "half-b@1", "end@1"}},
        EventCase{"AllInOneFrameBackwards",
                  "Animations/Beats",
                  -60,
                  5,
                  {"end@0", "half-b@1", "half-a@1", "quarter@1", "start@1"}},
        EventCase{"Looping",
                  "Animations/Loop",
                  1,
                  151,
                  {"zero@0", "half@30", "zero@60", "half@90", "zero@120", "half@150"}},
        EventCase{"LoopingBackwards",
                  "Animations/Loop",
                  -1,
                  151,
                  {"half@30", "zero@60", "half@90", "zero@120", "half@150"}},
        EventCase{
            "OneAndAHalfLoopsInAFrame", "Animations/Loop", 90, 2, {"zero@0", "half@1", "zero@1", "half@1"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AnimatorTest, AnEventThatChangesTheStateEndsThePassItCameFrom) {
    // The event calls a bound operation of the animator itself.
    DefineClip("Animations/Handover", R"({"duration": 1, "events": [
        {"time": 0.5, "component": "Animator", "operation": "SetBool", "args": ["Done", true]},
        {"time": 0.5, "component": "AnimEventProbe", "operation": "Note", "args": ["dropped"]}]})");
    DefineClip("Animations/Next", R"({"duration": 1, "events": [
        {"time": 0, "component": "AnimEventProbe", "operation": "Note", "args": ["next"]}]})");
    Object* o = Spawn(R"({"components": [{"type": "AnimEventProbe"}, {"type": "Animator", "states": [
        {"name": "First", "clip": "Animations/Handover"},
        {"name": "Second", "clip": "Animations/Next", "when": {"Done": true}}]}]})");
    Frames(40);
    EXPECT_EQ(o->GetComponent<Animator>()->currentStateName(), "Second");
    EXPECT_THAT(notes(), ElementsAre("next@31"));
}

TEST_F(AnimatorTest, EditorFieldsRoundTripThroughSerialisation) {
    Object* o = Spawn(R"({"components": [{"type": "Animator", "speed": 0.8, "states": [
        {"name": "Open", "clip": "Animations/Rise", "speed": 2, "when": {"Open": true, "Broken": false}},
        {"name": "Idle"}]}]})");
    std::vector<Ref<Object>> externals;
    WriteContext w{o, {}, true, &externals};
    const json written = Serialize(*o, w)["components"][0];
    EXPECT_EQ(written, json::parse(R"({"type": "Animator", "speed": 0.8, "states": [
        {"name": "Open", "clip": "Animations/Rise", "speed": 2, "when": {"Broken": false, "Open": true}},
        {"name": "Idle", "clip": null, "speed": 1}]})"));
}

}  // namespace
}  // namespace rollover::testing
