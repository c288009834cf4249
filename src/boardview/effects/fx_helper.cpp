/*
 * Spawns pooled effects by key and remembers those that should last until they are despawned by
 * the same key. A spawn by key waits one frame, then looks for its template in this helper's table
 * and after that in the fallback's. Persisted units are kept in spawnedFX, where an entry may
 * outlive its effect, so lookups go through persisted, which checks that the entry still lasts.
 */
#include "boardview/effects/fx_helper.h"

#include "core/services/finder.h"
#include "ui/pools/pool_manager.h"

namespace kvr::boardview {

using engine::Ref;

void FXUnitData::Describe(engine::Type<FXUnitData>& type) {
    type.Field("key", &FXUnitData::key).Field("spawnPoint", &FXUnitData::spawnPoint).Field("unit", &FXUnitData::unit);
}

void FXHelper::Describe(engine::Type<FXHelper>& type) {
    type.Base<Component>()
        .Field("spawns", &FXHelper::spawns)
        .Field("fallback", &FXHelper::fallback)
        .Operation("FXSpawn", &FXHelper::FXSpawn)
        .Operation("FXSpawnAndPersist", &FXHelper::FXSpawnAndPersist)
        .Operation("FXDespawnPersisted", &FXHelper::FXDespawnPersisted);
}

void FXHelper::OnCreate() {
    fxSpawnDatum.IngestAll(spawns);
    poolable = sceneObject().GetComponentInParent<ui::PoolableItem>(engine::Inactive::Include);
}

const Ref<ui::PoolableItem>& FXHelper::poolParent() {
    // A view adds its pool item as it is created, which may come after this helper.
    if (!poolable) poolable = sceneObject().GetComponentInParent<ui::PoolableItem>(engine::Inactive::Include);
    return poolable;
}

void FXHelper::FXSpawn(std::string key) {
    StartRoutine(spawnNextFrame(std::move(key), false));
}

void FXHelper::FXSpawnAndPersist(std::string key) {
    if (spawnedFX.contains(key)) return;
    StartRoutine(spawnNextFrame(std::move(key), true));
}

// The key is taken by value because the routine resumes a frame later, when the caller's string
// may be gone.
engine::Routine FXHelper::spawnNextFrame(std::string key, bool persist) {
    co_yield engine::NextFrame;
    const Ref<FXUnit> unit = SpawnInternal(key);
    if (persist) Persist(key, unit);
}

Ref<FXUnit> FXHelper::FXDespawnPersisted(const std::string& key) {
    Ref<FXUnit> unit = persisted(key);
    if (!unit && fallback) unit = fallback->persisted(key);
    if (!unit) {
        // A persisted effect that ended by itself is forgotten; an empty entry keeps its key taken.
        if (const Persisted* entry = spawnedFX.TryGet(key); entry && entry->unit) spawnedFX.erase(key);
        return nullptr;
    }
    // The entry goes at once, while the unit may still be playing its way out; it is returned so
    // that the caller can follow it.
    unit->TransitionOut();
    spawnedFX.erase(key);
    return unit;
}

Ref<FXUnit> FXHelper::persisted(const std::string& key) const {
    const Persisted* entry = spawnedFX.TryGet(key);
    return entry && entry->Lasts() ? entry->unit : nullptr;
}

Ref<FXUnit> FXHelper::GetSpawnedFX(const std::string& key) const {
    // Looks in this helper alone, while FXDespawnPersisted also asks the fallback.
    return persisted(key);
}

std::vector<std::string> FXHelper::GetSpawnedFXKeys() const {
    std::vector<std::string> keys;
    // Includes keys whose effect has ended or never spawned, so a key listed here can still give
    // null from GetSpawnedFX.
    for (const auto& [key, entry] : spawnedFX) keys.push_back(key);
    return keys;
}

void FXHelper::Persist(const std::string& key, const Ref<FXUnit>& unit) {
    // A failed spawn is stored too, as a null unit with spawn 0, and FXSpawnAndPersist then
    // ignores that key.
    spawnedFX.insert_or_assign(key, {unit, unit ? unit->CurrentSpawn() : 0});
}

Ref<FXUnit> FXHelper::SpawnInternal(const std::string& key) {
    const FXUnitData* data = GetFXSpawnDatum(key);
    // The fallback is asked only when the key is missing here; an own entry without a unit spawns
    // nothing. A datum from the fallback is still spawned by this helper, under its own pool item.
    if (!data && fallback) data = fallback->GetFXSpawnDatum(key);
    return data ? spawn(*data) : nullptr;
}

Ref<FXUnit> FXHelper::spawn(const FXUnitData& data) {
    if (!data.unit) return nullptr;
    const Ref<FXUnit> unit =
        core::Finder::FindOrThrow<ui::PoolManager>()->Spawn(data.unit, poolParent(), data.spawnPoint);
    if (unit) unit->Init();
    return unit;
}

// Spawns a template directly at this helper's transform, without the key table, the one-frame wait
// or a pool parent, and does not remember the unit.
Ref<FXUnit> FXHelper::Spawn(const Ref<FXUnit>& template_) {
    if (!template_) return nullptr;
    const Ref<FXUnit> unit = core::Finder::FindOrThrow<ui::PoolManager>()->Spawn(template_, {}, transform());
    if (unit) unit->Init();
    return unit;
}

}  // namespace kvr::boardview
