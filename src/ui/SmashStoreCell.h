#pragma once
// One cell of the smash store: the picture of a kind of object that can line the next section, a
// selection mark and a lock overlay with the (one-based) level that unlocks it. Taps go to
// cellDelegate; a locked cell never becomes selected.

#include <cstdint>
#include <string>

#include "platform/content/Registry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/ISmashStoreCell.h"

namespace rollover {

class SmashStoreCell final : public Component {
public:
    enum class State : int32_t { NotSelected = 0, Selected = 1, Locked = 2 };

    State state = State::NotSelected;
    Ref<Image> thumbnailImage;
    Ref<Image> selectedImage;
    Ref<Object> locked;
    Ref<Text> unlockLevelText;
    std::string thumbnailSprite;
    Ref<ISmashStoreCell> cellDelegate;

    // Bound to the cell's button.
    void OnButtonTapped();
    // Shows `thumbnail` for entry `idx`; a cell to lock shows `unlockLevel` + 1 on its overlay.
    void UpdateItem(std::string thumbnail, int idx, bool shouldLock, int unlockLevel);
    // NotSelected and Selected swap; a locked cell stays as it is.
    void ToggleSelection();
    [[nodiscard]] bool IsSelected() const { return state == State::Selected; }
    [[nodiscard]] int Index() const { return index_; }
    [[nodiscard]] int unlockLevelIdx() const { return unlockLevelIdx_; }

    // A model-rendered thumbnail is drawn into the sprite atlas when it is first looked up, a few
    // a frame: the cell asks again for a moment, so every picture is ready soon after the store
    // opens, whether or not frames are drawn meanwhile.
    void Update() override;

private:
    void Refresh();

    int index_ = 0;
    int unlockLevelIdx_ = -1;
    int lookupFrames_ = 0;
};

void RegisterSmashStoreCell(ComponentRegistry& registry);

}  // namespace rollover
