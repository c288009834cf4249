/*
 * Finds where a tap would reach a control by casting a ray at its middle, as the event system
 * does. The search by name tries usable controls in turn and relies on the check of a single
 * control.
 */
#include "support/engine/tap_targets.h"

#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/controls/selectable.h"
#include "engine/events/event_system.h"
#include "engine/scene/rect_transform.h"

namespace kvr::testing {

using namespace engine;

std::optional<Vector2> TapPointOf(std::string_view name) {
    for (const Ref<Selectable>& control : Selectable::All()) {
        if (control->Name() != name || !control->IsUsable()) continue;
        // A covered control does not end the search, since another of the same name may be
        // reachable.
        if (const auto point = TapPointOf(*control)) return point;
    }
    return std::nullopt;
}

std::optional<Vector2> TapPointOf(const Selectable& control) {
    const RectTransform& rect = control.rectTransform();
    // A control taken out of its canvas on its way to destruction lies on no screen.
    const Ref<Canvas> canvas = Canvas::Of(rect);
    if (!canvas) return std::nullopt;
    const Vector2 point =
        WorldToScreenPoint(canvas->EventCamera(), rect.TransformPoint(Vector3(rect.LocalRect().Center(), 0)));
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(point, hits);
    // The first hit has to belong to the control; its label, as a child, counts too.
    if (!hits.empty() && hits.front().object->transform().IsChildOf(rect)) return point;
    return std::nullopt;
}

}  // namespace kvr::testing
