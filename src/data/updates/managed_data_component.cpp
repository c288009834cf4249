/*
 * Finds the `UpdateManager` once for all data components and passes their change announcements to
 * it.
 */
#include "data/updates/managed_data_component.h"

#include "core/services/finder.h"

namespace kvr::data {
namespace {

struct SharedManager {
    engine::Ref<UpdateManager> manager;
};

}  // namespace

ManagedDataComponent::ManagedDataComponent() {
    engine::Ref<UpdateManager>& manager = engine::Global<SharedManager>::Get().manager;
    // A destroyed manager tests false, so the next component made looks for a new one.
    if (!manager) core::Finder::FindOrThrow(manager);
}

void ManagedDataComponent::MarkDirty() const {
    // Without a manager the announcement is dropped.
    if (const auto manager = updateManager()) manager->Add(*this);
}

engine::Ref<UpdateManager> ManagedDataComponent::updateManager() {
    const SharedManager* shared = engine::Global<SharedManager>::TryGet();
    return shared ? shared->manager : nullptr;
}

}  // namespace kvr::data
