/*
 * Makes an asset's name a described property and passes ownership of new assets to the world.
 */
#include "engine/assets/asset.h"

#include "engine/scene/world.h"

namespace kvr::engine {

void Asset::Describe(Type<Asset>& type) {
    type.Property("name", &Asset::Name, &Asset::SetName);
}

void Asset::Adopt(std::shared_ptr<Asset> asset) {
    World::Get().Adopt(std::move(asset));
}

}  // namespace kvr::engine
