/*
 * Ties the UI's enums, components and their members to string names in a ComponentRegistry, so
 * they can be reached by name. RegisterUiTypes does it in one pass: the enums first, then the
 * components that have fields of those types, each as one chain of calls. The strings stand apart
 * from the C++ names, so renaming a member does not rename it in the registry, while editing a
 * string does.
 */
#include "platform/ui/UiTypes.h"

#include "platform/content/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace rollover {

namespace {
// A base class's member as a member of the registered type.
template <class T, class M, class B>
M T::*Member(M B::*member) {
    // `&Image::color` has the type of the class that declares `color`, not of Image, so the
    // pointer is converted to the derived class. T is given by the caller; M and B are deduced.
    // The conversion needs B to be an unambiguous, non-virtual base of T.
    return static_cast<M T::*>(member);
}
}  // namespace

void RegisterUiTypes(ComponentRegistry& registry) {
    registry.Enum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                             {"Vertical", FillMethod::Vertical},
                                             {"Radial360", FillMethod::Radial360}});
    registry.Enum<TextAlignment>(
        "TextAlignment",
        {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}});
    registry.Enum<TextVerticalAlignment>("TextVerticalAlignment",
                                         {{"Top", TextVerticalAlignment::Top},
                                          {"Middle", TextVerticalAlignment::Middle},
                                          {"Bottom", TextVerticalAlignment::Bottom}});

    // sortOrder is read at every layout, so a new value counts from the next one.
    registry.Add<Canvas>("Canvas").Field("sortOrder", &Canvas::sortOrder).Field("camera", &Canvas::camera);
    // An enabled grid on the parent replaces the rectangle these anchors would give, but pivot and
    // keepSide still apply to the child.
    registry.Add<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("keepSide", &RectTransform::keepSide);
    // The members wrapped in Member are inherited; the others are Image's own and need no
    // conversion.
    registry.Add<Image>("Image")
        .Field("color", Member<Image>(&Image::color))
        .Field("raycastTarget", Member<Image>(&Image::raycastTarget))
        .Field("sprite", &Image::sprite)
        .Field("texture", &Image::texture)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);
    // Image is named as the second type, and Panel's chain lists just its own member without
    // repeating Image's.
    registry.Add<Panel, Image>("Panel").Field("traceVisibility", &Panel::traceVisibility);
    // With raycastTarget off, a label over a button does not answer the hit test itself, so the
    // press goes to what is beneath.
    registry.Add<Text>("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", Member<Text>(&Text::color))
        .Field("alignment", &Text::alignment)
        .Field("verticalAlignment", &Text::verticalAlignment)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("raycastTarget", Member<Text>(&Text::raycastTarget));
    registry.Add<Button>("Button")
        .Field("interactable", Member<Button>(&Button::interactable))
        .Field("pressedTint", Member<Button>(&Button::pressedTint))
        .Field("disabledTint", Member<Button>(&Button::disabledTint))
        .Field("onClick", &Button::onClick)
        .Operation("Click", &Button::Click);
    // `value` is a property, not a field: writing it by name goes through SetValueWithoutNotify,
    // while the SetValue operation is the separate route a caller invokes.
    registry.Add<Slider>("Slider")
        .Field("interactable", Member<Slider>(&Slider::interactable))
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Property<float>("value", &Slider::value, &Slider::SetValueWithoutNotify)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Field("trackColor", &Slider::trackColor)
        .Field("fillColor", &Slider::fillColor)
        .Field("handleColor", &Slider::handleColor)
        .Field("pressedTint", Member<Slider>(&Slider::pressedTint))
        .Field("disabledTint", Member<Slider>(&Slider::disabledTint))
        .Operation("SetValue", &Slider::SetValue);
    // `value` is the zero-based index into `options`, the same number RunEvents passes to
    // SetValue. An itemHeight of zero or less makes each row as tall as the box.
    registry.Add<Dropdown>("Dropdown")
        .Field("interactable", Member<Dropdown>(&Dropdown::interactable))
        .Field("options", &Dropdown::options)
        .Property<int>("value", &Dropdown::value, &Dropdown::SetValueWithoutNotify)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Field("fontSize", &Dropdown::fontSize)
        .Field("color", Member<Dropdown>(&Dropdown::color))
        .Field("textColor", &Dropdown::textColor)
        .Field("itemHeight", &Dropdown::itemHeight)
        .Field("pressedTint", Member<Dropdown>(&Dropdown::pressedTint))
        .Field("disabledTint", Member<Dropdown>(&Dropdown::disabledTint))
        .Operation("SetValue", &Dropdown::SetValue);
    // These settings shape the cells LayOut asks for, one per active child; while the component is
    // disabled, the children go back to their own anchors.
    registry.Add<GridLayoutGroup>("GridLayoutGroup")
        .Field("padding", &GridLayoutGroup::padding)
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraintCount", &GridLayoutGroup::constraintCount)
        .Field("centerCells", &GridLayoutGroup::centerCells);
}

}  // namespace rollover
