// The shipped language files against the game canvas: every language has its file with exactly the
// canvas's keys, English reads as the canvas's own texts, and switching the language relabels every
// panel, shown or hidden.

#include <gmock/gmock.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/Paths.h"
#include "ui/Localization.h"
#include "ui/MenuManager.h"
#include "ui/UILocalize.h"

namespace rollover::testing {
namespace {

using ::testing::IsEmpty;

// Compares the shipped language files with the labels of the game canvas, the mystery box's rig
// and the wash scene's JSON, then checks on live objects that a language change reaches their
// texts. The constructor registers the game's types and sets the content root, which LoadCanvas
// needs before it can instantiate prefabs. One test parses the files directly through Read; the
// others set the language on Localization and then call UILocalize::LocalizeAll, which rewrites
// the labels.
class LocalizationContentTest : public EngineFixture {
protected:
    LocalizationContentTest() {
        RegisterGameTypes(Registry());
        TemplateLibrary::Current().SetRoot(SourceDir() + "/content");
    }

    // Parses a language file straight from disk, without going through Localization. A file that
    // cannot be opened gives empty bytes, not an error here, so it shows up when the keys are
    // compared.
    static ByteReader::Result Read(std::string_view language) {
        std::ifstream in(SourceDir() + "/content/localization/" + std::string(language) + ".txt",
                         std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return ByteReader(bytes.str()).ReadDictionary();
    }

    // The game canvas, with the mystery box's rig (which has a canvas of its own) beside it as in
    // the game scene.
    Object* LoadCanvas() {
        // EXPECT is used because the fatal ASSERT macros only compile in functions returning void;
        // callers assert on the returned canvas.
        rig = Instantiate("Prefabs/MysteryBox/MysteryBox");
        EXPECT_NE(rig, nullptr);
        return Instantiate("Prefabs/UI/GameCanvas");
    }

    Object* rig = nullptr;
};

TEST_F(LocalizationContentTest, EveryLanguageFileHoldsExactlyTheCanvasKeysAndEnglishIsTheCanvasText) {
    Object* canvas = LoadCanvas();
    ASSERT_NE(canvas, nullptr);
    // With the keys the panels write themselves, among them a name for every unlockable object.
    std::map<std::string, std::string> canvasTexts;
    for (const auto& [key, text] : MenuPanel::WrittenTexts()) canvasTexts.emplace(key, text);
    for (int i = 0; i <= static_cast<int>(Item::Ketchup); ++i) {
        if (ItemName(static_cast<Item>(i)).empty()) continue;
        EXPECT_TRUE(canvasTexts.contains(MenuPanel::ItemNameKey(static_cast<Item>(i)))) << i;
    }
    // A label with a format shows its key's text inside it ("LEVEL 1" from "{0} 1").
    ASSERT_NE(rig, nullptr);
    std::vector<UILocalize*> labels = canvas->GetComponentsInChildren<UILocalize>(true);
    for (UILocalize* label : rig->GetComponentsInChildren<UILocalize>(true)) labels.push_back(label);
    std::vector<UILocalize*> formatted;
    for (UILocalize* label : labels) {
        ASSERT_NE(label->Text(), nullptr) << label->object().name();
        if (label->format.empty()) {
            // Assignment replaces a text stored by the WrittenTexts loop, so where both have the
            // key, English must match the label's own text.
            canvasTexts[label->key] = label->Text()->text;
        } else {
            formatted.push_back(label);
        }
    }
    // The wash bay's canvas lives in its own scene file.
    std::ifstream washFile(SourceDir() + "/content/scenes/WashScene.json");
    const json wash = json::parse(washFile);
    // A std::function, because the lambda calls itself for the children. Key and text are gathered
    // from all components before anything is stored, so the two may come in either order; a node
    // without a key adds nothing.
    std::function<void(const json&)> collect = [&](const json& node) {
        std::string key, text;
        for (const json& c : node.value("components", json::array())) {
            if (c.value("type", "") == "UILocalize") key = c.value("key", "");
            if (c.value("type", "") == "Text") text = c.value("text", "");
        }
        if (!key.empty()) canvasTexts[key] = text;
        for (const json& child : node.value("children", json::array())) collect(child);
    };
    for (const json& root : wash.at("roots")) collect(root);

    std::set<std::string> keys;
    for (const auto& [key, text] : canvasTexts) keys.insert(key);
    // Formatted labels add only their key: their text has the format around it, so it cannot equal
    // the file's entry directly.
    for (const UILocalize* label : formatted) keys.insert(label->key);

    for (std::string_view language : Localization::Languages()) {
        SCOPED_TRACE(std::string(language));
        const ByteReader::Result file = Read(language);
        EXPECT_THAT(file.malformedLines, IsEmpty());
        std::set<std::string> fileKeys;
        for (const auto& [key, text] : file.entries) {
            fileKeys.insert(key);
            EXPECT_FALSE(text.empty()) << key;
        }
        // Set equality fails both for a key the file lacks and for one that no label or panel
        // uses.
        EXPECT_EQ(fileKeys, keys);
        if (language == "English") {
            for (const auto& [key, text] : canvasTexts) EXPECT_EQ(file.entries.at(key), text) << key;
            for (UILocalize* label : formatted) {
                std::string expected = label->format;
                // For the format "{0} 1" and the text "LEVEL", find gives 0 and the three
                // characters of "{0}" become "LEVEL". The format must contain "{0}": otherwise
                // find gives npos and replace throws.
                expected.replace(expected.find("{0}"), 3, file.entries.at(label->key));
                EXPECT_EQ(label->Text()->text, expected) << label->object().name();
            }
        }
    }
}

TEST_F(LocalizationContentTest, SwitchingTheLanguageRelabelsShownAndHiddenPanelsAndBackToEnglish) {
    Object* canvas = LoadCanvas();
    ASSERT_NE(canvas, nullptr);
    Frames(1);
    Text* subtitle = canvas->transform().Find("MainMenuPanel/Subtitle")->object().GetComponent<Text>();
    Text* shopBack = canvas->transform().Find("ShopPanel/BackButton/Label")->object().GetComponent<Text>();
    ASSERT_FALSE(canvas->transform().Find("ShopPanel")->object().activeSelf());
    EXPECT_EQ(subtitle->text, "Drag to roll and smash!");

    const auto& languages = Localization::Languages();
    // SetLanguageTo takes a position in Languages(), so it is looked up by name and survives a
    // reordered list.
    const int turkish =
        static_cast<int>(std::find(languages.begin(), languages.end(), "Turkish") - languages.begin());
    Localization::Instance()->SetLanguageTo(turkish);
    UILocalize::LocalizeAll();
    EXPECT_EQ(subtitle->text, "Yuvarlamak ve ezmek için sürükle!");
    EXPECT_EQ(shopBack->text, "Geri");
    MenuManager* menu = canvas->GetComponent<MenuManager>();
    // The index counts from 0 and the label from 1, so 4 reads as level 5.
    menu->UpdateLevelIndex(4);
    EXPECT_EQ(canvas->transform().Find("GamePanel/LevelText")->object().GetComponent<Text>()->text,
              "SEVİYE 5");

    // The mystery box writes its caption itself, in the language (the object's name too), and
    // showing it keeps that text.
    const Text* caption =
        rig->transform().Find("MysteryBoxCanvas/MysteryBoxPanel/GiftText")->object().GetComponent<Text>();
    // Coin and RubberDuck take differently worded captions. The frame after each call gives
    // anything that runs on showing the chance to overwrite them.
    menu->DisplayMysteryBoxPanel(Item::Coin);
    Frames(1);
    EXPECT_EQ(caption->text, "Bir altın hediyesi!");
    menu->DisplayMysteryBoxPanel(Item::RubberDuck);
    Frames(1);
    EXPECT_EQ(caption->text, "Yeni eşya: Lastik Ördek");

    Localization::Instance()->SetLanguageTo(0);
    UILocalize::LocalizeAll();
    EXPECT_EQ(subtitle->text, "Drag to roll and smash!");
    EXPECT_EQ(shopBack->text, "Back");
    for (const auto& l : logs) EXPECT_NE(l.level, LogLevel::Warning) << l.text;
}

// With Turkish active, an English hint can only be the fixed text. Tap and hold runs first, so
// swipe mode must also replace the text it left behind.
TEST_F(LocalizationContentTest, TheTutorialHintIsLocalizedInSwipeModeAndKeepsItsFixedTextInTapAndHoldMode) {
    Object* canvas = LoadCanvas();
    ASSERT_NE(canvas, nullptr);
    Frames(1);
    Localization::Instance()->SetLanguage("Turkish");
    UILocalize::LocalizeAll();
    MenuManager* menu = canvas->GetComponent<MenuManager>();
    Text* hint = canvas->transform().Find("TutorialPanel/Text")->object().GetComponent<Text>();

    menu->DisplayTutorialPanel(true, true);
    Frames(1);
    EXPECT_EQ(hint->text, "Tap & hold to move");
    // The first argument shows or hides the panel, the second selects tap and hold; hiding first
    // makes the next call a fresh showing.
    menu->DisplayTutorialPanel(false, true);
    menu->DisplayTutorialPanel(true, false);
    Frames(1);
    EXPECT_EQ(hint->text, "Hareket etmek için kaydır");
}

}  // namespace
}  // namespace rollover::testing
