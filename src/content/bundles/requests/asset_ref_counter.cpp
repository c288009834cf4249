/*
 * Keeps one count per asset instance in a single shared map; the removal that brings a count to
 * zero also unloads the asset.
 */
#include "content/bundles/requests/asset_ref_counter.h"

#include "core/resources/resource_util.h"
#include "engine/base/global.h"

namespace kvr::content::AssetRefCounter {
namespace {

using namespace engine;

// A type of its own, so that this global is not shared with another map of the same kind.
struct Counts : OrderedMap<int, int> {};

Counts& mutableRefCount() {
    return Global<Counts>::Get();
}

}  // namespace

const OrderedMap<int, int>& RefCount() {
    return mutableRefCount();
}

bool ContainsKey(const Ref<Object>& asset) {
    return RefCount().contains(asset.InstanceID());
}

void AddReference(const Ref<Object>& asset) {
    if (asset) ++mutableRefCount()[asset.InstanceID()];
}

void RemoveReference(const Ref<Object>& asset) {
    if (!asset) return;
    int* count = mutableRefCount().TryGet(asset.InstanceID());
    if (!count) {
        throw InvalidOperationException(
            "Tried to remove a Material reference to a Material that we weren't tracking! " + asset->Name());
    }
    // With two users the count drops to 1 and the asset stays; the next removal goes on to erase
    // the entry before unloading, so no count is left for an unloaded asset.
    if (--*count > 0) return;
    mutableRefCount().erase(asset.InstanceID());
    core::ResourceUtil::UnloadAsset(asset);
}

}  // namespace kvr::content::AssetRefCounter
