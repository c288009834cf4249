#pragma once

#include <optional>

#include "data/attributes/attribute_sets.h"

namespace kvr::data {

/// The attributes of a record that is stored or sent. It is filled when it is made, holds only keys that the registry
/// knows, and makes nothing on a look-up. A copy is a set of its own.
class SerializableAttributes {
public:
    SerializableAttributes() = default;
    /// Copies the attributes; null entries are passed over, and of a repeated key the last counts.
    explicit SerializableAttributes(const AttributeList& attributes);
    SerializableAttributes(const ReadOnlyAttributes& attributes) : SerializableAttributes(attributes.Attributes()) {}
    SerializableAttributes(const SerializableAttributes& other) : SerializableAttributes(other.Attributes()) {}
    SerializableAttributes(SerializableAttributes&&) = default;
    SerializableAttributes& operator=(SerializableAttributes other) noexcept;
    SerializableAttributes Clone() const { return *this; }

    /// Null for an absent key. Throws `InvalidCastException` when the key holds another type.
    template <class T>
    ReadOnlyAttributeOf<T> TryGetAttribute(const AttributeDefinition<T>& definition) const {
        const MutableAttributePtr* held = data.TryGet(definition.Key());
        return held ? AttributeCast<T>(*held) : nullptr;
    }
    /// The value goes to `value`, or the default where the key is absent; true when it was there.
    template <class T>
    bool TryGetValue(const AttributeDefinition<T>& definition, T& value) const {
        const ReadOnlyAttributeOf<T> attribute = TryGetAttribute(definition);
        value = attribute ? attribute->Value() : T();
        return attribute != nullptr;
    }
    template <class T>
    T TryGetValue(const AttributeDefinition<T>& definition) const {
        const ReadOnlyAttributeOf<T> attribute = TryGetAttribute(definition);
        return attribute ? attribute->Value() : T();
    }

    /// In the order in which their keys entered.
    AttributeList Attributes() const;
    /// A copy, made at the first call.
    ReadOnlyAttributes AsReadOnly() const;
    MutableAttributes ToMutable() const { return MutableAttributes(Attributes()); }

private:
    void add(const IAttribute& attribute);

    engine::OrderedMap<int, MutableAttributePtr> data;
    mutable std::optional<ReadOnlyAttributes> readOnly;
};

}  // namespace kvr::data
