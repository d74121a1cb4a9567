/*
 * Wraps the plain C functions that the page provides in C++ types: flags cross as ints, and
 * strings arrive as malloc'd buffers that are copied and then freed. Visibility events enter
 * through one plain function, which forwards them to whichever watcher is currently stored.
 */
#include "platform/web/Page.h"

#ifdef __EMSCRIPTEN__

#include <cstdlib>
#include <utility>

extern "C" {
char* rollover_page_query();
void rollover_page_watch_visibility(void (*callback)(void*, int), void* arg);
void rollover_page_mount_data(const char* folder);
int rollover_page_data_ready();
void rollover_page_sync_data(int now);
char* rollover_page_take_problem();
void rollover_page_resume_audio_on_touch();
}

namespace rollover::page {

namespace {

// Takes a string the page made (with malloc) and frees it.
std::string Take(char* text) {
    if (!text) return {};
    std::string out(text);
    std::free(text);
    return out;
}

// Built on first use, so it is ready whatever order other statics are set up in.
std::function<void(bool)>& VisibilityWatcher() {
    static std::function<void(bool)> watcher;
    return watcher;
}

void VisibilityChanged(void*, int hidden) {
    if (VisibilityWatcher()) VisibilityWatcher()(hidden != 0);
}

}  // namespace

std::string Query() {
    return Take(rollover_page_query());
}

void WatchVisibility(std::function<void(bool hidden)> changed) {
    // Read before the assignment below, which would hide that no watcher was held. A later watcher
    // replaces the stored one without hooking the page a second time.
    const bool first = !VisibilityWatcher();
    VisibilityWatcher() = std::move(changed);
    if (first) rollover_page_watch_visibility(&VisibilityChanged, nullptr);
}

void MountDataFolder(const std::string& folder) {
    rollover_page_mount_data(folder.c_str());
}

bool DataFolderReady() {
    return rollover_page_data_ready() != 0;
}

void SyncDataFolder(bool now) {
    rollover_page_sync_data(now ? 1 : 0);
}

std::string TakeStorageProblem() {
    return Take(rollover_page_take_problem());
}

void ResumeAudioOnTouch() {
    rollover_page_resume_audio_on_touch();
}

}  // namespace rollover::page

#endif
