/*
 * Holds one attribute as three slots behind a typed read-only face and a mutable one. Each write
 * after construction goes through `store`, which raises the version only when the slot reports a
 * change, so a reader can compare versions to notice one. Reading works by typed value, by slot
 * address or by boxed copy.
 */
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "core/text/to_text.h"
#include "data/attributes/attribute.h"
#include "data/models/same_value.h"
#include "engine/types/type.h"

namespace kvr::data {

/// The attribute that definitions make and sets hold.
template <class T>
class MutableAttribute final : public IAttributeOf<T>, public IMutableAttribute {
public:
    /// Given only one of `value` and `originalValue`, it holds that one as both.
    explicit MutableAttribute(int key, T value = {}, T originalValue = {}, T modValue = {})
        : key(key), slots{value ? value : originalValue, originalValue ? originalValue : value, std::move(modValue)} {}

    int Name() const override { return key; }
    const engine::TypeInfo& ValueType() const override { return engine::TypeOf<T>(); }
    std::uint64_t Version() override { return version; }

    using IAttributeOf<T>::Value;
    using IAttributeOf<T>::OriginalValue;
    using IAttributeOf<T>::ModValue;
    std::string ValueAsString() const override { return core::ToText(Value()); }
    const void* SlotAddress(AttributeSlot slot) const override { return &slots[indexOf(slot)]; }

    void SetValue(T value) { store(AttributeSlot::Value, std::move(value)); }
    void SetOriginalValue(T value) { store(AttributeSlot::OriginalValue, std::move(value)); }
    void SetModValue(T value) { store(AttributeSlot::ModValue, std::move(value)); }

    void Set(const IAttribute& other) override {
        requireSameKind(other);
        // The slot address carries no type, so the kind check must come before this cast. Each
        // changed slot counts by itself: three that differ raise the version by 3.
        for (AttributeSlot slot : AttributeSlots) store(slot, *static_cast<const T*>(other.SlotAddress(slot)));
    }
    void Clear() override {
        for (AttributeSlot slot : AttributeSlots) store(slot, {});
    }

private:
    // The slot's number is used as an index unchecked, so the enumerators must run from 0 without
    // gaps.
    static std::size_t indexOf(AttributeSlot slot) { return static_cast<std::size_t>(slot); }

    engine::Value boxed(AttributeSlot slot) const override {
        const T& value = slots[indexOf(slot)];
        // `T` must be testable as a bool that means presence: an optional holding 0 is boxed as 0,
        // an empty one as an empty `Value`.
        return value ? engine::Value::Of(value) : engine::Value();
    }

    const void* typedFace(const std::type_info& valueType) const override {
        // The cast to this very base matters: the caller gets a bare address, which is valid only
        // when read back as `IAttributeOf<T>`.
        return valueType == typeid(T) ? static_cast<const IAttributeOf<T>*>(this) : nullptr;
    }

    void store(AttributeSlot slot, T value) {
        if (StoreIfChanged(slots[indexOf(slot)], std::move(value))) ++version;
    }

    int key;
    std::uint64_t version = 1;
    std::array<T, AttributeSlots.size()> slots;
};

// The commonest types are compiled once.
extern template class MutableAttribute<std::optional<int>>;
extern template class MutableAttribute<std::optional<float>>;
extern template class MutableAttribute<std::optional<bool>>;
extern template class MutableAttribute<std::optional<std::string>>;

}  // namespace kvr::data
