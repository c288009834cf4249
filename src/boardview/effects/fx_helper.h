#pragma once

#include <string>
#include <vector>

#include "boardview/effects/fx_unit.h"
#include "data/lookup/local_data_manager.h"

namespace kvr::boardview {

/// One named effect of an effect helper: the template, and the point to spawn it at.
struct FXUnitData {
    static void Describe(engine::Type<FXUnitData>& type);

    const std::string& GetKey() const { return key; }

    std::string key;
    engine::Ref<engine::Transform> spawnPoint;
    engine::Ref<FXUnit> unit;
};

/// The named effects of a view or a highlight: spawned by key, fire-and-forget or persisted under their key until they
/// are ended. Keys it does not know go to its fallback, one level deep.
class FXHelper : public engine::Component {
public:
    static void Describe(engine::Type<FXHelper>& type);

    /// Spawns the effect of the key in the next frame.
    void FXSpawn(std::string key);
    /// The same, persisted under the key; the key stays taken even when nothing could be spawned. Does nothing while
    /// the key is taken.
    void FXSpawnAndPersist(std::string key);
    /// Transitions out the persisted effect of the key, its own or else its fallback's, and forgets its own entry.
    /// None when there is none.
    engine::Ref<FXUnit> FXDespawnPersisted(const std::string& key);

    /// Its own persisted effect of the key, while that spawn lasts.
    engine::Ref<FXUnit> GetSpawnedFX(const std::string& key) const;
    std::vector<std::string> GetSpawnedFXKeys() const;
    bool ContainsKey(const std::string& key) const { return fxSpawnDatum.TryGetValue(key) != nullptr; }
    void Persist(const std::string& key, const engine::Ref<FXUnit>& unit);
    /// Its own spawn data of the key, or null.
    const FXUnitData* GetFXSpawnDatum(const std::string& key) const { return fxSpawnDatum.TryGetValue(key); }

    /// The effect of the key from its own table or its fallback's, spawned and initialised now; none for an unknown
    /// key.
    engine::Ref<FXUnit> SpawnInternal(const std::string& key);
    /// The same, answering the spawned unit's `T`.
    template <class T>
    engine::Ref<T> SpawnInternal(const std::string& key) {
        const engine::Ref<FXUnit> unit = SpawnInternal(key);
        return unit ? unit->GetComponent<T>() : engine::Ref<T>();
    }
    /// Spawns the template under the helper's own transform.
    engine::Ref<FXUnit> Spawn(const engine::Ref<FXUnit>& template_);

    void AddFallback(const engine::Ref<FXHelper>& other) { fallback = other; }
    void RemoveFallback() { fallback = nullptr; }

    void OnCreate() override;

    std::vector<FXUnitData> spawns;
    engine::Ref<FXHelper> fallback;

private:
    /// A persisted effect and the spawn of it that was persisted; an empty one keeps the key taken.
    struct Persisted {
        engine::Ref<FXUnit> unit;
        int spawn = 0;

        bool Lasts() const { return unit && unit->IsSpawn(spawn); }
    };

    engine::Routine spawnNextFrame(std::string key, bool persist);
    /// The entry's unit while its spawn lasts.
    engine::Ref<FXUnit> persisted(const std::string& key) const;
    engine::Ref<FXUnit> spawn(const FXUnitData& data);
    const engine::Ref<ui::PoolableItem>& poolParent();

    data::LocalDataManager<std::string, FXUnitData> fxSpawnDatum;
    engine::OrderedMap<std::string, Persisted> spawnedFX;
    engine::Ref<ui::PoolableItem> poolable;
};

}  // namespace kvr::boardview
