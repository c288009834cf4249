#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "rules/base/action.h"

namespace kvr::rules {

class CostAction;
using CostPtr = std::shared_ptr<CostAction>;

/// An action that can say, before anything happens, whether it can be paid in a context.
class CostAction : public Action {
public:
    using Action::Action;

    virtual bool CanBePaid(const ContextPtr& context) = 0;
    /// Both, this one paid first.
    CostPtr Then(const CostPtr& next);
};

class NoCostAction : public CostAction {
public:
    using CostAction::CostAction;

    bool CanBePaid(const ContextPtr&) override { return true; }
    Steps execute() override;
};

/// Can be paid exactly when its value is true.
class BoolAction : public CostAction {
public:
    BoolAction(bool value, const MatchPtr& match) : CostAction(match), val(value) {}

    bool CanBePaid(const ContextPtr&) override { return val; }
    Steps execute() override;

private:
    bool val;
};

/// Runs the effect only when the cost can be paid, and pays the cost only when the effect succeeded.
class CostedAction : public CostAction {
public:
    CostedAction(ActionPtr action, CostPtr cost, const MatchPtr& match)
        : CostAction(match), action(std::move(action)), cost(std::move(cost)) {}

    bool CanBePaid(const ContextPtr& given) override { return cost->CanBePaid(given); }
    Steps execute() override;

private:
    ActionPtr action;
    CostPtr cost;
};

/// Can be paid when every child can, and pays them in order.
class CompositeCostAction : public CostAction {
public:
    CompositeCostAction(const MatchPtr& match, std::vector<CostPtr> children)
        : CostAction(match), children(std::move(children)) {}

    bool CanBePaid(const ContextPtr& given) override;
    Steps execute() override;

protected:
    std::vector<CostPtr> children;
};

/// Can be paid when one child can, and then pays every one of them.
class AnyCostAction : public CompositeCostAction {
public:
    using CompositeCostAction::CompositeCostAction;

    bool CanBePaid(const ContextPtr& given) override;
};

/// A condition that acts as a cost: it can be paid when it holds, and paying changes nothing.
class CheckPredicate : public CostAction {
public:
    CheckPredicate(std::function<bool(const ContextPtr&)> predicate, const MatchPtr& match)
        : CostAction(match), predicate(std::move(predicate)) {}

    bool CanBePaid(const ContextPtr& given) override { return predicate(given); }
    Steps execute() override;

private:
    std::function<bool(const ContextPtr&)> predicate;
};

}  // namespace kvr::rules
