#include "input/widgets/input_widgets.h"

namespace kvr::input {

using namespace engine;

void MobileKeyboardInputField::Describe(Type<MobileKeyboardInputField>& type) {
    type.Base<InputField>()
        .Field("clearOnSubmit", &MobileKeyboardInputField::clearOnSubmit)
        .Field("onSelected", &MobileKeyboardInputField::onSelected)
        .Field("onDeselected", &MobileKeyboardInputField::onDeselected)
        .Field("onKeyboardSubmit", &MobileKeyboardInputField::onKeyboardSubmit);
}

void MobileKeyboardInputField::OnFrame() {
    if (!KeyboardIsDone()) return;
    onKeyboardSubmit.Raise();
    if (clearOnSubmit) SetText("");
}

void MobileKeyboardInputField::OnSelect(BaseEventData& event) {
    InputField::OnSelect(event);
    onSelected.Raise();
}

void MobileKeyboardInputField::OnDeselect(BaseEventData& event) {
    InputField::OnDeselect(event);
    onDeselected.Raise();
}

void ForceSwitchKeyboard::Describe(Type<ForceSwitchKeyboard>& type) {
    type.Base<Component>().Operation("OpenKeyboard", &ForceSwitchKeyboard::OpenKeyboard);
}

}  // namespace kvr::input
