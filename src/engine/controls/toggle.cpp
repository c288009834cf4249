/*
 * Switches between on and off by click, submit or code, and shows one of two objects to match. A
 * group stores no members: it finds them among the enabled controls whenever asked. A toggle that
 * comes on switches the others off itself.
 */
#include "engine/controls/toggle.h"

namespace kvr::engine {

void ToggleGroup::Describe(Type<ToggleGroup>& type) {
    type.Base<Component>().Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

// Disabled toggles are not in the searched list and so do not count. The result is a new vector,
// which stays valid if that list changes while a caller walks it.
std::vector<Ref<Toggle>> ToggleGroup::Toggles() const {
    std::vector<Ref<Toggle>> members;
    for (const Ref<Selectable>& control : Selectable::All()) {
        if (const Ref<Toggle> toggle = control.As<Toggle>(); toggle && toggle->group == this) members.push_back(toggle);
    }
    return members;
}

void Toggle::Describe(Type<Toggle>& type) {
    type.Base<Selectable>()
        .Field("isOn", &Toggle::isOn)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Field("group", &Toggle::group)
        .Field("shownWhenOn", &Toggle::shownWhenOn)
        .Field("shownWhenOff", &Toggle::shownWhenOff)
        .Operation("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Raise(value);
}

// This toggle raises nothing, but the others that go off do raise their events. Going off returns
// before the loop, so the calls do not cascade through the group.
void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    showValue();
    if (!value || !group) return;
    for (const Ref<Toggle>& other : group->Toggles()) {
        if (other && other != this) other->SetIsOn(false);
    }
}

void Toggle::Press() {
    // In a group without `allowSwitchOff`, pressing the one that is on does nothing.
    // `SetIsOn(false)` is not bound by this.
    if (IsUsable() && !(isOn && group && !group->allowSwitchOff)) SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    // Must run first: it puts this toggle in the list, so the count below includes it. A count
    // above 1 then means another is on, and this one gives way.
    Selectable::OnEnable();
    showValue();
    // Another of its group may have come on while this one was away.
    if (isOn && group && std::ranges::count_if(group->Toggles(), &Toggle::IsOn) > 1) SetIsOn(false);
}

void Toggle::OnPointerClick(PointerEventData& event) {
    if (event.button == PointerButton::Left) Press();
}

void Toggle::showValue() const {
    if (shownWhenOn) shownWhenOn->SetActive(isOn);
    if (shownWhenOff) shownWhenOff->SetActive(!isOn);
}

}  // namespace kvr::engine
