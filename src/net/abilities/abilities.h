/*
 * Defines an ability as a fixed set of attributes under an id, and the source that supplies them
 * all. The source listens to the session provider, has each definition built by a factory, and
 * offers the result as a read-only map. Readers call `Request`, wait for `Initialized`, then take
 * `Data` and follow `Version` for changes.
 */
#pragma once

#include "data/attributes/attribute_sets.h"
#include "data/composition/attribute_data_component.h"
#include "data/containers/versioned_map.h"
#include "net/abilities/ability_messages.h"
#include "net/session/session_provider.h"

namespace kvr::net {

/// The definition of one ability. It never changes.
class AbilityComponent : public data::AttributeDataComponent {
public:
    AbilityComponent(core::AbilityID id, const data::ReadOnlyAttributes& attributes)
        : abilityID(id), attributes(attributes) {}

    const core::AbilityID& AbilityID() const { return abilityID; }
    const data::ReadOnlyAttributes& AsReadOnly() const { return attributes; }

    data::AttributeList Attributes() const override { return attributes.Attributes(); }
    data::DataComponentPtr Clone() const override { return std::make_shared<AbilityComponent>(abilityID, attributes); }
    // Constant, because nothing changes after construction; a changed ability is a new object in
    // the map.
    std::uint64_t Version() override { return 1; }

protected:
    // Both lookups go to the held attributes, so by key or by definition the answer comes from the
    // same set.
    data::ReadOnlyAttribute attributeByKey(int key) const override { return attributes.GetAttribute(key); }
    data::ReadOnlyAttribute attributeByDefinition(const data::IAttributeDefinition& definition) const override {
        return attributes.GetAttribute(definition);
    }

private:
    core::AbilityID abilityID;
    data::ReadOnlyAttributes attributes;
};

using AbilityPtr = std::shared_ptr<AbilityComponent>;
using AbilityMap = data::ReadOnlyVersionedMap<core::AbilityID, AbilityPtr>;

/// Builds an ability, and the composition that it stands in, as the game wants them.
class IAbilityFactory {
public:
    virtual ~IAbilityFactory() = default;
    virtual AbilityPtr Create(const core::AbilityID& id, const data::ReadOnlyAttributes& attributes) = 0;
};

// Lets a reader depend on the map of abilities without knowing that a server session stands behind
// it.
class IAbilitySource : public data::IAsyncDataOf<AbilityMap> {};

/// The game server's abilities. Once they have been requested, every new session fetches them.
class HeskAbilitiesSource : public engine::Tracked,
                            public core::VersionedModel,
                            public IAbilitySource,
                            public IAbilityFactory {
public:
    HeskAbilitiesSource(engine::Ref<SessionProvider> sessionProvider, std::shared_ptr<IAbilityFactory> factory);

    /// Throws until the abilities have arrived.
    AbilityMap Data() const override;
    // True from the arrival of the full list until the session disconnects, which is just when
    // `Data` does not throw.
    bool Initialized() const override { return initialized; }
    void Request() override;
    // One number covers both the loading state and the map's contents: 2 and 5 give 7, and once
    // the map reaches 6 the sum is 8.
    std::uint64_t Version() override { return VersionedModel::Version() + abilities.Version(); }
    // The source is a factory too and passes the call on, so callers get abilities built the same
    // way as those in its map.
    AbilityPtr Create(const core::AbilityID& id, const data::ReadOnlyAttributes& attributes) override {
        return factory->Create(id, attributes);
    }

private:
    void askIfWanted();
    void onDisconnected();
    void onAllFound(AllAbilitiesFound& message);
    void onAdd(AddAbilities& event) { store(event.Abilities); }
    // The same path as an addition, so an update for an id not yet in the map adds it.
    void onUpdate(UpdateAbilities& event) { store(event.Abilities); }
    void onDelete(DeleteAbilities& event);
    void store(const AbilityDefinitions& definitions);
    void finishLoading(bool loaded);

    engine::Ref<SessionProvider> sessionProvider;
    // The constructor refuses a null one, so `Create` uses it without a check.
    std::shared_ptr<IAbilityFactory> factory;
    data::VersionedMap<core::AbilityID, AbilityPtr> abilities;
    // Set by the first `Request` and never cleared, so the wish outlives a lost session.
    bool requested = false;
    // True between sending the request and either the full list or a disconnection.
    bool loading = false;
    bool initialized = false;
};

}  // namespace kvr::net
