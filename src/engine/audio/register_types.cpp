#include "engine/audio/register_types.h"

#include "engine/assets/asset_library.h"
#include "engine/audio/audio_controller.h"
#include "engine/types/type_registry.h"

namespace kvr::engine {

void RegisterAudioTypes() {
    Types::Register<AudioController>();
    for (const char* extension : {".wav", ".ogg"}) {
        RegisterAssetFormat(extension, TypeOf<AudioClip>(), [](const std::string&, std::string bytes) -> Ref<Asset> {
            return Asset::Create<AudioClip>(std::move(bytes));
        });
    }
}

}  // namespace kvr::engine
