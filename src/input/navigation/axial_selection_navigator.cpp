/*
 * Turns a held or pressed direction into the next selected control. GetSelectionNavigation first
 * repairs an unusable selection, then filters the push by keyboard state, repeat timing and
 * deadzone, and only then looks for a target. A control's own navigation is asked before any
 * geometric search, which compares controls in screen space. The move count, last push and last
 * action time carry the repeat rhythm from one call to the next, so the order in which they are
 * tested and written matters.
 */
#include "input/navigation/axial_selection_navigator.h"

#include <algorithm>
#include <limits>

#include "engine/base/scope_guard.h"
#include "engine/canvas/canvas.h"
#include "engine/controls/input_field.h"
#include "engine/maths/bounds.h"
#include "engine/scene/rect_transform.h"
#include "engine/time/time.h"
#include "input/navigation/advanced_selectable_navigation.h"

namespace kvr::input {

using namespace engine;

namespace {

Ref<Selectable> firstNavigable(const Selectables& controls) {
    const auto found = std::ranges::find_if(controls, IsSelectableValidForNavigation);
    return found == controls.end() ? nullptr : *found;
}

/// The middle of a rectangle at the transform's own depth, in world space; for any other transform, its position.
Vector3 centerOf(Transform& transform) {
    const RectTransform* rect = transform.AsRect();
    return rect ? rect->TransformPoint(Vector3(rect->LocalRect().Center(), rect->LocalPosition().z))
                : transform.Position();
}

/// Half a rectangle's width and height in world space, across and up whichever way it is turned.
Vector3 extentsOf(const RectTransform& rect) {
    // A quarter turn makes the half size (50, 10) into (-10, 50) at unit scale; the absolute
    // values keep it a usable extent of (10, 50).
    const Vector3 half = rect.TransformVector(Vector3(rect.LocalRect().Size() / 2.0F, 0));
    return {std::abs(half.x), std::abs(half.y), half.z};
}

bool holds(const Selectables& controls, const Ref<Selectable>& control) {
    return std::ranges::find(controls, control) != controls.end();
}

/// Where a control's own navigation takes a push before any search, or that it leaves the way to the search.
struct OwnWay {
    bool searches = false;
    Ref<Selectable> target;
};

// Three outcomes: a target, a search, or neither, which leaves the selection where it is. A
// control whose navigation does not search in this direction uses its explicit neighbour alone,
// and its AdvancedSelectableNavigation is not consulted. Otherwise the first listed target that is
// navigable and also in `valid` wins, and an exhausted list goes on to the search only if the
// fallback is on.
OwnWay ownWayOf(const Selectable& from, MoveDirection direction, const Selectables& valid) {
    if (!from.navigation.Searches(direction)) {
        const Ref<Selectable> neighbour = from.navigation.ExplicitNeighbour(direction);
        const bool usable = neighbour && neighbour->IsActiveAndEnabled() && neighbour->Interactable();
        return {.target = usable ? neighbour : nullptr};
    }
    if (const auto advanced = from.GetComponent<AdvancedSelectableNavigation>()) {
        const DirectionalNavigationData& data = advanced->GetNavDataByDirection(direction);
        for (const auto& target : data.TargetSelectables) {
            if (IsSelectableValidForNavigation(target) && holds(valid, target)) return {.target = target};
        }
        if (!data.FallbackToAutomaticSearchBehaviour) return {};
    }
    return {.searches = true};
}

}  // namespace

void AxialSelectionNavigator::Describe(Type<AxialSelectionNavigator>& type) {
    type.Base<SelectionNavigator>()
        .Field("horizontalMoveAxis", &AxialSelectionNavigator::horizontalMoveAxis)
        .Field("verticalMoveAxis", &AxialSelectionNavigator::verticalMoveAxis)
        .Field("repeatDelay", &AxialSelectionNavigator::repeatDelay)
        .Field("navActionsAllowedPerSecond", &AxialSelectionNavigator::navActionsAllowedPerSecond)
        .Field("navVectorDeadzone", &AxialSelectionNavigator::navVectorDeadzone)
        .Field("navVectorDotThreshhold", &AxialSelectionNavigator::navVectorDotThreshhold)
        .Field("preferAxisDirections", &AxialSelectionNavigator::preferAxisDirections)
        .Field("fastAndRectless", &AxialSelectionNavigator::fastAndRectless)
        .Field("navCamera", &AxialSelectionNavigator::navCamera);
}

bool AxialSelectionNavigator::GetSelectionNavigation(const InputDetector& detector, const Ref<Selectable>& current,
                                                     const Selectables& valid, const Selectables& prioritized,
                                                     Ref<Selectable>& newSelection) {
    newSelection = current;
    if (blockedByOnScreenKeyboard()) return false;
    // No push is needed here. If neither list offers a control, the new selection is null, which
    // counts as a change only when there was a current one.
    if (!IsSelectableValidForNavigation(current)) {
        newSelection = firstNavigable(prioritized);
        if (!newSelection) newSelection = firstNavigable(valid);
        return newSelection != current;
    }
    const Vector2 push = detector.GetMoveVector(horizontalMoveAxis, verticalMoveAxis);
    // Keys pressed while an input field is selected belong to the text, so they must not move the
    // selection away.
    const bool typing = current.As<InputField>() && detector.GetAnyKeyboardButtonPressed();
    if (typing || DirectionOf(push) == MoveDirection::None) {
        consecutiveMoveCount = 0;
        return false;
    }
    // Any push less than a quarter turn from the last one counts as the same direction. The last
    // push starts as zero, so the first move never does.
    const bool sameDirection = Dot(push, lastMoveVector) > 0;
    if (!shouldAllowMovement(detector, sameDirection)) return false;
    // Compares squares to spare a root: with a deadzone of 0.6 the bound is 0.36, so a push of
    // (0.4, 0.4), at 0.32, is ignored.
    if (Dot(push, push) < navVectorDeadzone * navVectorDeadzone) {
        consecutiveMoveCount = 0;
        return false;
    }
    // Recorded before the search, so a push that finds no target still uses up its turn and waits
    // like any other.
    consecutiveMoveCount = sameDirection ? consecutiveMoveCount + 1 : 1;
    prevActionTime = Time::Unscaled();
    lastMoveVector = push;
    const Ref<Selectable> target = findSelectable(*current, push, valid);
    if (target) newSelection = target;
    return static_cast<bool>(target);
}

// The routine sets and clears the flag itself; testing the flag before starting keeps a second
// routine from running beside the first.
bool AxialSelectionNavigator::blockedByOnScreenKeyboard() {
    if (Input::OnScreenKeyboardVisible() && !onScreenKeyboardBlocking) StartRoutine(blockWhileOnScreenKeyboardShows());
    return onScreenKeyboardBlocking;
}

Routine AxialSelectionNavigator::blockWhileOnScreenKeyboardShows() {
    onScreenKeyboardBlocking = true;
    // Stopped early, as when its object goes, the block ends with it rather than for good.
    const ScopeGuard unblock([this] { onScreenKeyboardBlocking = false; });
    while (Input::OnScreenKeyboardVisible()) co_yield NextFrame;
    // The block outlasts the keyboard by a frame, so that the key that closed it moves nothing.
    co_yield NextFrame;
}

// A fresh press of either axis passes at once. Otherwise the wait depends on the count: with a
// delay of 0.5 and 10 actions per second, a direction held from time 2.0 may repeat after 2.5, and
// then about every 0.1. A turn to another direction waits only the short interval.
bool AxialSelectionNavigator::shouldAllowMovement(const InputDetector& detector, bool sameDirection) const {
    if (detector.ButtonWasPressed(horizontalMoveAxis) || detector.ButtonWasPressed(verticalMoveAxis)) return true;
    const bool firstRepeat = sameDirection && consecutiveMoveCount == 1;
    return Time::Unscaled() > prevActionTime + (firstRepeat ? repeatDelay : 1 / navActionsAllowedPerSecond);
}

// The push must have a direction: GetNavDataByDirection throws for None, which
// GetSelectionNavigation has already turned away.
Ref<Selectable> AxialSelectionNavigator::findSelectable(Selectable& from, Vector2 push,
                                                        const Selectables& valid) const {
    const OwnWay way = ownWayOf(from, DirectionOf(push), valid);
    return way.searches ? search(from, push, valid) : way.target;
}

Ref<Selectable> AxialSelectionNavigator::search(Selectable& from, Vector2 push, const Selectables& valid) const {
    if (preferAxisDirections) {
        const Vector2 alongAxis = VectorOfDirection(DirectionOf(push));
        if (auto found = findBestSelectableInDirection(from, alongAxis, valid)) return found;
    }
    return findBestSelectableInDirection(from, push, valid);
}

Ref<Selectable> AxialSelectionNavigator::findBestSelectableInDirection(Selectable& from, Vector2 push,
                                                                       const Selectables& valid) const {
    const Vector2 direction = Normalized(push);
    const auto advanced = from.GetComponent<AdvancedSelectableNavigation>();
    const Ref<Transform> ownCenter = advanced ? advanced->SourceSelectionCenter : nullptr;
    const Vector2 source = toScreen(from, ownCenter ? ownCenter->Position() : centerOf(from.transform()));
    Selectables candidates = valid;
    // The validity test has to run first, because it rejects null entries before the second test
    // dereferences them.
    std::erase_if(candidates,
                  [&](const auto& each) { return !IsSelectableValidForNavigation(each) || &*each == &from; });
    const auto rectOf = [this](const Ref<Selectable>& control) {
        return fastAndRectless ? nullptr : control->transform().AsRect();
    };

    // First pass: the nearest rectangle struck by the ray. With fastAndRectless on, rectOf yields
    // null throughout, so nothing is struck and the limit stays infinite for the scoring below.
    Ref<Selectable> best;
    float limit = std::numeric_limits<float>::infinity();
    for (const auto& control : candidates) {
        RectTransform* rect = rectOf(control);
        if (!rect) continue;
        const Vector3 worldCenter = centerOf(*rect);
        const Vector2 center = toScreen(*control, worldCenter);
        // Skips controls whose centre lies behind the source or exactly to its side, even if their
        // box would reach into the ray's path.
        if (Dot(direction, center - source) <= 0) continue;
        const Vector2 corner = toScreen(*control, worldCenter + extentsOf(*rect));
        // The box is flattened onto the screen at depth zero, where the ray also runs; the half
        // depth of 0.5 gives it some thickness to hit.
        const Bounds box{Vector3(center, 0), {std::abs(corner.x - center.x), std::abs(corner.y - center.y), 0.5F}};
        const std::optional<float> distance = box.IntersectRay(Ray(Vector3(source, 0), Vector3(direction, 0)));
        if (!distance || *distance >= limit) continue;
        best = control;
        limit = *distance;
    }

    // After a hit, the second pass looks only at controls without a rectangle, and only at those
    // nearer than the hit. Since the best score starts at zero, an aligned one among them replaces
    // the struck rectangle. Without a hit, all candidates compete by score.
    const bool struck = static_cast<bool>(best);
    float bestScore = 0;
    for (const auto& control : candidates) {
        if (struck && rectOf(control)) continue;
        const Vector2 offset = toScreen(*control, control->transform().Position()) - source;
        const float length = std::sqrt(Dot(offset, offset));
        if (length >= std::abs(limit) || Approximately(Dot(offset, offset), 0.0F)) continue;
        const float cosine = Dot(direction, Normalized(offset));
        // Nearness counts most, and poor alignment raises the power of the length. At length 100,
        // cosine 1 scores 0.01 and cosine 0.7 about 0.0025, so a control straight ahead at 300,
        // with 0.0033, beats the latter. Capping the cosine keeps rounding from taking the power
        // below 1.
        const float score = 1 / std::pow(length, 2 - std::min(cosine, 1.0F));
        if (cosine <= navVectorDotThreshhold || score <= bestScore) continue;
        best = control;
        bestScore = score;
    }
    return best;
}

// The camera found is stored by the return statements themselves, hence the mutable field; the
// lookup runs again only when that reference is empty.
Ref<Camera> AxialSelectionNavigator::NavCamera() const {
    if (navCamera) return navCamera;
    const std::vector<Ref<Camera>>& cameras = Camera::All();
    const auto main =
        std::ranges::find_if(cameras, [](const Ref<Camera>& each) { return each->sceneObject().tag == "MainCamera"; });
    if (main != cameras.end()) return navCamera = *main;
    if (cameras.size() != 1) {
        throw InvalidOperationException(
            "No camera is tagged MainCamera, and there is not exactly one camera to navigate by.");
    }
    return navCamera = cameras.front();
}

// Only a control off any overlay asks for the camera, so navigation wholly on overlays works in a
// scene where NavCamera would throw.
Vector2 AxialSelectionNavigator::toScreen(const Component& control, Vector3 worldPoint) const {
    const auto canvas = control.sceneObject().GetComponentInParent<Canvas>();
    // An overlay's world is the screen already.
    const Ref<Camera> camera = canvas && !canvas->EventCamera() ? nullptr : NavCamera();
    return camera ? camera->WorldToScreenPoint(worldPoint) : worldPoint;
}

}  // namespace kvr::input
