#pragma once

#include "engine/controls/toggle.h"
#include "ui/tooltips/tooltip_source.h"

/// The obsolete family of tooltip classes, most of which warn of that as they start. Where one has a namesake in
/// `kvr::ui`, scene data puts "Older" before its name.
namespace kvr::ui::older {

/// The only kind of source that the `InputManagerTooltipProcessor` finds.
class ITooltipSource : public virtual ui::ITooltipSource {};

class TooltipSource : public ui::TooltipSource, public older::ITooltipSource {};

/// Has one text while the interactable flag of the control on its object is set, and another while it is not.
class SelectableStringTooltipSource final : public TooltipSource {
public:
    static void Describe(engine::Type<SelectableStringTooltipSource>& type);

    std::uint64_t Version() override;

    void OnStart() override;

protected:
    void awake() override { selectable = GetComponent<engine::Selectable>(); }
    engine::Value getData() override { return selectable->Interactable() ? tooltipString : disabledTooltipString; }

private:
    std::string tooltipString;
    std::string disabledTooltipString;
    engine::Ref<engine::Selectable> selectable;
    bool lastKnownState = false;
};

class StringTooltipSource : public ui::StringTooltipSource {
public:
    static void Describe(engine::Type<StringTooltipSource>& type);

    void OnStart() override;
};

/// Has another text while its control, or a group above that, is not interactable. Its version does not follow this.
class InteractableButtonTooltipSource final : public StringTooltipSource {
public:
    static void Describe(engine::Type<InteractableButtonTooltipSource>& type);

    void OnStart() override;

protected:
    void awake() override { selectable = GetComponent<engine::Selectable>(); }
    engine::Value getData() override { return selectable->IsInteractable() ? TooltipString() : disabledTooltipString; }

private:
    std::string disabledTooltipString;
    engine::Ref<engine::Selectable> selectable;
};

/// Has another text while the toggle on its object is off.
class ToggleActiveTooltipSource final : public StringTooltipSource {
public:
    static void Describe(engine::Type<ToggleActiveTooltipSource>& type);

    void OnStart() override;

    std::string DisabledTooltipString;

protected:
    void awake() override { toggle = GetComponent<engine::Toggle>(); }
    engine::Value getData() override { return toggle->IsOn() ? TooltipString() : DisabledTooltipString; }

private:
    void onToggled(bool /*isOn*/) { markDirty(); }

    engine::Ref<engine::Toggle> toggle;
};

/// Activators heed only its namesake.
class TooltipDelayOverride final : public engine::Component {
public:
    static void Describe(engine::Type<TooltipDelayOverride>& type);

    void OnStart() override;

    float CursorDelay = -1;
    float TouchDelay = -1;
};

}  // namespace kvr::ui::older
