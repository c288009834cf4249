#pragma once

#include <string>
#include <vector>

#include "app/audio/audio_util.h"
#include "engine/scene/component.h"

// Components that controls and animation events call to play a sound. Every text is the name of an audio item.

namespace kvr::app {

/// Plays where its object is, or everywhere.
class AnimationPlaySound final : public engine::Component {
public:
    static void Describe(engine::Type<AnimationPlaySound>& type);

    PlayingSound PlaySound(const std::string& sound) { return AudioUtil::Play(sound, location, transform()); }

    PlayAudioLocation location = PlayAudioLocation::Default;
};

class LoopSound final : public engine::Component {
public:
    static void Describe(engine::Type<LoopSound>& type);

    /// A loop that was started before plays on.
    void StartLooping() { playing = AudioUtil::Play(loop); }
    void StopLooping();

    void OnDisable() override;

    std::string loop;
    bool stopLoopingWhenDisabled = false;

private:
    PlayingSound playing;
};

/// The sounds of something that can be clicked and dragged.
class WuxClickEventPlaySound final : public engine::Component {
public:
    static void Describe(engine::Type<WuxClickEventPlaySound>& type);

    void PlayClick() { AudioUtil::Play(Click); }
    void PlayStartDrag() { AudioUtil::Play(StartDrag); }
    void PlayStopDrag() { AudioUtil::Play(StopDrag); }

    std::string Click;
    std::string StartDrag;
    std::string StopDrag;
};

class AnimationPlaySoundByIndex final : public engine::Component {
public:
    static void Describe(engine::Type<AnimationPlaySoundByIndex>& type);

    /// An index outside `sounds` plays nothing.
    void PlaySound(int index);

    std::vector<std::string> sounds;
    bool conditionallySkipMatchStartAudio = true;
};

class PlaySoundByName final : public engine::Component {
public:
    static void Describe(engine::Type<PlaySoundByName>& type);

    void PlaySound(const std::string& name);

    bool conditionallySkipMatchStartAudio = true;
};

/// One sound that can be stopped again.
class PlayAudioSound final : public engine::Component {
public:
    static void Describe(engine::Type<PlayAudioSound>& type);

    void Play();
    void Stop();

    std::string SoundName;

private:
    PlayingSound playingSound;
};

/// Plays some time after it starts, or after each time it is enabled.
class PlayAudioSoundWithDelay final : public engine::Component {
public:
    static void Describe(engine::Type<PlayAudioSoundWithDelay>& type);

    /// Calls the sound off, or stops it, in the next frame.
    void Stop() { stopRequested = true; }

    void OnEnable() override;
    void OnStart() override;

    std::string soundName;
    float delay = 0;
    bool playWhenEnabled = false;

private:
    engine::Routine playAfterDelay();

    bool stopRequested = false;
};

}  // namespace kvr::app
