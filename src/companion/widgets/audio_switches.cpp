/*
 * Exposes music and sound playback as operations that scene events can call. MusicControl and
 * PlaySoundOnStart only raise their events when enabled, so they stay silent until something is
 * wired to them, while PlayBackgroundMusic calls the audio controller directly.
 */
#include "companion/widgets/audio_switches.h"

#include "engine/audio/audio_controller.h"

namespace kvr::companion {

using namespace engine;

void MusicControl::Describe(Type<MusicControl>& type) {
    type.Base<Component>()
        .Field("music", &MusicControl::music)
        .Field("fade", &MusicControl::fade)
        .Field("onEnable", &MusicControl::onEnable)
        .Operation("PlayMusic", &MusicControl::PlayMusic)
        .Operation("StopMusic", &MusicControl::StopMusic)
        .Operation("PauseMusic", &MusicControl::PauseMusic)
        .Operation("UnpauseMusic", &MusicControl::UnpauseMusic);
}

// The fade is not passed on here; it applies to the other three operations.
void MusicControl::PlayMusic() {
    AudioController::Instance()->PlayMusic(music);
}

void MusicControl::StopMusic() {
    AudioController::Instance()->StopMusic(fade);
}

void MusicControl::PauseMusic() {
    AudioController::Instance()->PauseMusic(fade);
}

void MusicControl::UnpauseMusic() {
    AudioController::Instance()->UnpauseMusic(fade);
}

void PlayBackgroundMusic::Describe(Type<PlayBackgroundMusic>& type) {
    type.Base<Component>().Field("musicClip", &PlayBackgroundMusic::musicClip);
}

// There is no counterpart for disabling, so hiding the object does not stop the music from here.
void PlayBackgroundMusic::OnEnable() {
    AudioController::Instance()->PlayMusic(musicClip);
}

void PlaySoundOnStart::Describe(Type<PlaySoundOnStart>& type) {
    type.Base<Component>()
        .Field("soundClip", &PlaySoundOnStart::soundClip)
        .Field("onEnable", &PlaySoundOnStart::onEnable)
        .Field("onDisable", &PlaySoundOnStart::onDisable)
        .Operation("PlaySound", &PlaySoundOnStart::PlaySound)
        .Operation("StopSound", &PlaySoundOnStart::StopSound);
}

void PlaySoundOnStart::PlaySound() {
    // Keeps the handle for StopSound. Another call replaces it, so StopSound acts on the latest
    // sound.
    playing = app::TambleAudioUtil::Play(soundClip);
}

void PlaySoundOnStart::StopSound() {
    // The handle is empty until PlaySound has run, and stopping is then a no-op.
    if (playing) playing->Stop();
}

}  // namespace kvr::companion
