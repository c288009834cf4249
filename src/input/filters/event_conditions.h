/*
 * Routes an item to one of two events after asking two lists of condition components about it.
 * Subclasses of Condition supply the test, and EventConditions combines the answers, so exactly
 * one event is raised for each check.
 */
#pragma once

#include <algorithm>
#include <vector>

#include "engine/scene/component.h"

namespace kvr::input {

// Matches takes the item as const but is not const itself, so a condition may keep state.
template <class T>
class Condition : public engine::Component {
public:
    virtual bool Matches(const T& item) = 0;
};

/// Raises one of two events with an item, by whether it meets the conditions.
template <class T, std::derived_from<Condition<T>> TCondition>
class EventConditions : public engine::Component {
public:
    static void Describe(engine::Type<EventConditions>& type) {
        type.template Base<Component>()
            .Field("matchAll", &EventConditions::matchAll)
            .Field("matchAny", &EventConditions::matchAny)
            .Field("onSuccess", &EventConditions::onSuccess)
            .Field("onFail", &EventConditions::onFail)
            .Operation("CheckConditions", &EventConditions::CheckConditions);
    }

    void CheckConditions(const T& item) {
        const auto matches = [&](const engine::Ref<TCondition>& condition) { return condition->Matches(item); };
        // An empty list counts as met, so with both lists empty each item goes to onSuccess.
        // Asking stops at the first condition that fails.
        const bool all = std::ranges::all_of(matchAll, matches);
        // Evaluated even when matchAll has already failed.
        const bool any = matchAny.empty() || std::ranges::any_of(matchAny, matches);
        (all && any ? onSuccess : onFail).Raise(item);
    }

    engine::Event<const T&> onSuccess;
    engine::Event<const T&> onFail;

private:
    std::vector<engine::Ref<TCondition>> matchAll;
    /// One of them must match, unless there are none.
    std::vector<engine::Ref<TCondition>> matchAny;
};

}  // namespace kvr::input
