/*
 * Connects a panel's declared parts to the objects below it and supplies the writers and texts
 * that panels share. Each part adds itself to its panel's list while the panel is constructed;
 * Bind then walks that list once and resolves every path. The writers accept null, so a panel with
 * missing parts keeps working with those parts left out. Texts come from the localization table
 * when there is one, otherwise from the English table here.
 */
#include "ui/MenuPanel.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "platform/loop/EngineShortcuts.h"
#include "platform/scene/Transform.h"
#include "ui/Localization.h"
#include "ui/UILocalize.h"

namespace rollover {
namespace {

// English of the keys the menus write, for when there is no localization table: the level label,
// the mystery box's caption and the name of each object it may unlock.
constexpr std::pair<std::string_view, std::string_view> kEnglish[] = {
    {"ID_LEVEL", "LEVEL"},
    {"ID_COIN_GIFT", "A coin gift!"},
    {"ID_NEW_ITEM", "New item:"},
    {"ID_ITEM_Apple", "Apple"},
    {"ID_ITEM_EggCartoon", "Egg Carton"},
    {"ID_ITEM_IceBrick", "Ice Block"},
    {"ID_ITEM_Lighter", "Lighter"},
    {"ID_ITEM_PaperCup", "Paper Cup"},
    {"ID_ITEM_SoccerBall", "Soccer Ball"},
    {"ID_ITEM_SodaCan", "Soda Can"},
    {"ID_ITEM_SpagettiSponge", "Sponge"},
    {"ID_ITEM_TidePod", "Laundry Pod"},
    {"ID_ITEM_LightBulb", "Light Bulb"},
    {"ID_ITEM_Corn", "Corn"},
    {"ID_ITEM_Eclair", "Éclair"},
    {"ID_ITEM_Jenga", "Block Tower"},
    {"ID_ITEM_Poo", "Poo"},
    {"ID_ITEM_Salami", "Salami"},
    {"ID_ITEM_HotDog", "Hot Dog"},
    {"ID_ITEM_SoccerBall2", "Toy Ball"},
    {"ID_ITEM_Brick", "Brick"},
    {"ID_ITEM_BathBomb", "Bath Bomb"},
    {"ID_ITEM_IceCream", "Ice Cream"},
    {"ID_ITEM_Keyboard", "Keyboard"},
    {"ID_ITEM_LongBalloon", "Balloon Dog"},
    {"ID_ITEM_Mandarin", "Mandarin"},
    {"ID_ITEM_MilkBox", "Milk Carton"},
    {"ID_ITEM_Octopus", "Octopus"},
    {"ID_ITEM_PiggyBank", "Piggy Bank"},
    {"ID_ITEM_RubberChick", "Rubber Chicken"},
    {"ID_ITEM_RubberDuck", "Rubber Duck"},
    {"ID_ITEM_RubikCube", "Puzzle Cube"},
    {"ID_ITEM_Squash", "Squash"},
    {"ID_ITEM_ToothPaste", "Toothpaste"},
    {"ID_ITEM_Train", "Toy Train"},
    {"ID_ITEM_Egg", "Egg"},
    {"ID_ITEM_Spagetti", "Spaghetti"},
    {"ID_ITEM_Acne", "Pimple"},
    {"ID_ITEM_AmericanBall", "American Football"},
    {"ID_ITEM_Ketchup", "Ketchup"},
};

}  // namespace

// The span views a constant array with static lifetime, so callers may keep it.
std::span<const std::pair<std::string_view, std::string_view>> MenuPanel::WrittenTexts() {
    return kEnglish;
}

std::string MenuPanel::ItemNameKey(Item item) {
    return "ID_ITEM_" + std::string(ItemName(item));
}

// The list belongs to the base class and therefore exists before the derived panel's part members
// are built. It stores the part's address, which is why parts cannot be copied.
MenuPanel::PartBase::PartBase(MenuPanel& panel, std::string_view path) : path_(path) {
    panel.parts_.push_back(this);
}

void MenuPanel::Bind() {
    if (bound_) return;
    // Set before the search, so a part that is missing now is not looked for again by a later
    // call.
    bound_ = true;
    for (PartBase* part : parts_) {
        Transform* at = part->path().empty() ? &transform() : transform().Find(part->path());
        // Fails both when the path leads nowhere and when the object there lacks the wanted
        // component; the log line is the same for both.
        if (!at || !part->Take(at->object())) {
            Log::Error(TypeName() + " on '" + name() + "' has no part at '" + part->path() + "'");
        }
    }
}

// Before Bind has run, this lists every part. Afterwards it reports what Bind found then, not
// whether the object still exists.
std::vector<std::string> MenuPanel::MissingParts() const {
    std::vector<std::string> missing;
    for (const PartBase* part : parts_) {
        if (!part->found()) missing.push_back(part->path());
    }
    return missing;
}

void MenuPanel::Show(Object* part, bool shown) {
    if (part) part->SetActive(shown);
}

// Switches the whole object that carries the component, so its children and other components go
// with it.
void MenuPanel::Show(Component* part, bool shown) {
    if (part) part->object().SetActive(shown);
}

void MenuPanel::SetText(Text* label, std::string text) {
    if (label) label->text = std::move(text);
}

void MenuPanel::SetFill(Image* image, float fill) {
    if (image) image->fillAmount = fill;
}

// An existing table has the last word: its answer is returned as it is, without trying the English
// list. Without a table, an unknown key comes back as its own text.
std::string MenuPanel::LocalizedText(std::string_view key) {
    if (Localization* table = Localization::Instance()) return table->Get(key);
    for (const auto& [k, text] : kEnglish) {
        if (k == key) return std::string(text);
    }
    return std::string(key);
}

void MenuPanel::SetLevelLabel(Text* label, int levelIndex) {
    if (!label) return;
    // Widened: a stored index at the int limit still gives its number.
    const std::string number = std::to_string(static_cast<int64_t>(levelIndex) + 1);
    UILocalize* localizer = label->object().GetComponent<UILocalize>();
    // Both are needed: the localizer fills its format from the table. For index 4 the format is
    // "{0} 5". The early return keeps the plain text below from overwriting the localized label.
    if (localizer && Localization::Instance()) {
        localizer->key = "ID_LEVEL";
        localizer->format = "{0} " + number;
        localizer->Localize();
        return;
    }
    SetText(label, LocalizedText("ID_LEVEL") + " " + number);
}

}  // namespace rollover
