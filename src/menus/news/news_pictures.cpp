/*
 * Gathers the pictures that built news tiles refer to and loads those packaged with the app. The
 * provider collects first, then tries a packaged sprite for each picture with a token, and turns
 * to its file cache when none is found.
 */
#include "menus/news/news_pictures.h"

#include <algorithm>
#include <optional>

#include "core/text/format.h"
#include "engine/time/time.h"

namespace kvr::menus::NewsPictures {

using namespace engine;

std::vector<OstrelByteImageData> GetOstrelByteImageData(const std::vector<data::DataCompositionPtr>& tiles) {
    std::vector<OstrelByteImageData> images;
    for (const data::DataCompositionPtr& tile : tiles) {
        const auto type = tile ? tile->TryGetOne<OstrelByteTypeData>() : nullptr;
        // A null tile leaves type null as well, so it is passed over here.
        if (!type || type->OstrelByteType != "News") continue;
        if (const auto set = tile->TryGetOne<OstrelByteMultiImageData>()) {
            for (const OstrelByteImageData& pair : *set->ImageLookup) {
                if (std::ranges::find(images, pair) == images.end()) images.push_back(pair);
            }
        }
        if (const auto subpage = tile->TryGetOne<OstrelByteTileNewsSubpageData>()) {
            // Added without the duplicate check, so one details picture can appear twice; the
            // provider drops repeated names later.
            images.push_back({"Subpage", GetTileSubpageData(*subpage)->GetOne<TextBundleImageData>()});
        }
    }
    return images;
}

std::string SpriteNameOf(std::string_view imageKind) {
    if (imageKind == "Horizontal") return "Tile_Horizontal";
    if (imageKind == "Vertical") return "Tile_Vertical";
    if (imageKind == "Rectangle") return "Tile_Rectangle";
    // "Subpage" ends up here too.
    return "Default";
}

// The strings are taken by value because the coroutine can suspend after the caller's temporaries
// are gone.
Task<Ref<Sprite>> LoadPackaged(std::string token, std::string spriteName) {
    for (const char* pattern : {"{0}_ostrelbyte_png", "{0}_cardimages_png"}) {
        // Token "fox" with "Tile_Vertical" tries asset "fox_ostrelbyte_png", sprite
        // "fox_ostrelbyte_png_Tile_Vertical", then the same with "cardimages".
        const std::string asset = core::Format(pattern, token);
        if (Ref<Sprite> sprite = co_await content::Loader::LoadSpriteAsync(asset, asset + "_" + spriteName)) {
            co_return sprite;
        }
    }
    co_return nullptr;
}
}  // namespace kvr::menus::NewsPictures
