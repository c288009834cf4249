/*
 * Base component for event dispatchers that keeps the strategy name in a described field, so that
 * StrategyName, which subclasses cannot override, returns the configured value.
 */
#pragma once

#include "input/base/strategies.h"

namespace kvr::input {

class UIEventDispatcher : public engine::Component, public IEventDispatchStrategy {
public:
    static void Describe(engine::Type<UIEventDispatcher>& type) {
        type.Base<Component>().Field("eventDispatchStrategy", &UIEventDispatcher::eventDispatchStrategy);
    }

    const std::string& StrategyName() const final { return eventDispatchStrategy; }

    std::string eventDispatchStrategy = Any;
};

}  // namespace kvr::input
