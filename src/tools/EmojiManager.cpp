/*
 * Picks a random template path from the list and instantiates it, for code and for a button
 * operation alike.
 */
#include "tools/EmojiManager.h"

#include "platform/content/Instantiate.h"
#include "platform/loop/EngineShortcuts.h"

namespace rollover {

Object* EmojiManager::GenerateEmoji(const Vector3& /*from*/, const UiRect& /*to*/) {
    // Checked before the draw, since an empty list has no valid index.
    if (emojis.empty()) return nullptr;
    const int pick = Random::Range(0, static_cast<int>(emojis.size()));
    return Instantiate(emojis[static_cast<size_t>(pick)]);
}

void RegisterEmojiManager(ComponentRegistry& registry) {
    registry.Add<EmojiManager>("EmojiManager")
        .Field("emojis", &EmojiManager::emojis)
        .Operation("GenerateEmoji", &EmojiManager::GenerateEmojiTapped);
}

}  // namespace rollover
