/*
 * Lets the user choose two smashables and a wheel from drop-downs and shows the chosen ones in the
 * scene. Choices travel through the preferences as names: LoadButtonTapped stores them and reloads
 * the scene, and Start of the reloaded scene reads them back and activates the matching child of
 * each container. Container children must therefore carry the same names that ItemNames and
 * WheelNames produce.
 */
#include "tools/ShopCPIManager.h"

#include <cstdint>

#include "economy/Item.h"
#include "economy/Wheel.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/store/Prefs.h"

namespace rollover {

namespace {

// Above every value an item may take, so the scan covers the enum with room for new items.
constexpr int32_t kItemScanEnd = 64;

// Looks at direct children only, the same ones ShowChosen switches on and off.
bool HasChildNamed(const Object& container, std::string_view name) {
    const Transform& t = container.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        if (t.GetChild(i)->object().name() == name) return true;
    }
    return false;
}

// Selects the first option, whatever choice is stored, and does so without raising the change
// event.
void Fill(const Ref<Dropdown>& dropdown, std::vector<std::string> options) {
    Dropdown* d = dropdown.get();
    if (!d) return;
    d->options = std::move(options);
    d->SetValueWithoutNotify(0);
}

// Stores the option's text rather than its position, so reordering the list leaves stored choices
// valid.
void StoreChoice(const Ref<Dropdown>& dropdown, std::string_view key) {
    const Dropdown* d = dropdown.get();
    // A drop-down with no options (or none set) keeps what was stored.
    if (!d || d->caption().empty()) return;
    Prefs().SetString(key, d->caption());
}

}  // namespace

std::vector<std::string> ShopCPIManager::ItemNames() {
    std::vector<std::string> names;
    for (int32_t value = 0; value < kItemScanEnd; ++value) {
        // Values without a name are skipped, so gaps in the enum leave no blank options.
        if (const std::string_view name = ItemName(static_cast<Item>(value)); !name.empty())
            names.emplace_back(name);
    }
    names.emplace_back(ItemName(Item::Coin));  // -1, the largest read as unsigned
    return names;
}

std::vector<std::string> ShopCPIManager::WheelNames() {
    std::vector<std::string> names;
    // Relies on the wheel values running from 0 to kWheelCount - 1 without gaps.
    for (int32_t value = 0; value < kWheelCount; ++value)
        names.emplace_back(WheelName(static_cast<Wheel>(value)));
    return names;
}

void ShopCPIManager::Start() {
    const std::vector<std::string> items = ItemNames();
    const std::vector<std::string> wheels = WheelNames();
    Fill(smashableDropdownA, items);
    Fill(smashableDropdownB, items);
    Fill(wheelDropdown, wheels);
    if (Object* panel = gamePanel.get()) panel->SetActive(true);
    if (Object* panel = editorPanel.get()) panel->SetActive(false);
    ShowChosen(smashableContainerA, SmashableAKey, items.at(0));
    // The second container falls back to the second item, so the two differ when nothing is
    // stored. at() throws if the list is shorter than that.
    ShowChosen(smashableContainerB, SmashableBKey, items.at(1));
    ShowChosen(wheelContainer, WheelKey, wheels.at(0));
}

// Resolves the name in two steps: an empty stored value takes the fallback quietly, while a name
// with no matching child takes it with a warning. The fallback itself is not checked, so if the
// container lacks that too, every child ends up inactive.
void ShopCPIManager::ShowChosen(const Ref<Object>& container, std::string_view key,
                                const std::string& fallback) {
    Object* c = container.get();
    if (!c) return;
    std::string chosen = Prefs().GetString(key);
    if (chosen.empty()) chosen = fallback;
    if (!HasChildNamed(*c, chosen)) {
        Log::Warning("ShopCPIManager: " + c->name() + " has no '" + chosen + "' (stored under " +
                     std::string(key) + "); showing " + fallback);
        chosen = fallback;
    }
    Transform& t = c->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        Object& child = t.GetChild(i)->object();
        // Sets each child both ways, so whatever was active in the saved scene is switched off
        // unless it is the chosen one.
        child.SetActive(child.name() == chosen);
    }
}

void ShopCPIManager::EditorButtonTapped() {
    if (Object* panel = editorPanel.get()) panel->SetActive(true);
}

// The choices must be stored before the reload, because Start reads them only once, when the scene
// comes up.
void ShopCPIManager::LoadButtonTapped() {
    StoreChoice(smashableDropdownA, SmashableAKey);
    StoreChoice(smashableDropdownB, SmashableBKey);
    StoreChoice(wheelDropdown, WheelKey);
    Prefs().RequestSave();
    SceneManager& scenes = object().engine().scenes();
    if (const Scene* scene = object().scene()) scenes.LoadScene(scene->name());
}

void ShopCPIManager::BackToGameButtonTapped() {
    // When the load is refused, the current scene stays and only a warning is logged.
    if (!object().engine().scenes().LoadScene(kGameSceneIndex))
        Log::Warning("ShopCPIManager: no scene has build index " + std::to_string(kGameSceneIndex));
}

// Reads the answer from the children's own active flags instead of a stored copy. The result is
// the first active child's name, or an empty string when the container is unset or has none
// active.
std::string ShopCPIManager::shown(const Ref<Object>& container) const {
    const Object* c = container.get();
    if (!c) return {};
    const Transform& t = c->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        if (t.GetChild(i)->object().activeSelf()) return t.GetChild(i)->object().name();
    }
    return {};
}

void RegisterShopCPIManager(ComponentRegistry& registry) {
    registry.Add<ShopCPIManager>("ShopCPIManager")
        .Field("gamePanel", &ShopCPIManager::gamePanel)
        .Field("editorPanel", &ShopCPIManager::editorPanel)
        .Field("smashableDropdownA", &ShopCPIManager::smashableDropdownA)
        .Field("smashableDropdownB", &ShopCPIManager::smashableDropdownB)
        .Field("wheelDropdown", &ShopCPIManager::wheelDropdown)
        .Field("smashableContainerA", &ShopCPIManager::smashableContainerA)
        .Field("smashableContainerB", &ShopCPIManager::smashableContainerB)
        .Field("wheelContainer", &ShopCPIManager::wheelContainer)
        .Operation("EditorButtonTapped", &ShopCPIManager::EditorButtonTapped)
        .Operation("LoadButtonTapped", &ShopCPIManager::LoadButtonTapped)
        .Operation("BackToGameButtonTapped", &ShopCPIManager::BackToGameButtonTapped);
}

}  // namespace rollover
