/*
 * Turns the active canvases into a flat list of screen rectangles and answers from it which object
 * a point reaches. ComputeUiLayout finds the root canvases, sorts them and lets LayOut walk each
 * tree, so the end of the list is what draws on top; HitTest, PathOf and Locate read that list.
 * Input calls FrameHitTest, which stores a layout and its hit together, and RunEvents then uses
 * both to drive presses, drags and releases. RunEvents must therefore ask Input about the pointer
 * before it reads the stored hit. Rectangles are in Screen pixels, with y growing upwards.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <charconv>

#include "platform/input/UiAutomation.h"
#include "platform/loop/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DevWindow.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"

namespace rollover {

// The tighter axis decides, so the whole reference area fits: a 2160 x 1920 screen gives min(2, 1)
// = 1, and the extra width is left to the anchors.
float CanvasScaleFactor(int width, int height) {
    return std::min(static_cast<float>(width) / kReferenceWidth,
                    static_cast<float>(height) / kReferenceHeight);
}

// Null means the object was not laid out, for instance because it is inactive; Locate relies on
// this to recognise hidden objects. The pointer leads into `elements`, so it lasts no longer than
// that vector's contents.
const UiElement* UiLayout::Find(const Object* object) const {
    for (const UiElement& e : elements) {
        if (e.object == object) return &e;
    }
    return nullptr;
}

namespace {

// The object's own transform moves its rectangle by the local position's x and y (reference pixels)
// and scales it about its pivot by the local scale's x and y, so animation clips can move and pulse
// UI elements. Objects at rest (position 0, scale 1) keep the rectangle their anchors give. Mirrored,
// the pivot and the x offset are mirrored too.
UiRect Posed(const Object& o, UiRect r, float scale, bool mirror) {
    const Vector3 p = o.transform().localPosition();
    const Vector3 s = o.transform().localScale();
    if (p.x == 0 && p.y == 0 && s.x == 1 && s.y == 1) return r;
    const auto* rt = o.GetComponent<RectTransform>();
    // Without a RectTransform the object scales about its centre.
    Vector2 pivotFraction = rt ? rt->pivot : Vector2{0.5f, 0.5f};
    if (mirror) pivotFraction.x = 1 - pivotFraction.x;
    const Vector2 pivot = r.min + r.size() * pivotFraction;
    const Vector2 factor{s.x, s.y};
    const Vector2 offset = Vector2{mirror ? -p.x : p.x, p.y} * scale;
    // Both corners move away from the pivot by the factor: a rectangle from x 100 to 200 with
    // pivot 0.5 and scale 1.2 becomes 90 to 210. The offset is added afterwards, so it is not
    // scaled by the object's own scale.
    const Vector2 a = pivot + (r.min - pivot) * factor + offset;
    const Vector2 b = pivot + (r.max - pivot) * factor + offset;
    // A negative local scale swaps the corners; sorting them again keeps min at or below max.
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

// `rect` mirrored about the vertical centre line of `parent`.
UiRect Mirrored(const UiRect& rect, const UiRect& parent) {
    // With a parent from x 0 to 1000, a rectangle from 100 to 300 becomes 700 to 900: its distance
    // to the left edge becomes its distance to the right one.
    const float sum = parent.min.x + parent.max.x;
    return {{sum - rect.max.x, rect.min.y}, {sum - rect.min.x, rect.max.y}};
}

// Adds the object, then its subtree, in pre-order. `rect` is the finished rectangle, already
// mirrored and posed, and children are resolved against it. `scale` is passed down unchanged, so a
// parent's local scale reaches its children only through that rectangle.
void LayOut(Object& o, const UiRect& rect, Canvas* canvas, float scale, bool mirror,
            std::vector<UiElement>& out) {
    out.push_back({&o, canvas, rect, mirror});
    auto* grid = o.GetComponent<GridLayoutGroup>();
    if (grid && !grid->enabled()) grid = nullptr;
    int cells = 0;
    if (grid) {
        // Inactive children are left out of the count, as they are in the loop below, so a hidden
        // child leaves no gap in the grid.
        for (Transform* t : o.transform().children()) cells += t->object().activeInHierarchy() ? 1 : 0;
    }
    int cell = 0;
    for (Transform* t : o.transform().children()) {
        Object& child = t->object();
        if (!child.activeInHierarchy()) continue;
        // A child with no RectTransform under no grid fills its parent's rectangle.
        UiRect r = rect;
        const auto* rt = child.GetComponent<RectTransform>();
        if (grid) {
            r = grid->CellRect(rect, scale, cell++, cells);
        } else if (rt) {
            r = rt->Resolve(rect, scale);
        }
        // The child's own result is handed down the recursion, so keepSide stops mirroring for the
        // whole subtree, not just for the object that sets it.
        const bool mirrorChild = mirror && !(rt && rt->keepSide);
        if (mirrorChild) r = Mirrored(r, rect);
        // Posing comes after mirroring, because Posed takes its pivot and x offset from the
        // mirrored rectangle.
        LayOut(child, Posed(child, r, scale, mirrorChild), canvas, scale, mirrorChild, out);
    }
}

// A graphic with raycastTarget off does not end the search: the same component, or a later one,
// may still answer as a selectable.
bool Answers(const Object& o) {
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
        if (dynamic_cast<const Selectable*>(c.get())) return true;
    }
    return false;
}

// Climbs from the hit object to the canvas, whose own selectables are still tried before the loop
// stops. `interactable` is not looked at, so a non-interactable button still takes the press
// instead of passing it to a selectable above it.
Selectable* SelectableOf(Object* o, const Canvas* canvas) {
    for (Transform* t = &o->transform(); t; t = t->parent()) {
        for (Selectable* s : t->object().GetComponents<Selectable>()) {
            if (s->enabled()) return s;
        }
        if (&t->object() == &canvas->object()) break;
    }
    return nullptr;
}

// Built from the object upwards, leaving out the canvas: Play under Menu gives "Menu/Play", and
// the canvas object itself gives an empty path.
std::string RelativePath(const Object& o, const Canvas* canvas) {
    std::string path;
    for (const Transform* t = &o.transform(); t && &t->object() != &canvas->object(); t = t->parent()) {
        path = path.empty() ? t->object().name() : t->object().name() + "/" + path;
    }
    return path;
}

// Kept in the engine's state between layouts. `valid` tells a list that was never filled from one
// filled at version 0.
struct RootCanvases {
    std::vector<Canvas*> list;
    uint64_t version = 0;
    bool valid = false;
};

}  // namespace

UiLayout ComputeUiLayout(Engine& engine, int width, int height, bool rightToLeft) {
    UiLayout layout;
    layout.width = width;
    layout.height = height;
    layout.scale = CanvasScaleFactor(width, height);
    // The outermost active canvases, searched again only when the scenes' structure changed.
    RootCanvases& roots = engine.State<RootCanvases>();
    if (!roots.valid || roots.version != engine.structureVersion()) {
        roots.list.clear();
        for (Canvas* c : engine.FindObjectsOfType<Canvas>()) {
            // Asked from the parent upwards, so the canvas cannot find itself. A nested canvas is
            // still laid out, as an ordinary object of the outer one, and its own sortOrder plays
            // no part.
            const Transform* parent = c->transform().parent();
            if (parent && parent->object().GetComponentInParent<Canvas>())
                continue;  // part of an outer canvas
            roots.list.push_back(c);
        }
        roots.version = engine.structureVersion();
        roots.valid = true;
    }
    // Sorted on a copy at every layout, since sortOrder can change while the cached list stays
    // valid. The stable sort keeps canvases of equal order in the order they were found.
    std::vector<Canvas*> canvases = roots.list;
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    const UiRect window{{0, 0}, {static_cast<float>(width), static_cast<float>(height)}};
    for (Canvas* c : canvases) LayOut(c->object(), window, c, layout.scale, rightToLeft, layout.elements);
    return layout;
}

std::vector<UiRect> DropdownItemRects(const Dropdown& dropdown, const UiRect& box, float scale,
                                      int screenHeight) {
    std::vector<UiRect> rows;
    // itemHeight is in reference pixels and needs the scale; the box, used when itemHeight is zero
    // or less, is in screen pixels already.
    const float h = dropdown.itemHeight > 0 ? dropdown.itemHeight * scale : box.size().y;
    const float total = h * static_cast<float>(dropdown.options.size());
    // Four rows of 80 need 320 pixels. With the box's bottom at 300 they do not fit below, so the
    // list opens upwards if there is room; when neither side has room it stays below.
    const bool below = box.min.y - total >= 0 || box.max.y + total > static_cast<float>(screenHeight);
    for (size_t i = 0; i < dropdown.options.size(); ++i) {
        const float k = static_cast<float>(i);
        UiRect r;
        r.min.x = box.min.x;
        r.max.x = box.max.x;
        if (below) {
            r.max.y = box.min.y - k * h;
            r.min.y = r.max.y - h;
        } else {
            // The first option stays at the top when the list opens upwards: with the box's top at
            // 100 and three rows of 50, option 0 spans 200 to 250 and option 2 spans 100 to 150,
            // touching the box.
            r.min.y = box.max.y + total - (k + 1) * h;
            r.max.y = r.min.y + h;
        }
        rows.push_back(r);
    }
    return rows;
}

UiSystem& UiSystem::Of(Engine& engine) {
    return engine.Module<UiSystem>();
}

// The callbacks capture `this`, so the system must stay at the same address for as long as they
// can be called.
UiSystem::UiSystem(Engine& engine) : engine_(&engine) {
    engine.input().SetUiHitTest([this](Vector2 p) { return FrameHitTest(p); });
    engine.AddPhaseHook(FramePhase::UiEvents, HookOrder::UiEvents, [this] { RunEvents(); });
    UiAutomation& automation = engine.State<UiAutomation>();
    automation.locate = [this](std::string_view path, Vector2& centre, std::string& error) {
        return Locate(path, centre, error);
    };
    // Uses a layout of its own, so a scripted lookup leaves the stored frame hit untouched.
    automation.hitPath = [this](Vector2 position) {
        const UiLayout layout = Layout();
        return PathOf(HitTest(layout, position));
    };
}

UiLayout UiSystem::Layout() const {
    const Screen& screen = engine_->State<Screen>();
    return ComputeUiLayout(*engine_, screen.width, screen.height, rightToLeft_);
}

// Three passes, each from the top down: open lists, developer windows, then ordinary elements. The
// first match returns, so the order of the passes is the priority.
UiHit UiSystem::HitTest(const UiLayout& layout, Vector2 position) const {
    UiHit hit;
    // An open list takes every press, on top of everything.
    for (auto it = layout.elements.rbegin(); it != layout.elements.rend(); ++it) {
        auto* dd = it->object->GetComponent<Dropdown>();
        if (!dd || !dd->enabled() || !dd->isOpen()) continue;
        hit.element = it->object;
        hit.canvas = it->canvas;
        hit.selectable = dd;
        const std::vector<UiRect> rows = DropdownItemRects(*dd, it->rect, layout.scale, layout.height);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].Contains(position)) hit.dropdownItem = static_cast<int>(i);
        }
        // Returned even when no row holds the point; dropdownItem is then still -1, which
        // RunEvents takes as a press outside the list.
        return hit;
    }
    const DevWindowState& dev = engine_->State<DevWindowState>();
    for (auto it = dev.lastWindows.rbegin(); it != dev.lastWindows.rend(); ++it) {
        if (it->rect.Contains(position)) {
            hit.devWindow = it->title;
            return hit;
        }
    }
    for (auto it = layout.elements.rbegin(); it != layout.elements.rend(); ++it) {
        // An element that contains the point but does not answer lets it through to whatever lies
        // beneath. Children are tested by their own rectangles, even where these reach outside the
        // parent.
        if (!it->rect.Contains(position) || !Answers(*it->object)) continue;
        hit.element = it->object;
        hit.canvas = it->canvas;
        hit.selectable = SelectableOf(it->object, it->canvas);
        return hit;
    }
    return hit;
}

// A developer window goes first because its hit carries no element or canvas. Option 2 of an open
// list at Menu/Speed gives "Menu/Speed/#2", a form Locate accepts.
std::string UiSystem::PathOf(const UiHit& hit) const {
    if (!hit.devWindow.empty()) return "DevWindow/" + hit.devWindow;
    if (!hit.element) return "";
    const Object& who = hit.selectable ? hit.selectable->object() : *hit.element;
    std::string path = RelativePath(who, hit.canvas);
    if (hit.dropdownItem >= 0) path += "/#" + std::to_string(hit.dropdownItem);
    return path;
}

// On failure `error` says why and `centre` is left as it was; on success `error` is not written.
bool UiSystem::Locate(std::string_view path, Vector2& centre, std::string& error) const {
    const UiLayout layout = Layout();
    // Canvases topmost first: the last element of each canvas in draw order comes from the top one.
    std::vector<Canvas*> canvases;
    for (auto it = layout.elements.rbegin(); it != layout.elements.rend(); ++it) {
        if (std::find(canvases.begin(), canvases.end(), it->canvas) == canvases.end())
            canvases.push_back(it->canvas);
    }
    // "<drop-down>/#<n>": an option of an open list.
    std::string_view objectPath = path;
    int item = -1;
    if (const size_t hash = path.rfind("/#"); hash != std::string_view::npos) {
        const std::string_view digits = path.substr(hash + 2);
        int n = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // The suffix must parse to its very end. Something like "/#2a", or a number too large for
        // an int, stays part of the object's path.
        if (ec == std::errc{} && end == digits.data() + digits.size()) {
            objectPath = path.substr(0, hash);
            item = n;
        }
    }
    bool hidden = false;
    for (Canvas* c : canvases) {
        Transform* t = c->transform().Find(objectPath);
        if (!t) continue;
        const UiElement* e = layout.Find(&t->object());
        if (!e) {
            // Found but not laid out, so it is hidden here; a lower canvas may still show an
            // object at the same path.
            hidden = true;
            continue;
        }
        if (item < 0) {
            centre = e->rect.centre();
            return true;
        }
        auto* dd = t->object().GetComponent<Dropdown>();
        if (!dd || !dd->isOpen()) {
            error = "\"" + std::string(objectPath) + "\" is not an open drop-down";
            return false;
        }
        const std::vector<UiRect> rows = DropdownItemRects(*dd, e->rect, layout.scale, layout.height);
        if (item >= static_cast<int>(rows.size())) {
            error = "the drop-down has no option " + std::to_string(item);
            return false;
        }
        centre = rows[static_cast<size_t>(item)].centre();
        return true;
    }
    error = hidden ? "the UI object is hidden"
                   : (canvases.empty() ? "no canvas is shown" : "no UI object at that path");
    return false;
}

// Layout and hit are stored as a pair, so the rectangles RunEvents passes to a selectable come
// from the layout that was tested.
bool UiSystem::FrameHitTest(Vector2 position) {
    frameLayout_ = Layout();
    frameHit_ = HitTest(frameLayout_, position);
    return frameHit_.any();
}

// Walks the laid-out elements, so drop-downs on inactive objects are not reached.
void UiSystem::CloseDropdownsExcept(const UiLayout& layout, const Dropdown* keep) {
    for (const UiElement& e : layout.elements) {
        for (Dropdown* dd : e.object->GetComponents<Dropdown>()) {
            if (dd != keep) dd->Hide();
        }
    }
}

void UiSystem::RunEvents() {
    Input& in = engine_->input();
    engine_->State<DevWindowState>().NewFrame(in.GetMouseButton(), in.GetMouseButtonUp());
    const Vector2 pointer = in.mousePosition();
    // The frame's hit test is needed for a press, a release, or a drag of a pressed element.
    if (in.GetMouseButtonDown() || in.GetMouseButtonUp() ||
        (in.GetMouseButton() && (pressed_.get() || pressedList_.get()))) {
        (void)in.IsPointerOverUI();
    }

    if (in.GetMouseButtonDown()) {
        pressed_.reset();
        pressedList_.reset();
        pressedItem_ = -1;
        // HitTest reports an open list with its own drop-down as the selectable, so this match
        // makes the casts below valid. The null check is needed because an element without either
        // would compare equal, null to null.
        if (frameHit_.element && frameHit_.element->GetComponent<Dropdown>() == frameHit_.selectable &&
            frameHit_.selectable && static_cast<Dropdown*>(frameHit_.selectable)->isOpen()) {
            auto* dd = static_cast<Dropdown*>(frameHit_.selectable);
            if (frameHit_.dropdownItem >= 0) {
                pressedList_ = dd;
                pressedItem_ = frameHit_.dropdownItem;
            } else {
                dd->Hide();  // a press outside an open list only closes it
            }
        } else if (Selectable* s = frameHit_.selectable; s && s->interactable) {
            pressed_ = s;
            s->held_ = true;
            if (const UiElement* e = frameLayout_.Find(&s->object())) s->OnUiPress(pointer, e->rect);
        }
    } else if (in.GetMouseButton()) {
        // The current hit is not consulted, so a drag goes on after the pointer leaves the
        // element. The state is checked again because the selectable may have been disabled since
        // the press.
        if (Selectable* s = pressed_.get(); s && s->interactable && s->isActiveAndEnabled()) {
            if (const UiElement* e = frameLayout_.Find(&s->object())) s->OnUiDrag(pointer, e->rect);
        }
    }

    // Not an `else` of the press: a press and release within one frame are both handled, in that
    // order.
    if (in.GetMouseButtonUp()) {
        if (Dropdown* dd = pressedList_.get()) {
            // The option counts when press and release fall on the same row. Sliding to another
            // row and letting go changes nothing and leaves the list open.
            if (frameHit_.selectable == dd && frameHit_.dropdownItem == pressedItem_ && dd->isOpen()) {
                // Closed first, so whatever SetValue sets off finds the list already shut.
                dd->Hide();
                dd->SetValue(pressedItem_);
            }
        } else if (Selectable* s = pressed_.get()) {
            // Cleared before the checks, so a selectable disabled during the press does not stay
            // held.
            s->held_ = false;
            if (s->interactable && s->isActiveAndEnabled()) {
                const bool over = frameHit_.selectable == s && frameHit_.dropdownItem < 0;
                s->OnUiRelease(over);
                // Asked after OnUiRelease, which may have opened the list; the other lists are
                // closed so that they do not compete for the next press.
                if (auto* opened = dynamic_cast<Dropdown*>(s); opened && opened->isOpen()) {
                    CloseDropdownsExcept(frameLayout_, opened);
                }
            }
        }
        pressed_.reset();
        pressedList_.reset();
        pressedItem_ = -1;
    }
}

}  // namespace rollover
