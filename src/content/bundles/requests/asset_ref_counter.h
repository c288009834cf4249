#pragma once

#include "engine/base/ordered_map.h"
#include "engine/drawing/pictures/texture.h"

/// Counts the users of loaded assets, and unloads an asset when its last one leaves. Absent assets are passed over.
namespace kvr::content::AssetRefCounter {

/// By instance id.
const engine::OrderedMap<int, int>& RefCount();
bool ContainsKey(const engine::Ref<engine::Object>& asset);

void AddReference(const engine::Ref<engine::Object>& asset);
/// Throws `InvalidOperationException` for an asset that is not counted.
void RemoveReference(const engine::Ref<engine::Object>& asset);

inline void AddTextureReference(const engine::Ref<engine::Texture>& texture) {
    AddReference(texture);
}
inline void RemoveTextureReference(const engine::Ref<engine::Texture>& texture) {
    RemoveReference(texture);
}

}  // namespace kvr::content::AssetRefCounter
