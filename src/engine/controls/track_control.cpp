/*
 * Turns pointer positions and direction keys into shares of a track for the derived controls,
 * which decide what a share means. A press or drag goes through `shareUnder` to `moveHandleTo`,
 * and a key along the track goes to `step`. Reversal is handled here, so derived classes work in
 * shares that grow with the value.
 */
#include "engine/controls/track_control.h"

#include "engine/canvas/canvas.h"

namespace kvr::engine {

void TrackControl::Describe(Type<TrackControl>& type) {
    type.Base<Selectable>()
        .Field("direction", &TrackControl::direction)
        .Field("handle", &TrackControl::handle)
        .Field("onValueChanged", &TrackControl::onValueChanged);
}

int TrackControl::TrackAxis() const {
    return direction == TrackDirection::LeftToRight || direction == TrackDirection::RightToLeft ? 0 : 1;
}

bool TrackControl::IsReversed() const {
    return direction == TrackDirection::RightToLeft || direction == TrackDirection::TopToBottom;
}

void TrackControl::OnEnable() {
    Selectable::OnEnable();
    showValue();
}

void TrackControl::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    const std::optional<float> share = shareUnder(event);
    if (!share) return;
    const bool onHandle = handle && RectContainsScreenPoint(*handle, event.position, event.pointerPressRaycast.camera);
    // Grabbing at 0.45 a handle centred on 0.4 stores 0.05, so dragging to 0.65 puts the centre at
    // 0.6. A press beside the handle stores 0 and jumps there.
    grabOffset = onHandle ? *share - handleCenter() : 0;
    if (!onHandle) moveHandleTo(*share);
}

void TrackControl::OnDrag(PointerEventData& event) {
    if (const std::optional<float> share = shareUnder(event)) moveHandleTo(*share - grabOffset);
}

void TrackControl::OnMove(AxisEventData& event) {
    const float sign = VectorOfDirection(event.moveDir)[TrackAxis()];
    // Moves across the track, or on a control that is not usable, pass the selection on instead.
    if (sign == 0 || !IsUsable()) return Selectable::OnMove(event);
    step(IsReversed() ? -sign : sign);
}

void TrackControl::span(const Ref<RectTransform>& part, float from, float to) const {
    if (!part) return;
    Vector2 min = part->AnchorMin();
    Vector2 max = part->AnchorMax();
    // Reversal mirrors the stretch and swaps its ends: 0.2 to 0.5 becomes 0.5 to 0.8. The other
    // axis keeps its anchors.
    min[TrackAxis()] = IsReversed() ? 1 - to : from;
    max[TrackAxis()] = IsReversed() ? 1 - from : to;
    part->SetAnchorMin(min);
    part->SetAnchorMax(max);
}

// Not clamped: a pointer beyond the track gives a share below 0 or above 1, which the value
// setters limit.
std::optional<float> TrackControl::shareUnder(const PointerEventData& event) const {
    if (event.button != PointerButton::Left || !IsUsable()) return std::nullopt;
    // The handle's parent is the track, so a handle must have one.
    const RectTransform& track = handle ? handle->Parent()->rectTransform() : rectTransform();
    const auto point = ScreenPointToLocalPoint(track, event.position, event.pointerPressRaycast.camera);
    const float length = track.LocalRect().Size()[TrackAxis()];
    if (!point || length <= 0) return std::nullopt;
    // On a track that starts at -100 and is 200 long, a point at -50 gives 0.25, or 0.75 when
    // reversed.
    const float share = (*point - track.LocalRect().Min())[TrackAxis()] / length;
    return IsReversed() ? 1 - share : share;
}

}  // namespace kvr::engine
