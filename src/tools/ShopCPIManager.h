#pragma once
// The store-video scene: two smashable objects and one wheel, each chosen from a drop-down and kept
// in the preference store, so a capture can be set up once and reloaded as often as needed.
//
// Each container's children are the candidates, named exactly like an Item or Wheel enumerator; at
// the scene's start the child whose name is the stored choice is shown and the others hidden. A
// stored name that no child has (an old save, a hand-edited store) falls back to the default with
// one warning, so the scene never shows an empty stand.

#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Registry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Dropdown.h"

namespace rollover {

class ShopCPIManager : public Component {
public:
    static constexpr std::string_view SmashableAKey = "ShopCPI_SmashableA";
    static constexpr std::string_view SmashableBKey = "ShopCPI_smashableB";
    static constexpr std::string_view WheelKey = "ShopCPI_Wheel";
    // The build index of the game scene, which the back button opens.
    static constexpr int kGameSceneIndex = 2;

    Ref<Object> gamePanel;
    Ref<Object> editorPanel;
    Ref<Dropdown> smashableDropdownA;
    Ref<Dropdown> smashableDropdownB;
    Ref<Dropdown> wheelDropdown;
    Ref<Object> smashableContainerA;
    Ref<Object> smashableContainerB;
    Ref<Object> wheelContainer;

    // The drop-downs' options: every Item name (in ascending order of the values read as unsigned,
    // so Coin comes last) and every Wheel name.
    [[nodiscard]] static std::vector<std::string> ItemNames();
    [[nodiscard]] static std::vector<std::string> WheelNames();

    void Start() override;
    void EditorButtonTapped();
    // Stores each drop-down's choice, saves and reloads this scene.
    void LoadButtonTapped();
    void BackToGameButtonTapped();

    // The names shown in the containers (empty: none), for tests and the dump.
    [[nodiscard]] std::string shown(const Ref<Object>& container) const;

private:
    // Shows the child of `container` named by the store's `key`, or `fallback`.
    void ShowChosen(const Ref<Object>& container, std::string_view key, const std::string& fallback);
};

void RegisterShopCPIManager(ComponentRegistry& registry);

}  // namespace rollover
