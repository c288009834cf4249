#include "engine/controls/button.h"

namespace kvr::engine {

void Button::Describe(Type<Button>& type) {
    type.Base<Selectable>().Field("onClick", &Button::onClick).Operation("Press", &Button::Press);
}

void Button::Press() {
    if (IsUsable()) onClick.Raise();
}

void Button::OnPointerClick(PointerEventData& event) {
    if (event.button == PointerButton::Left) Press();
}

}  // namespace kvr::engine
