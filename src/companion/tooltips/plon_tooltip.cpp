/*
 * Builds a tooltip when its hover source becomes due. The text comes from a source component on
 * the object or else from the localization key, a copy of the template is put under the overlay
 * canvas, and the copy is placed before its text is set. Ending the pop-up destroys that copy.
 */
#include "companion/tooltips/plon_tooltip.h"

#include "content/localization/label_localizers.h"
#include "core/scene/component_lookup.h"
#include "core/services/finder.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/scene/instantiate.h"

namespace kvr::companion {

using namespace engine;
using namespace core::SceneObjectUtil;

void OverlayUI::Describe(Type<OverlayUI>& type) {
    type.Base<Component>()
        .Field("grytCanvas", &OverlayUI::grytCanvas)
        .Field("tooltipCanvas", &OverlayUI::tooltipCanvas);
}

// The main camera is read at this moment only; a camera that becomes the main one later is picked
// up at the next enable.
void OverlayUI::OnEnable() {
    if (grytCanvas) GetComponentOrThrow<Canvas>(grytCanvas)->worldCamera = Camera::Main();
}

void PlonTooltip::Describe(Type<PlonTooltip>& type) {
    type.Base<BaseGryt>()
        .Field("tooltipTemplate", &PlonTooltip::tooltipTemplate)
        .Field("localizationKey", &PlonTooltip::localizationKey)
        .Field("overlayCanvasRectT", &PlonTooltip::overlayCanvasRectT);
}

void PlonTooltip::initGryt(const std::optional<PointerEventData>& /*event*/) {
    if (!overlayCanvasRectT) overlayCanvasRectT = core::Finder::FindOrThrow<OverlayUI>()->tooltipCanvas;
    if (!tooltipTemplate) {
        Log::Error("The tooltip template of \"" + Name() + "\" is not set.");
        return;
    }
    const std::string textOrKey = tooltipSource ? tooltipSource->GetLocalizedTooltip() : localizationKey;
    // The base class already counts this source as active, so an empty text is not asked for again
    // until the pop-up next begins.
    if (textOrKey.empty()) return;
    tooltipInstance = Instantiate(tooltipTemplate, overlayCanvasRectT);
    tooltipInstance->SetActive(true);
    place(tooltipInstance->rectTransform());
    showText(textOrKey);
}

Vector2 PlonTooltip::anchorPoint() const {
    const Vector2 screen(Screen::Size());
    const RectTransform* rect = transform().AsRect();
    // An object without a rectangle, such as one with a collider, has its tooltip at the pointer.
    if (!rect) return Input::MousePosition() / screen;
    const Vector3 middle = rect->TransformPoint({rect->LocalRect().Center(), 0});
    const Ref<Canvas> canvas = Canvas::Of(*rect);
    const Ref<Camera> camera = canvas ? canvas->EventCamera() : nullptr;
    // Without an event camera the canvas positions are already screen pixels, so dividing by the
    // screen size gives the fraction: 960 of 1920 is 0.5.
    return camera ? Vector2(camera->WorldToViewportPoint(middle)) : Vector2(middle) / screen;
}

void PlonTooltip::place(RectTransform& tooltip) const {
    constexpr float fingerClearance = 0.1F;
    Vector2 point = anchorPoint();
    const bool opensLeft = point.x > 0.5F;
    const bool opensDown = point.y > 0.75F;
    // The side was chosen before this shift, which moves the tooltip further the way it opens. A
    // touch at 0.5 opens right from 0.6; choosing afterwards would turn it back over the finger.
    if (!Input::Touches().empty()) point.x += opensLeft ? -fingerClearance : fingerClearance;
    tooltip.SetAnchorMin(Vector2(0));
    tooltip.SetAnchorMax(Vector2(0));
    tooltip.SetPivot(Vector2(opensLeft ? 1 : 0, opensDown ? 1 : 0));
    // Both anchors sit at the lower left corner, so the fraction times the canvas size is the
    // position: 0.25 of a canvas 800 wide is 200.
    tooltip.SetAnchoredPosition(overlayCanvasRectT->LocalRect().Size() * point);
}

void PlonTooltip::showText(const std::string& textOrKey) const {
    const auto localizer = GetComponentInChildrenOrThrow<content::RichTextLocalizer>(tooltipInstance);
    if (tooltipSource) {
        // A source's text is already localized, so it goes straight to the label beside the
        // localizer and is not looked up as a key.
        GetComponentOrThrow<RichLabel>(localizer)->text = textOrKey;
    } else {
        localizer->SetLocKey(textOrKey);
    }
}

}  // namespace kvr::companion
