/*
 * Keeps the interactable, hovered, pressed and selected flags of a control and turns them into one
 * look. Event handlers change a flag through `setState`, which fades from the look now shown to
 * the one `wantedLook` picks. Enabled controls sit in a shared list, which `FindSelectable`
 * searches when a move asks for a neighbour. The selection itself belongs to the event system; the
 * flag here follows it.
 */
#include "engine/controls/selectable.h"

#include "engine/base/global.h"
#include "engine/canvas/canvas_group.h"
#include "engine/drawing/enabled_list.h"
#include "engine/events/event_system.h"
#include "engine/scene/rect_transform.h"
#include "engine/time/time.h"

namespace kvr::engine {
namespace {

// In world space, so that controls under different parents can be compared. Without a rectangle it
// is the object's origin.
Vector3 centerOf(const Selectable& control) {
    const RectTransform* rect = control.transform().AsRect();
    return control.transform().TransformPoint(rect ? Vector3(rect->LocalRect().Center(), 0) : Vector3(0));
}

}  // namespace

void Navigation::Describe(Type<Navigation>& type) {
    type.Field("mode", &Navigation::mode)
        .Field("wrapAround", &Navigation::wrapAround)
        .Field("selectOnLeft", &Navigation::selectOnLeft)
        .Field("selectOnUp", &Navigation::selectOnUp)
        .Field("selectOnRight", &Navigation::selectOnRight)
        .Field("selectOnDown", &Navigation::selectOnDown);
}

bool Navigation::Searches(MoveDirection direction) const {
    const Vector2 way = VectorOfDirection(direction);
    return (way.x != 0 && (mode == Mode::Automatic || mode == Mode::Horizontal)) ||
           (way.y != 0 && (mode == Mode::Automatic || mode == Mode::Vertical));
}

Ref<Selectable> Navigation::ExplicitNeighbour(MoveDirection direction) const {
    if (mode != Mode::Explicit || direction == MoveDirection::None) return nullptr;
    // Indexed by the enum's value, so the array must keep the order of `MoveDirection`. `None` has
    // been turned away above, and `at` throws for a value beyond the four.
    return std::array{selectOnLeft, selectOnUp, selectOnRight, selectOnDown}.at(static_cast<std::size_t>(direction));
}

void Selectable::Describe(Type<Selectable>& type) {
    type.Base<Component>()
        .Property("interactable", &Selectable::Interactable, &Selectable::SetInteractable)
        .Field("navigation", &Selectable::navigation)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("highlightedTint", &Selectable::highlightedTint)
        .Field("pressedTint", &Selectable::pressedTint)
        .Field("pressedScale", &Selectable::pressedScale)
        .Field("disabledAlpha", &Selectable::disabledAlpha)
        .Field("disabledTint", &Selectable::disabledTint)
        .Field("focusRing", &Selectable::focusRing)
        .Field("fadeDuration", &Selectable::fadeDuration)
        .Operation("Select", &Selectable::Select);
}

const std::vector<Ref<Selectable>>& Selectable::All() {
    return EnabledList<Selectable>::All();
}

void Selectable::SetInteractable(bool value) {
    setState(interactable, value);
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowInteraction(transform());
}

// Does not touch `selected`; `OnSelect` sets that. Without a current event system nothing happens.
void Selectable::Select() {
    if (const Ref<EventSystem> events = EventSystem::Current()) events->SetSelected(sceneObject());
}

Ref<Selectable> Selectable::FindSelectable(MoveDirection direction) const {
    // `ExplicitNeighbour` gives null in every other mode, so pressing up in horizontal mode finds
    // nothing.
    if (!navigation.Searches(direction)) return navigation.ExplicitNeighbour(direction);
    // Taken along the control's own axes, so "right" turns with a rotated control.
    const Vector3 way = transform().TransformDirection(Vector3(VectorOfDirection(direction), 0));
    const bool wraps = navigation.wrapAround && navigation.mode != Navigation::Mode::Automatic;
    Ref<Selectable> best;
    // A candidate must beat this rank. Without wrapping, one behind ranks exactly (false, 0) and
    // so is never chosen.
    std::pair bestRank(false, 0.0F);
    for (const Ref<Selectable>& other : All()) {
        if (other == this || !other->IsInteractable() || other->navigation.mode == Navigation::Mode::None) continue;
        const Vector3 offset = centerOf(*other) - centerOf(*this);
        // The score ahead favours what is both near and in line: an offset of 100 straight ahead
        // scores 0.01, while (60, 80), equally far, scores 0.006. As the flag is compared first, a
        // control ahead beats any behind.
        const float ahead = Dot(way, offset);
        // The nearest one straight ahead wins; failing any, the farthest one behind.
        const std::pair rank =
            ahead > 0 ? std::pair(true, ahead / SqrMagnitude(offset)) : std::pair(false, wraps ? -ahead : 0);
        if (rank > bestRank) std::tie(best, bestRank) = std::pair(other, rank);
    }
    return best;
}

// The selection may have changed while this was disabled, so it is read again here. The look is
// applied at once, without a fade.
void Selectable::OnEnable() {
    EnabledList<Selectable>::Join(*this);
    const Ref<EventSystem> events = EventSystem::Current();
    selected = events && events->Selected() == &sceneObject();
    if (focusRing) focusRing->SetActive(selected);
    show(wantedLook());
}

void Selectable::OnDisable() {
    EnabledList<Selectable>::Leave(*this);
    // Cleared directly rather than through `setState`, so no fade begins; `OnEnable` brings the
    // look up to date.
    hovered = pressed = selected = false;
}

void Selectable::OnPointerDown(PointerEventData& event) {
    if (event.button != PointerButton::Left) return;
    if (IsInteractable() && navigation.mode != Navigation::Mode::None) Select();
    setState(pressed, true);
}

void Selectable::OnPointerUp(PointerEventData& event) {
    if (event.button == PointerButton::Left) setState(pressed, false);
}

void Selectable::OnMove(AxisEventData& event) {
    const Ref<Selectable> neighbour = FindSelectable(event.moveDir);
    // An explicit neighbour does not come from the list of enabled controls, so it may be
    // inactive.
    if (neighbour && neighbour->IsActiveAndEnabled()) neighbour->Select();
}

// `state` is one of the flags, passed by reference. It is stored even while the control is
// disabled; just the display is skipped then.
void Selectable::setState(bool& state, bool value) {
    if (std::exchange(state, value) == value || !IsActiveAndEnabled()) return;
    if (focusRing) focusRing->SetActive(selected);
    // The old fade must stop first, or two would write the look in turn. `shown` holds the point
    // it had reached, and the new fade starts from there.
    if (fade) fade->Stop();
    if (wantedLook() != shown) fade = StartRoutine(fadeTo(wantedLook()));
}

// The order sets the priority: not interactable, then pressed, then hovered or selected. Members
// left out keep the defaults of `Look`.
Selectable::Look Selectable::wantedLook() const {
    if (!interactable) return {.tint = disabledTint, .alpha = disabledAlpha};
    if (pressed) return {.tint = pressedTint, .scale = pressedScale};
    return {.tint = hovered || selected ? highlightedTint : Color::White};
}

void Selectable::show(const Look& look) {
    const Look before = std::exchange(shown, look);
    const Ref<CanvasGroup> group = GetComponent<CanvasGroup>();
    // Written when the look's alpha changes, so hovering does not overwrite an alpha that other
    // code gave the group.
    if (group && look.alpha != before.alpha) group->alpha = look.alpha;
    if (!targetGraphic) return;
    targetGraphic->tint = look.tint;
    // The tint was assigned afresh just above, so repeated calls do not multiply the alpha down
    // further.
    if (!group) targetGraphic->tint.a *= look.alpha;
    if (look.scale != before.scale) targetGraphic->transform().SetLocalScale(Vector3(look.scale));
}

// `wanted` is taken by value because the coroutine outlives the call that starts it. With a
// duration of 0.08 and frames of 0.03, it shows 0.375 and 0.75 of the way, then the exact end. A
// duration of 0 skips the loop and its division.
Routine Selectable::fadeTo(Look wanted) {
    const Look from = shown;
    for (float elapsed = Time::UnscaledDelta(); elapsed < fadeDuration; elapsed += Time::UnscaledDelta()) {
        const float t = elapsed / fadeDuration;
        show({Lerp(from.tint, wanted.tint, t), Lerp(from.scale, wanted.scale, t), Lerp(from.alpha, wanted.alpha, t)});
        co_yield NextFrame;
    }
    show(wanted);
}

}  // namespace kvr::engine
