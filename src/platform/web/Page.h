#pragma once
// The page around the game in a browser (the web build only): its address, whether it is in the
// background, the data folder kept in the browser's storage, and sound that may start only after
// a touch. The page's side of these is web/platform_lib.js.

#ifdef __EMSCRIPTEN__

#include <functional>
#include <string>

namespace rollover::page {

// The page's address from its "?" on ("" when it has none).
[[nodiscard]] std::string Query();

// Calls `changed(true)` when the page goes to the background (hidden, or being left) and
// `changed(false)` when it shows again. It runs inside the browser's event, since a hidden page
// runs no frames: what must be saved is saved there. One watcher for the process.
void WatchVisibility(std::function<void(bool hidden)> changed);

// Makes `folder` (the data folder, "/data") a folder in memory and starts reading it in from the
// browser's storage (IndexedDB). Nothing may read it before DataFolderReady answers true.
void MountDataFolder(const std::string& folder);
[[nodiscard]] bool DataFolderReady();
// Copies the data folder to the browser's storage if anything in it changed: at once when `now`
// (a save was just written, the page is going), else at most every half second. The copy is
// written whole or not at all; it goes on after the call returns.
void SyncDataFolder(bool now);
// The first problem with the browser's storage (unavailable, unreadable, full), once; empty when
// there is none to tell. The game plays on with its data in memory.
[[nodiscard]] std::string TakeStorageProblem();

// Resumes the sound output on the player's next touch, click or key: browsers keep it silent until
// then. Call once the output is open.
void ResumeAudioOnTouch();

}  // namespace rollover::page

#endif
