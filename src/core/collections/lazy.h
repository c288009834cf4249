#pragma once

#include <coroutine>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace kvr::core {

/// A coroutine that yields values. It runs as it is walked, and can be walked once.
template <class T>
class Generator {
public:
    struct promise_type {
        Generator get_return_object() { return Generator(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(T value) {
            current.emplace(std::move(value));
            return {};
        }
        void return_void() {}
        void unhandled_exception() { throw; }

        std::optional<T> current;
    };

    // A generator is its own iterator.
    using value_type = T;
    using difference_type = std::ptrdiff_t;

    const T& operator*() const { return *frame.promise().current; }
    Generator& operator++() {
        frame.resume();
        return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(std::default_sentinel_t) const { return frame.done(); }

private:
    explicit Generator(std::coroutine_handle<promise_type> frame)
        : frame(frame), owner(nullptr, [frame](void*) { frame.destroy(); }) {}

    std::coroutine_handle<promise_type> frame;
    std::shared_ptr<void> owner;
};

/// A range that does nothing until it is walked, and starts afresh each time. It owns copies of its arguments.
template <class T>
class Lazy {
public:
    template <class... Parameter, class... Argument>
    explicit Lazy(Generator<T> (*generate)(Parameter...), Argument... arguments)
        : start([=] { return generate(arguments...); }) {}

    Generator<T> begin() const { return ++start(); }
    std::default_sentinel_t end() const { return {}; }

    std::vector<T> ToList() const {
        std::vector<T> items;
        for (const T& item : *this) items.push_back(item);
        return items;
    }

private:
    std::function<Generator<T>()> start;
};

}  // namespace kvr::core
