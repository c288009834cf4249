#pragma once

#include <string>

#include "app/audio/audio_util.h"

namespace kvr::companion {

/// Lets controls and animations work the music.
class MusicControl final : public engine::Component {
public:
    static void Describe(engine::Type<MusicControl>& type);

    void PlayMusic();
    void StopMusic();
    void PauseMusic();
    void UnpauseMusic();

    void OnEnable() override { onEnable.Raise(); }

    std::string music;
    /// In seconds, for stopping, pausing and resuming.
    float fade = 1;
    engine::Event<> onEnable;
};

/// Starts a music whenever it is enabled.
class PlayBackgroundMusic final : public engine::Component {
public:
    static void Describe(engine::Type<PlayBackgroundMusic>& type);

    void OnEnable() override;

    std::string musicClip;
};

/// Wire its two events to its two operations, and the sound plays while the object is shown.
class PlaySoundOnStart final : public engine::Component {
public:
    static void Describe(engine::Type<PlaySoundOnStart>& type);

    void PlaySound();
    void StopSound();

    void OnEnable() override { onEnable.Raise(); }
    void OnDisable() override { onDisable.Raise(); }

    std::string soundClip;
    engine::Event<> onEnable;
    engine::Event<> onDisable;

private:
    app::PlayingSound playing;
};

}  // namespace kvr::companion
