#pragma once

#include "core/ids/id_kinds.h"
#include "data/attributes/attribute_sets.h"

namespace kvr::data {

/// The static definition that entities are made from.
struct Archetype {
    core::ArchetypeID ArchetypeID;
    ReadOnlyAttributes Attributes;
};

}  // namespace kvr::data
