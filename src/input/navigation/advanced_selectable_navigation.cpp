/*
 * Holds what a control may say about where each push leads, and decides whether a control can be
 * navigated to at all. The axial navigator asks for one direction's data and tries its targets in
 * order, while the grid component writes that data afresh as its layout changes. Both rely on the
 * same validity test, so they agree on which controls count.
 */
#include "input/navigation/advanced_selectable_navigation.h"

#include "core/text/format.h"

namespace kvr::input {

using namespace engine;

void DirectionalNavigationData::Describe(Type<DirectionalNavigationData>& type) {
    type.Field("TargetSelectables", &DirectionalNavigationData::TargetSelectables)
        .Field("FallbackToAutomaticSearchBehaviour", &DirectionalNavigationData::FallbackToAutomaticSearchBehaviour);
}

void AdvancedSelectableNavigation::Describe(Type<AdvancedSelectableNavigation>& type) {
    type.Base<Component>()
        .Field("AllowSelectionWhenNoninteractable", &AdvancedSelectableNavigation::AllowSelectionWhenNoninteractable)
        .Field("SourceSelectionCenter", &AdvancedSelectableNavigation::SourceSelectionCenter)
        .Field("NavigateLeft", &AdvancedSelectableNavigation::NavigateLeft)
        .Field("NavigateRight", &AdvancedSelectableNavigation::NavigateRight)
        .Field("NavigateUp", &AdvancedSelectableNavigation::NavigateUp)
        .Field("NavigateDown", &AdvancedSelectableNavigation::NavigateDown);
}

const DirectionalNavigationData& AdvancedSelectableNavigation::GetNavDataByDirection(MoveDirection navDirection) const {
    switch (navDirection) {
        case MoveDirection::Left:
            return NavigateLeft;
        case MoveDirection::Up:
            return NavigateUp;
        case MoveDirection::Right:
            return NavigateRight;
        case MoveDirection::Down:
            return NavigateDown;
        default:
            throw ArgumentOutOfRangeException(core::Format("navDirection: {0}", navDirection));
    }
}

// The null check comes first, so lists with empty entries can be passed in. A navigation mode of
// None rules a control out even when AllowSelectionWhenNoninteractable is set, since that flag
// only stands in for being interactable.
bool IsSelectableValidForNavigation(const Ref<Selectable>& control) {
    if (!control || !control->IsActiveAndEnabled() || control->navigation.mode == Navigation::Mode::None) return false;
    const auto advanced = control->GetComponent<AdvancedSelectableNavigation>();
    return (advanced && advanced->AllowSelectionWhenNoninteractable) || control->IsInteractable();
}

}  // namespace kvr::input
