/*
 * Fills the wheel shop from the economy and shows its tabs and coin label. UpdateStoreItems works
 * out a state for each cell that Cells returns, hands it to the cell to draw, then sets the large
 * picture. UpdateCoinText and CountCoins write the same label, so both first cancel the count that
 * countTween_ holds.
 */
#include "ui/ShopPanel.h"

#include <algorithm>
#include <string>

#include "economy/UnlockManager.h"
#include "platform/loop/Engine.h"
#include "platform/ui/Sprites.h"
#include "ui/UiSprites.h"

namespace rollover {

std::vector<ShopWheelItem*> ShopPanel::Cells() const {
    std::vector<ShopWheelItem*> cells = GetComponentsInChildren<ShopWheelItem>(true);
    // Cells that share a wheel keep the order in which the search found them.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const ShopWheelItem* a, const ShopWheelItem* b) { return a->wheel < b->wheel; });
    return cells;
}

void ShopPanel::UpdateStoreItems(const UnlockManager& economy) const {
    const Wheel selected = economy.GetSelectedWheel();
    for (ShopWheelItem* cell : Cells()) {
        using State = ShopWheelItem::State;
        // The lock is tested first, so a selected wheel that is not unlocked still shows as
        // locked.
        const State state = !economy.IsWheelUnlocked(cell->wheel) ? State::locked
                            : cell->wheel == selected             ? State::selected
                                                                  : State::unlocked;
        cell->UpdateState(state);
    }
    // A sprite the atlas lacks hides the picture (the cells warn about missing ones).
    if (Image* picture = selectedWheelImage.get()) {
        const std::string sprite = WheelSprite(selected);
        const bool found = SpriteAtlas::Of(object().engine()).Find(sprite) != nullptr;
        picture->sprite = found ? sprite : std::string();
        picture->object().SetActive(found);
    }
}

void ShopPanel::UpdateCoinText(int coins) {
    // A count still running would overwrite this balance at its next step.
    countTween_.Cancel();
    SetText(coinText.get(), std::to_string(coins));
}

void ShopPanel::CountCoins(int from, int to) {
    countTween_.Cancel();
    Ref<Text> label = coinText.get();
    SetText(label.get(), std::to_string(from));
    countTween_ =
        object()
            .engine()
            .tweens()
            .ValueInt(object(), from, to, 1.0, [label](int v) { SetText(label.get(), std::to_string(v)); })
            .SetEase(Ease::Linear);
}

// An index outside 0 to 2 matches no tab and hides all three pages and highlights.
void ShopPanel::ShowTab(int index) const {
    for (int i = 0; i < kTabCount; ++i) {
        Show(tabBackgrounds[static_cast<size_t>(i)].get(), i == index);
        Show(tabPages[static_cast<size_t>(i)].get(), i == index);
    }
}

}  // namespace rollover
