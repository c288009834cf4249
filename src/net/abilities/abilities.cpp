/*
 * Keeps the abilities of the current session in a versioned map. A full list is asked for once
 * someone has called `Request` and the session is ready, and its arrival makes `Data` available.
 * Add, update and delete events then edit the map in place, and a disconnection empties it until
 * the next session's list.
 */
#include "net/abilities/abilities.h"

#include <utility>

#include "engine/base/log.h"

namespace kvr::net {

using namespace engine;

HeskAbilitiesSource::HeskAbilitiesSource(Ref<SessionProvider> session, std::shared_ptr<IAbilityFactory> abilityFactory)
    : sessionProvider(std::move(session)), factory(std::move(abilityFactory)) {
    if (!sessionProvider) throw ArgumentNullException("SessionProvider can't be null.");
    if (!factory) throw ArgumentNullException("AbilityFactory can't be null.");
    sessionProvider->AddListener<SessionProvider::Disconnected>(this, &HeskAbilitiesSource::onDisconnected);
    sessionProvider->AddListener<SessionProvider::Connected>(this, &HeskAbilitiesSource::askIfWanted);
    sessionProvider->AddListener<AllAbilitiesFound>(this, &HeskAbilitiesSource::onAllFound);
    sessionProvider->AddListener<AddAbilities>(this, &HeskAbilitiesSource::onAdd);
    sessionProvider->AddListener<UpdateAbilities>(this, &HeskAbilitiesSource::onUpdate);
    sessionProvider->AddListener<DeleteAbilities>(this, &HeskAbilitiesSource::onDelete);
}

AbilityMap HeskAbilitiesSource::Data() const {
    if (!initialized) throw InvalidOperationException("Not Initialized!");
    return abilities;
}

void HeskAbilitiesSource::Request() {
    requested = true;
    askIfWanted();
}

void HeskAbilitiesSource::askIfWanted() {
    // Called both by `Request` and on each connection, whichever comes first; the flags keep a
    // second request from going out while one is under way or after the list has arrived.
    if (!requested || loading || initialized || !sessionProvider->Initialized()) return;
    sessionProvider->Write(std::make_shared<GetAllAbilitiesList>());
    // Set after the write, so that an exception from `Write` does not leave the source waiting for
    // an answer.
    loading = true;
}

void HeskAbilitiesSource::onDisconnected() {
    // `requested` is left as it is, which is what makes the next connection ask again.
    abilities.Clear();
    finishLoading(false);
}

void HeskAbilitiesSource::onAllFound(AllAbilitiesFound& message) {
    AbilityMap::Items found;
    for (const auto& [id, attributes] : message.Abilities) {
        const AbilityPtr ability = Create(id, data::ReadOnlyAttributes(attributes));
        // Keyed by the id of the built ability, not the one in the message. Of two with the same
        // id the first stays and the second is only logged.
        if (!found.try_emplace(ability->AbilityID(), ability).second) {
            Log::Error("Duplicate abilityID: " + ability->AbilityID().ToString());
        }
    }
    abilities.Set(found);
    finishLoading(true);
}

void HeskAbilitiesSource::onDelete(DeleteAbilities& event) {
    for (const core::AbilityID& id : event.Abilities) abilities.Remove(id);
}

// Serves additions and updates alike: an ability is built anew and put under its id, whether or
// not one was there.
void HeskAbilitiesSource::store(const AbilityDefinitions& definitions) {
    for (const auto& [id, attributes] : definitions) {
        const AbilityPtr ability = Create(id, data::ReadOnlyAttributes(attributes));
        abilities.SetAt(ability->AbilityID(), ability);
    }
}

void HeskAbilitiesSource::finishLoading(bool loaded) {
    // Marked dirty only when the flag flips: a disconnection before the list came leaves it false
    // and this model's own version alone.
    if (std::exchange(initialized, loaded) != loaded) markDirty();
    loading = false;
}

}  // namespace kvr::net
