#pragma once

#include <algorithm>
#include <concepts>
#include <memory>
#include <vector>

#include "core/endorsement/request.h"
#include "engine/base/exceptions.h"
#include "engine/scene/component.h"

namespace kvr::commands {

/// Asks its handlers about a request, one after another, until one denies it.
template <std::derived_from<core::Request> T>
class SubscribableEndorser : public engine::Component, public core::IEndorser<T> {
public:
    /// A component, or any other `Tracked` object; its subscription ends with it.
    using Handler = engine::Ref<core::IRequestHandler<T>>;

    /// Subscribing again changes nothing, and neither call affects an endorsement that is under way.
    void Subscribe(const Handler& handler) {
        if (!handler) throw engine::ArgumentNullException("handler");
        std::erase_if(handlers, [](const Handler& each) { return !each; });
        if (std::count(handlers.begin(), handlers.end(), handler) == 0) handlers.push_back(handler);
    }
    void Unsubscribe(const Handler& handler) { std::erase(handlers, handler); }

    engine::RoutineHandle Endorse(std::shared_ptr<T> request) final {
        if (!request) throw engine::ArgumentNullException("request");
        return StartRoutine(endorse(std::move(request)));
    }

protected:
    virtual engine::Routine endorse(std::shared_ptr<T> request) {
        for (const Handler& handler : std::vector(handlers)) {
            if (!handler) continue;
            engine::Routine handling = handler->Handle(request);
            while (handling.MoveNext()) co_yield handling.Current();
            if (request->Denied()) break;
        }
    }

private:
    std::vector<Handler> handlers;
};

}  // namespace kvr::commands
