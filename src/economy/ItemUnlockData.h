#pragma once
// One row of the level table: completing normal level `level` (zero-based, the number the player
// sees minus one) unlocks `item`, or gives a coin gift when `item` is Coin.
//
// Content form: {"level": 3, "item": "Apple"}; both keys are required.

#include "economy/Item.h"
#include "platform/content/Codecs.h"

namespace rollover {

struct ItemUnlockData {
    int level = 0;
    Item item = Item::Apple;

    friend bool operator==(const ItemUnlockData&, const ItemUnlockData&) = default;
};

template <>
struct FieldCodec<ItemUnlockData> {
    static std::string Name() { return "ItemUnlockData"; }
    static bool Read(const json& j, ItemUnlockData& out, ReadContext& ctx, const std::string& path);
    static json Write(const ItemUnlockData& row, const WriteContext& w);
};

}  // namespace rollover
