#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/loading/loader.h"
#include "engine/drawing/pictures/picture.h"
#include "engine/network/http/web_request.h"
#include "menus/news/tile_data.h"

/// Where the pictures of news tiles come from: sprites packaged with the app, or pictures from the image host.
namespace kvr::menus::NewsPictures {

/// The pictures of the news tiles, each shape and the details page, in that order.
std::vector<OstrelByteImageData> GetOstrelByteImageData(const std::vector<data::DataCompositionPtr>& tiles);
/// "Tile_Horizontal", "Tile_Vertical", "Tile_Rectangle", and "Default" for any other kind.
std::string SpriteNameOf(std::string_view imageKind);
/// The sprite "{0}_ostrelbyte_png", else "{0}_cardimages_png", of the token; absent when neither is packaged.
engine::Task<engine::Ref<engine::Sprite>> LoadPackaged(std::string token, std::string spriteName);

}  // namespace kvr::menus::NewsPictures
