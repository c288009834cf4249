#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/localization/localizable_text.h"
#include "data/attributes/mutable_attribute.h"
#include "engine/base/function_ref.h"

namespace kvr::data {

/// Says what a key holds, and makes its attributes. Definitions are constants that last as long as the program, so
/// they are held by plain pointers, on any thread.
class IAttributeDefinition {
public:
    constexpr int Key() const { return key; }
    virtual const engine::TypeInfo& ValueType() const = 0;

    /// An attribute whose values are absent.
    MutableAttributePtr Factory() const {
        return FactoryFrom([](AttributeSlot, void*) {});
    }
    /// From values as `IAttribute` gives them; one of another type throws `InvalidCastException`.
    virtual MutableAttributePtr FactoryFromValues(const engine::Value& value, const engine::Value& originalValue,
                                                  const engine::Value& modValue) const = 0;
    /// `fill` receives each slot as an absent object of `ValueType`, and may set it.
    virtual MutableAttributePtr FactoryFrom(engine::FunctionRef<void(AttributeSlot, void*)> fill) const = 0;

    /// The same key and the same type.
    bool operator==(const IAttributeDefinition& other) const {
        return key == other.key && &ValueType() == &other.ValueType();
    }

protected:
    constexpr explicit IAttributeDefinition(int key) : key(key) {}
    ~IAttributeDefinition() = default;

private:
    int key;
};

/// `T` is a `std::optional` or a `std::shared_ptr`; see `IAttributeOf`.
template <class T>
class AttributeDefinition final : public IAttributeDefinition {
public:
    constexpr explicit AttributeDefinition(int key) : IAttributeDefinition(key) {}

    const engine::TypeInfo& ValueType() const override { return engine::TypeOf<T>(); }

    std::shared_ptr<MutableAttribute<T>> Factory(T value = {}, T originalValue = {}, T modValue = {}) const {
        return std::make_shared<MutableAttribute<T>>(Key(), std::move(value), std::move(originalValue),
                                                     std::move(modValue));
    }

    MutableAttributePtr FactoryFrom(engine::FunctionRef<void(AttributeSlot, void*)> fill) const override {
        const auto filled = [&](AttributeSlot slot) {
            T value{};
            fill(slot, &value);
            return value;
        };
        T value = filled(AttributeSlot::Value);
        T originalValue = filled(AttributeSlot::OriginalValue);
        return Factory(std::move(value), std::move(originalValue), filled(AttributeSlot::ModValue));
    }

    MutableAttributePtr FactoryFromValues(const engine::Value& value, const engine::Value& originalValue,
                                          const engine::Value& modValue) const override {
        return Factory(unboxed(value), unboxed(originalValue), unboxed(modValue));
    }

private:
    static T unboxed(const engine::Value& value) {
        if (value.IsNull()) return {};
        if constexpr (requires { typename T::value_type; }) {
            return value.As<typename T::value_type>();
        } else {
            return value.As<T>();
        }
    }
};

/// The value type of an attribute that holds a list, and of one that holds a map.
template <class Item>
using SharedList = std::shared_ptr<std::vector<Item>>;
template <class K, class V>
using SharedMap = std::shared_ptr<engine::OrderedMap<K, V>>;

using IntDefinition = AttributeDefinition<std::optional<int>>;
using FloatDefinition = AttributeDefinition<std::optional<float>>;
using BoolDefinition = AttributeDefinition<std::optional<bool>>;
using StringDefinition = AttributeDefinition<std::optional<std::string>>;
using TextDefinition = AttributeDefinition<core::LocalizableTextPtr>;

}  // namespace kvr::data

template <>
struct std::hash<kvr::data::IAttributeDefinition> {
    std::size_t operator()(const kvr::data::IAttributeDefinition& definition) const {
        return static_cast<std::size_t>(definition.Key());
    }
};
