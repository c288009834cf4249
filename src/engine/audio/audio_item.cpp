#include "engine/audio/audio_item.h"

namespace kvr::engine {

void AudioSubItem::Describe(Type<AudioSubItem>& type) {
    type.Field("clipReference", &AudioSubItem::clipReference);
}

void AudioItem::Describe(Type<AudioItem>& type) {
    type.Field("name", &AudioItem::name)
        .Field("subItems", &AudioItem::subItems)
        .Field("volume", &AudioItem::volume)
        .Field("loop", &AudioItem::loop);
}

void AudioCategory::Describe(Type<AudioCategory>& type) {
    type.Field("name", &AudioCategory::name)
        .Field("parent", &AudioCategory::parent)
        .Field("volume", &AudioCategory::volume)
        .Field("items", &AudioCategory::items);
}

}  // namespace kvr::engine
