/*
 * Registers the modifier types with their serialized names and finds the item that changes a given
 * attribute.
 */
#include "data/attributes/stack_modifier.h"

#include <algorithm>

#include "data/attributes/attribute_definition.h"

namespace kvr::data {

void StackModifierItem::Describe(engine::Type<StackModifierItem>& type) {
    type.Named("Quillan.stackmodifiers.StackModifierItem")
        .Field("amount", &StackModifierItem::Amount)
        .Field("attribute", &StackModifierItem::Attribute)
        .Field("persist", &StackModifierItem::Persist);
}

void StackModifier::Describe(engine::Type<StackModifier>& type) {
    type.Named("Quillan.stackmodifiers.StackModifier")
        .Field("source", &StackModifier::Source)
        .Field("description", &StackModifier::Description)
        .Field("modifiers", &StackModifier::Modifiers);
}

std::shared_ptr<StackModifierItem> StackModifier::GetModifierForAttribute(
    const IAttributeDefinition& definition) const {
    // Null items are passed over. With items for the keys 5, 7 and 7, a definition of key 7 gets
    // the second.
    const auto found =
        std::ranges::find_if(Modifiers, [&](const auto& item) { return item && item->Attribute == definition.Key(); });
    // The item is shared, not copied, so a change made through the result changes this modifier.
    return found == Modifiers.end() ? nullptr : *found;
}

}  // namespace kvr::data
