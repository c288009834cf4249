#pragma once

#include <concepts>
#include <memory>

#include "engine/base/exceptions.h"
#include "engine/base/ref.h"

namespace kvr::data {

/// A handle to a model wherever it lives. It shares a model that is held by `std::shared_ptr`, and tests false once a
/// model that is a component, or a member of one, has been destroyed.
template <class T>
class ModelRef {
public:
    ModelRef() = default;
    ModelRef(std::nullptr_t) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    ModelRef(std::shared_ptr<U> model) : target(model.get()), shared(std::move(model)) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    ModelRef(const engine::Ref<U>& model) : target(model.Get()), owner(model) {}
    ModelRef(const engine::Tracked& owner, T& member) : target(&member), owner(&owner) {}

    /// Null when absent or destroyed.
    T* Get() const { return shared || owner ? target : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (T* model = Get()) return *model;
        throw engine::MissingReference("The model is absent or has been destroyed.");
    }

    bool operator==(const ModelRef& other) const { return Get() == other.Get(); }

private:
    T* target = nullptr;
    std::shared_ptr<const void> shared;
    engine::AnyRef owner;
};

}  // namespace kvr::data
