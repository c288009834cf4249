#include "app/register_types.h"
#include "engine/base/log.h"
#include "engine/engine.h"
#include "menus/news/news_pictures.h"
#include "menus/news/ostrel_bytes_provider.h"
#include "menus/register_types.h"
#include "net/json/type_scan.h"
#include "online/register_types.h"

using namespace kvr;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static engine::Engine engine;
    engine::Log::SetPrinting(false);
    app::RegisterFrameworkTypes();
    online::RegisterTypes();
    menus::RegisterTypes();
    net::ReflectionTypeInitializer::Initialize();
    return 0;
}

/// Bytes from the tile service become tiles, their pictures' cache names and addresses, and a picture to decode.
extern "C" int LLVMFuzzerTestOneInput(const char* bytes, std::size_t size) {
    const std::string_view text(bytes, size);
    if (const auto found = menus::ReadOstrelBytesFound(text)) {
        const menus::OstrelBytesLists lists = menus::BuildOstrelBytesLists(*found);
        for (const menus::OstrelByteImageData& image : menus::NewsPictures::ImagesOf(lists.tiles)) {
            const auto name = menus::OstrelByteImages::CacheFileName(image.ImageData->ImageLocalizedText());
            if (name && (name->empty() || *name == "." || *name == ".." || name->find('/') != std::string::npos)) {
                __builtin_trap();
            }
        }
    }
    try {
        (void)menus::NewsPictures::DecodeBounded(text, 64);
    } catch (const engine::Exception&) {
    }
    return 0;
}
