#pragma once

#include <memory>

#include "engine/audio/audio_item.h"
#include "engine/audio/speakers.h"
#include "engine/scene/component.h"

namespace kvr::engine {

class AudioController;

/// A sound while it plays, on a scene object of its own, which goes when the sound ends. Destroying or deactivating
/// its parent ends it. It has a place in the scene, but is heard alike from everywhere.
class AudioObject final : public Component {
public:
    /// True while paused and while fading out, too.
    bool IsPlaying() const { return voice != nullptr; }
    bool IsPaused() const { return paused; }
    /// Whether its item is set to loop.
    bool Loops() const { return loops; }

    /// Fades run on real time.
    void Stop(float fadeSeconds = 0);
    void Pause(float fadeSeconds = 0);
    void Unpause(float fadeSeconds = 0);

    void OnLateFrame() override;
    void OnDisable() override;

private:
    friend class AudioController;

    void start(AudioController& controller, const AudioCategory& category, const AudioItem& item,
               const AudioClip& clip);
    void fadeOver(float seconds);
    void advance(float seconds);
    void end();

    std::unique_ptr<Voice> voice;
    Ref<AudioController> controller;
    std::string categoryName;
    float itemVolume = 1;
    /// Moves towards 0 while paused or stopping, else towards 1.
    float fade = 1;
    float fadeSeconds = 0;
    bool loops = false;
    bool paused = false;
    bool stopping = false;
};

}  // namespace kvr::engine
