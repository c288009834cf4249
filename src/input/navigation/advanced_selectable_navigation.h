#pragma once

#include "engine/scene/transform.h"
#include "input/base/event_system_extensions.h"

namespace kvr::input {

struct DirectionalNavigationData {
    static void Describe(engine::Type<DirectionalNavigationData>& type);

    /// The first that can be navigated to is taken.
    Selectables TargetSelectables;
    bool FallbackToAutomaticSearchBehaviour = true;
};

/// Overrides where the axial navigator goes from the control on its object.
class AdvancedSelectableNavigation final : public engine::Component {
public:
    static void Describe(engine::Type<AdvancedSelectableNavigation>& type);

    Ref<engine::Selectable> Selectable() const { return GetComponent<engine::Selectable>(); }
    /// Throws for `None`.
    const DirectionalNavigationData& GetNavDataByDirection(engine::MoveDirection navDirection) const;

    bool AllowSelectionWhenNoninteractable = false;
    /// Where the search starts, in place of the control's centre.
    Ref<engine::Transform> SourceSelectionCenter;
    DirectionalNavigationData NavigateLeft;
    DirectionalNavigationData NavigateRight;
    DirectionalNavigationData NavigateUp;
    DirectionalNavigationData NavigateDown;
};

bool IsSelectableValidForNavigation(const Ref<engine::Selectable>& control);

}  // namespace kvr::input
