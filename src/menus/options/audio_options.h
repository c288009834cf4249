#pragma once

#include "app/audio/tamble_audio_controller.h"
#include "engine/controls/slider.h"
#include "engine/controls/toggle.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::menus {

/// Music and sound switches that change the audio settings and commit them at once.
class AudioOptionsRenderer : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<AudioOptionsRenderer>& type);

    engine::Routine Show() override;
    /// Stops following the controls first.
    engine::Routine HideAndWait() override;
    void OnDisable() override;

    void MusicValueChanged(bool muted);
    void SoundValueChanged(bool muted);

    engine::Ref<engine::Toggle> MusicMuted;
    engine::Ref<engine::Toggle> SoundsMuted;
    engine::Ref<app::TambleAudioController> controller;

protected:
    AudioOptionsRenderer() = default;
    /// Finds the controller, follows the switches and shows the settings on them.
    void bindToggles();
    void unbindToggles();
    /// Null until the controller has started.
    std::shared_ptr<app::AudioPreferencesModel> model() const;
    void save() const;

private:
    engine::Subscription musicToggled;
    engine::Subscription soundsToggled;
};

/// The game options: the two switches alone.
class GameOptionsRenderer final : public AudioOptionsRenderer {
public:
    static void Describe(engine::Type<GameOptionsRenderer>& type);
};

/// The same switches, and the two volumes on sliders.
class SoundOptionsRenderer final : public AudioOptionsRenderer {
public:
    static void Describe(engine::Type<SoundOptionsRenderer>& type);

    engine::Routine Show() override;
    engine::Routine HideAndWait() override;

    void MusicVolumeChanged(float volume);
    void SoundVolumeChanged(float volume);

    engine::Ref<engine::Slider> musicVolumeSlider;
    engine::Ref<engine::Slider> soundVolumeSlider;

private:
    engine::Subscription musicMoved;
    engine::Subscription soundMoved;
};

}  // namespace kvr::menus
