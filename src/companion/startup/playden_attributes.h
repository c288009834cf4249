#pragma once

#include "data/attributes/rv_attributes.h"

namespace kvr::companion {

/// The product's attribute registry: it lists the rules engine's keys, and also answers for three of the framework's.
class PlaydenAttributes final : public data::AttributeTable {
public:
    static std::shared_ptr<const data::IAttributeDefinitions> Definitions() {
        return std::make_shared<PlaydenAttributes>();
    }

    PlaydenAttributes();

    data::DefinitionList All() const override { return data::RVAttributes::DefinitionsList(); }
    /// An unknown key is warned of, and may hold any value.
    const engine::TypeInfo& GetAttributeType(int key) const override;
};

}  // namespace kvr::companion
