/*
 * Resolves each key along the chain of parents, where the nearest object that has marked the key
 * as set wins. The marks in `actualAttributes` decide who answers and `attributes` holds the
 * values; they are separate because a mere look-up may create an empty attribute.
 */
#include "data/attributes/object_attributes.h"

namespace kvr::data {

ObjectAttributes::ObjectAttributes(std::shared_ptr<const ObjectAttributes> parentAttributes)
    : parentAttributes(std::move(parentAttributes)) {}

ObjectAttributes::ObjectAttributes(const SerializableAttributes& initial) : attributes(initial.Attributes()) {
    // Without these marks, look-ups would pass over the copied values as soon as there is a
    // parent.
    for (const ReadOnlyAttribute& attribute : attributes.Attributes()) actualAttributes.try_emplace(attribute->Name());
}

void ObjectAttributes::HasParent(std::shared_ptr<const ObjectAttributes> parent) {
    for (const ObjectAttributes* ancestor = parent.get(); ancestor; ancestor = ancestor->parentAttributes.get()) {
        // The walk starts at the candidate itself, so an object as its own parent is caught too,
        // and the old parent stays after a throw.
        if (ancestor == this) throw engine::ArgumentException("An object cannot be its own ancestor.");
    }
    parentAttributes = std::move(parent);
}

MutableAttributes ObjectAttributes::SerializeAttributes() {
    MutableAttributes flattened;
    for (const ObjectAttributes* object = this; object; object = object->parentAttributes.get()) {
        for (const auto& [key, mark] : object->actualAttributes) {
            // Nearer objects come first: with key 5 set to 1 here and to 2 in the parent, the
            // result holds 1.
            if (!flattened.HasAttribute(key)) flattened.SetAttribute(*GetAttribute(key));
        }
    }
    return flattened;
}

ReadOnlyAttribute ObjectAttributes::attributeByKey(int key) const {
    return setThatAnswers(key).GetAttribute(key);
}

ReadOnlyAttribute ObjectAttributes::attributeByDefinition(const IAttributeDefinition& definition) const {
    return setThatAnswers(definition.Key()).GetAttribute(definition);
}

const ObjectAttributes* ObjectAttributes::nearestThatSet(int key) const {
    if (actualAttributes.contains(key)) return this;
    return parentAttributes ? parentAttributes->nearestThatSet(key) : nullptr;
}

const MutableAttributes& ObjectAttributes::setThatAnswers(int key) const {
    return actualAttributes.contains(key) || !parentAttributes ? attributes : parentAttributes->setThatAnswers(key);
}

}  // namespace kvr::data
