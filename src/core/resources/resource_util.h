#pragma once

#include "engine/assets/resources.h"

namespace kvr::core::ResourceUtil {

/// Frees a loaded asset. Scene objects, components and absent references are left alone.
inline void UnloadAsset(const engine::Ref<engine::Object>& object) {
    if (const auto asset = object.As<engine::Asset>()) engine::Resources::Unload(asset);
}

}  // namespace kvr::core::ResourceUtil
