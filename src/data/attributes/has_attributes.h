#pragma once

#include "data/attributes/attribute_definition.h"

namespace kvr::data {

/// Anything that gives attributes by key. A look-up never finds a hole: it makes the attribute, with absent values,
/// when the key is asked for the first time, so even reading is for one thread at a time.
/// Derive from it virtually, and override the two protected look-ups.
class IHasAttributes {
public:
    virtual ~IHasAttributes() = default;

    /// A key that neither the set nor the registry knows gives a `MissingAttribute`.
    ReadOnlyAttribute GetAttribute(int key) const { return attributeByKey(key); }
    /// Needs no registry. Throws `InvalidCastException` when the key holds another type.
    template <class T>
    ReadOnlyAttributeOf<T> GetAttribute(const AttributeDefinition<T>& definition) const {
        return AttributeCast<T>(attributeByDefinition(definition));
    }
    ReadOnlyAttribute GetAttribute(const IAttributeDefinition& definition) const {
        return attributeByDefinition(definition);
    }
    /// The strict form, which throws `InvalidCastException` for a key that neither the set nor the registry knows.
    template <class T>
    ReadOnlyAttributeOf<T> GetRegisteredAttribute(const AttributeDefinition<T>& definition) const {
        return AttributeCast<T>(attributeByKey(definition.Key()));
    }

    /// The live attributes, in the order in which their keys entered.
    virtual AttributeList Attributes() const = 0;

protected:
    virtual ReadOnlyAttribute attributeByKey(int key) const = 0;
    virtual ReadOnlyAttribute attributeByDefinition(const IAttributeDefinition& definition) const = 0;
};

}  // namespace kvr::data
