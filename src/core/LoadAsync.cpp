#include "core/LoadAsync.h"

#include <algorithm>

#include "platform/loop/Engine.h"

namespace rollover {

namespace {
// The build index of the loading scene: a loader there starts on its own.
constexpr int kLoadingSceneIndex = 1;

struct GlobalLoader {
    Ref<LoadAsync> loader;
};
}  // namespace

LoadAsync* LoadAsync::GlobalAsync() {
    return Engine::Current().State<GlobalLoader>().loader.get();
}

void LoadAsync::Start() {
    Engine& engine = Engine::Current();
    engine.State<GlobalLoader>().loader = this;
    initialTargetTime_ = targetTime;
    const Scene* active = engine.scenes().GetActiveScene();
    if (active && active->buildIndex() == kLoadingSceneIndex) StartSequence(LoadScene());
}

void LoadAsync::TriggerManually() {
    // A load already under way is kept: a second one would queue behind the first, which stays
    // held back, and the loading screen would never leave.
    if (!async_ || async_->isDone()) StartSequence(LoadScene());
    isTriggerManual = true;
}

Sequence LoadAsync::LoadScene() {
    if (Object* canvas = loadingCanvas.get()) canvas->SetActive(true);
    async_ = Engine::Current().scenes().LoadSceneAsync(loadedSceneIndex);
    if (!async_) co_return;  // no such scene: the loader stays on its screen
    async_->allowSceneActivation = false;
    std::shared_ptr<AsyncOperation> op = async_;
    // A named awaitable: g++ 12 destroys a temporary one holding captures twice.
    const Until loaded([op] { return op->isDone(); });
    co_await loaded;
}

void LoadAsync::Update() {
    if (!isTriggerManual) return;
    targetTime -= static_cast<float>(Engine::Current().deltaTime());
    if (targetTime <= 0) timerIsEnded_ = true;
    if (async_ && timerIsEnded_ && !Engine::Current().State<LoadingHold>().held)
        async_->allowSceneActivation = true;
}

float LoadAsync::DisplayedProgress() const {
    const float loaded = async_ ? std::min(async_->progress() / 0.9f, 1.0f) : 0.0f;
    const float shown =
        initialTargetTime_ > 0 ? std::clamp(1.0f - targetTime / initialTargetTime_, 0.0f, 1.0f) : 1.0f;
    return std::min(loaded, shown);
}

void LoadingBar::Update() {
    Image* image = fill.get();
    const LoadAsync* loader = LoadAsync::GlobalAsync();
    if (image && loader) image->fillAmount = std::max(image->fillAmount, loader->DisplayedProgress());
}

void RegisterLoadAsync(ComponentRegistry& registry) {
    registry.Add<LoadAsync>("LoadAsync")
        .Field("targetTime", &LoadAsync::targetTime)
        .Field("loadedSceneIndex", &LoadAsync::loadedSceneIndex)
        .Field("loadingCanvas", &LoadAsync::loadingCanvas)
        .Field("isTriggerManual", &LoadAsync::isTriggerManual)
        .Operation("TriggerManually", &LoadAsync::TriggerManually);
    registry.Add<LoadingBar>("LoadingBar").Field("fill", &LoadingBar::fill);
}

}  // namespace rollover
