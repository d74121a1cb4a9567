/*
 * Converts level table rows between JSON and ItemUnlockData, leaving each value to the codec of
 * its own type. Read checks the shape first, then the values, and stops at the first failure.
 */
#include "economy/ItemUnlockData.h"

namespace rollover {

bool FieldCodec<ItemUnlockData>::Read(const json& j, ItemUnlockData& out, ReadContext& ctx,
                                      const std::string& path) {
    if (!j.is_object()) return ctx.Fail(path, "expected {\"level\": ..., \"item\": ...}");
    // Unknown keys are refused like unknown fields, so a misspelt key is not silently dropped.
    for (const auto& [key, value] : j.items()) {
        // Checked before the missing keys, so {"levl": 3, "item": "Apple"} is reported as an
        // unknown "levl" rather than a missing "level".
        if (key != "level" && key != "item") return ctx.Fail(JoinPath(path, key), "unknown key");
    }
    const auto level = j.find("level");
    if (level == j.end()) return ctx.Fail(path, "missing \"level\"");
    const auto item = j.find("item");
    if (item == j.end()) return ctx.Fail(path, "missing \"item\"");
    // Filled apart from `out`, so a failed read leaves the caller's row untouched.
    ItemUnlockData row;
    if (!FieldCodec<int>::Read(*level, row.level, ctx, JoinPath(path, "level"))) return false;
    if (!FieldCodec<Item>::Read(*item, row.item, ctx, JoinPath(path, "item"))) return false;
    out = row;
    return true;
}

json FieldCodec<ItemUnlockData>::Write(const ItemUnlockData& row, const WriteContext& w) {
    return {{"level", row.level}, {"item", FieldCodec<Item>::Write(row.item, w)}};
}

}  // namespace rollover
