/*
 * Treats each input as three kinds of outside data: a tile listing, the challenge tracker's stored
 * texts and an encoded picture. Tiles are built as far as their cache file names, the tracker
 * loads its progress from the preferences, and the decoder gets the raw bytes. Engine exceptions
 * are accepted only from the decoder; one thrown by the earlier steps would end the run, as would
 * a trap.
 */
#include <filesystem>

#include "app/register_types.h"
#include "core/platform/player_prefs.h"
#include "engine/base/log.h"
#include "engine/device/device.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "menus/news/news_pictures.h"
#include "menus/news/ostrel_bytes_provider.h"
#include "menus/register_types.h"
#include "net/json/type_scan.h"
#include "online/register_types.h"
#include "support/engine/test_device.h"
#include "support/menus/test_challenges.h"

using namespace kvr;

namespace {

engine::Ref<kvr::testing::TestChallenges> tracker;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Static, so that the engine is still there for the inputs that run after this function
    // returns.
    static engine::Engine engine;
    engine::Log::SetPrinting(false);
    app::RegisterFrameworkTypes();
    online::RegisterTypes();
    menus::RegisterTypes();
    net::ReflectionTypeInitializer::Initialize();
    engine::Device::Install(
        std::make_shared<kvr::testing::TestDevice>(std::filesystem::temp_directory_path() / "news_tiles_fuzzer"));
    // Created once, after the types are registered and the device installed, and then reused for
    // every input.
    tracker = engine::SceneObject::Create("Tracker")->AddComponent<kvr::testing::TestChallenges>();
    return 0;
}

/// Bytes from the tile service become tiles, their pictures' cache names and addresses, and a picture to decode; and
/// they are read as the tracker's two stored texts, its progress and its matches' events.
extern "C" int LLVMFuzzerTestOneInput(const char* bytes, std::size_t size) {
    const std::string_view text(bytes, size);
    if (const auto found = menus::ReadOstrelBytesFound(text)) {
        const menus::OstrelBytesLists lists = menus::BuildOstrelBytesLists(*found);
        for (const menus::OstrelByteImageData& image : menus::NewsPictures::GetOstrelByteImageData(lists.tiles)) {
            const auto name = menus::OstrelByteImages::CacheFileName(image.ImageData->ImageLocalizedText());
            // A name must stay a single entry in its folder: "a.png" passes, while "a/b", ".." or
            // an empty name traps. Having no name at all is accepted.
            if (name && (name->empty() || *name == "." || *name == ".." || name->find('/') != std::string::npos)) {
                __builtin_trap();
            }
        }
    }
    // Both keys are overwritten before LoadProgress, so the tracker reads this input rather than
    // the one before.
    core::KVRPlayerPrefs::SetString(menus::OfflineChallenges::ProgressPrefKey, std::string(text));
    core::KVRPlayerPrefs::SetString(menus::OfflineChallenges::EventsPrefKey, std::string(text));
    tracker->LoadProgress();
    for (const menus::ChallengeModelPtr& model : tracker->Model().challenges) {
        if (!model) __builtin_trap();
    }
    try {
        (void)engine::Picture::Decode(text, 64);
    } catch (const engine::Exception&) {
    }
    return 0;
}
