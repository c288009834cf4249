#pragma once

#include <SDL.h>
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kvr::engine {

/// What the sound device is opened with, and what every clip is converted to once, as it is decoded.
struct SoundFormat {
    static constexpr int Rate = 48000;
    static constexpr SDL_AudioFormat Format = AUDIO_S16SYS;
    static constexpr int Channels = 2;
    static constexpr int BytesPerFrame = 2 * Channels;
};

/// A WAV or Ogg Vorbis clip in the device's format; none, with a warning that names it, when it is damaged. The
/// Vorbis library is loaded when the first Ogg clip is decoded. Any thread.
std::optional<std::vector<std::uint8_t>> DecodeSound(const std::string& name, const std::string& bytes);

/// The voices that the device mixes, each at its own volume. The device's thread mixes them while the main thread
/// starts, changes and stops them; each side holds the lock only briefly.
class SoundChannels {
public:
    static constexpr int Count = 32;
    /// As `SDL_MixAudioFormat` counts it: full volume.
    static constexpr int FullVolume = SDL_MIX_MAXVOLUME;

    /// A free channel, or none when all are taken. A channel stays taken after its sound ends, until it is given back.
    std::optional<int> Take();
    /// Silences the channel and frees it.
    void Give(int channel);
    bool AnyTaken() const;

    /// Plays `samples`, which must outlast the channel's use of them, from their start.
    void Play(int channel, const std::vector<std::uint8_t>& samples, bool loop, float volume);
    void SetVolume(int channel, float volume);
    void SetPaused(int channel, bool paused);
    /// False once a sound that does not loop has been mixed to its end.
    bool IsPlaying(int channel) const;

    /// Fills `stream` with the sum of the playing channels. On the device's thread.
    void Mix(std::uint8_t* stream, int length);

private:
    struct Channel {
        bool taken = false;
        const std::vector<std::uint8_t>* samples = nullptr;
        std::size_t position = 0;
        int volume = FullVolume;
        bool loop = false;
        bool paused = false;
    };

    static int scaled(float volume);

    mutable std::mutex mutex;
    std::array<Channel, Count> channels{};
};

}  // namespace kvr::engine
