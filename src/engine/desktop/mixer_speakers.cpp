#include "engine/desktop/mixer_speakers.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/core.h>
#include <array>
#include <atomic>
#include <cmath>
#include <optional>

#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/routines/worker.h"

namespace kvr::engine {
namespace {

enum class Readiness { Pending, Ready, Failed };

void startWorker(std::function<void()> work) {
    Worker::Start([work = std::move(work)](std::stop_token) {
        work();
        // SDL frees what it keeps for a thread only on threads that it made itself.
        SDL_TLSCleanup();
    });
}

}  // namespace

/// The sound device, open for as long as a sample or a voice needs it.
class MixerSpeakers::Output {
public:
    ~Output() {
        if (readiness == Readiness::Ready) Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Open() {
        constexpr int FramesPerBuffer = 2048;
        if (Mix_OpenAudio(48000, AUDIO_S16SYS, 2, FramesPerBuffer) != 0) {
            Log::Info(fmt::format("There is no sound device, so the app is silent: {}", Mix_GetError()));
            readiness = Readiness::Failed;
            return;
        }
        Mix_AllocateChannels(static_cast<int>(taken.size()));
        readiness = Readiness::Ready;
    }

    // SDL_mixer would hand out a channel whose sound is over while that sound's voice still controls it.
    std::optional<int> TakeChannel() {
        const auto free = std::ranges::find(taken, false);
        if (free == taken.end()) return std::nullopt;
        *free = true;
        return free - taken.begin();
    }

    void ReturnChannel(int channel) {
        Mix_HaltChannel(channel);
        taken.at(channel) = false;
    }

    std::atomic<Readiness> readiness = Readiness::Pending;

private:
    std::array<bool, 32> taken{};
};

/// A clip in the device's own format.
class MixerSpeakers::Sample : public std::enable_shared_from_this<Sample> {
public:
    Sample(std::shared_ptr<Output> output, const AudioClip& clip)
        : output(std::move(output)), name(clip.Name()), bytes(clip.bytes) {}
    ~Sample() { Mix_FreeChunk(chunk); }

    /// Begins the decoding as soon as the device is open.
    Readiness Prepare() {
        if (output->readiness != Readiness::Ready) return output->readiness;
        if (!std::exchange(decodingBegun, true)) {
            startWorker([self = shared_from_this()] { self->decode(); });
        }
        return readiness;
    }

    const std::shared_ptr<Output> output;
    Mix_Chunk* chunk = nullptr;

private:
    void decode() {
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), SDL_TRUE);
        if (!chunk) Log::Warning(fmt::format("The sound \"{}\" is damaged: {}", name, Mix_GetError()));
        readiness = chunk ? Readiness::Ready : Readiness::Failed;
    }

    const std::string name;
    const std::shared_ptr<const std::string> bytes;
    bool decodingBegun = false;
    std::atomic<Readiness> readiness = Readiness::Pending;
};

namespace {

class MixerVoice final : public Voice {
public:
    MixerVoice(std::shared_ptr<MixerSpeakers::Sample> sample, bool loop) : sample(std::move(sample)), loop(loop) {}
    ~MixerVoice() override {
        if (channel) sample->output->ReturnChannel(*channel);
    }

    bool Update(float volume, bool paused) override {
        if (!channel) return tryToBegin(volume, paused);
        setVolume(volume);
        if (std::exchange(isPaused, paused) != paused) paused ? Mix_Pause(*channel) : Mix_Resume(*channel);
        return Mix_Playing(*channel) != 0;
    }

private:
    bool tryToBegin(float volume, bool paused) {
        const Readiness readiness = sample->Prepare();
        if (readiness == Readiness::Pending || paused) return true;
        if (readiness == Readiness::Ready) channel = sample->output->TakeChannel();
        if (!channel) return loop;
        setVolume(volume);
        return Mix_PlayChannel(*channel, sample->chunk, loop ? -1 : 0) >= 0;
    }

    void setVolume(float volume) { Mix_Volume(*channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME))); }

    const std::shared_ptr<MixerSpeakers::Sample> sample;
    const bool loop;
    std::optional<int> channel;
    bool isPaused = false;
};

}  // namespace

MixerSpeakers::MixerSpeakers() : output(std::make_shared<Output>()) {}

void MixerSpeakers::Open() {
    startWorker([output = output] { output->Open(); });
}

std::unique_ptr<Voice> MixerSpeakers::Start(const AudioClip& clip, bool loop) {
    std::shared_ptr<Sample>& sample = samples[clip.InstanceID()];
    if (!sample) sample = std::make_shared<Sample>(output, clip);
    return std::make_unique<MixerVoice>(sample, loop);
}

}  // namespace kvr::engine
