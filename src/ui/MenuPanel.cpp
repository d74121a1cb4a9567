#include "ui/MenuPanel.h"

#include <cstdint>
#include <string>
#include <utility>

#include "platform/loop/EngineShortcuts.h"
#include "platform/scene/Transform.h"
#include "ui/Localization.h"
#include "ui/UILocalize.h"

namespace rollover {
namespace {

// English of the keys the menus write, for when there is no localization table.
constexpr std::pair<std::string_view, std::string_view> kEnglish[] = {
    {"ID_LEVEL", "LEVEL"}, {"ID_COIN_GIFT", "A coin gift!"}, {"ID_NEW_ITEM", "New item:"}};

}  // namespace

MenuPanel::PartBase::PartBase(MenuPanel& panel, std::string_view path) : path_(path) {
    panel.parts_.push_back(this);
}

void MenuPanel::Bind() {
    if (bound_) return;
    bound_ = true;
    for (PartBase* part : parts_) {
        Transform* at = part->path().empty() ? &transform() : transform().Find(part->path());
        if (!at || !part->Take(at->object())) {
            Log::Error(TypeName() + " on '" + name() + "' has no part at '" + part->path() + "'");
        }
    }
}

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

void MenuPanel::Show(Component* part, bool shown) {
    if (part) part->object().SetActive(shown);
}

void MenuPanel::SetText(Text* label, std::string text) {
    if (label) label->text = std::move(text);
}

void MenuPanel::SetFill(Image* image, float fill) {
    if (image) image->fillAmount = fill;
}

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
    if (localizer && Localization::Instance()) {
        localizer->key = "ID_LEVEL";
        localizer->format = "{0} " + number;
        localizer->Localize();
        return;
    }
    SetText(label, LocalizedText("ID_LEVEL") + " " + number);
}

}  // namespace rollover
