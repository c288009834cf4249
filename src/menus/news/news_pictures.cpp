#include "menus/news/news_pictures.h"

#include <algorithm>
#include <optional>

#include "core/text/format.h"
#include "engine/time/time.h"

namespace kvr::menus::NewsPictures {

using namespace engine;

namespace {

std::uint32_t bigEndian(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8U) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::optional<Vector2Int> pngSize(std::string_view bytes) {
    if (bytes.size() < 24 || !bytes.starts_with("\x89PNG\r\n\x1a\n") || bytes.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    const std::uint32_t width = bigEndian(bytes, 16, 4);
    const std::uint32_t height = bigEndian(bytes, 20, 4);
    if (width > INT32_MAX || height > INT32_MAX) return Vector2Int(INT32_MAX);
    return Vector2Int(static_cast<int>(width), static_cast<int>(height));
}

bool isFrameMarker(unsigned char marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

/// The size that the first frame header declares.
std::optional<Vector2Int> jpegSize(std::string_view bytes) {
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8) {
        return std::nullopt;
    }
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) return std::nullopt;
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        const std::uint32_t length = bigEndian(bytes, at + 2, 2);
        if (isFrameMarker(marker)) {
            if (at + 9 > bytes.size()) return std::nullopt;
            return Vector2Int(static_cast<int>(bigEndian(bytes, at + 7, 2)),
                              static_cast<int>(bigEndian(bytes, at + 5, 2)));
        }
        if (length < 2) return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::vector<OstrelByteImageData> ImagesOf(const std::vector<data::DataCompositionPtr>& tiles) {
    std::vector<OstrelByteImageData> images;
    for (const data::DataCompositionPtr& tile : tiles) {
        const auto type = tile ? tile->TryGetOne<OstrelByteTypeData>() : nullptr;
        if (!type || type->OstrelByteType != "News") continue;
        if (const auto set = tile->TryGetOne<OstrelByteMultiImageData>()) {
            for (const OstrelByteImageData& pair : *set->ImageLookup) {
                if (std::ranges::find(images, pair) == images.end()) images.push_back(pair);
            }
        }
        if (const auto subpage = tile->TryGetOne<OstrelByteTileNewsSubpageData>()) {
            images.push_back({"Subpage", GetTileSubpageData(*subpage)->GetOne<TextBundleImageData>()});
        }
    }
    return images;
}

std::string SpriteNameOf(std::string_view imageKind) {
    if (imageKind == "Horizontal") return "Tile_Horizontal";
    if (imageKind == "Vertical") return "Tile_Vertical";
    if (imageKind == "Rectangle") return "Tile_Rectangle";
    return "Default";
}

Task<Ref<Sprite>> LoadPackaged(std::string token, std::string spriteName) {
    for (const char* pattern : {"{0}_ostrelbyte_png", "{0}_cardimages_png"}) {
        const std::string asset = core::Format(pattern, token);
        if (Ref<Sprite> sprite = co_await content::Loader::LoadSpriteAsync(asset, asset + "_" + spriteName)) {
            co_return sprite;
        }
    }
    co_return nullptr;
}

Picture DecodeBounded(std::string_view bytes, int largestSide) {
    std::optional<Vector2Int> size = pngSize(bytes);
    if (!size) size = jpegSize(bytes);
    if (!size) throw FormatException("The picture is neither PNG nor JPEG.");
    if (std::max(size->x, size->y) > largestSide) {
        throw FormatException(core::Format("The picture declares {0} x {1} pixels, more than {2} a side.", size->x,
                                           size->y, largestSide));
    }
    return Picture::Decode(bytes);
}

}  // namespace kvr::menus::NewsPictures
