// The emoji spawner: a uniform pick among its templates, each at the template's own placement.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/GameTypes.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "support/EngineFixture.h"
#include "tools/EmojiManager.h"

namespace rollover::testing {
namespace {

// The fixture defines three emoji templates and puts one EmojiManager on an object. The tests fill
// its name list, call GenerateEmoji and check the object or null that comes back.
class EmojiManagerTest : public EngineFixture {
protected:
    EmojiManagerTest() {
        RegisterGameTypes(Registry());
        for (int i = 0; i < 3; ++i) {
            // The index is both the name's last digit and the x position, so a test can tell from
            // the name where an object belongs: Emoji2 at (2, 2, 0).
            TemplateLibrary::Current().Define(
                "Emoji" + std::to_string(i),
                json{{"name", "Emoji" + std::to_string(i)}, {"position", {static_cast<float>(i), 2, 0}}});
        }
        manager = Object::Create("Emojis")->AddComponent<EmojiManager>();
    }
    EmojiManager* manager = nullptr;
};

TEST_F(EmojiManagerTest, EachCallMakesOneOfTheTemplatesAtItsOwnPlacementWhateverItIsGiven) {
    manager->emojis = {"Emoji0", "Emoji1", "Emoji2"};
    std::map<std::string, int> made;
    for (int n = 0; n < 300; ++n) {
        Object* emoji = manager->GenerateEmoji({9, 9, 9}, {{0, 0}, {50, 50}});
        ASSERT_NE(emoji, nullptr);
        const int i = emoji->name().back() - '0';
        EXPECT_EQ(emoji->transform().position(), Vector3(static_cast<float>(i), 2, 0));
        ++made[emoji->name()];
        Object::Destroy(emoji);
    }
    // Checked first, because a name never picked has no entry for the loop below to test.
    ASSERT_EQ(made.size(), 3u);
    // An even pick averages 100 of 300, with a standard deviation near 8, so chance rarely reaches
    // 70.
    for (const auto& [name, count] : made) EXPECT_GT(count, 70) << name;
}

TEST_F(EmojiManagerTest, NoTemplatesOrAMissingOneMakeNothing) {
    EXPECT_EQ(manager->GenerateEmoji({}, {}), nullptr);
    manager->emojis = {"Missing"};
    EXPECT_EQ(manager->GenerateEmoji({}, {}), nullptr);
}

}  // namespace
}  // namespace rollover::testing
