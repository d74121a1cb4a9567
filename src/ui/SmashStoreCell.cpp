/*
 * Keeps a store cell's entry and state and draws them. UpdateItem and ToggleSelection change the
 * state and then call Refresh, which writes all of it to the images, overlay and text. Update runs
 * beside them, looking the thumbnail up for a limited number of frames after UpdateItem.
 */
#include "ui/SmashStoreCell.h"

#include <utility>

#include "platform/loop/Engine.h"
#include "platform/ui/Sprites.h"

namespace rollover {

namespace {

// Enough frames for a full smash store's pictures at one model drawn a frame.
constexpr int kLookupFrames = 12;

}  // namespace

void SmashStoreCell::OnButtonTapped() {
    if (ISmashStoreCell* d = cellDelegate.get()) d->SmashStoreCellDidTap(*this, index_);
}

void SmashStoreCell::UpdateItem(std::string thumbnail, int idx, bool shouldLock, int unlockLevel) {
    thumbnailSprite = std::move(thumbnail);
    index_ = idx;
    // Each new entry gets the full 12 lookups, even if an earlier one had used them up.
    lookupFrames_ = kLookupFrames;
    if (shouldLock) {
        state = State::Locked;
        unlockLevelIdx_ = unlockLevel;
    }
    Refresh();
}

// The lookup itself gets the thumbnail drawn, so its result is dropped. An empty name returns
// before the countdown and uses up no frames.
void SmashStoreCell::Update() {
    if (lookupFrames_ <= 0 || thumbnailSprite.empty()) return;
    --lookupFrames_;
    (void)SpriteAtlas::Of(object().engine()).Find(thumbnailSprite);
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
    // The index is zero-based: 4 reads as level 5. A cell never locked holds -1 and writes 0 under
    // its hidden overlay.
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
