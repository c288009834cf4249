/*
 * Keeps the music and sound switches and the volume sliders in step with the audio settings.
 * Showing a dialog subscribes to its controls and puts the stored values on them; from then on
 * each change goes through a handler that writes the model and saves it. Hiding drops the
 * subscriptions, and disabling saves once more. The model is looked up again on each use, so
 * without one the handlers do nothing.
 */
#include "menus/options/audio_options.h"

#include "commands/runners/command_util.h"

namespace kvr::menus {

using namespace engine;

void AudioOptionsRenderer::Describe(Type<AudioOptionsRenderer>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("MusicMuted", &AudioOptionsRenderer::MusicMuted)
        .Field("SoundsMuted", &AudioOptionsRenderer::SoundsMuted)
        .Field("controller", &AudioOptionsRenderer::controller)
        .Operation("MusicValueChanged", &AudioOptionsRenderer::MusicValueChanged)
        .Operation("SoundValueChanged", &AudioOptionsRenderer::SoundValueChanged);
}

// The controller is first looked up in bindToggles, so a dialog disabled before it was ever shown
// may have none; callers must check for null.
std::shared_ptr<app::AudioPreferencesModel> AudioOptionsRenderer::model() const {
    return controller ? controller->Model : nullptr;
}

void AudioOptionsRenderer::save() const {
    if (const auto audio = model()) audio->Save();
}

// The subscriptions are made before the model is checked, so switches bound without a model start
// to work once there is one. A switch that is on means muted: turning music on here calls
// MusicValueChanged(true).
void AudioOptionsRenderer::bindToggles() {
    if (!controller) controller = core::Finder::FindOrThrow<app::TambleAudioController>();
    if (MusicMuted) musicToggled = MusicMuted->onValueChanged.Subscribe([this](bool on) { MusicValueChanged(on); });
    if (SoundsMuted) soundsToggled = SoundsMuted->onValueChanged.Subscribe([this](bool on) { SoundValueChanged(on); });
    const auto audio = model();
    if (!audio) return;
    // Set without notifying, because the handler is already subscribed and would write the value
    // back and save it.
    if (MusicMuted) MusicMuted->SetIsOnWithoutNotify(audio->MusicMuted());
    if (SoundsMuted) SoundsMuted->SetIsOnWithoutNotify(audio->SFXMuted());
}

void AudioOptionsRenderer::unbindToggles() {
    musicToggled.Reset();
    soundsToggled.Reset();
}

Routine AudioOptionsRenderer::Show() {
    bindToggles();
    co_yield DialogRenderer::Show();
}

// Not a coroutine, so the switches are released at the call itself and not when the returned
// routine is run.
Routine AudioOptionsRenderer::HideAndWait() {
    unbindToggles();
    return DialogRenderer::HideAndWait();
}

void AudioOptionsRenderer::OnDisable() {
    save();
}

void AudioOptionsRenderer::MusicValueChanged(bool muted) {
    if (const auto audio = model()) {
        audio->SetMusicMuted(muted);
        audio->Save();
    }
}

void AudioOptionsRenderer::SoundValueChanged(bool muted) {
    if (const auto audio = model()) {
        audio->SetSFXMuted(muted);
        audio->Save();
    }
}

void SoundOptionsRenderer::Describe(Type<SoundOptionsRenderer>& type) {
    type.Base<AudioOptionsRenderer>()
        .Field("musicVolumeSlider", &SoundOptionsRenderer::musicVolumeSlider)
        .Field("soundVolumeSlider", &SoundOptionsRenderer::soundVolumeSlider)
        .Operation("MusicVolumeChanged", &SoundOptionsRenderer::MusicVolumeChanged)
        .Operation("SoundVolumeChanged", &SoundOptionsRenderer::SoundVolumeChanged);
}

// Calls bindToggles and the dialog's own Show directly, not the base's Show, so the switches are
// bound just once.
Routine SoundOptionsRenderer::Show() {
    bindToggles();
    const auto audio = model();
    if (musicVolumeSlider) {
        if (audio) musicVolumeSlider->SetValueWithoutNotify(audio->MusicVolume());
        musicMoved = musicVolumeSlider->onValueChanged.Subscribe([this](float value) { MusicVolumeChanged(value); });
    }
    if (soundVolumeSlider) {
        if (audio) soundVolumeSlider->SetValueWithoutNotify(audio->SFXVolume());
        soundMoved = soundVolumeSlider->onValueChanged.Subscribe([this](float value) { SoundVolumeChanged(value); });
    }
    co_yield commands::CommandUtil::Execute(DialogRenderer::Show());
}

// Releases the sliders here and leaves the switches to the base.
Routine SoundOptionsRenderer::HideAndWait() {
    musicMoved.Reset();
    soundMoved.Reset();
    return AudioOptionsRenderer::HideAndWait();
}

void GameOptionsRenderer::Describe(Type<GameOptionsRenderer>& type) {
    type.Base<AudioOptionsRenderer>();
}

void SoundOptionsRenderer::MusicVolumeChanged(float volume) {
    if (const auto audio = model()) {
        audio->SetMusicVolume(volume);
        audio->Save();
    }
}

void SoundOptionsRenderer::SoundVolumeChanged(float volume) {
    if (const auto audio = model()) {
        audio->SetSFXVolume(volume);
        audio->Save();
    }
}

}  // namespace kvr::menus
