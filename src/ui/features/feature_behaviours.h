#pragma once

#include "core/events/value_events.h"
#include "data/views/versioned_view.h"
#include "net/features/feature_switchboard.h"
#include "ui/tooltips/tooltip_source.h"
#include "ui/widgets/selectable_validator.h"

namespace kvr::ui {

/// Binds something on its object to one feature of the scene's switchboard, which must be there when it starts.
class FeatureBehaviour : public data::VersionedView<net::FeatureSwitchboard>, public ISelectableValidatorWithTooltip {
public:
    static void Describe(engine::Type<FeatureBehaviour>& type);

    /// The feature is closed, or not known to be open.
    bool Bulwarked() const { return !Model() || !Model()->GetStatus(Feature); }
    bool Validate() override { return !Bulwarked(); }
    core::LocalizableTextPtr DisabledTooltip() const override { return disabledText; }

    void OnStart() override;

    /// In any case.
    std::string Feature;
    std::string disabledTooltipKey;

protected:
    virtual void start() {}

private:
    core::LocalizableTextPtr disabledText;
};

/// The control on its object is interactable only while the feature is open.
class DisableFeatureButton final : public FeatureBehaviour {
private:
    void start() override;
    void dirtyUpdate() override { button->SetInteractable(!Bulwarked()); }

    engine::Ref<engine::Selectable> button;
};

/// Only gives its verdict to a `SelectableValidator`.
class DisableFeatureValidator final : public FeatureBehaviour {
private:
    void dirtyUpdate() override {}
};

/// Swaps the text of the tooltip on its object while the feature is closed.
class DisabledFeatureTooltipChange final : public FeatureBehaviour {
public:
    static void Describe(engine::Type<DisabledFeatureTooltipChange>& type);

    std::string disabledTooltip;

private:
    void start() override;
    void dirtyUpdate() override { tooltip->SetTooltipString(Bulwarked() ? disabledTooltip : originalTooltip); }

    engine::Ref<StringTooltipSource> tooltip;
    std::string originalTooltip;
};

/// Once the full list has come, tells at each change of the switchboard whether the feature is open.
class EventsForFeatureState final : public FeatureBehaviour {
public:
    using EventFeatureOpen = core::EventBool;

    static void Describe(engine::Type<EventsForFeatureState>& type);

    EventFeatureOpen onFeatureStateChange;

private:
    void dirtyUpdate() override;
};

/// Shows an object while the feature is open or, without `EnabledWithFeature`, while it is not.
class FeatureSceneObject final : public FeatureBehaviour {
public:
    static void Describe(engine::Type<FeatureSceneObject>& type);

    engine::Ref<engine::SceneObject> featureObject;
    bool EnabledWithFeature = false;
    /// Otherwise an absent object is an error.
    bool failSilently = false;

private:
    void dirtyUpdate() override;
};

}  // namespace kvr::ui
