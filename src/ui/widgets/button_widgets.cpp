/*
 * Keeps labels and images in step with whether a button is interactable. Two components poll the
 * button in each frame and change a colour when its flag has changed, while a third passes the
 * flag on to the button of its object.
 */
#include "ui/widgets/button_widgets.h"

#include "core/scene/component_lookup.h"
#include "engine/canvas/graphics/image.h"
#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

using core::SceneObjectUtil::GetComponentOrThrow;

void DisableButtonText::Describe(Type<DisableButtonText>& type) {
    type.Base<Component>()
        .Field("disabledColor", &DisableButtonText::disabledColor)
        .Operation("UpdateColor", &DisableButtonText::UpdateColor);
}

void DisableButtonText::OnStart() {
    text = GetComponentOrThrow<Graphic>(this);
    button = sceneObject().GetComponentInParent<Button>();
    UpdateColor();
}

// The held colour also tells which state is showing, so repeated calls change nothing. A white
// label turns grey and white is held; later calls skip both branches until the button is
// interactable again. Without a button the label keeps its colour.
void DisableButtonText::UpdateColor() {
    if (!button) return;
    if (!button->Interactable() && !restoreColor) {
        restoreColor = std::exchange(text->color, disabledColor);
    } else if (button->Interactable() && restoreColor) {
        // Emptying the held colour as it is put back readies the label for the next greying. A
        // colour set in the meantime is replaced.
        text->color = *std::exchange(restoreColor, std::nullopt);
    }
}

void InteractableColor::Describe(Type<InteractableColor>& type) {
    type.Base<Component>()
        .Field("button", &InteractableColor::button)
        .Field("interactableColor", &InteractableColor::interactableColor)
        .Field("uninteractableColor", &InteractableColor::uninteractableColor);
}

void InteractableColor::OnFrame() {
    // The image is looked up only after a change. The cached value starts as false, so a button
    // that starts interactable is coloured in the first frame.
    if (button->Interactable() == cachedValue) return;
    cachedValue = button->Interactable();
    GetComponentOrThrow<Image>(this)->color = cachedValue ? interactableColor : uninteractableColor;
}

void ButtonWithLocalizer::Describe(Type<ButtonWithLocalizer>& type) {
    type.Base<Component>()
        .Field("localizer", &ButtonWithLocalizer::localizer)
        .Operation("Interactable", &ButtonWithLocalizer::SetInteractable);
}

// Does nothing on an object without a button.
void ButtonWithLocalizer::SetInteractable(bool value) {
    if (const auto button = Button()) button->SetInteractable(value);
}

}  // namespace kvr::ui
