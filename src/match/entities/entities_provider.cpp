/*
 * Holds the scene's current match mirror and binds scene objects to single entities in it. An
 * EntityObject starts a routine that waits until the provider is initialized, asks its subclass
 * for the entity it stands for, and passes that entity's composition to the subscription provider
 * on the same object. The subclasses differ in the lookup alone. The routine ends after one
 * binding, so it does not follow a mirror set later.
 */
#include "match/entities/entities_provider.h"

#include "engine/base/exceptions.h"
#include "engine/base/log.h"

namespace kvr::match {

using engine::Type;

void EntitiesProvider::Describe(Type<EntitiesProvider>& type) {
    type.Base<data::DataProvider>().Base<IEntitiesProvider>().Named("kvr.core.match.data.EntitiesProvider");
}

std::shared_ptr<Entities> EntitiesProvider::Entities() const {
    if (!Initialized()) throw engine::InvalidOperationException("EntitiesProvider not initialized.");
    return entities;
}

void EntitiesProvider::Initialize(std::shared_ptr<match::Entities> value) {
    if (!value) throw engine::ArgumentNullException("entities", "Entities can't be null.");
    entities = std::move(value);
    // Comes after the pointer is stored, so that whoever sees the provider as initialized also
    // gets a mirror from Entities().
    setInitialized(true);
    markDirty();
}

void EntitiesProvider::Clear() {
    entities = nullptr;
    // With the flag left on, Entities() would hand out null instead of throwing.
    setInitialized(false);
    markDirty();
}

void EntityObject::Describe(Type<EntityObject>& type) {
    type.Base<engine::Component>().Named("kvr.core.match.data.EntityObject");
}

void EntityObject::OnStart() {
    StartRoutine(bind());
}

engine::Routine EntityObject::bind() {
    entitiesProvider = EntitiesProvider::Find();
    provider = GetComponent<data::SubscriptionProvider>();
    while (!entitiesProvider->Initialized()) co_yield engine::NextFrame;
    // Must stay behind the wait, because Entities() throws while the provider is not initialized.
    const data::EntityPtr entity = getEntity(*entitiesProvider->Entities());
    // A failed lookup is final: the routine logs it and ends without setting data or trying again.
    if (!entity) {
        engine::Log::Error("Could not find entity for " + Name(), this);
        co_return;
    }
    provider->SetData(entity->Composition());
}

void PlayerObject::Describe(Type<PlayerObject>& type) {
    type.Base<EntityObject>()
        .Named("kvr.core.match.data.PlayerObject")
        .Field("PlayerIndex", &PlayerObject::PlayerIndex);
}

data::EntityPtr PlayerObject::getEntity(const Entities& entities) const {
    return entities.GetPlayerByIndex(PlayerIndex);
}

void PlayerPileObject::Describe(Type<PlayerPileObject>& type) {
    type.Base<EntityObject>()
        .Named("kvr.core.match.data.PlayerPileObject")
        .Field("PlayerIndex", &PlayerPileObject::PlayerIndex)
        .Field("PileName", &PlayerPileObject::PileName);
}

data::EntityPtr PlayerPileObject::getEntity(const Entities& entities) const {
    return entities.GetPlayerPile(PlayerIndex, PileName);
}

void PlaymatPileObject::Describe(Type<PlaymatPileObject>& type) {
    type.Base<EntityObject>()
        .Named("kvr.core.match.data.PlaymatPileObject")
        .Field("PileName", &PlaymatPileObject::PileName);
}

data::EntityPtr PlaymatPileObject::getEntity(const Entities& entities) const {
    return entities.GetPlaymatPile(PileName);
}

}  // namespace kvr::match
