/*
 * Small pieces that scenes wire to buttons, keys, toggles and stored preferences. Their `Describe`
 * methods expose fields and operations by name, and the operations then either raise an event or
 * start a command through `CommandUtil`. They hold settings rather than running state: each call
 * decides afresh from its argument, the input or the stored preference.
 */
#include "menus/widgets/small_widgets.h"

#include "app/services/open_url.h"
#include "commands/runners/command_util.h"
#include "engine/device/application.h"
#include "engine/device/preferences.h"
#include "engine/input/input.h"
#include "engine/types/type.h"
#include "menus/progress/challenge_dialog.h"

namespace kvr::menus {

using namespace engine;

Routine OpenPlatformStore::execute() {
    Application::OpenAddress(StoreAddress + id);
    // Nothing here waits, but a `co_return` is what makes this function a coroutine and so yields
    // the `Routine` it must return.
    co_return;
}

void OpenURLButton::Describe(Type<OpenURLButton>& type) {
    type.Base<Component>().Operation("OpenMoreInfoUrl", &OpenURLButton::OpenMoreInfoUrl);
}

void OpenURLButton::OpenMoreInfoUrl(const std::string& address) {
    if (address.empty()) return;
    commands::CommandUtil::Execute(std::make_shared<app::OpenURL>(address));
}

void ActivateWithIntPrefDefinition::Describe(Type<ActivateWithIntPrefDefinition>& type) {
    type.Base<Component>()
        .Field("prefKey", &ActivateWithIntPrefDefinition::prefKey)
        .Field("matchPattern", &ActivateWithIntPrefDefinition::matchPattern)
        .Field("matchValue", &ActivateWithIntPrefDefinition::matchValue)
        .Field("activeTarget", &ActivateWithIntPrefDefinition::activeTarget);
}

// The stored value stands on the left of the comparison: with 3 stored and a `matchValue` of 5,
// `lessThan` passes and `greaterThan` does not.
bool ActivateWithIntPrefDefinition::Matches(pattern comparison, int value, int matchValue) {
    switch (comparison) {
        case pattern::equals:
            return value == matchValue;
        case pattern::greaterThan:
            return value > matchValue;
        case pattern::lessThan:
            return value < matchValue;
        case pattern::greaterThanOrEqual:
            return value >= matchValue;
        case pattern::lessThanThanOrEqual:
            return value <= matchValue;
    }
    // Reached only by a number outside the enum, which then matches nothing and leaves the target
    // hidden.
    return false;
}

void ActivateWithIntPrefDefinition::OnEnable() {
    // Compared only on enabling, so a preference that changes later counts from the next time.
    // With the default pattern and value, a key that was never stored shows the target, since 0
    // equals 0.
    if (activeTarget) activeTarget->SetActive(Matches(matchPattern, Preferences::GetInt(prefKey, 0), matchValue));
}

void FireEventOnKeyPress::Describe(Type<FireEventOnKeyPress>& type) {
    type.Base<Component>()
        .Field("code", &FireEventOnKeyPress::code)
        .Field("onKeyPressed", &FireEventOnKeyPress::onKeyPressed)
        .Field("canvasRect", &FireEventOnKeyPress::canvasRect)
        .Field("requireVisible", &FireEventOnKeyPress::requireVisible);
}

void FireEventOnKeyPress::OnFrame() {
    if (!Input::KeyWentDown(code)) return;
    // The area is tested only when one is set; without a `canvasRect` the key raises the event
    // even though `requireVisible` is on.
    if (requireVisible && canvasRect && !canvasRect->sceneObject().ActiveInHierarchy()) return;
    onKeyPressed.Raise();
}

void ToggleSwitchEvents::Describe(Type<ToggleSwitchEvents>& type) {
    type.Base<Component>()
        .Field("onSwitchedOn", &ToggleSwitchEvents::onSwitchedOn)
        .Field("onSwitchedOff", &ToggleSwitchEvents::onSwitchedOff)
        .Operation("Event_ValueChanged", &ToggleSwitchEvents::Event_ValueChanged);
}

// Exactly one of the two events is raised per call, and no former state is compared, so a repeated
// value raises its event again.
void ToggleSwitchEvents::Event_ValueChanged(bool on) {
    (on ? onSwitchedOn : onSwitchedOff).Raise();
}

void GotoChallenges::Describe(Type<GotoChallenges>& type) {
    type.Base<Component>().Operation("gotoChallenges", &GotoChallenges::gotoChallenges);
}

void GotoChallenges::gotoChallenges() {
    commands::CommandUtil::Execute(std::make_shared<ShowAndUpdateChallengeDialog>(false));
}

}  // namespace kvr::menus
