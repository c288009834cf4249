#pragma once

#include <any>
#include <concepts>
#include <functional>
#include <typeinfo>

#include "core/events/kvr_event.h"
#include "engine/base/type_names.h"

namespace kvr::core {

/// A listener for one class of event: a plain function, or a member function of an object that it does not keep
/// alive. The function takes the event by reference, or nothing.
class WeakDelegate {
public:
    template <class E, class Target, class Function, class Declaring>
    static WeakDelegate Of(Target* target, Function Declaring::* method) {
        WeakDelegate listener = bind<E>(method, target);
        listener.target = engine::Ref<Target>(target);
        listener.declaringClass = &typeid(Declaring);
        return listener;
    }

    template <class E, class... Parameter>
    static WeakDelegate Of(void (*function)(Parameter...)) {
        return bind<E>(function);
    }

    const engine::TypeInfo& EventType() const { return *eventType; }
    bool IsAlive() const { return target.InstanceID() == 0 || target; }
    /// Does nothing, and answers false, for an event of another class or when the target is gone.
    bool Invoke(KVREvent& event) const;
    /// The same event class, function and target.
    bool operator==(const WeakDelegate& other) const;
    /// The `GetTypeTree` of the class that declares the function; empty for a plain function.
    std::string DeclaringTypeTree() const;
    /// The target while it lives; absent for a plain function.
    engine::AnyRef GetStrongRef() const { return target.GetTracked(); }
    /// The target, the function's signature, since C++ keeps no function names at run time, and whether it lives.
    std::string ToString() const;

private:
    template <class E, class Function, class... Target>
    static WeakDelegate bind(Function function, Target*... target) {
        static_assert(std::derived_from<E, KVREvent>, "Interface types are not valid for events");
        WeakDelegate listener;
        listener.eventType = &engine::TypeOf<E>();
        listener.method = function;
        listener.methodName = engine::DottedNameOf(typeid(Function));
        listener.sameMethod = [](const std::any& a, const std::any& b) {
            return std::any_cast<Function>(a) == std::any_cast<Function>(b);
        };
        listener.call = [function, target...](KVREvent& event) {
            E* typed = dynamic_cast<E*>(&event);
            if (!typed) return false;
            if constexpr (std::invocable<Function, Target*..., E&>) {
                std::invoke(function, target..., *typed);
            } else {
                std::invoke(function, target...);
            }
            return true;
        };
        return listener;
    }

    const engine::TypeInfo* eventType = nullptr;
    const std::type_info* declaringClass = nullptr;
    engine::AnyRef target;
    std::any method;
    std::string methodName;
    bool (*sameMethod)(const std::any&, const std::any&) = nullptr;
    std::function<bool(KVREvent&)> call;
};

}  // namespace kvr::core
