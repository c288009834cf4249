#pragma once

#include <memory>

namespace kvr::engine {

class AudioClip;

/// One clip on its way to the speakers. Dropping it silences it.
class Voice {
public:
    virtual ~Voice() = default;

    /// Called when the voice starts and then in every frame. False once the clip has played to its end.
    virtual bool Update(float volume, bool paused) = 0;
};

/// The device's sound output.
class Speakers {
public:
    virtual ~Speakers() = default;

    /// Never blocks, and never fails: a voice that cannot be heard ends at once, or loops in silence.
    virtual std::unique_ptr<Voice> Start(const AudioClip& clip, bool loop) = 0;
    /// Frees what was kept for starting clips again quickly. Voices play on.
    virtual void ForgetClips() = 0;
    /// Readies the output for a sound that may soon follow, such as one that a press starts. It costs nothing until
    /// a sound has played, and an output readied in vain goes back to rest after a while.
    virtual void Prepare() {}
};

}  // namespace kvr::engine
