#include "ui/SmashStoreCell.h"

#include <utility>

namespace rollover {

void SmashStoreCell::OnButtonTapped() {
    if (ISmashStoreCell* d = cellDelegate.get()) d->SmashStoreCellDidTap(*this, index_);
}

void SmashStoreCell::UpdateItem(std::string thumbnail, int idx, bool shouldLock, int unlockLevel) {
    thumbnailSprite = std::move(thumbnail);
    index_ = idx;
    if (shouldLock) {
        state = State::Locked;
        unlockLevelIdx_ = unlockLevel;
    }
    Refresh();
}

void SmashStoreCell::ToggleSelection() {
    if (state == State::Locked) return;
    state = state == State::Selected ? State::NotSelected : State::Selected;
    Refresh();
}

void SmashStoreCell::Refresh() {
    if (Image* picture = thumbnailImage.get()) picture->sprite = thumbnailSprite;
    if (Image* mark = selectedImage.get()) mark->object().SetActive(state == State::Selected);
    if (Object* lock = locked.get()) lock->SetActive(state == State::Locked);
    if (Text* level = unlockLevelText.get()) level->text = std::to_string(unlockLevelIdx_ + 1);
}

void RegisterSmashStoreCell(ComponentRegistry& registry) {
    registry.Add<SmashStoreCell>("SmashStoreCell")
        .Field("thumbnailImage", &SmashStoreCell::thumbnailImage)
        .Field("selectedImage", &SmashStoreCell::selectedImage)
        .Field("locked", &SmashStoreCell::locked)
        .Field("unlockLevelText", &SmashStoreCell::unlockLevelText)
        .Operation("OnButtonTapped", &SmashStoreCell::OnButtonTapped);
}

}  // namespace rollover
