#pragma once

#include <map>
#include <memory>

#include "engine/audio/speakers.h"

namespace kvr::engine {

/// Sound through SDL's own audio device, which mixes the voices in its callback. The device is opened, and clips are
/// decoded, on workers, so neither holds up a frame.
class SdlSpeakers final : public Speakers {
public:
    class Output;
    class Sample;

    SdlSpeakers();

    /// Voices that were started earlier wait for this. Without a sound device, all are silent.
    void Open();

    std::unique_ptr<Voice> Start(const AudioClip& clip, bool loop) override;
    void ForgetClips() override { samples.clear(); }
    /// Opens again a device that closed in a silence, so that the next sound need not wait for it.
    void Prepare() override;

private:
    std::shared_ptr<Output> output;
    /// By the clip's instance id.
    std::map<int, std::shared_ptr<Sample>> samples;
};

}  // namespace kvr::engine
