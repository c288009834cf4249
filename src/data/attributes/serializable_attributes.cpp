/*
 * Fills a record with its own copies of attributes and lists them in key order of entry. Each
 * enters through `add`, where the registry's definition for the key makes the copy.
 */
#include "data/attributes/serializable_attributes.h"

#include "data/attributes/attribute_registry.h"

namespace kvr::data {

SerializableAttributes::SerializableAttributes(const AttributeList& attributes) {
    for (const ReadOnlyAttribute& attribute : attributes) {
        if (attribute) add(*attribute);
    }
}

SerializableAttributes& SerializableAttributes::operator=(SerializableAttributes other) noexcept {
    data = std::move(other.data);
    // The cached read-only copy must change together with the data. A parameter made by copying
    // brings none, so the next `AsReadOnly` builds it afresh.
    readOnly = other.readOnly;
    return *this;
}

AttributeList SerializableAttributes::Attributes() const {
    AttributeList attributes;
    attributes.reserve(data.size());
    for (const auto& [key, attribute] : data) attributes.push_back(attribute);
    return attributes;
}

ReadOnlyAttributes SerializableAttributes::AsReadOnly() const {
    if (!readOnly) readOnly.emplace(Attributes());
    return *readOnly;
}

void SerializableAttributes::add(const IAttribute& attribute) {
    const IAttributeDefinition* definition = AttributeDefinitions::Find(attribute.Name());
    if (!definition) return;
    // A repeated key overwrites the held attribute in place and so keeps its first position.
    if (const MutableAttributePtr* held = data.TryGet(attribute.Name())) return (*held)->Set(attribute);
    data.Add(attribute.Name(),
             definition->FactoryFromValues(attribute.Value(), attribute.OriginalValue(), attribute.ModValue()));
}

}  // namespace kvr::data
