/*
 * Works out where a tap would land by projecting usable controls, pieces and piles to the screen
 * and keeping the upright rectangle around each. ProbeEditionScreen first asks whether the board
 * is still, so that no position is taken in mid-move. Without a main camera it returns the
 * controls alone.
 */
#include "support/playmat/edition/edition_probe.h"

#include <algorithm>
#include <array>

#include "boardview/containers/container_view.h"
#include "boardview/views/unit_view.h"
#include "boardview/views/view_manager.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/canvas/canvas.h"
#include "engine/controls/selectable.h"
#include "engine/drawing/camera.h"
#include "engine/picking/collider.h"
#include "engine/scene/rect_transform.h"
#include "match/consumer/game_message_queue.h"
#include "match/consumer/match_command_queue.h"
#include "support/playmat/edition/edition_results.h"

namespace kvr::testing {

using namespace engine;

namespace {

// Looks at the first count points only, so four canvas corners and eight box corners can share one
// array type; count must be at least 1. The points (3, 1) and (1, 4) give the rectangle from (1,
// 1) to (3, 4).
Rect around(const std::array<Vector2, 8>& points, std::size_t count) {
    Vector2 low = points[0], high = points[0];
    for (std::size_t i = 1; i < count; ++i) {
        low = glm::min(low, points[i]);
        high = glm::max(high, points[i]);
    }
    return Rect::FromMinMax(low, high);
}

Rect screenRectOf(const RectTransform& rect) {
    const Rect local = rect.LocalRect();
    // The rect must lie in a canvas, which ProbeEditionScreen checks before it calls this.
    const Ref<Camera> camera = Canvas::Of(rect)->EventCamera();
    std::array<Vector2, 8> corners{};
    const std::array<Vector2, 4> at{local.Min(), Vector2(local.XMax(), local.y), local.Max(),
                                    Vector2(local.x, local.YMax())};
    for (std::size_t i = 0; i < at.size(); ++i)
        corners[i] = WorldToScreenPoint(camera, rect.TransformPoint(Vector3(at[i], 0)));
    return around(corners, at.size());
}

std::optional<Rect> screenRectOf(const Ref<BoxCollider>& box, const Camera& camera) {
    if (!box) return std::nullopt;
    const Bounds bounds = box->WorldBounds();
    std::array<Vector2, 8> corners{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // The three low bits of i choose the maximum or minimum of x, y and z: 5 is binary 101, so
        // maximum x, minimum y, maximum z. Counting from 0 to 7 meets each corner once.
        const Vector3 corner(i & 1 ? bounds.Max().x : bounds.Min().x, i & 2 ? bounds.Max().y : bounds.Min().y,
                             i & 4 ? bounds.Max().z : bounds.Min().z);
        const Vector3 point = camera.WorldToScreenPoint(corner);
        corners[i] = Vector2(point.x, point.y);
    }
    return around(corners, corners.size());
}

bool still() {
    const auto messages = core::Finder::TryFind<match::SimpleGameMessageQueue>();
    const auto commands = core::Finder::TryFind<match::MatchCommandQueue>();
    // The results wait for the player on the match's queue.
    const auto results = core::Finder::TryFind<EditionResultsDialog>();
    const bool waitsForThePlayer = results && results->Visible();
    // A queue that does not exist counts as idle. An active command is let through while the
    // results show, since it lasts until the player taps, and the tap needs this probe's answer.
    return (!messages || messages->Count() == 0) && (!commands || !commands->Active() || waitsForThePlayer) &&
           boardview::ViewManager::IsStill();
}

}  // namespace

std::optional<EditionScreen> ProbeEditionScreen() {
    if (!still()) return std::nullopt;
    EditionScreen screen;
    for (const Ref<Selectable>& control : Selectable::All()) {
        // A control taken out of its canvas on its way to destruction lies on no screen.
        if (!control || !control->IsUsable() || !Canvas::Of(control->rectTransform())) continue;
        // Controls of the same name share one entry, and the last one visited stays.
        screen.controls[control->Name()] = screenRectOf(control->rectTransform());
    }
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return screen;
    for (const Ref<boardview::UnitView>& unit : Scenes::FindComponents<boardview::UnitView>()) {
        if (!unit || !unit->data || !unit->sceneObject().ActiveInHierarchy() || !unit->poolable().IsSpawned()) continue;
        // A piece's collider may sit on a child of its object.
        if (const auto rect = screenRectOf(unit->sceneObject().GetComponentInChildren<BoxCollider>(), *camera))
            screen.pieces[unit->data->EntityID] = *rect;
    }
    // A pile that takes dropped pieces has a collider of its own.
    for (const Ref<boardview::ContainerView>& pile : Scenes::FindComponents<boardview::ContainerView>()) {
        if (!pile || !pile->data || !pile->sceneObject().ActiveInHierarchy()) continue;
        // Only the pile's own object is searched, so the collider of a piece lying in it is not
        // taken for the pile's.
        if (const auto rect = screenRectOf(pile->sceneObject().GetComponent<BoxCollider>(), *camera))
            screen.pieces[pile->data->EntityID] = *rect;
    }
    return screen;
}

}  // namespace kvr::testing
