#pragma once

#include <string>

#include "commands/base/command.h"
#include "engine/base/event.h"
#include "engine/input/key_code.h"
#include "engine/scene/component.h"
#include "engine/scene/rect_transform.h"

namespace kvr::menus {

/// Opens the app's page in the device's store.
class OpenPlatformStore final : public commands::Command {
public:
    static constexpr const char* StoreAddress = "market://details?id=";

    explicit OpenPlatformStore(std::string id) : id(std::move(id)) {}

    const std::string id;

private:
    engine::Routine execute() override;
};

/// A button that opens a web address, given as the argument of its click.
class OpenURLButton : public engine::Component {
public:
    static void Describe(engine::Type<OpenURLButton>& type);

    /// Nothing for an empty address.
    void OpenMoreInfoUrl(const std::string& address);
};

BOOST_DEFINE_ENUM_CLASS(pattern, equals, greaterThan, lessThan, greaterThanOrEqual, lessThanThanOrEqual)

/// Shows its target while a stored integer compares as asked with a value; an absent one reads as 0.
class ActivateWithIntPrefDefinition : public engine::Component {
public:
    static void Describe(engine::Type<ActivateWithIntPrefDefinition>& type);

    /// Whether a stored value passes.
    static bool Matches(pattern comparison, int value, int matchValue);

    void OnEnable() override;

    std::string prefKey;
    pattern matchPattern = pattern::equals;
    int matchValue = 0;
    engine::Ref<engine::SceneObject> activeTarget;
};

/// Raises its event when a key goes down while it is enabled and, unless told otherwise, while its area is on the
/// screen.
class FireEventOnKeyPress : public engine::Component {
public:
    static void Describe(engine::Type<FireEventOnKeyPress>& type);

    void OnFrame() override;

    engine::KeyCode code = engine::KeyCode::Escape;
    engine::Event<> onKeyPressed;
    engine::Ref<engine::RectTransform> canvasRect;
    bool requireVisible = true;
};

/// Tells a toggle's two ways apart, for a control that opens something when it goes on and is switched off by what it
/// opened: wire the toggle's change to `Event_ValueChanged`.
class ToggleSwitchEvents : public engine::Component {
public:
    static void Describe(engine::Type<ToggleSwitchEvents>& type);

    void Event_ValueChanged(bool on);

    engine::Event<> onSwitchedOn;
    engine::Event<> onSwitchedOff;
};

/// A button that opens the challenges, outside a match's end.
class GotoChallenges : public engine::Component {
public:
    static void Describe(engine::Type<GotoChallenges>& type);

    void gotoChallenges();
};

}  // namespace kvr::menus
