// The menu manager's pit-stop panels of the chill run: the wheel store's and the wheel wash's
// offers, and the smash store, whose grid of cells is rebuilt from the chill level's items every
// time it opens, so a selection never outlives its pit stop.

#include <algorithm>
#include <vector>

#include "economy/UnlockManager.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/log/Log.h"
#include "platform/loop/EngineShortcuts.h"
#include "platform/ui/RectTransform.h"
#include "smashables/Smashable.h"
#include "ui/MenuManager.h"
#include "ui/UiSprites.h"

namespace rollover {

namespace {

// The smash store's grid is never narrower than the reference canvas.
constexpr float kMinGridWidth = 1080;
// This value feeds the width calculation alone; it does not set how many rows the grid component
// lays out.
constexpr int kCellsPerColumn = 3;

}  // namespace

// Switches visibility only. Unlike the smash store's panel, nothing is rebuilt here when it opens.
void MenuManager::DisplayPitStopWS(bool display) {
    Record("DisplayPitStopWS", display);
    Show<PitStopWSPanel>(display);
}

void MenuManager::DisplayPitStopWW(bool display) {
    Record("DisplayPitStopWW", display);
    Show<PitStopWWPanel>(display);
}

// Integer division gives the columns beyond the first, which is also the number of gaps. For 7
// items, 7 / 3 = 2, so the width holds 3 cells and 2 gaps plus both padding values. Zero items
// still count one column, and the result never drops below 1080.
float MenuManager::SmashStoreGridWidth(const GridLayoutGroup& grid, int count) {
    const int columns = count / kCellsPerColumn;
    const float width = grid.padding.x + grid.cellSize.x * static_cast<float>(columns + 1) +
                        grid.spacing.x * static_cast<float>(columns) + grid.padding.y;
    return std::max(kMinGridWidth, width);
}

// Returns whether the cell is locked and the unlock level to show, where -1 means no level was
// found. The search stops at the first locked smashable, so one locked object locks the whole
// cell. Inactive children are searched too.
std::pair<bool, int> MenuManager::SmashStoreLock(const Template& objects) const {
    int unlockLevel = -1;
    const UnlockManager* u = unlockManager.get();
    const TypeInfo* smashableType = Registry().Find(typeid(Smashable));
    // Without an unlock manager or a registered Smashable type nothing can be checked, and the
    // cell counts as unlocked.
    if (!u || !smashableType) return {false, unlockLevel};
    for (const ComponentEntry* entry : objects.ComponentsInChildren(*smashableType, true)) {
        Item item = Item::Apple;  // the smashable's own default
        entry->Get("item", item);
        const auto row = std::find_if(u->itemUnlockData.begin(), u->itemUnlockData.end(),
                                      [item](const ItemUnlockData& r) { return r.item == item; });
        if (row != u->itemUnlockData.end()) unlockLevel = row->level;
        // While no unlock row has been found the level is still -1, and IsItemUnlocked is not even
        // asked.
        if (unlockLevel >= 0 && !u->IsItemUnlocked(item)) return {true, unlockLevel};
    }
    return {false, unlockLevel};
}

// Hiding returns early and leaves the cells in place; the next opening clears them. A null item
// list is handled like an empty one: an error is logged and the old cells still go.
void MenuManager::DisplayPitStopSS(bool display,
                                   const std::vector<ChillLevel::SmashStoreItem>* smashStoreItems) {
    Record("DisplayPitStopSS", display, smashStoreItems ? smashStoreItems->size() : 0);
    PitStopSSPanel* panel = Get<PitStopSSPanel>();
    if (!panel) return;
    panel->Display(display);
    if (!display) return;
    GridLayoutGroup* grid = panel->grid.get();
    if (!grid) return;
    // The cells of the previous visit. Hidden at once: they are destroyed only at the end of the
    // frame, and must neither take grid places nor count as chosen until then.
    for (Transform* child : grid->transform().children()) {
        child->object().SetActive(false);
        Object::Destroy(&child->object());
    }
    const std::vector<ChillLevel::SmashStoreItem> none;
    const std::vector<ChillLevel::SmashStoreItem>& items = smashStoreItems ? *smashStoreItems : none;
    if (items.empty()) Log::Error("Smash store opened without items; it offers nothing to choose");
    // Looked up only when there are items, so an empty store logs one error and not two. The
    // shared pointer keeps the template alive through the loop below.
    std::shared_ptr<const Template> cellTemplate =
        items.empty() ? nullptr : TemplateLibrary::Current().TryGet(std::string(smashStoreCellTemplate));
    if (!items.empty() && !cellTemplate) {
        Log::Error("Smash store: no cell template '" + std::string(smashStoreCellTemplate) +
                   "'; the grid stays empty");
    }
    for (size_t idx = 0; cellTemplate && idx < items.size(); ++idx) {
        Object* instance = Instantiate(*cellTemplate, &grid->transform());
        SmashStoreCell* cell = instance ? instance->GetComponent<SmashStoreCell>() : nullptr;
        // Every cell comes from the same template, so the loop stops at the first failure instead
        // of logging the same error for each item.
        if (!cell) {
            Log::Error("Smash store: the cell template has no SmashStoreCell on its root");
            if (instance) Object::Destroy(instance);
            break;
        }
        instance->SetName("Cell" + std::to_string(idx));
        cell->cellDelegate = static_cast<ISmashStoreCell*>(this);
        const Template* objects = items[idx].objectTemplate.get();
        // An item without an object template has nothing to check and is offered unlocked, with
        // level -1.
        const auto [lock, unlockLevel] = objects ? SmashStoreLock(*objects) : std::pair<bool, int>{false, -1};
        (void)HasSpriteOrWarnOnce(
            object().engine(), items[idx].thumbnail,
            "Smash store: no sprite '" + items[idx].thumbnail + "' for a cell's picture");
        // The position in the item list becomes the cell's index, and PitStopSSRewardButtonTapped
        // later reports these numbers as the choice.
        cell->UpdateItem(items[idx].thumbnail, static_cast<int>(idx), lock, unlockLevel);
    }
    // Uses the item count, not the number of cells built, so the width is set even when no cell
    // could be made.
    if (auto* rect = grid->GetComponent<RectTransform>()) {
        rect->sizeDelta.x = SmashStoreGridWidth(*grid, static_cast<int>(items.size()));
    }
}

std::vector<SmashStoreCell*> MenuManager::SmashStoreCells() const {
    const PitStopSSPanel* panel = Get<PitStopSSPanel>();
    const GridLayoutGroup* grid = panel ? panel->grid.get() : nullptr;
    if (!grid) return {};
    return grid->GetComponentsInChildren<SmashStoreCell>();
}

// Collects list positions in cell order. With nothing selected the delegate still gets the call,
// with an empty list; without a delegate the choice is dropped.
void MenuManager::PitStopSSRewardButtonTapped() {
    std::vector<int> chosen;
    for (const SmashStoreCell* cell : SmashStoreCells()) {
        if (cell->IsSelected()) chosen.push_back(cell->Index());
    }
    if (IMenuManager* d = menuDelegate.get())
        d->MenuManagerPitStopSSRewardButtonTapped(*this, std::move(chosen));
}

// Each tap flips only the tapped cell, so several can be chosen at once and a second tap takes a
// choice back.
void MenuManager::SmashStoreCellDidTap(SmashStoreCell& cell, int /*index*/) {
    cell.ToggleSelection();
}

// The registered names are separate strings: renaming a method does not rename its operation.
void MenuManager::RegisterPitStopOperations(TypeBuilder<MenuManager>& type) {
    type.Operation("PitStopWSRewardButtonTapped", &MenuManager::PitStopWSRewardButtonTapped)
        .Operation("PitStopWSNoThanksButtonTapped", &MenuManager::PitStopWSNoThanksButtonTapped)
        .Operation("PitStopWWRewardButtonTapped", &MenuManager::PitStopWWRewardButtonTapped)
        .Operation("PitStopWWNoThanksButtonTapped", &MenuManager::PitStopWWNoThanksButtonTapped)
        .Operation("PitStopSSRewardButtonTapped", &MenuManager::PitStopSSRewardButtonTapped)
        .Operation("PitStopSSNoThanksButtonTapped", &MenuManager::PitStopSSNoThanksButtonTapped);
}

}  // namespace rollover
