#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ids/id_kinds.h"
#include "data/containers/versioned_map.h"
#include "data/entities/entity_component.h"
#include "net/records/serialized_game_state.h"

namespace kvr::match {

/// The client's mirror of a match's entity tree: the playmat at the root, the players and
/// piles below it, the cards in the piles. Structural errors throw and leave the mirror as it was.
class Entities {
public:
    virtual ~Entities() = default;

    const data::ReadOnlyVersionedMap<core::EntityID, data::EntityPtr>& All() const { return allView; }
    /// The root; none until the first entity of a game state is built.
    data::EntityPtr Playmat;

    /// Throws `KeyNotFoundException` for an id that is not in the mirror.
    const data::EntityPtr& operator[](const core::EntityID& id) const;
    bool TryGetValue(const core::EntityID& id, data::EntityPtr& entity) const;

    /// Puts the entity under its parent, at the position or last. An entity that exists already only moves there.
    data::EntityPtr Add(const core::EntityID& id, const std::optional<core::AccountID>& owner,
                        const std::optional<core::EntityID>& parentID, std::optional<int> position = std::nullopt);
    /// Throws `ArgumentNullException` for an absent argument.
    data::EntityPtr Introduce(const std::optional<core::EntityID>& id, const std::optional<std::string>& name,
                              const data::IHasAttributes* attributes);
    /// Takes the entity and all below it out of the mirror; an unknown id is passed over.
    void Remove(const core::EntityID& id);
    /// Gives an entity another id in its place, with its name, attributes and children.
    void MapEntityID(const core::EntityID& oldID, const core::EntityID& newID);
    /// Both log and pass over an entity that is unknown or not introduced.
    void ModifyAttribute(const core::EntityID& id, const data::IAttribute& attribute);
    void RemoveAttribute(const core::EntityID& id, const data::IAttributeDefinition& definition);
    void ResetAttributes(const core::EntityID& id);

    virtual data::EntityPtr GetPlayerByIndex(int index) const = 0;
    /// None for a seat that has no introduced player.
    virtual data::EntityPtr GetPlayerPile(int index, const std::string& pile) const = 0;
    /// Throws `KeyNotFoundException` when the playmat has no such pile.
    virtual data::EntityPtr GetPlaymatPile(const std::string& pile) const = 0;
    /// Throws `KeyNotFoundException` when the playmat has no pile at the path.
    virtual data::EntityPtr GetPlaymatPileFromPath(const std::string& path) const;

    /// Builds the entity and all below it from a game state.
    void initialize(const net::SerializedEntity& entity);
    /// Copies the entity and all below it from another mirror.
    void initialize(const data::EntityComponent& entity);

protected:
    virtual data::EntityPtr createEntity(const core::EntityID& id, const std::optional<core::AccountID>& owner,
                                         const data::EntityPtr& parent) = 0;
    virtual void add(const data::EntityPtr& entity) = 0;
    virtual void introduce(const data::EntityPtr& entity, const data::IHasAttributes& attributes) = 0;

private:
    void copy(const data::EntityComponent& entity);
    void build(const core::EntityID& id, const std::optional<core::AccountID>& owner,
               const std::optional<core::EntityID>& parentID, bool introduced, const std::optional<std::string>& name,
               const data::IHasAttributes& attributes);

    data::VersionedMap<core::EntityID, data::EntityPtr> all;
    data::ReadOnlyVersionedMap<core::EntityID, data::EntityPtr> allView = all.AsReadOnly();
};

/// The playmat's pile at the path, or none where the playmat has no such pile.
data::EntityPtr FindPlaymatPile(const Entities& entities, const std::string& path);

/// What an edition sets up on each entity as it is made, before it is in the mirror.
class ISimpleEntityConfigurator {
public:
    virtual ~ISimpleEntityConfigurator() = default;

    virtual void ConfigurePlaymat(const data::EntityPtr& entity) = 0;
    /// The index is the owner's seat, -1 for none.
    virtual void ConfigurePlayer(const data::EntityPtr& entity, int playerIndex) = 0;
    virtual void ConfigureEntity(const data::EntityPtr& entity) = 0;
};

/// The framework's mirror (tamble.SimpleEntities): each entity in a composition with a name read from its attributes,
/// and the players as the owned, introduced children of the playmat, by seat.
class SimpleEntities : public Entities {
public:
    /// The mirror built from the game state's playmat. The configurator may be none.
    static std::shared_ptr<SimpleEntities> Create(std::vector<core::AccountID> playerAccounts,
                                                  const net::SerializedEntity& playmat,
                                                  std::shared_ptr<ISimpleEntityConfigurator> configurator);
    /// Empty, with a free seat for each account.
    SimpleEntities(std::vector<core::AccountID> playerAccounts,
                   std::shared_ptr<ISimpleEntityConfigurator> configurator);

    /// Throws `ArgumentOutOfRangeException` for an index that is no seat.
    data::EntityPtr GetPlayerByIndex(int index) const override;
    data::EntityPtr GetPlayerPile(int index, const std::string& pile) const override;
    data::EntityPtr GetPlaymatPile(const std::string& pile) const override;
    /// -1 for an account that has no seat.
    int GetPlayerIndexForAccountID(const core::AccountID& account) const;

    /// Every entity ever added; none leaves.
    engine::OrderedMap<core::EntityID, data::EntityPtr> AllEntities;
    const std::vector<core::AccountID> PlayerAccounts;
    std::vector<data::EntityPtr> Players;
    engine::OrderedMap<core::AccountID, data::EntityPtr> PlayersByAccountID;

protected:
    data::EntityPtr createEntity(const core::EntityID& id, const std::optional<core::AccountID>& owner,
                                 const data::EntityPtr& parent) override;
    void add(const data::EntityPtr& entity) override;
    void introduce(const data::EntityPtr& entity, const data::IHasAttributes& attributes) override;

private:
    std::shared_ptr<ISimpleEntityConfigurator> configurator;
};

}  // namespace kvr::match
