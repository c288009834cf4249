/*
 * Collects the validators and the control once at the start, then combines the answers in each
 * frame and writes the result to the control.
 */
#include "ui/widgets/selectable_validator.h"

#include <algorithm>

namespace kvr::ui {

using namespace engine;

void SelectableValidator::Describe(Type<SelectableValidator>& description) {
    description.Base<Component>().Field("type", &SelectableValidator::type);
}

void SelectableValidator::OnStart() {
    validators = sceneObject().GetComponents<ISelectableValidator>();
    selectable = GetComponent<Selectable>();
}

void SelectableValidator::OnFrame() {
    const auto agrees = [](const Ref<ISelectableValidator>& validator) { return validator->Validate(); };
    // Without validators All yields true and Any false. Either stops at the answer that settles
    // it.
    selectable->SetInteractable(type == ActiveType::All ? std::ranges::all_of(validators, agrees)
                                                        : std::ranges::any_of(validators, agrees));
}

}  // namespace kvr::ui
