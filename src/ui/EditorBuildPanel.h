#pragma once
// The developer's panel for trying content: any short level in any environment, both wheels'
// decorations, the language, another scene, and six sliders that shift the camera. Its button on
// the game HUD shows only in a developer run (--editor).

#include "platform/ui/Dropdown.h"
#include "ui/EditorSlider.h"
#include "ui/MenuPanel.h"

namespace rollover {

class EditorBuildPanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "EditorBuildPanel";

    Part<Dropdown> levels{*this, "Levels"};
    Part<Dropdown> environments{*this, "Environments"};
    Part<Dropdown> playerDecoration{*this, "PlayerDecoration"};
    Part<Dropdown> aiPlayerDecoration{*this, "AIPlayerDecoration"};
    Part<Dropdown> language{*this, "Language"};
    // Camera offset (x, y, z), then rotation (x, y, z).
    Part<EditorSlider> sliders[6]{{*this, "Camera/PosX"}, {*this, "Camera/PosY"}, {*this, "Camera/PosZ"},
                                  {*this, "Camera/RotX"}, {*this, "Camera/RotY"}, {*this, "Camera/RotZ"}};

    [[nodiscard]] static int Value(const Part<Dropdown>& dropdown) {
        const Dropdown* d = dropdown.get();
        return d ? d->value() : 0;
    }
};

}  // namespace rollover
