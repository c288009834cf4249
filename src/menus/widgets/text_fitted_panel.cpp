/*
 * Fits a panel's height to its text late in each frame. `OnCreate` keeps the view's original
 * bottom offset; `OnLateFrame` then makes room for the occasional controls, measures what
 * surrounds the view and resizes the panel by the difference.
 */
#include "menus/widgets/text_fitted_panel.h"

#include <algorithm>
#include <cmath>

namespace kvr::menus {

using namespace engine;

void TextFittedPanel::Describe(Type<TextFittedPanel>& type) {
    type.Base<Component>()
        .Field("view", &TextFittedPanel::view)
        .Field("text", &TextFittedPanel::text)
        .Field("minHeight", &TextFittedPanel::minHeight)
        .Field("maxHeight", &TextFittedPanel::maxHeight)
        .Field("shownAtTimes", &TextFittedPanel::shownAtTimes)
        .Field("roomForShownAtTimes", &TextFittedPanel::roomForShownAtTimes);
}

float TextFittedPanel::HeightFor(float textHeight, float room, float minHeight, float maxHeight) {
    // `std::clamp` needs ordered bounds, so a `maxHeight` below `minHeight` gives way to it. A
    // text of 300 with a room of 120 wants 420; bounds of 200 and 400 make it 400.
    return std::clamp(textHeight + room, minHeight, std::max(minHeight, maxHeight));
}

void TextFittedPanel::OnCreate() {
    // Later frames move this offset, so the original is the fixed base that the extra room is
    // added to; adding to the current one would pile up.
    if (view) viewBottom = view->OffsetMin().y;
}

void TextFittedPanel::OnLateFrame() {
    RectTransform* panel = transform().AsRect();
    if (!panel || !view || !text) return;
    const bool othersShow =
        std::ranges::any_of(shownAtTimes, [](const Ref<SceneObject>& each) { return each && each->ActiveSelf(); });
    const float bottom = viewBottom + (othersShow ? roomForShownAtTimes : 0);
    if (view->OffsetMin().y != bottom) view->SetOffsetMin({view->OffsetMin().x, bottom});
    const float room = panel->LocalRect().height - view->LocalRect().height;
    const float height = HeightFor(text->LocalRect().height, room, minHeight, maxHeight);
    // Half a unit either way is not worth another layout.
    if (std::abs(height - panel->LocalRect().height) < 0.5F) return;
    // Changed by the difference, as a size delta equals the height only when the anchors do not
    // stretch: from 400 to 420 it grows by 20.
    panel->SetSizeDelta({panel->SizeDelta().x, panel->SizeDelta().y + height - panel->LocalRect().height});
}

}  // namespace kvr::menus
