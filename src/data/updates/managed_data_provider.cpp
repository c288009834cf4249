/*
 * Links observers to the composition held by a provider at or above them. Joining, and each new
 * composition, calls an observer's `Republish`, which may move its registration with
 * `switchModel`; drawing is left to the manager's pass.
 */
#include "data/updates/managed_data_provider.h"

#include <algorithm>

#include "core/services/finder.h"

namespace kvr::data {

void ManagedDataProvider::SetData(DataCompositionPtr value) {
    if (value == data) return;
    data = std::move(value);
    // An observer may switch others on or off as it republishes.
    for (const auto& observer : std::vector(observers)) {
        // Counting in the live list skips an observer that an earlier `Republish` removed; one
        // that joined meanwhile was republished by `AddObserver`.
        if (observer && std::ranges::count(observers, observer) > 0) observer->Republish();
    }
}

void ManagedDataProvider::AddObserver(ManagedDataObserver& observer) {
    if (std::ranges::count(observers, engine::Ref(&observer)) == 0) observers.emplace_back(observer);
    observer.Republish();
}

void ManagedDataProvider::RemoveObserver(ManagedDataObserver& observer) {
    std::erase(observers, engine::Ref(&observer));
}

void ManagedDataObserver::OnEnable() {
    if (!core::Finder::TryFind(um)) return;
    if (!provider) provider = sceneObject().GetComponentInParent<ManagedDataProvider>();
    if (provider) provider->AddObserver(*this);
}

void ManagedDataObserver::OnDisable() {
    if (provider) provider->RemoveObserver(*this);
}

void ManagedDataObserver::switchModel(const DataComponent* from, const DataComponent* to) {
    if (!um) return;
    if (from) um->DontUpdateMeWhenThisIsDirty(*this, from);
    if (to) um->UpdateMeWhenThisIsDirty(*this, to);
    // Marked even when `to` is null, so that the pass can clean up after the old model.
    um->MarkDirty(*this);
}

}  // namespace kvr::data
