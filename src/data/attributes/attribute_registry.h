#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/attributes/attribute_definition.h"
#include "engine/base/ordered_map.h"

namespace kvr::data {

using DefinitionList = std::vector<const IAttributeDefinition*>;

/// Finds the definition of a key.
class IAttributeDefinitions {
public:
    virtual ~IAttributeDefinitions() = default;

    /// Null for an unknown key.
    virtual const IAttributeDefinition* operator[](int key) const = 0;
    virtual DefinitionList All() const = 0;
    /// Throws `KeyNotFoundException` for an unknown key.
    virtual const engine::TypeInfo& GetAttributeType(int key) const;
    /// A registry need not know the names of its keys.
    virtual std::optional<std::string> GetName(int /*key*/) const { return std::nullopt; }
};

/// A registry made of lists of definitions.
class AttributeTable : public IAttributeDefinitions {
public:
    /// Throws `ArgumentException` when a key comes twice.
    explicit AttributeTable(const std::vector<DefinitionList>& lists);

    const IAttributeDefinition* operator[](int key) const override;
    DefinitionList All() const override;

private:
    engine::OrderedMap<int, const IAttributeDefinition*> definitions;
};

/// The application's registry: set once at start-up, and from then on read from any thread.
namespace AttributeDefinitions {

/// Only the first call counts, even when it gives none.
void Initialize(std::shared_ptr<const IAttributeDefinitions> definitions);
/// Null before that.
const IAttributeDefinitions* Definitions();
/// Null for an unknown key. Throws `InvalidOperationException` when there is no registry.
const IAttributeDefinition* Find(int key);

}  // namespace AttributeDefinitions
}  // namespace kvr::data
