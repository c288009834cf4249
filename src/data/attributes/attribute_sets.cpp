/*
 * Implements attribute sets over a shared map from key to attribute. Look-ups return the held
 * attribute or create an absent one from its definition, so even reading can add a key. Writes
 * copy values into the held attribute and leave the object in place, which keeps handed-out
 * pointers live. Unless the key is already held, look-up by key depends on the application
 * registry.
 */
#include "data/attributes/attribute_sets.h"

#include <fmt/core.h>

#include "data/attributes/attribute_registry.h"
#include "data/attributes/missing_attribute.h"

namespace kvr::data {

ReadOnlyAttributes::ReadOnlyAttributes(const AttributeList& attributes) {
    data->reserve(attributes.size());
    for (const ReadOnlyAttribute& attribute : attributes) {
        if (attribute) copyIn(*attribute);
    }
}

AttributeList ReadOnlyAttributes::Attributes() const {
    AttributeList attributes;
    attributes.reserve(data->size());
    for (const auto& [key, attribute] : *data) attributes.push_back(attribute);
    return attributes;
}

ReadOnlyAttribute ReadOnlyAttributes::attributeByKey(int key) const {
    if (MutableAttributePtr attribute = findOrMake(key)) return attribute;
    return MissingAttributes::GetAttribute(key);
}

ReadOnlyAttribute ReadOnlyAttributes::attributeByDefinition(const IAttributeDefinition& definition) const {
    return findOrMake(definition);
}

MutableAttributePtr ReadOnlyAttributes::findOrMake(int key) const {
    // The set is asked first, so held keys work even before the registry is initialized; for
    // others Find would throw.
    if (const MutableAttributePtr* held = data->TryGet(key)) return *held;
    const IAttributeDefinition* definition = AttributeDefinitions::Find(key);
    return definition ? findOrMake(*definition) : nullptr;
}

// Const, yet it may insert: only the pointer to the map is const, and all handles on that map see
// the new entry. The returned reference lies inside the map, so copy it before adding keys.
const MutableAttributePtr& ReadOnlyAttributes::findOrMake(const IAttributeDefinition& definition) const {
    if (const MutableAttributePtr* held = data->TryGet(definition.Key())) return *held;
    // Sets hold a few keys, rarely one: growing one slot at a time would move them twice more.
    if (data->empty()) data->reserve(FirstCapacity);
    return data->try_emplace(definition.Key(), definition.Factory()).first->second;
}

bool ReadOnlyAttributes::holdsExactly(const AttributeList& attributes) const {
    // Equal sizes are what keep the second iterator in range below.
    if (attributes.size() != data->size()) return false;
    auto other = attributes.begin();
    for (const auto& [key, attribute] : *data) {
        if (static_cast<const IAttribute*>(attribute.get()) != (other++)->get()) return false;
    }
    return true;
}

void ReadOnlyAttributes::copyIn(const IAttribute& attribute) const {
    if (const MutableAttributePtr own = findOrMake(attribute.Name())) own->Set(attribute);
}

MutableAttributes MutableAttributes::Adopt(const std::vector<MutableAttributePtr>& attributes) {
    MutableAttributes set;
    for (const MutableAttributePtr& attribute : attributes) {
        if (!attribute) throw engine::ArgumentNullException("attributes");
        set.data->Add(attribute->Name(), attribute);
    }
    return set;
}

MutableAttributes& MutableAttributes::operator=(MutableAttributes other) noexcept {
    // Swaps which map each side points to, not the contents, so existing views keep the old map.
    data.swap(other.data);
    return *this;
}

void MutableAttributes::SetAttribute(const IAttribute& attribute) {
    copyIn(attribute);
}

void MutableAttributes::SetAttributeOrThrow(const IAttribute& attribute) {
    const MutableAttributePtr own = findOrMake(attribute.Name());
    if (!own) throw engine::InvalidCastException(fmt::format("Attribute {} has no definition.", attribute.Name()));
    // Set may still throw ArgumentException for another value type; an attribute just made by
    // findOrMake then remains, absent.
    own->Set(attribute);
}

void MutableAttributes::UpdateWith(const AttributeList& other) {
    for (const ReadOnlyAttribute& attribute : other) {
        // The registry is asked even for keys already held, so an adopted key it does not know is
        // skipped here, though SetAttribute would accept it.
        if (attribute && AttributeDefinitions::Find(attribute->Name())) SetAttribute(*attribute);
    }
}

void MutableAttributes::ReplaceWith(const AttributeList& other) {
    // Without this, clearing would wipe the source values before they are copied, since the list
    // points to this set's own attributes.
    if (holdsExactly(other)) return;
    Clear();
    UpdateWith(other);
}

void MutableAttributes::ClearAttribute(int attributeName) {
    // Uses TryGet instead of findOrMake, so clearing a key that is not held adds no entry.
    if (const MutableAttributePtr* held = data->TryGet(attributeName)) (*held)->Clear();
}

void MutableAttributes::Clear() {
    for (const auto& [key, attribute] : *data) attribute->Clear();
}

}  // namespace kvr::data
