/*
 * Runs a row of tabs in which a click moves the selection. A toggle handles its own press
 * animation and passes the click to its group, which resets the old toggle, shows the new one and
 * then raises its event. The group has to initialise its toggles before it shows any of them.
 */
#include "ui/widgets/animated_toggle.h"

#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

void AnimatedToggle::Describe(Type<AnimatedToggle>& type) {
    type.Base<Component>().Field("onSelected", &AnimatedToggle::onSelected);
}

void AnimatedToggle::Init(AnimatedToggleGroup& group) {
    anim = GetComponent<Animator>();
    parent = group;
    interactable = true;
}

void AnimatedToggle::OnPointerDown(PointerEventData&) {
    if (interactable) anim->SetTrigger("Pressed");
}

void AnimatedToggle::OnPointerUp(PointerEventData&) {
    if (interactable) anim->SetTrigger("Normal");
}

void AnimatedToggle::OnPointerClick(PointerEventData&) {
    if (!interactable) return;
    // The release of the same click has already set this trigger. Left pending, it could take the
    // animator out of the highlighted state that the group is about to set.
    anim->ResetTrigger("Normal");
    parent->OnClick(this);
}

void AnimatedToggle::showSelected(bool isSelected) {
    anim->SetTrigger(isSelected ? "Highlighted" : "Normal");
    // The selected toggle stops reacting, and regains this when another one is selected.
    interactable = !isSelected;
}

void AnimatedToggleGroup::Describe(Type<AnimatedToggleGroup>& type) {
    type.Base<Component>()
        .Field("toggles", &AnimatedToggleGroup::toggles)
        .Field("selected", &AnimatedToggleGroup::selected)
        .Operation("OnClick", &AnimatedToggleGroup::OnClick);
}

void AnimatedToggleGroup::OnClick(const Ref<AnimatedToggle>& toggle) {
    if (toggle == selected) return;
    if (selected) selected->showSelected(false);
    selected = toggle;
    selected->showSelected(true);
    // Raised last, so listeners find the group's selection already changed.
    selected->onSelected.Raise();
}

void AnimatedToggleGroup::OnEnable() {
    if (toggles.empty()) throw InvalidOperationException(Name() + " has no toggles.");
    // `Init` makes every toggle interactable, so it has to precede `showSelected`, which turns
    // that off for the selected one.
    for (const auto& toggle : toggles) toggle->Init(*this);
    // A selection that already exists is only shown, without its event. Falling back to the first
    // toggle goes through `OnClick` and does raise it.
    selected ? selected->showSelected(true) : OnClick(toggles.front());
}

}  // namespace kvr::ui
