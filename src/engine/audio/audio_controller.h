#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/audio_item.h"
#include "engine/audio/audio_object.h"
#include "engine/maths/vector.h"

namespace kvr::engine {

/// The volume of all sound, from 0 to 1, with or without a controller.
namespace Audio {
float MasterVolume();
void SetMasterVolume(float volume);
}  // namespace Audio

/// Plays sounds by name. Its categories and their items are scene data:
///
///     "AudioController": {"categories": [
///         {"name": "UI", "items": [{"name": "button1", "subItems": [["sounds/tap"]], "volume": 0.8}]}]}
class AudioController final : public Component {
public:
    static void Describe(Type<AudioController>& type);

    /// The controller that was created last; absent when there is none.
    static Ref<AudioController> Instance();

    /// Absent, with a warning, for an unknown item or one whose clip is missing.
    Ref<AudioObject> Play(std::string_view item, const Ref<Transform>& parent = {});
    Ref<AudioObject> PlayAt(std::string_view item, Vector3 worldPosition, const Ref<Transform>& parent = {});

    /// There is one music at a time: the last one fades out over `musicChangeSeconds`.
    Ref<AudioObject> PlayMusic(std::string_view item);
    void StopMusic(float fadeSeconds = 0);
    void PauseMusic(float fadeSeconds = 0);
    void UnpauseMusic(float fadeSeconds = 0);

    /// Null when there is none of that name.
    const AudioCategory* FindCategory(std::string_view name) const;
    /// Null for a category at the top.
    const AudioCategory* ParentOf(const AudioCategory& category) const;
    /// Reaches the sounds that are playing, too. An unknown category is passed over.
    void SetCategoryVolume(std::string_view name, float volume);
    /// The category's volume times those of its ancestors.
    float EffectiveVolume(std::string_view name) const;

    /// Lets go of every clip; each is resolved again when next needed. Playing sounds go on.
    void UnloadAllAudioClips();

    void OnCreate() override;

    std::vector<AudioCategory> categories;
    Ref<IAudioClipResolver> resolver;
    float musicChangeSeconds = 0.5F;

private:
    Ref<AudioObject> play(const AudioCategory& category, AudioItem& item, const Ref<Transform>& parent);
    Ref<AudioClip> nextClip(AudioItem& item);

    Ref<AudioObject> music;
};

}  // namespace kvr::engine
