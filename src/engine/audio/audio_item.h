#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace kvr::engine {

/// One recording of an item.
struct AudioSubItem {
    static void Describe(Type<AudioSubItem>& type);

    /// What the resolver makes a clip of; without a resolver, the path of a resource.
    std::string clipReference;
    /// Absent until it is first needed.
    Ref<AudioClip> clip;
};

/// A sound that is played by name. Its sub-items take turns.
struct AudioItem {
    static void Describe(Type<AudioItem>& type);

    std::string name;
    std::vector<AudioSubItem> subItems;
    float volume = 1;
    bool loop = false;
    std::size_t timesPlayed = 0;
};

/// Items that share a volume, which is multiplied by that of the parent category.
struct AudioCategory {
    static void Describe(Type<AudioCategory>& type);

    std::string name;
    /// The name of a category that is listed before this one, or empty.
    std::string parent;
    float volume = 1;
    std::vector<AudioItem> items;
};

/// A component that finds clips for the `AudioController`.
class IAudioClipResolver {
public:
    virtual ~IAudioClipResolver() = default;

    /// Sets the sub-item's clip, or logs why it cannot, with `context`.
    virtual void Resolve(AudioSubItem& subItem, const Ref<Object>& context) = 0;
};

}  // namespace kvr::engine
