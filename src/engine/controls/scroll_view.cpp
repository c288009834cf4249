/*
 * Scrolls by shifting the content's anchored position within the viewport. Dragging, the wheel,
 * the bars, glides and `Reveal` all end in `MoveBy`, which applies the limits and stops the
 * velocity of a blocked axis. `OnLateFrame` then measures or spends the velocity, updates the bars
 * and reports the position. No scroll offset is stored: it is measured from the rectangles each
 * time.
 */
#include "engine/controls/scroll_view.h"

#include "engine/canvas/canvas.h"
#include "engine/time/time.h"

namespace kvr::engine {

void ScrollView::Describe(Type<ScrollView>& type) {
    type.Base<Component>()
        .Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("horizontalScrollbar", &ScrollView::horizontalScrollbar)
        .Field("verticalScrollbar", &ScrollView::verticalScrollbar)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("movementType", &ScrollView::movementType)
        .Field("scrollSensitivity", &ScrollView::scrollSensitivity)
        .Field("decelerationRate", &ScrollView::decelerationRate)
        .Field("onValueChanged", &ScrollView::onValueChanged);
}

// Takes corner 0 as the minimum and corner 2 as the maximum, which holds while the rectangle is
// not rotated against the viewport.
Rect ScrollView::inViewport(const RectTransform& rect) const {
    const auto corners = rect.WorldCorners();
    return Rect::FromMinMax(Viewport().InverseTransformPoint(corners[0]), Viewport().InverseTransformPoint(corners[2]));
}

// Needs `content` to be set, so callers check it first. Content smaller than the view gives 0, not
// a negative distance.
Vector2 ScrollView::slack() const {
    return glm::max(contentRect().Size() - Viewport().LocalRect().Size(), Vector2(0));
}

Vector2 ScrollView::NormalizedPosition() const {
    Vector2 position(0, 1);
    if (!content) return position;
    // With a view from 0 to 100 and content from -150 to 150, 150 is hidden below the minimum and
    // the slack is 200, giving 0.75. An axis without slack keeps its default, which also avoids
    // dividing by zero.
    const Vector2 hidden = Viewport().LocalRect().Min() - contentRect().Min();
    for (int axis = 0; axis < 2; ++axis) {
        if (slack()[axis] > 0.01F) position[axis] = hidden[axis] / slack()[axis];
    }
    return position;
}

// Content moves against the position: going from 0.75 to 0.25 with a slack of 200 moves it by
// +100. The velocity is cleared so that a glide does not carry it past the chosen place.
void ScrollView::SetNormalizedPosition(Vector2 position) {
    velocity = Vector2(0);
    if (content) MoveBy((NormalizedPosition() - position) * slack());
}

void ScrollView::MoveBy(Vector2 distance) {
    if (!content) return;
    const Rect view = Viewport().LocalRect();
    const Rect held = contentRect();
    for (int axis = 0; axis < 2; ++axis) {
        // For a view from 0 to 100 and content from -50 to 250, the move may run from -150 to 50,
        // so a wish for 80 becomes 50. Content that fits has `least` above `most`.
        const float least = view.Max()[axis] - held.Max()[axis];
        const float most = view.Min()[axis] - held.Min()[axis];
        const float wanted = distance[axis];
        if (movementType == MovementType::Clamped) {
            // Content that fits only moves back into view, as it must when it has shrunk while scrolled.
            distance[axis] = least < most ? std::clamp(wanted, least, most) : std::clamp(0.0F, most, least);
        }
        // The negated comparison also catches NaN, which would otherwise reach the content's
        // position.
        if (!(axis == 0 ? horizontal : vertical) || !(std::abs(distance[axis]) > 0.01F)) distance[axis] = 0;
        if (distance[axis] != wanted) velocity[axis] = 0;
    }
    content->SetAnchoredPosition(content->AnchoredPosition() + distance);
}

// For a view from 0 to 100, a part from 120 to 150 gives -50 and lands at 70 to 100. A part
// already in view gives 0.
void ScrollView::Reveal(const RectTransform& part) {
    const Rect view = Viewport().LocalRect();
    const Rect wanted = inViewport(part);
    MoveBy(glm::max(view.Min() - wanted.Min(), Vector2(0)) + glm::min(view.Max() - wanted.Max(), Vector2(0)));
}

void ScrollView::OnEnable() {
    if (horizontalScrollbar) horizontalScrollbar->onValueChanged.Add(this, &ScrollView::followHorizontalBar);
    if (verticalScrollbar) verticalScrollbar->onValueChanged.Add(this, &ScrollView::followVerticalBar);
}

// A view of 100 with a slack of 300 gives a handle size of 0.25. The value is set without
// notifying because the bar's event leads to `SetNormalizedPosition`, which would end a glide.
void ScrollView::showOnBar(const Ref<Scrollbar>& bar, int axis) const {
    if (!bar) return;
    const float visible = Viewport().LocalRect().Size()[axis];
    bar->SetSize(slack()[axis] > 0 ? visible / (visible + slack()[axis]) : 1);
    bar->SetValueWithoutNotify(NormalizedPosition()[axis]);
}

void ScrollView::OnLateFrame() {
    if (!content) return;
    constexpr float slowestGlide = 5;
    const float seconds = Time::UnscaledDelta();
    // With no time elapsed there is nothing to divide by, so the dragged distance stays and counts
    // towards the next frame.
    if (dragging && seconds > 0) {
        velocity = Lerp(velocity, std::exchange(draggedThisFrame, Vector2(0)) / seconds, seconds * 20);
    } else {
        // Raising the rate to the elapsed time makes the slowdown independent of the frame rate:
        // at 0.05, a speed of 1000 falls to about 224 after half a second.
        velocity = Magnitude(velocity) < slowestGlide ? Vector2(0) : velocity * std::pow(decelerationRate, seconds);
        MoveBy(velocity * seconds);
    }
    showOnBar(horizontalScrollbar, 0);
    showOnBar(verticalScrollbar, 1);
    const Vector2 position = NormalizedPosition();
    // `reportedPosition` starts empty, so the first late frame with content raises the event even
    // if nothing has moved.
    if (reportedPosition && Approximately(*reportedPosition, position)) return;
    reportedPosition = position;
    onValueChanged.Raise(position);
}

void ScrollView::OnDrag(PointerEventData& event) {
    const Ref<Camera>& camera = event.pointerPressRaycast.camera;
    // Both points are taken in the viewport, which stays put while the content moves, so their
    // difference is the distance to move.
    const auto from = ScreenPointToLocalPoint(Viewport(), event.position - event.delta, camera);
    const auto to = ScreenPointToLocalPoint(Viewport(), event.position, camera);
    if (event.button != PointerButton::Left || !from || !to) return;
    dragging = true;
    draggedThisFrame += *to - *from;
    MoveBy(*to - *from);
}

// At a sensitivity of 120, notches of (0, -1) on a view that scrolls sideways only give (-120,
// 120); `MoveBy` then drops the vertical part.
void ScrollView::OnScroll(PointerEventData& event) {
    const Vector2 notches = event.scrollDelta;
    // A plain wheel also serves a view that scrolls sideways only.
    MoveBy(Vector2(vertical ? -notches.x : notches.y - notches.x, -notches.y) * scrollSensitivity);
}

}  // namespace kvr::engine
