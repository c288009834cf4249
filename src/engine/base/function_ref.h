#pragma once

#include <concepts>
#include <type_traits>
#include <utility>

namespace kvr::engine {

template <class Signature>
class FunctionRef;

/// A callback parameter that is used only during the call, and so neither copies nor allocates.
template <class Result, class... Args>
class FunctionRef<Result(Args...)> {
public:
    template <std::invocable<Args...> Callable>
    FunctionRef(const Callable& callable)
        : callable(&callable), call([](const void* callable, Args... args) -> Result {
              return static_cast<Result>((*static_cast<const Callable*>(callable))(std::forward<Args>(args)...));
          }) {}

    Result operator()(Args... args) const { return call(callable, std::forward<Args>(args)...); }

private:
    const void* callable;
    Result (*call)(const void*, Args...);
};

}  // namespace kvr::engine
