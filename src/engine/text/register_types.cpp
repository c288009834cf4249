/*
 * Connects the .otf and .ttf extensions to a decoder that hands the file's bytes to the Font
 * constructor, which rejects unusable ones.
 */
#include "engine/text/register_types.h"

#include "engine/assets/asset_library.h"
#include "engine/text/font.h"

namespace kvr::engine {
namespace {

Ref<Asset> decodeFont(const std::string& /*path*/, std::string bytes) {
    return Asset::Create<Font>(std::move(bytes));
}

}  // namespace

void RegisterTextTypes() {
    for (const char* extension : {".otf", ".ttf"}) RegisterAssetFormat(extension, TypeOf<Font>(), decodeFont);
}

}  // namespace kvr::engine
