// Templates: nested prefabs with overrides, references, live copies, serialisation round trips and
// the errors bad content gives.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "platform/content/Instantiate.h"
#include "platform/content/Preloader.h"
#include "platform/content/TemplateLibrary.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

// Turns prefab JSON into parsed templates, instantiates those into live objects and compares the
// result with what was written. A local component, Probe, is registered with the type registry,
// and the fixture defines Prefabs/Lid and Effects/Pop in memory for the tests to nest, override,
// copy and refer to. A test defines its own prefab on top of these before it loads or instantiates
// one. Failures show in two ways: Load fills a ContentError with the file and JSON path, while
// Instantiate by name leaves a line in the fixture's logs. Two tests point the library at a
// temporary folder instead, to cover reading from disk.
enum class Flavour { Plain, Sour, Sweet };

// Carries a field for each kind of value the tests convert from JSON: numbers, text, a vector, a
// colour, an enum, a list, references to objects and components, and a reference to a template.
// The last two members are not registered; Awake fills them, so a test can tell what was already
// set at that moment.
struct Probe : Component {
    int hp = 1;
    float weight = 0.5f;
    std::string label;
    Vector3 offset{0, 0, 0};
    Color tint = Color::white;
    Flavour flavour = Flavour::Plain;
    std::vector<int> steps;
    Ref<Object> target;
    Ref<Probe> partner;
    std::vector<Ref<Probe>> friends;
    TemplateRef effect;
    // Named like the entry's own keys, so they can only be written inside "fields".
    Flavour type = Flavour::Plain;
    // Hides the base's enabled() function, so code holding a Probe must write Component::enabled()
    // or go through a base pointer to read the component's own switch.
    bool enabled = false;
    // Stays at -1 until Awake runs, so a match with hp shows both that Awake ran and that it saw
    // the loaded value.
    int awakeHpSeen = -1;
    bool partnerSetInAwake = false;
    void Awake() override {
        awakeHpSeen = hp;  // fields are set before Awake
        partnerSetInAwake = static_cast<bool>(partner);
    }
    void Hit(int amount) { hp -= amount; }
};

// The fixture's constructor runs once for each test, but the registry outlives them, so the static
// flag lets only the first call register anything.
void RegisterProbe() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = Registry();
    // Content spells an enum value by these names; one that is not in the list, such as "Salty",
    // is refused at load with "unknown Flavour value".
    r.Enum<Flavour>("Flavour",
                    {{"Plain", Flavour::Plain}, {"Sour", Flavour::Sour}, {"Sweet", Flavour::Sweet}});
    // The names given here are the keys that content must use: "hpp" for "hp" is an unknown field.
    // awakeHpSeen and partnerSetInAwake are left out, so what they hold comes from Awake and not
    // from JSON.
    r.Add<Probe>("Probe")
        .Field("hp", &Probe::hp)
        .Field("weight", &Probe::weight)
        .Field("label", &Probe::label)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Field("flavour", &Probe::flavour)
        .Field("steps", &Probe::steps)
        .Field("target", &Probe::target)
        .Field("partner", &Probe::partner)
        .Field("friends", &Probe::friends)
        .Field("effect", &Probe::effect)
        .Field("type", &Probe::type)
        .Field("enabled", &Probe::enabled)
        .Operation("Hit", &Probe::Hit);
}

class TemplateTest : public EngineFixture {
protected:
    TemplateTest() {
        RegisterProbe();
        // With a root that does not exist, a template that no test has defined is simply missing
        // and cannot be picked up from real content by accident.
        library.SetRoot("/nonexistent-content-root");
        // Paths in references start at this prefab's own root: "Handle/Knob" names the grandchild,
        // and the knob's partner leads back to the Probe on the Lid. Both must still hold when the
        // Lid is nested in another prefab.
        library.Define("Prefabs/Lid", json::parse(R"({
            "name": "Lid",
            "components": [{"type": "Probe", "hp": 2, "target": "Handle/Knob"}],
            "children": [{"name": "Handle", "children": [{"name": "Knob",
                "components": [{"type": "Probe", "label": "knob", "partner": ""}]}]}]})"));
        library.Define("Effects/Pop", json::parse(R"({"name": "Pop"})"));
    }
    // The shared current library and not a copy, so what a test defines here is also what
    // Instantiate finds by name.
    TemplateLibrary& library = TemplateLibrary::Current();
};

TEST_F(TemplateTest, ANestedPrefabWithOverridesInstantiatesAsWritten) {
    // Override keys are paths inside the nested Lid: "Handle/Knob" switches the knob off and lifts
    // its hp from the default 1 to 9. Jar's own references start at Jar instead, so the same knob
    // is "Lid/Handle/Knob" there.
    library.Define("Prefabs/Jar", json::parse(R"({
        "name": "Jar", "tag": "Obstacle", "position": [1, 2, 3], "rotation": [0, 90, 0],
        "components": [{"type": "Probe", "hp": 5, "weight": 0.25, "label": "jar", "offset": [0, 1.5, 0],
                        "tint": "#ff8000", "flavour": "Sour", "steps": [3, 1, 2], "partner": "Lid/Handle/Knob",
                        "friends": ["", "Lid"], "effect": "Effects/Pop"}],
        "children": [{"prefab": "Prefabs/Lid", "position": [0, 1, 0],
                      "overrides": {"Handle/Knob": {"active": false, "components": {"Probe": {"hp": 9}}},
                                    "": {"tag": "Lid"}}}]})"));
    auto t = library.Get("Prefabs/Jar");
    // ASSERT and not EXPECT, because the next step dereferences t. The first log line then tells
    // why the prefab did not load.
    ASSERT_NE(t, nullptr) << (logs.empty() ? "" : logs[0].text);

    Object* jar = Instantiate(*t);
    ASSERT_NE(jar, nullptr);
    EXPECT_EQ(jar->name(), "Jar");
    EXPECT_EQ(jar->tag(), "Obstacle");
    EXPECT_TRUE(math::Approximately(jar->transform().position(), {1, 2, 3}));
    EXPECT_NEAR(jar->transform().eulerAngles().y, 90.0f, 1e-3f);

    auto* probe = jar->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->hp, 5);
    EXPECT_EQ(probe->awakeHpSeen, 5);
    EXPECT_TRUE(probe->partnerSetInAwake);  // references resolve before Awake
    EXPECT_FLOAT_EQ(probe->weight, 0.25f);
    EXPECT_EQ(probe->label, "jar");
    EXPECT_EQ(probe->flavour, Flavour::Sour);
    EXPECT_THAT(probe->steps, ::testing::ElementsAre(3, 1, 2));
    // The green byte of #ff8000 is hex 80, which is 128, so the channel comes to 128 / 255, about
    // 0.502.
    EXPECT_FLOAT_EQ(probe->tint.g, 128.0f / 255.0f);
    ASSERT_TRUE(probe->effect);
    // The field refers to the parsed template and not to an object in the scene, so its root can
    // be read without instantiating Pop.
    EXPECT_EQ(probe->effect.get()->root.name, "Pop");

    Object* lid = &jar->transform().Find("Lid")->object();
    EXPECT_EQ(lid->tag(), "Lid");
    Object* knob = &jar->transform().Find("Lid/Handle/Knob")->object();
    EXPECT_FALSE(knob->activeSelf());
    EXPECT_EQ(knob->GetComponent<Probe>()->hp, 9);  // a grandchild's field overridden
    // The nested prefab's own references are paths from its own root.
    EXPECT_EQ(lid->GetComponent<Probe>()->target.get(), knob);
    EXPECT_EQ(knob->GetComponent<Probe>()->partner.get(), lid->GetComponent<Probe>());
    // The path names an object and the field's type picks the Probe on it. That the knob is
    // inactive does not keep the reference from resolving.
    EXPECT_EQ(probe->partner.get(), knob->GetComponent<Probe>());
    ASSERT_EQ(probe->friends.size(), 2u);
    // The list keeps the order it was written in: Jar's own Probe first, then the one on the Lid.
    EXPECT_EQ(probe->friends[0].get(), probe);
    EXPECT_EQ(probe->friends[1].get(), lid->GetComponent<Probe>());

    // The same queries work on the parsed template.
    const TypeInfo* probeType = Registry().Find("Probe");
    // Jar, Lid and knob carry one Probe each, which makes 3; without the switched-off knob it is
    // 2.
    EXPECT_EQ(t->ComponentsInChildren(*probeType).size(), 2u);  // the knob is inactive
    EXPECT_EQ(t->ComponentsInChildren(*probeType, true).size(), 3u);
    int hp = 0;
    // The search begins at the root itself, so the first match is Jar's Probe with hp 5 and not
    // the Lid's with hp 2.
    EXPECT_TRUE(t->ComponentInChildren(*probeType)->Get("hp", hp));
    EXPECT_EQ(hp, 5);
}

// A copy has to tell two kinds of reference apart: one that points into the copied tree must
// follow the copy, while one that points elsewhere must go on naming the same object.
TEST_F(TemplateTest, ACopyRemapsReferencesInsideTheTreeAndKeepsThoseOutside) {
    Object* outside = Object::Create("Outside");
    Object* original = Instantiate("Prefabs/Lid");
    ASSERT_NE(original, nullptr);
    auto* knobProbe = original->transform().Find("Handle/Knob")->object().GetComponent<Probe>();
    // Both values are changed on the live object, so the copy can match them only if it is taken
    // from that object. A second instance of Prefabs/Lid would have no target on its knob and hp
    // 1.
    knobProbe->target = outside;
    knobProbe->hp = 42;

    Object* copy = Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    Object* copyKnob = &copy->transform().Find("Handle/Knob")->object();
    // Rules out that the copy shares its children with the original, in which case the remapping
    // check below would prove nothing.
    EXPECT_NE(copyKnob, &original->transform().Find("Handle/Knob")->object());
    EXPECT_EQ(copy->GetComponent<Probe>()->target.get(), copyKnob);     // remapped into the copy
    EXPECT_EQ(copyKnob->GetComponent<Probe>()->target.get(), outside);  // kept
    EXPECT_EQ(copyKnob->GetComponent<Probe>()->hp, 42);

    // Serialising the copy gives the same tree as serialising the original.
    std::vector<Ref<Object>> ea, eb;
    // Each tree is written against its own root, so references inside it come out as the same
    // paths although the objects differ.
    WriteContext wa{&*original, {}, true, &ea};
    WriteContext wb{copy, {}, true, &eb};
    EXPECT_EQ(Serialize(*original, wa), Serialize(*copy, wb));
}

// Beside "type", the key "enabled" is the component's own switch. The same key inside "fields"
// would set Probe's member of that name instead.
TEST_F(TemplateTest, AComponentCanShipDisabledAndStaysSoThroughACopy) {
    library.Define("Prefabs/Off",
                   json::parse(R"({"components": [{"type": "Probe", "enabled": false, "hp": 3}]})"));
    Object* o = Instantiate("Prefabs/Off");
    ASSERT_NE(o, nullptr);
    // GetComponents still lists a disabled component, unlike the lookup below. The pointer comes
    // from components() as the base type, so enabled() on it is the switch and not Probe's field.
    auto* probe = o->GetComponents<Probe>().empty() ? nullptr : o->components()[0].get();
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(probe->enabled());
    EXPECT_EQ(o->GetComponentInChildren<Probe>(), nullptr);  // lookups skip disabled components
    Object* copy = Instantiate(*o);
    EXPECT_FALSE(copy->components()[0]->enabled());
}

// Arguments reach an operation as a JSON array. A call whose arguments do not fit returns false
// and must leave the object as it was.
TEST_F(TemplateTest, BoundOperationsTakeConstantArguments) {
    Object* lid = Instantiate("Prefabs/Lid");
    auto* probe = lid->GetComponent<Probe>();
    const OperationInfo* hit = Registry().Find("Probe")->FindOperation("Hit");
    ASSERT_NE(hit, nullptr);
    std::string error;
    // The Lid's Probe starts with hp 2, so a Hit of 1 leaves 1.
    EXPECT_TRUE(hit->invoke(*probe, json::array({1}), error));
    EXPECT_EQ(probe->hp, 1);
    // A string where an int is wanted, then no argument at all: neither may reach Hit, so hp is
    // still 1 afterwards.
    EXPECT_FALSE(hit->invoke(*probe, json::array({"x"}), error));
    EXPECT_FALSE(hit->invoke(*probe, json::array(), error));
    EXPECT_EQ(probe->hp, 1);
}

TEST_F(TemplateTest, FieldsNamedLikeTheEntryKeysLoadOverrideAndRoundTrip) {
    // hp stands beside "fields" in the first entry, which shows that one entry may use both
    // places. The override names a single field of the nested Probe, so its hp must stay at the
    // prefab's 2.
    library.Define("Prefabs/Named", json::parse(R"({
        "components": [{"type": "Probe", "hp": 4, "fields": {"type": "Sour", "enabled": true}}],
        "children": [{"prefab": "Prefabs/Lid", "name": "Lid",
                      "overrides": {"": {"components": {"Probe": {"fields": {"type": "Sweet"}}}}}}]})"));
    Object* o = Instantiate("Prefabs/Named");
    ASSERT_NE(o, nullptr) << (logs.empty() ? "" : logs[0].text);
    auto* probe = o->GetComponent<Probe>();
    EXPECT_EQ(probe->hp, 4);
    EXPECT_EQ(probe->type, Flavour::Sour);
    EXPECT_TRUE(probe->enabled);
    EXPECT_TRUE(probe->Component::enabled());  // the field, not the component's switch
    auto* lid = o->transform().Find("Lid")->object().GetComponent<Probe>();
    EXPECT_EQ(lid->type, Flavour::Sweet);
    EXPECT_EQ(lid->hp, 2);  // the rest of the nested prefab's values stay

    // The serialiser keeps the component's name and writes such fields inside "fields".
    std::vector<Ref<Object>> externals;
    WriteContext w{o, {}, true, &externals};
    const json tree = Serialize(*o, w);
    EXPECT_EQ(tree["components"][0]["type"], "Probe");
    EXPECT_EQ(tree["components"][0]["fields"]["type"], "Sour");
    // A live copy must carry these fields too. The nested Lid has to stay Sweet, although its own
    // prefab leaves type at the default Plain.
    Object* copy = Instantiate(*o);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Probe>()->type, Flavour::Sour);
    EXPECT_TRUE(copy->GetComponent<Probe>()->enabled);
    EXPECT_EQ(copy->transform().Find("Lid")->object().GetComponent<Probe>()->type, Flavour::Sweet);
}

// One broken prefab with the error it must give. The path is compared in full, the message only as
// a part of the text. The name becomes the end of the test's name, so it must be unique and made
// of letters and digits.
struct BadCase {
    const char* name;
    const char* json;
    const char* path;
    const char* message;
};

// Builds on the template fixture because the cases need Probe registered and Prefabs/Lid defined;
// without Probe, a wrong field would be reported as an unknown component instead.
class BadContentTest : public TemplateTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadContentTest, NamesTheFileAndTheJsonPath) {
    // Content is checked at Load, so a broken prefab can be defined first. Having no file of its
    // own, it appears in the error as "<defined Prefabs/Bad>".
    library.Define("Prefabs/Bad", json::parse(GetParam().json));
    ContentError error;
    EXPECT_EQ(library.Load("Prefabs/Bad", error), nullptr);
    EXPECT_EQ(error.file, "<defined Prefabs/Bad>");
    EXPECT_EQ(error.jsonPath, GetParam().path);
    EXPECT_THAT(error.message, ::testing::HasSubstr(GetParam().message));
}

// Paths are JSON pointers with array positions as numbers from 0: "/components/0/bursts/0/count"
// is the count of the first burst of the first component. A vector of the wrong length is reported
// at the field, not at one of its numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadContentTest,
    ::testing::Values(
        BadCase{"UnknownComponent", R"({"components": [{"type": "Nope"}]})", "/components/0/type",
                "unknown component"},
        BadCase{"UnknownField", R"({"components": [{"type": "Probe", "hpp": 1}]})", "/components/0/hpp",
                "unknown field"},
        BadCase{"WrongType", R"({"children": [{"components": [{"type": "Probe", "hp": "many"}]}]})",
                "/children/0/components/0/hp", "expected an integer"},
        BadCase{"WrongVector", R"({"components": [{"type": "Probe", "offset": [1, 2]}]})",
                "/components/0/offset", "3 numbers"},
        BadCase{"UnknownEnum", R"({"components": [{"type": "Probe", "flavour": "Salty"}]})",
                "/components/0/flavour", "unknown Flavour value"},
        BadCase{"MissingNestedPrefab", R"({"children": [{"prefab": "Prefabs/Gone"}]})", "/children/0/prefab",
                "missing template"},
        BadCase{"MissingReferencedTemplate",
                R"({"components": [{"type": "Probe", "effect": "Effects/Gone"}]})", "/components/0/effect",
                "missing template"},
        BadCase{"MissingReferencedPath", R"({"components": [{"type": "Probe", "target": "No/Such"}]})",
                "/components/0/target", "missing referenced path"},
        BadCase{"BadOverridePath", R"({"children": [{"prefab": "Prefabs/Lid", "overrides": {"Nope": {}}}]})",
                "/children/0/overrides/Nope", "no object"},
        BadCase{"UnknownKey", R"({"colour": 1})", "/colour", "unknown key"},
        // An override's "type" would be taken for a field but names none: it must not pass unread.
        BadCase{
            "OverrideWithEntryKey",
            R"({"children": [{"prefab": "Prefabs/Lid", "overrides": {"": {"components": {"Probe": {"type": "Sour"}}}}}]})",
            "/children/0/overrides//components/Probe/type", "goes in \"fields\""},
        BadCase{"FieldGivenTwice", R"({"components": [{"type": "Probe", "hp": 1, "fields": {"hp": 2}}]})",
                "/components/0/fields/hp", "given twice"},
        BadCase{"FieldsNotAnObject", R"({"components": [{"type": "Probe", "fields": [1]}]})",
                "/components/0/fields", "expected an object"},
        BadCase{"UnknownNestedField", R"({"components": [{"type": "Probe", "fields": {"tipe": 1}}]})",
                "/components/0/fields/tipe", "unknown field"},
        // Counts that would exhaust memory are refused at load.
        BadCase{"TooManyParticles",
                R"({"components": [{"type": "ParticleSystem", "maxParticles": 2000000000}]})",
                "/components/0/maxParticles", "expected 1 to 100000, not 2000000000"},
        BadCase{
            "HugeBurst",
            R"({"components": [{"type": "ParticleSystem", "bursts": [{"time": 0, "count": 2000000000}]}]})",
            "/components/0/bursts/0/count", "at most 100000"},
        BadCase{"BadLayer", R"({"layer": 40})", "/layer", "0 to 31"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TemplateTest, MalformedJsonAndUnsafePathsAreErrorsNotCrashes) {
    const std::string dir = ::testing::TempDir() + "/rollover-template-test";
    std::filesystem::create_directories(dir + "/Prefabs");
    { std::ofstream(dir + "/Prefabs/Broken.json") << R"({"name": "x", )"; }
    // Replaces the fixture's missing root with a real folder. A name is looked up as the root, the
    // name and ".json".
    library.SetRoot(dir);
    ContentError error;
    EXPECT_EQ(library.Load("Prefabs/Broken", error), nullptr);
    EXPECT_EQ(error.file, dir + "/Prefabs/Broken.json");
    EXPECT_THAT(error.message, ::testing::HasSubstr("malformed JSON"));

    // Names that climb above the root with ".." give no template, and asking for them logs
    // nothing, as the check of the empty log confirms.
    EXPECT_FALSE(library.Exists("../etc/passwd"));
    EXPECT_EQ(library.TryGet("../Prefabs/Broken"), nullptr);
    EXPECT_EQ(library.TryGet("Prefabs/Absent"), nullptr);
    EXPECT_TRUE(logs.empty());  // TryGet of a missing template is silent
    EXPECT_EQ(Instantiate("Prefabs/Absent"), nullptr);
    // Instantiate by name does report a missing template, so this single line is its own.
    EXPECT_EQ(logs.size(), 1u);
    std::filesystem::remove_all(dir);
}

// The loop has to be noticed while loading, since expanding a prefab that holds itself would never
// end.
TEST_F(TemplateTest, APrefabThatContainsItselfIsAnError) {
    library.Define("Prefabs/Loop", json::parse(R"({"children": [{"prefab": "Prefabs/Loop"}]})"));
    ContentError error;
    EXPECT_EQ(library.Load("Prefabs/Loop", error), nullptr);
    EXPECT_THAT(error.message, ::testing::HasSubstr("contains itself"));
}

// Frame 1 reads nothing, frame 2 reads A, and by frame 4 the missing name and B have been dealt
// with and done() is true. Moving and deleting files between frames shows when each one was read.
TEST_F(TemplateTest, APreloaderReadsOneTemplatePerFrameAfterItsFirstAndPassesOverAMissingOne) {
    const std::string dir = ::testing::TempDir() + "/rollover-preload-test";
    std::filesystem::create_directories(dir + "/Prefabs");
    for (const char* name : {"A", "B"})
        std::ofstream(dir + "/Prefabs/" + name + ".json") << R"({"name": "x"})";
    library.SetRoot(dir);
    auto* preloader = Object::Create("loader")->AddComponent<Preloader>();
    // The missing name sits in the middle, so B is read only if the preloader carries on after a
    // failure.
    preloader->templates = {"Prefabs/A", "Prefabs/Absent", "Prefabs/B"};
    // Its first frame reads nothing, so the loading screen shows at once.
    Frames(1);
    // With the file away, TryGet can succeed only if the first frame had already read A. The file
    // returns before frame 2, which also shows that a failed lookup is not remembered.
    std::filesystem::rename(dir + "/Prefabs/A.json", dir + "/Prefabs/A.away");
    EXPECT_EQ(library.TryGet("Prefabs/A"), nullptr);
    std::filesystem::rename(dir + "/Prefabs/A.away", dir + "/Prefabs/A.json");
    Frames(1);
    // Read once: the file can go, the template stays.
    std::filesystem::remove(dir + "/Prefabs/A.json");
    EXPECT_NE(library.TryGet("Prefabs/A"), nullptr);
    EXPECT_FALSE(preloader->done());
    Frames(2);
    EXPECT_TRUE(preloader->done());
    EXPECT_EQ(logs.size(), 1u);  // the missing one
    // From here B can come only from what the preloader has read.
    std::filesystem::remove(dir + "/Prefabs/B.json");
    EXPECT_NE(library.TryGet("Prefabs/B"), nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rollover::testing
