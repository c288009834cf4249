#pragma once

#include <optional>

#include "content/localization/label_localizers.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/controls/button.h"

namespace kvr::ui {

/// Greys the label or the icon of its object while the nearest button is not interactable.
class DisableButtonText : public engine::Component {
public:
    static void Describe(engine::Type<DisableButtonText>& type);

    void UpdateColor();

    void OnStart() override;
    void OnFrame() override { UpdateColor(); }

    engine::Color disabledColor{0.5F, 0.5F, 0.5F, 1};

private:
    engine::Ref<engine::Graphic> text;
    engine::Ref<engine::Button> button;
    /// Held while the label is grey.
    std::optional<engine::Color> restoreColor;
};

/// Recolours the image of its object whenever a button's own flag changes; a button that starts off leaves it as it is.
class InteractableColor : public engine::Component {
public:
    static void Describe(engine::Type<InteractableColor>& type);

    void OnFrame() override;

    engine::Ref<engine::Button> button;
    engine::Color interactableColor = engine::Color::White;
    engine::Color uninteractableColor = engine::Color::White;

private:
    bool cachedValue = false;
};

/// The button of its object, together with the localizer of its caption.
class ButtonWithLocalizer : public engine::Component {
public:
    static void Describe(engine::Type<ButtonWithLocalizer>& type);

    engine::Ref<engine::Button> Button() const { return GetComponent<engine::Button>(); }
    void SetInteractable(bool value);

    engine::Ref<content::RichTextLocalizer> localizer;
};

/// An area that draws nothing and that the pointer can hit.
class EmptyImage : public engine::Graphic {};

/// Marks an object whose sorting order is set by hand.
class SortingLayerExposed : public engine::Component {};

}  // namespace kvr::ui
