/*
 * Turns the clip reference of an audio item into a clip, looking in a pool first and in
 * `Resources` after that. `CacheAudio` fills the pool when it starts, so only references resolved
 * later can profit from it.
 */
#include "app/audio/game_audio_resolver.h"

#include "core/services/finder.h"
#include "engine/assets/resources.h"
#include "engine/base/log.h"

namespace kvr::app {

using namespace engine;

void ResolverResource::Describe(Type<ResolverResource>& type) {
    type.Field("ClipReference", &ResolverResource::ClipReference).Field("Clip", &ResolverResource::Clip);
}

void GameAudioResolver::Describe(Type<GameAudioResolver>& type) {
    type.Base<Component>().Base<IAudioClipResolver>().Field("folder", &GameAudioResolver::folder);
}

void GameAudioResolver::PoolItems(const std::vector<ResolverResource>& resources) {
    // A path pooled twice keeps the later entry.
    for (const auto& resource : resources) cachedResources.insert_or_assign(resource.ClipReference, resource);
}

void GameAudioResolver::Resolve(AudioSubItem& subItem, const Ref<Object>& context) {
    const std::string& reference = subItem.clipReference;
    // Folder "Audio" and reference "click" give "Audio/click". An empty reference stays empty
    // instead of becoming "Audio/", so no lookup is made for it.
    const std::string key = folder.empty() || reference.empty() ? reference : folder + "/" + reference;
    subItem.clip = key.empty() ? nullptr : find(key);
    if (!subItem.clip) Log::Warning("[AudioController] Could not load audio reference:" + key, context);
}

Ref<AudioClip> GameAudioResolver::find(const std::string& key) const {
    const ResolverResource* cached = cachedResources.TryGet(key);
    // The entry decides, not its clip: a pooled entry whose clip is null answers null, and
    // `Resources` is not asked.
    return cached ? cached->Clip : Resources::Load<AudioClip>(key);
}

void CacheAudio::Describe(Type<CacheAudio>& type) {
    type.Base<Component>().Field("resources", &CacheAudio::resources);
}

void CacheAudio::OnStart() {
    core::Finder::FindOrThrow<GameAudioResolver>()->PoolItems(resources);
}

}  // namespace kvr::app
