#pragma once

#include <utility>

namespace kvr::engine {

/// Runs an action on every way out of a scope, the dropping of a routine included.
template <class Action>
class [[nodiscard]] ScopeGuard {
public:
    explicit ScopeGuard(Action action) : action(std::move(action)) {}
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    ~ScopeGuard() { action(); }

private:
    Action action;
};

}  // namespace kvr::engine
