#pragma once
// Spawns one emoji effect, chosen uniformly from `emojis`, at the template's own placement. The
// scene placement and the UI rectangle it is called with are not used: the effect always plays
// where its template puts it.

#include <string>
#include <vector>

#include "platform/content/Registry.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

namespace rollover {

class EmojiManager : public Component {
public:
    // Template resource paths.
    std::vector<std::string> emojis;

    // The instance created, or nullptr when `emojis` is empty or the template cannot be loaded.
    Object* GenerateEmoji(const Vector3& from, const UiRect& to);
    // The same, for a button.
    void GenerateEmojiTapped() { GenerateEmoji({}, {}); }
};

void RegisterEmojiManager(ComponentRegistry& registry);

}  // namespace rollover
