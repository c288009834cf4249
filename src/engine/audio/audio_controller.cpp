/*
 * Plays named audio items as sound objects in the scene, and works out the volume of their
 * categories. `Play` finds the item, `play` picks its next clip and starts an `AudioObject` below
 * the parent, and `nextClip` loads clips on first use. The music functions act on the one sound
 * kept in `music`. The master volume and the current controller are global, apart from any
 * instance.
 */
#include "engine/audio/audio_controller.h"

#include <fmt/core.h>
#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/device.h"
#include "engine/scene/transform.h"

namespace kvr::engine {
namespace {

struct AudioState {
    Ref<AudioController> controller;
    float masterVolume = 1;
};

}  // namespace

float Audio::MasterVolume() {
    return Global<AudioState>::Get().masterVolume;
}
void Audio::SetMasterVolume(float volume) {
    Global<AudioState>::Get().masterVolume = Clamp01(volume);
}

void AudioController::Describe(Type<AudioController>& type) {
    type.Base<Component>()
        .Field("categories", &AudioController::categories)
        .Field("resolver", &AudioController::resolver)
        .Field("musicChangeSeconds", &AudioController::musicChangeSeconds);
}

Ref<AudioController> AudioController::Instance() {
    return Global<AudioState>::Get().controller;
}

void AudioController::OnCreate() {
    // The controller created last becomes the instance.
    Global<AudioState>::Get().controller = this;
}

Ref<AudioObject> AudioController::Play(std::string_view name, const Ref<Transform>& parent) {
    for (AudioCategory& category : categories) {
        // Categories are searched in order, so of two items with the same name the one in the
        // earlier category plays.
        const auto item = std::ranges::find(category.items, name, &AudioItem::name);
        if (item != category.items.end()) return play(category, *item, parent ? parent : Ref(&transform()));
    }
    Log::Warning(fmt::format("There is no audio item named \"{}\".", name), this);
    return nullptr;
}

Ref<AudioObject> AudioController::PlayAt(std::string_view item, Vector3 worldPosition, const Ref<Transform>& parent) {
    const Ref<AudioObject> sound = Play(item, parent);
    // The sound has already been started at its parent and is moved afterwards; there is none to
    // move if `Play` gave null.
    if (sound) sound->transform().SetPosition(worldPosition);
    return sound;
}

Ref<AudioObject> AudioController::PlayMusic(std::string_view item) {
    // Must come before the assignment, or it would stop the new music. The old sound fades out on
    // its own, and if the new one cannot play, `music` is null and the other music calls do
    // nothing.
    StopMusic(musicChangeSeconds);
    return music = Play(item);
}

void AudioController::StopMusic(float fadeSeconds) {
    if (music) music->Stop(fadeSeconds);
}

void AudioController::PauseMusic(float fadeSeconds) {
    if (music) music->Pause(fadeSeconds);
}

void AudioController::UnpauseMusic(float fadeSeconds) {
    if (music) music->Unpause(fadeSeconds);
}

// The result points into `categories` and is void once that list is resized.
const AudioCategory* AudioController::FindCategory(std::string_view name) const {
    const auto found = std::ranges::find(categories, name, &AudioCategory::name);
    return found == categories.end() ? nullptr : &*found;
}

// Only an earlier category counts, so that no data can make the chain of parents a ring.
const AudioCategory* AudioController::ParentOf(const AudioCategory& category) const {
    const AudioCategory* parent = category.parent.empty() ? nullptr : FindCategory(category.parent);
    // Addresses follow the order of the list, so `category` must be an element of `categories` and
    // not a copy. For the category at 2, a parent at 0 counts, while one at 3 or the category
    // itself gives null.
    return std::less()(parent, &category) ? parent : nullptr;
}

void AudioController::SetCategoryVolume(std::string_view name, float volume) {
    const auto found = std::ranges::find(categories, name, &AudioCategory::name);
    if (found != categories.end()) found->volume = Clamp01(volume);
}

float AudioController::EffectiveVolume(std::string_view name) const {
    float volume = 1;
    // A category at 0.5 under a parent at 0.8 gives 0.4. An unknown name gives 1, and the master
    // volume is not included.
    for (const AudioCategory* each = FindCategory(name); each; each = ParentOf(*each)) volume *= each->volume;
    return volume;
}

void AudioController::UnloadAllAudioClips() {
    for (AudioCategory& category : categories) {
        for (AudioItem& item : category.items) {
            for (AudioSubItem& subItem : item.subItems) subItem.clip = nullptr;
        }
    }
    Device::Current().GetSpeakers().ForgetClips();
}

Ref<AudioObject> AudioController::play(const AudioCategory& category, AudioItem& item, const Ref<Transform>& parent) {
    // Checked before a clip is picked, so a refused call does not use up a turn.
    if (!parent->sceneObject().ActiveInHierarchy()) return nullptr;
    const Ref<AudioClip> clip = nextClip(item);
    if (!clip) return nullptr;
    const auto sound = SceneObject::Create(item.name, parent)->AddComponent<AudioObject>();
    sound->start(*this, category, item, *clip);
    return sound;
}

Ref<AudioClip> AudioController::nextClip(AudioItem& item) {
    if (item.subItems.empty()) return nullptr;
    // Takes the sub-items in turn: three of them play as 0, 1, 2, 0. The turn counts even when the
    // clip turns out to be missing, so the next call tries the one after it.
    AudioSubItem& subItem = item.subItems[item.timesPlayed++ % item.subItems.size()];
    if (subItem.clip) return subItem.clip;
    if (resolver) {
        // The resolver's answer is read from `subItem.clip`; if that is still null, no sound is
        // created.
        resolver->Resolve(subItem, this);
    } else if (subItem.clip = Resources::Load<AudioClip>(subItem.clipReference); !subItem.clip) {
        Log::Warning(fmt::format("The sound \"{}\" is missing.", subItem.clipReference), this);
    }
    return subItem.clip;
}

}  // namespace kvr::engine
