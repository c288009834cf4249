#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "core/models/versioned_model.h"
#include "data/models/same_value.h"
#include "engine/base/exceptions.h"

namespace kvr::data {

/// One value as a model. It counts every change at once, from 0, so a view draws it only after the first.
template <class T>
class VersionedValue : public virtual core::IVersionedModel {
public:
    std::uint64_t Version() override { return version; }

    const T& Value() const { return internalValue; }
    void SetValue(T value) {
        if (StoreIfChanged(internalValue, std::move(value))) ++version;
    }

private:
    std::uint64_t version = 0;
    T internalValue{};
};

/// A settable member of a model, which tells its owner of each change once the new value is stored:
///
///     VersionedProperty<float> volume{[this] { markDirty(); }};
template <class T>
class VersionedProperty final {
public:
    explicit VersionedProperty(std::function<void()> onDirty, T initialVal = {})
        : onDirty(std::move(onDirty)), value(std::move(initialVal)) {
        if (!this->onDirty) throw engine::ArgumentNullException();
    }
    /// A copy would report to the owner of the original.
    VersionedProperty(const VersionedProperty&) = delete;
    VersionedProperty& operator=(const VersionedProperty&) = delete;

    const T& Value() const { return value; }
    operator const T&() const { return value; }
    void SetValue(T newValue) {
        if (StoreIfChanged(value, std::move(newValue))) onDirty();
    }

private:
    std::function<void()> onDirty;
    T value;
};

}  // namespace kvr::data
