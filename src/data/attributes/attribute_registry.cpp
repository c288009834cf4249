/*
 * Maps attribute keys to their definitions and keeps the application's one registry. A table is
 * built from lists of definition pointers, then handed to Initialize, after which Find answers
 * from it. Initialize has to run before the first Find, which throws while no registry is set.
 */
#include "data/attributes/attribute_registry.h"

#include "engine/base/global.h"

namespace kvr::data {

const engine::TypeInfo& IAttributeDefinitions::GetAttributeType(int key) const {
    if (const IAttributeDefinition* definition = (*this)[key]) return definition->ValueType();
    throw engine::KeyNotFoundException();
}

AttributeTable::AttributeTable(const std::vector<DefinitionList>& lists) {
    for (const DefinitionList& list : lists) {
        for (const IAttributeDefinition* definition : list) definitions.Add(definition->Key(), definition);
    }
}

const IAttributeDefinition* AttributeTable::operator[](int key) const {
    // TryGet yields a pointer to the stored pointer, hence the second dereference.
    const auto* found = definitions.TryGet(key);
    return found ? *found : nullptr;
}

DefinitionList AttributeTable::All() const {
    DefinitionList all;
    for (const auto& [key, definition] : definitions) all.push_back(definition);
    return all;
}

namespace AttributeDefinitions {
namespace {

struct Registry {
    std::shared_ptr<const IAttributeDefinitions> definitions;
    // Kept apart from the pointer because a null registry also uses up the single initialization.
    bool initialized = false;
};

}  // namespace

void Initialize(std::shared_ptr<const IAttributeDefinitions> definitions) {
    Registry& registry = engine::Global<Registry>::Get();
    // The flag is set whatever the argument is. After a first call with null, later calls are
    // ignored and Find keeps throwing.
    if (!std::exchange(registry.initialized, true)) registry.definitions = std::move(definitions);
}

const IAttributeDefinitions* Definitions() {
    return engine::Global<Registry>::Get().definitions.get();
}

const IAttributeDefinition* Find(int key) {
    const IAttributeDefinitions* definitions = Definitions();
    if (!definitions) throw engine::InvalidOperationException("The attribute definitions have not been initialized.");
    return (*definitions)[key];
}

}  // namespace AttributeDefinitions
}  // namespace kvr::data
