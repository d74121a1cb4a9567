// The economy's types in content: the UnlockManager's level table and delegate read from a
// template, written back the same way, and bad rows reported with their JSON path.

#include <gmock/gmock.h>

#include "economy/EconomyTypes.h"
#include "economy/UnlockManager.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Checks how the unlock manager's editor values travel between JSON templates and live components.
// The fixture registers the component types and builds a template with a manager and a child that
// receives its notices. The first test instantiates that template, drives a selection through the
// resolved delegate and serializes the object again. The second loads templates with one faulty
// row each and looks only at the error, so nothing is instantiated there.
struct EconomyTestHub : Component, IUnlockManager {
    int selections = 0;
    void UnlockManagerDidSelectWheel(UnlockManager&) override { ++selections; }
};

class EconomyContentTest : public EngineFixture {
protected:
    EconomyContentTest() {
        RegisterEconomyTypes(Registry());
        Registry().Add<EconomyTestHub>("EconomyTestHub");
    }
    // A scene object holding an UnlockManager with these editor values.
    static json ManagerTemplate(json rows) {
        // The delegate is given as text, the name of the child that carries the receiving
        // component. A renamed child needs the same change in unlockDelegate.
        return {
            {"name", "Economy"},
            {"components",
             {{{"type", "UnlockManager"}, {"itemUnlockData", std::move(rows)}, {"unlockDelegate", "Hub"}}}},
            {"children", {{{"name", "Hub"}, {"components", {{{"type", "EconomyTestHub"}}}}}}}};
    }
    TemplateLibrary& library = TemplateLibrary::Current();
};

TEST_F(EconomyContentTest, TheLevelTableAndDelegateComeFromTheTemplateAndWriteBackAlike) {
    // The last row gives its item by number: 37 reads as Ketchup and is written back by name, so
    // the output differs from these rows in that one place.
    const json rows = {
        {{"level", 0}, {"item", "Apple"}}, {{"level", 4}, {"item", "Coin"}}, {{"level", 9}, {"item", 37}}};
    library.Define("Test/Economy", ManagerTemplate(rows));
    const auto t = library.Get("Test/Economy");
    ASSERT_NE(t, nullptr) << (logs.empty() ? "" : logs.back().text);
    Object* root = Instantiate(*t);
    ASSERT_NE(root, nullptr);
    auto* m = root->GetComponent<UnlockManager>();
    ASSERT_NE(m, nullptr);
    EXPECT_THAT(m->itemUnlockData, ElementsAre(ItemUnlockData{0, Item::Apple}, ItemUnlockData{4, Item::Coin},
                                               ItemUnlockData{9, Item::Ketchup}));

    auto* hub = root->GetComponentInChildren<EconomyTestHub>();
    ASSERT_NE(hub, nullptr);
    // The receiver has two bases, so the cast picks its IUnlockManager part, which is the address
    // the delegate holds.
    EXPECT_EQ(m->unlockDelegate.get(), static_cast<IUnlockManager*>(hub));
    Frames(1);
    EXPECT_TRUE(m->SelectWheel(Wheel::RareA));
    EXPECT_EQ(hub->selections, 1);

    WriteContext w;
    w.root = root;
    const json written = Serialize(*root, w);
    const json& fields = written["components"][0];
    EXPECT_EQ(fields["itemUnlockData"], json({{{"level", 0}, {"item", "Apple"}},
                                              {{"level", 4}, {"item", "Coin"}},
                                              {{"level", 9}, {"item", "Ketchup"}}}));
    EXPECT_EQ(fields["unlockDelegate"], "Hub");
}

TEST_F(EconomyContentTest, BadRowsAreReportedWithTheirPath) {
    struct Case {
        json row;
        const char* error;
    };
    const Case cases[] = {
        {3, "/itemUnlockData/0: expected {"},
        {{{"level", 1}}, "/itemUnlockData/0: missing \"item\""},
        {{{"item", "Apple"}}, "/itemUnlockData/0: missing \"level\""},
        {{{"level", "1"}, {"item", "Apple"}}, "/itemUnlockData/0/level: expected an integer"},
        {{{"level", 1}, {"item", "Banana"}}, "/itemUnlockData/0/item: unknown Item value 'Banana'"},
        {{{"level", 1}, {"item", "Apple"}, {"levle", 2}}, "/itemUnlockData/0/levle: unknown key"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.dump());
        const std::string path = "Test/BadEconomy" + std::to_string(n++);
        // Each case gets its own path, so no definition replaces an earlier one. The row is the
        // only one in the table, which is why the expected paths have index 0.
        library.Define(path, ManagerTemplate(json::array({c.row})));
        ContentError error;
        EXPECT_EQ(library.Load(path, error), nullptr);
        EXPECT_THAT(error.ToString(), HasSubstr(c.error));
    }
}

}  // namespace
}  // namespace rollover::testing
