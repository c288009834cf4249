#pragma once

#include <vector>

#include "engine/controls/selectable.h"

namespace kvr::engine {

class Toggle;

/// Lets at most one of its enabled toggles be on.
class ToggleGroup final : public Component {
public:
    static void Describe(Type<ToggleGroup>& type);

    std::vector<Ref<Toggle>> Toggles() const;

    /// Whether a press may switch the one that is on off again.
    bool allowSwitchOff = false;
};

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    static void Describe(Type<Toggle>& type);

    bool IsOn() const { return isOn; }
    /// A change raises `onValueChanged` inside this call, after the others of its group have gone off.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    /// Flips it if it is usable.
    void Press();

    void OnEnable() override;
    void OnPointerClick(PointerEventData& event) override;
    void OnSubmit(BaseEventData&) override { Press(); }

    Event<bool> onValueChanged;
    Ref<ToggleGroup> group;
    /// Each is active in its state only, and may be absent.
    Ref<SceneObject> shownWhenOn;
    Ref<SceneObject> shownWhenOff;

private:
    void showValue() const;

    bool isOn = false;
};

}  // namespace kvr::engine
