/*
 * Keeps the process-wide list of types that data may name, indexed by simple and full name.
 */
#include "engine/types/type_registry.h"

#include <fmt/core.h>

#include <unordered_map>

#include "engine/base/global.h"

namespace kvr::engine::Types {
namespace {

// The keys of `byName` are views of the strings inside each `TypeInfo`, so a registered type must
// stay alive and keep its names.
struct Registry {
    std::vector<const TypeInfo*> all;
    std::unordered_map<std::string_view, std::vector<const TypeInfo*>> byName;
};

}  // namespace

void Register(const TypeInfo& type) {
    Registry& registry = Global<Registry>::Get();
    auto& namesakes = registry.byName[type.name];
    if (std::ranges::find(namesakes, &type) != namesakes.end()) return;
    namesakes.push_back(&type);
    // Without this test, a type whose two names are equal would be listed twice under one key, and
    // `Find` would call it ambiguous with itself.
    if (type.fullName != type.name) registry.byName[type.fullName].push_back(&type);
    registry.all.push_back(&type);
}

const TypeInfo* Find(const std::string& name) {
    const auto& byName = Global<Registry>::Get().byName;
    const auto found = byName.find(name);
    if (found == byName.end()) return nullptr;
    const auto& types = found->second;
    if (types.size() > 1) {
        throw ArgumentException(fmt::format("\"{}\" may mean {} or {}.", name, types[0]->fullName, types[1]->fullName));
    }
    return types.front();
}

const std::vector<const TypeInfo*>& All() {
    return Global<Registry>::Get().all;
}

}  // namespace kvr::engine::Types
