#pragma once

#include <ranges>

#include "content/archetypes/archetype_component.h"
#include "engine/base/ordered_map.h"

namespace kvr::app {

/// Presents a table of archetypes to cheat code as a table of data components. Changes go to that table.
class CheatArchetypeTranslator {
public:
    using Source = engine::OrderedMap<core::ArchetypeID, content::ArchetypePtr>;
    using Entry = std::pair<core::ArchetypeID, data::DataComponentPtr>;

    explicit CheatArchetypeTranslator(std::shared_ptr<Source> source) : source(std::move(source)) {}

    std::size_t Count() const { return source->size(); }
    bool ContainsKey(const core::ArchetypeID& id) const { return source->contains(id); }
    /// Null when the key is absent.
    data::DataComponentPtr TryGetValue(const core::ArchetypeID& id) const;
    auto Entries() const {
        return *source | std::views::transform([](const Source::value_type& entry) { return Entry(entry); });
    }
    auto Keys() const { return *source | std::views::keys; }

    /// Both throw `InvalidCastException` for a component that is no archetype; `Add` also refuses a key that is taken.
    void Add(const core::ArchetypeID& id, const data::DataComponentPtr& component);
    void Set(const core::ArchetypeID& id, const data::DataComponentPtr& component);
    bool Remove(const core::ArchetypeID& id) { return source->erase(id); }
    void Clear() { source->clear(); }

private:
    std::shared_ptr<Source> source;
};

}  // namespace kvr::app
