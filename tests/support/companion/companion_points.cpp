/*
 * Finds where on the screen a named control or pile can be tapped, trying the tap targets first
 * and then the piles below the current screen controller.
 */
#include "support/companion/companion_points.h"

#include <vector>

#include "companion/screens/inspectable_pile.h"
#include "companion/screens/nectra_screen_controller.h"
#include "core/services/finder.h"
#include "engine/drawing/camera.h"
#include "engine/events/event_system.h"
#include "support/engine/tap_targets.h"

namespace kvr::testing::companion_points {

using namespace engine;
using namespace companion;

namespace {

// Null when the event system hits nothing at that point.
Ref<SceneObject> topmostAt(Vector2 point) {
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(point, hits);
    return hits.empty() ? nullptr : hits.front().object;
}

}  // namespace

std::optional<Vector2> PointOf(std::string_view name) {
    if (const auto point = TapPointOf(name)) return point;
    for (const auto& pile : Screen().sceneObject().GetComponentsInChildren<NectraInspectablePile>()) {
        const Vector2 point = Camera::Main()->WorldToScreenPoint(pile->transform().Position());
        // A pile is found by its projected position, so the point counts only when nothing that
        // takes events lies over it.
        if (pile->Name() == name && !topmostAt(point)) return point;
    }
    return std::nullopt;
}

NectraScreenController& Screen() {
    return *core::Finder::FindOrThrow<NectraScreenController>();
}

}  // namespace kvr::testing::companion_points
