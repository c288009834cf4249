#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

#include "data/attributes/attribute_sets.h"
#include "data/attributes/serializable_attributes.h"

namespace kvr::data {

/// The attributes of a rules object, which falls back to its parent for every key that it does not set itself.
/// A key that nobody has set is answered by the last ancestor.
class ObjectAttributes : public virtual IHasAttributes {
public:
    ObjectAttributes() = default;
    explicit ObjectAttributes(std::shared_ptr<const ObjectAttributes> parentAttributes);
    /// Every one of these counts as set on this object.
    explicit ObjectAttributes(const SerializableAttributes& initial);

    /// Replaces the parent, or removes it. Throws `ArgumentException` for one that would close a circle.
    void HasParent(std::shared_ptr<const ObjectAttributes> parent);

    /// The value from the nearest object that set the key. Makes nothing when none did.
    template <class T>
    T GetAttributeValue(const AttributeDefinition<T>& definition, std::type_identity_t<T> defaultValue) const {
        return nearestThatSet(definition.Key()) ? GetAttribute(definition)->Value() : defaultValue;
    }
    /// Whether this object or one of its parents set the key.
    bool Holds(const IAttributeDefinition& definition) const { return nearestThatSet(definition.Key()) != nullptr; }
    /// The same as a plain value. Throws `InvalidOperationException` when the key is set but holds none.
    template <class T>
    T GetAttributeValue(const AttributeDefinition<std::optional<T>>& definition,
                        std::type_identity_t<T> defaultValue) const {
        std::optional<T> value = GetAttributeValue(definition, std::optional<T>(std::move(defaultValue)));
        if (!value) throw engine::InvalidOperationException("Nullable object must have a value.");
        return *std::move(value);
    }

    /// The value also becomes the original one, and the modified one is cleared.
    /// Throws `InvalidCastException` for a key that neither this object nor the registry knows.
    template <class T>
    void SetAttribute(const AttributeDefinition<T>& attribute, std::type_identity_t<T> value) {
        actualAttributes.try_emplace(attribute.Key());
        attributes.SetAttributeOrThrow(MutableAttribute<T>(attribute.Key(), std::move(value)));
    }
    /// `SetAttribute` for chains of declarations.
    template <class T>
    ObjectAttributes& Has(const AttributeDefinition<T>& attribute, std::type_identity_t<T> value) {
        SetAttribute(attribute, std::move(value));
        return *this;
    }
    /// Look-ups of the key go on to the parent again.
    void RemoveAttribute(const IAttributeDefinition& attribute) { actualAttributes.erase(attribute.Key()); }

    /// This object's own, without those of its parents.
    AttributeList Attributes() const override { return attributes.Attributes(); }
    /// Copies of all that this object and its ancestors have set, the nearest winning. Not const: an object may
    /// first bring attributes of its own up to date.
    virtual MutableAttributes SerializeAttributes();

protected:
    ReadOnlyAttribute attributeByKey(int key) const override;
    ReadOnlyAttribute attributeByDefinition(const IAttributeDefinition& definition) const override;

private:
    const ObjectAttributes* nearestThatSet(int key) const;
    const MutableAttributes& setThatAnswers(int key) const;

    std::shared_ptr<const ObjectAttributes> parentAttributes;
    MutableAttributes attributes;
    /// The keys set on this object itself, in the order of their setting.
    engine::OrderedMap<int, std::monostate> actualAttributes;
};

}  // namespace kvr::data
