/*
 * Lays pending edits over the stored audio preferences. A setter only fills `pending`, which the
 * getters prefer to the stored value; `Save` writes the edits through and `Revert` drops them.
 */
#include "app/audio/audio_preferences_model.h"

#include <algorithm>

#include "app/preferences/prefs.h"

namespace kvr::app {

AudioPreferencesModel::AudioPreferencesModel()
    : musicVolume{Prefs::Get().MusicVolume.RevertableSetting()},
      musicMuted{Prefs::Get().MusicMuted.RevertableSetting()},
      sfxVolume{Prefs::Get().SFXVolume.RevertableSetting()},
      sfxMuted{Prefs::Get().SFXMuted.RevertableSetting()} {}

template <class T>
void AudioPreferencesModel::change(Editable<T>& setting, T value) {
    // Compares with the value now in effect, pending or stored. At volume 1, setting 1.3 is
    // clamped to 1 and changes nothing.
    if (value == setting.Value()) return;
    setting.pending = value;
    markDirty();
}

void AudioPreferencesModel::forEachSetting(auto action) {
    action(musicVolume);
    action(musicMuted);
    action(sfxVolume);
    action(sfxMuted);
}

void AudioPreferencesModel::SetMusicVolume(float value) {
    change(musicVolume, std::clamp(value, 0.0F, 1.0F));
}

void AudioPreferencesModel::SetMusicMuted(bool value) {
    change(musicMuted, value);
}

void AudioPreferencesModel::SetSFXVolume(float value) {
    change(sfxVolume, std::clamp(value, 0.0F, 1.0F));
}

void AudioPreferencesModel::SetSFXMuted(bool value) {
    change(sfxMuted, value);
}

bool AudioPreferencesModel::UnsavedChanges() const {
    return musicVolume.pending || musicMuted.pending || sfxVolume.pending || sfxMuted.pending;
}

void AudioPreferencesModel::Save() {
    forEachSetting([](auto& setting) {
        // Settings without an edit are not written, so a value stored elsewhere in the meantime
        // survives.
        if (setting.pending) setting.stored->Set(*setting.pending);
    });
    // The edits are stored by now, so this only clears them and marks the model as changed.
    Revert();
}

void AudioPreferencesModel::Revert() {
    // Has to come before the reset, after which there would be no pending edits to detect.
    if (UnsavedChanges()) markDirty();
    forEachSetting([](auto& setting) { setting.pending.reset(); });
}

std::uint64_t AudioPreferencesModel::Version() {
    // Adding the stored settings' versions to the model's own lets a change to either show up in
    // one number.
    std::uint64_t sum = VersionedModel::Version();
    forEachSetting([&](auto& setting) { sum += setting.stored->Version(); });
    return sum;
}

}  // namespace kvr::app
