// Physics components written in content: flag sets, shared collider fields, and a body that falls.

#include <gmock/gmock.h>

#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

// Checks that physics components can be built from JSON templates, written back and simulated. The
// test defines a template, instantiates it and compares the components with the text, then
// serializes the object and lets it fall. A second template with an unknown flag must fail to load
// and say where the fault is.
class PhysicsContentTest : public EngineFixture {};

TEST_F(PhysicsContentTest, BodiesAndCollidersLoadFromTemplatesAndWriteBackTheSame) {
    auto& library = TemplateLibrary::Current();
    library.Define("Prefabs/Crate", json::parse(R"({
        "name": "Crate", "position": [0, 3, 0],
        "components": [
            {"type": "Rigidbody", "mass": 2, "constraints": ["FreezePositionX", "FreezeRotation"]},
            {"type": "BoxCollider", "size": [1, 2, 1], "center": [0, 0.5, 0]},
            {"type": "SphereCollider", "radius": 0.25, "isTrigger": true, "enabled": false}]})"));
    Object* crate = Instantiate("Prefabs/Crate");
    // A failed load prints the first logged message, if there is one, so the cause shows in the
    // test output.
    ASSERT_NE(crate, nullptr) << (logs.empty() ? "" : logs[0].text);
    auto* body = crate->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass(), 2.0f);
    EXPECT_EQ(body->constraints(),
              RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    auto* box = crate->GetComponent<BoxCollider>();
    EXPECT_EQ(box->size(), Vector3(1, 2, 1));
    EXPECT_EQ(box->center(), Vector3(0, 0.5f, 0));
    // Components keep the order of the template: body 0, box 1, sphere 2.
    auto* sphere = crate->components()[2].get();
    EXPECT_FALSE(sphere->enabled());

    std::vector<Ref<Object>> externals;
    WriteContext w{crate, {}, true, &externals};
    // The combined FreezeRotation flag comes back as its three single-axis names, so the written
    // list has four entries where the template had two.
    const json written = Serialize(*crate, w);
    EXPECT_EQ(written["components"][0]["constraints"],
              json::array({"FreezePositionX", "FreezeRotationX", "FreezeRotationY", "FreezeRotationZ"}));
    // It falls: gravity acts on the body built from content.
    Frames(30);
    EXPECT_LT(crate->transform().position().y, 3.0f);

    library.Define("Prefabs/BadBody",
                   json::parse(R"({"components": [{"type": "Rigidbody", "constraints": ["Sideways"]}]})"));
    ContentError error;
    // Defining the bad template raises no complaint here; the error appears on loading. Its path
    // names the exact array element, the first constraint of the first component.
    EXPECT_EQ(library.Load("Prefabs/BadBody", error), nullptr);
    EXPECT_EQ(error.jsonPath, "/components/0/constraints/0");
}

}  // namespace
}  // namespace rollover::testing
