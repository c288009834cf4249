#include "engine/audio/audio_object.h"

#include "engine/audio/audio_controller.h"
#include "engine/device/device.h"
#include "engine/maths/scalar.h"
#include "engine/time/time.h"

namespace kvr::engine {

void AudioObject::Stop(float seconds) {
    stopping = true;
    fadeOver(seconds);
}

void AudioObject::Pause(float seconds) {
    paused = true;
    fadeOver(seconds);
}

void AudioObject::Unpause(float seconds) {
    paused = false;
    fadeOver(seconds);
}

void AudioObject::OnLateFrame() {
    advance(Time::UnscaledDelta());
}

void AudioObject::OnDisable() {
    end();
}

void AudioObject::start(AudioController& owner, const AudioCategory& category, const AudioItem& item,
                        const AudioClip& clip) {
    controller = owner;
    categoryName = category.name;
    itemVolume = item.volume;
    loops = item.loop;
    voice = Device::Current().GetSpeakers().Start(clip, loops);
    advance(0);
}

void AudioObject::fadeOver(float seconds) {
    fadeSeconds = seconds;
    advance(0);
}

void AudioObject::advance(float seconds) {
    if (!voice) return;
    const float target = paused || stopping ? 0 : 1;
    fade = fadeSeconds > 0 ? MoveTowards(fade, target, seconds / fadeSeconds) : target;
    if (!controller || (stopping && fade == 0)) return end();
    // A fade draws nothing, so it asks for its frames itself.
    if (fade != target) Time::WakeIn(0);

    const float volume = fade * itemVolume * controller->EffectiveVolume(categoryName) * Audio::MasterVolume();
    if (!voice->Update(Clamp01(volume), paused && fade == 0)) end();
}

void AudioObject::end() {
    if (std::exchange(voice, nullptr)) Destroy(sceneObject());
}

}  // namespace kvr::engine
