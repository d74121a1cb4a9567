#include "platform/content/Preloader.h"

#include "platform/content/Registry.h"
#include "platform/content/SceneFiles.h"
#include "platform/content/TemplateLibrary.h"

namespace rollover {

void Preloader::Update() {
    if (done()) return;
    if (!firstFrameGone_) {
        firstFrameGone_ = true;
        return;
    }
    const std::string& path = templates[next_++];
    if (ReadListedSceneAhead(path)) return;
    // Kept by the library for the rest of the engine's life; Get logs a template that fails.
    (void)TemplateLibrary::Current().Get(path);
}

void RegisterPreloader(ComponentRegistry& registry) {
    registry.Add<Preloader>("Preloader").Field("templates", &Preloader::templates);
}

}  // namespace rollover
