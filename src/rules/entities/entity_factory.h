#pragma once

#include <functional>
#include <memory>

#include "engine/base/ordered_map.h"
#include "rules/base/entity.h"

namespace kvr::rules {

/// A registry of entity constructors under an edition's own identifiers.
template <class Id, std::derived_from<Entity> E>
class EntityFactory {
public:
    using Make = std::function<std::shared_ptr<E>(const MatchPtr&)>;
    using Rebuild = std::function<std::shared_ptr<E>(std::shared_ptr<const net::SerializedEntity>, const MatchPtr&,
                                                     const EntityPtr& parent)>;

    virtual ~EntityFactory() = default;

    /// A concrete factory enters its constructors here.
    virtual void initializeEntities() = 0;

    /// Throws `ArgumentException` for an id that is there already.
    void AddEntry(const Id& id, Make factoryMethod, Rebuild deserializeMethod) {
        if (entityMap.contains(id))
            throw engine::ArgumentException("An item with the same key has already been added.");
        entityMap.Add(id, std::move(factoryMethod));
        deserializeMap.insert_or_assign(id, std::move(deserializeMethod));
    }
    bool HasEntry(const Id& id) const { return entityMap.contains(id); }

    /// Appended to the parent and owned by the player (that entity alone). Throws `KeyNotFoundException`.
    std::shared_ptr<E> CreateEntity(const Id& id, const MatchPtr& match, const PlayerEntityPtr& player,
                                    const EntityPtr& parent) {
        std::shared_ptr<E> entity = entityMap.at(id)(match);
        entity->MoveTo(parent);
        entity->OwningPlayer = player;
        return entity;
    }
    /// Throws `KeyNotFoundException`.
    std::shared_ptr<E> CreateDeserializedEntity(const Id& id, std::shared_ptr<const net::SerializedEntity> record,
                                                const MatchPtr& match, const EntityPtr& parent) {
        return deserializeMap.at(id)(std::move(record), match, parent);
    }

protected:
    engine::OrderedMap<Id, Make> entityMap;
    engine::OrderedMap<Id, Rebuild> deserializeMap;
};

}  // namespace kvr::rules
