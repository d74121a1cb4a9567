#pragma once
// Base of the components behind the menu manager, one per panel of the game's canvas, each on its
// panel object. A panel declares the objects and components it writes as parts: a part is a member
// that names its path below the panel object, so each one is declared once, beside its member, and
// the content only places the panel's component on the panel.
//
//   class MapPanel : public MenuPanel {
//       Part<Text> levelText{*this, "Title"};
//   };
//
// Parts are found once, when the menu manager wakes (or the panel does, whichever comes first). A
// part that is missing is logged as an error and stays empty; the calls that write it skip it.
//
// A new panel is a class with its kTypeName (its registry name, the same as its panel object's) and
// its parts, one entry in MenuManager::Panels, and its object in scripts/content/gen_canvas.py, which
// places the component named after each panel on it.

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "economy/Item.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rollover {

class MenuPanel : public Component {
public:
    void Awake() override { Bind(); }

    // Shows or hides the panel's own object.
    void Display(bool display) { object().SetActive(display); }

    // Finds every part below the panel object; later calls do nothing.
    void Bind();
    // Paths of the parts that Bind did not find.
    [[nodiscard]] std::vector<std::string> MissingParts() const;

    // Every key the menus write, with its English text.
    [[nodiscard]] static std::span<const std::pair<std::string_view, std::string_view>> WrittenTexts();
    // The key of an unlockable object's name ("ID_ITEM_Apple").
    [[nodiscard]] static std::string ItemNameKey(Item item);

protected:
    MenuPanel() = default;

    class PartBase {
    public:
        PartBase(MenuPanel& panel, std::string_view path);
        PartBase(const PartBase&) = delete;
        PartBase& operator=(const PartBase&) = delete;

        // Below the panel object; empty for the panel object itself.
        [[nodiscard]] const std::string& path() const { return path_; }
        // Takes the part from the object found at the path; false when that object lacks it.
        virtual bool Take(Object& found) = 0;
        [[nodiscard]] virtual bool found() const = 0;

    protected:
        ~PartBase() = default;

    private:
        std::string path_;
    };

    // An object (T = Object) or the first component of type T on the object at a path.
    template <class T>
    class Part final : public PartBase {
    public:
        using PartBase::PartBase;
        [[nodiscard]] T* get() const { return ref_.get(); }
        bool Take(Object& found) override {
            if constexpr (std::is_same_v<T, Object>) {
                ref_ = &found;
            } else {
                ref_ = found.GetComponent<T>();
            }
            return found_ = ref_.get() != nullptr;
        }
        [[nodiscard]] bool found() const override { return found_; }

    private:
        Ref<T> ref_;
        bool found_ = false;
    };

    // Writers of parts: each does nothing when the part is missing.
    static void Show(Object* part, bool shown);
    static void Show(Component* part, bool shown);
    static void SetText(Text* label, std::string text);
    static void SetFill(Image* image, float fill);
    // The text of a key the menus write (ID_LEVEL, ID_COIN_GIFT, ID_NEW_ITEM, ItemNameKey) in the
    // player's language; every language file holds these keys.
    [[nodiscard]] static std::string LocalizedText(std::string_view key);
    // Writes "LEVEL n" for the level of index n - 1 into `label`, in the player's language. A label
    // with a localizer keeps the number in its format, so a later language change relabels it too.
    static void SetLevelLabel(Text* label, int levelIndex);

private:
    std::vector<PartBase*> parts_;  // in declaration order; they live in the panel itself
    bool bound_ = false;
};

}  // namespace rollover
