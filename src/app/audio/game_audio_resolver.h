#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_item.h"
#include "engine/base/ordered_map.h"
#include "engine/scene/component.h"

namespace kvr::app {

struct ResolverResource {
    static void Describe(engine::Type<ResolverResource>& type);

    std::string ClipReference;
    engine::Ref<engine::AudioClip> Clip;
};

/// Finds the audio controller's clips: among those that scenes have pooled, and else in the package.
class GameAudioResolver final : public engine::Component, public engine::IAudioClipResolver {
public:
    static void Describe(engine::Type<GameAudioResolver>& type);

    /// A clip is pooled under its whole path, `folder` included.
    void PoolItems(const std::vector<ResolverResource>& resources);
    void Resolve(engine::AudioSubItem& subItem, const engine::Ref<engine::Object>& context) override;

    /// What clip references are relative to.
    std::string folder;

private:
    engine::Ref<engine::AudioClip> find(const std::string& key) const;

    engine::OrderedMap<std::string, ResolverResource> cachedResources;
};

/// Pools its clips with the resolver when it starts, so that they are loaded with the scene.
class CacheAudio final : public engine::Component {
public:
    static void Describe(engine::Type<CacheAudio>& type);

    void OnStart() override;

    std::vector<ResolverResource> resources;
};

}  // namespace kvr::app
