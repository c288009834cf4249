#pragma once

#include "core/geometry/bounds_util.h"
#include "data/views/subscription_provider.h"
#include "input/presses/input_manager.h"
#include "ui/popups/gryt.h"

namespace kvr::ui {

/// Marks its object, and all below it, as a source that the `GrytMarkupWatcher` finds.
class GrytSourceMarkup : public engine::Component, public IGrytSource {};

/// A markup whose rectangle is that of the bounds on its object.
class GrytSourceMarkupWithBounds : public GrytSourceMarkup {
public:
    engine::Ref<core::BehaviourBounds> BehaviourBounds() const { return GetComponent<core::BehaviourBounds>(); }
    /// All zero once the component is destroyed.
    core::ScreenRect GetCurrentScreenRect() const override;
};

/// A markup whose data is that of the provider on its object.
class GrytProviderSourceMarkup final : public GrytSourceMarkupWithBounds {
public:
    engine::Ref<data::SubscriptionProvider> SubscriptionProvider() const {
        return GetComponent<data::SubscriptionProvider>();
    }
    data::DataCompositionPtr SourceData() const override;
};

/// Tells which enabled markup lies under the cursor, or under the only press.
class GrytMarkupWatcher : public engine::Component {
public:
    engine::Ref<IGrytSource> CurrentGrytSource() { return getCurrentGrytMarkupSource(); }

    void OnStart() override { input = input::InputManager::Find(); }

protected:
    virtual engine::Ref<GrytSourceMarkup> getCurrentGrytMarkupSource();

private:
    engine::Ref<input::InputManager> input;
};

}  // namespace kvr::ui
