#pragma once

#include <memory>
#include <vector>

#include "core/ids/id_kinds.h"
#include "core/localization/localizable_text.h"
#include "engine/types/type.h"

namespace kvr::data {

class IAttributeDefinition;

/// One change that a stack modifier makes: an amount to an attribute's value.
struct StackModifierItem {
    static void Describe(engine::Type<StackModifierItem>& type);

    int Amount = 0;
    /// The key of the attribute.
    int Attribute = 0;
    bool Persist = false;
};

/// A named change to attribute values, kept for the entity that made it. Two are the same modifier when they have
/// the same source.
struct StackModifier {
    static void Describe(engine::Type<StackModifier>& type);

    /// The first item for the definition's key; null when none.
    std::shared_ptr<StackModifierItem> GetModifierForAttribute(const IAttributeDefinition& definition) const;

    bool operator==(const StackModifier& other) const { return Source == other.Source; }

    core::EntityID Source;
    std::shared_ptr<core::LocalizableTextVariables> Description;
    std::vector<std::shared_ptr<StackModifierItem>> Modifiers;
};

}  // namespace kvr::data

template <>
struct std::hash<kvr::data::StackModifier> {
    std::size_t operator()(const kvr::data::StackModifier& modifier) const {
        return std::hash<kvr::core::EntityID>()(modifier.Source);
    }
};
