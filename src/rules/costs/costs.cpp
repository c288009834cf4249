/*
 * Asking and paying are separate: CanBePaid answers from the children or the stored value, and
 * execute pays by yielding actions to the chain.
 */
#include "rules/costs/costs.h"

#include <algorithm>

namespace kvr::rules {

// The cost must already be held by a shared_ptr. Chained calls nest: a.Then(b).Then(c) pays a and
// b inside the first child, then c.
CostPtr CostAction::Then(const CostPtr& next) {
    return MakeAction<CompositeCostAction>(
        Match(), std::vector<CostPtr>{std::static_pointer_cast<CostAction>(shared_from_this()), next});
}

Steps NoCostAction::execute() {
    co_return;
}

Steps BoolAction::execute() {
    co_return;
}

Steps CostedAction::execute() {
    if (!cost->CanBePaid(context)) co_return;
    co_yield action;
    // Read only after the yield, once the action has run.
    if (action->Succeeded) co_yield cost;
}

bool CompositeCostAction::CanBePaid(const ContextPtr& given) {
    return std::ranges::all_of(children, [&](const CostPtr& child) { return child->CanBePaid(given); });
}

Steps CompositeCostAction::execute() {
    for (std::size_t index = 0; index < children.size(); ++index) co_yield children[index];
}

bool AnyCostAction::CanBePaid(const ContextPtr& given) {
    // Without children this is false, whereas the composite's all_of is true.
    return std::ranges::any_of(children, [&](const CostPtr& child) { return child->CanBePaid(given); });
}

Steps CheckPredicate::execute() {
    co_return;
}

}  // namespace kvr::rules
