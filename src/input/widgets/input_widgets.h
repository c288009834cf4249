#pragma once

#include "engine/controls/button.h"
#include "engine/controls/input_field.h"

namespace kvr::input {

class KVRButton : public engine::Button {};

/// An input field that reports its selection and the on-screen keyboard's done key.
class MobileKeyboardInputField : public engine::InputField {
public:
    static void Describe(engine::Type<MobileKeyboardInputField>& type);

    void OnFrame() override;
    void OnSelect(engine::BaseEventData& event) override;
    void OnDeselect(engine::BaseEventData& event) override;
    void OnDestroy() override { onKeyboardSubmit.RemoveAll(); }

    bool clearOnSubmit = false;
    engine::Event<> onSelected;
    engine::Event<> onDeselected;
    engine::Event<> onKeyboardSubmit;
};

/// Lets a scene ask for a console's own keyboard. Input fields open the keyboard themselves on every device that the
/// app runs on, so there is nothing left for it to do.
class ForceSwitchKeyboard : public engine::Component {
public:
    static void Describe(engine::Type<ForceSwitchKeyboard>& type);

    void OpenKeyboard() {}
};

}  // namespace kvr::input
