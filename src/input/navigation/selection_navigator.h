/*
 * Supplies the base for navigation strategies, which are told apart by a name that is set as a
 * field, and one strategy that keeps the selection where it is.
 */
#pragma once

#include "input/base/strategies.h"

namespace kvr::input {

class SelectionNavigator : public engine::Component, public ISelectionNavigationStrategy {
public:
    static void Describe(engine::Type<SelectionNavigator>& type) {
        type.Base<Component>().Field("navigationStrategy", &SelectionNavigator::navigationStrategy);
    }

    // Final, so a derived strategy is named through the field and not by an override.
    const std::string& StrategyName() const final { return navigationStrategy; }

    std::string navigationStrategy = Any;
};

class NoNavigationNavigator final : public SelectionNavigator {
public:
    static void Describe(engine::Type<NoNavigationNavigator>& type) { type.Base<SelectionNavigator>(); }

    bool GetSelectionNavigation(const InputDetector&, const Ref<engine::Selectable>& current, const Selectables&,
                                const Selectables&, Ref<engine::Selectable>& newSelection) override {
        // Hands back the current control, which may be null, and reports false whatever the
        // candidates are.
        newSelection = current;
        return false;
    }
};

}  // namespace kvr::input
