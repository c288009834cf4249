#include "engine/desktop/sdl_speakers.h"

#include <SDL.h>
#include <fmt/core.h>
#include <array>
#include <atomic>
#include <cmath>
#include <mutex>
#include <optional>

#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/desktop/sound_mix.h"
#include "engine/routines/main_thread.h"
#include "engine/routines/worker.h"

namespace kvr::engine {
namespace {

enum class Readiness { Pending, Ready, Failed };

constexpr float SecondsOfSilenceBeforeClosing = 2;

void startWorker(std::function<void()> work) {
    Worker::Start([work = std::move(work)](std::stop_token) {
        work();
        // SDL frees what it keeps for a thread only on threads that it made itself.
        SDL_TLSCleanup();
    });
}

}  // namespace

/// The sound device, open for as long as a sample or a voice needs it. The device is looked for as the app starts,
/// and opened when a sound first plays. After a while with no sound the device is closed, since its thread would
/// otherwise wake many times a second to mix silence; the next sound opens it again.
class SdlSpeakers::Output : public std::enable_shared_from_this<Output> {
public:
    ~Output() {
        if (device != 0) SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    /// Tells whether there is a device at all.
    void Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            silent(SDL_GetError());
            return;
        }
        deviceFound = true;
    }

    /// Until it is ready, `readiness` stays pending. Main thread only.
    void BeginMixing() {
        if (!deviceFound) return;
        mixedBefore = true;
        {
            const std::scoped_lock lock(mutex);
            if (wantOpen || readiness == Readiness::Failed) return;
            wantOpen = true;
            readiness = Readiness::Pending;
        }
        startWorker([self = shared_from_this()] { self->settle(); });
    }

    /// Opens the device ahead of a sound that may come, and closes it again after a silence if none does. Main
    /// thread only.
    void OpenAhead() {
        if (!mixedBefore) return;
        BeginMixing();
        if (!channels.AnyTaken()) restLater();
    }

    void ReturnChannel(int channel) {
        channels.Give(channel);
        if (!channels.AnyTaken()) restLater();
    }

    /// Main thread only. A sample decodes only while the device is open, so the device waits for it.
    void BeginDecoding() { ++decoding; }
    /// Any thread.
    void EndDecoding() { --decoding; }

    std::atomic<Readiness> readiness = Readiness::Pending;
    /// Shared with the device's thread, which mixes them.
    SoundChannels channels;

private:
    void restLater() {
        if (resting) resting->Cancel();
        resting = PostAfterCancellable(SecondsOfSilenceBeforeClosing, [weak = weak_from_this()] {
            if (const auto self = weak.lock()) self->rest();
        });
    }

    void rest() {
        resting = nullptr;
        if (channels.AnyTaken()) return;
        if (decoding > 0) return restLater();
        bool opening = false;
        {
            const std::scoped_lock lock(mutex);
            if (!wantOpen || readiness == Readiness::Failed) return;
            opening = readiness == Readiness::Pending;
            if (!opening) {
                wantOpen = false;
                readiness = Readiness::Pending;
            }
        }
        // Still opening: it closes once it has been quiet for a while after that.
        if (opening) return restLater();
        startWorker([self = shared_from_this()] { self->settle(); });
    }

    /// Opens or closes the device until it is as the main thread last wanted it. On a worker.
    void settle() {
        const std::scoped_lock busy(deviceWork);
        for (;;) {
            bool open = false;
            {
                const std::scoped_lock lock(mutex);
                if (wantOpen == (device != 0)) {
                    if (device != 0) readiness = Readiness::Ready;
                    return;
                }
                open = wantOpen;
            }
            if (open ? !openDevice() : (closeDevice(), false)) {
                const std::scoped_lock lock(mutex);
                readiness = Readiness::Failed;
                return;
            }
        }
    }

    bool openDevice() {
        SDL_AudioSpec wanted{};
        wanted.freq = SoundFormat::Rate;
        wanted.format = SoundFormat::Format;
        wanted.channels = SoundFormat::Channels;
        wanted.samples = 2048;
        wanted.callback = [](void* output, Uint8* stream, int length) {
            static_cast<Output*>(output)->channels.Mix(stream, length);
        };
        wanted.userdata = this;
        // SDL converts to what the hardware takes, so the samples are in the format asked for.
        const SDL_AudioDeviceID opened = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (opened == 0) {
            silent(SDL_GetError());
            return false;
        }
        SDL_PauseAudioDevice(opened, 0);
        const std::scoped_lock lock(mutex);
        device = opened;
        return true;
    }

    void closeDevice() {
        SDL_CloseAudioDevice(device);
        const std::scoped_lock lock(mutex);
        device = 0;
    }

    void silent(const char* reason) {
        Log::Info(fmt::format("There is no sound device, so the app is silent: {}", reason));
        readiness = Readiness::Failed;
    }

    std::atomic<bool> deviceFound = false;
    /// Main thread only.
    bool mixedBefore = false;
    /// Held while the device opens or closes.
    std::mutex deviceWork;
    /// With `readiness`, changed under it.
    std::mutex mutex;
    bool wantOpen = false;
    /// Changed under both locks.
    SDL_AudioDeviceID device = 0;
    std::atomic<int> decoding = 0;
    DelayPtr resting;
};

/// A clip in the device's own format.
class SdlSpeakers::Sample : public std::enable_shared_from_this<Sample> {
public:
    Sample(std::shared_ptr<Output> output, const AudioClip& clip)
        : output(std::move(output)), name(clip.Name()), bytes(clip.bytes) {}

    /// Begins the decoding as soon as the device is open.
    Readiness Prepare() {
        output->BeginMixing();
        if (output->readiness != Readiness::Ready) return output->readiness;
        if (!std::exchange(decodingBegun, true)) {
            output->BeginDecoding();
            startWorker([self = shared_from_this()] {
                self->decode();
                self->output->EndDecoding();
            });
        }
        return readiness;
    }

    const std::shared_ptr<Output> output;
    /// Set before `readiness` turns ready, and not changed after.
    std::vector<std::uint8_t> samples;

private:
    void decode() {
        std::optional<std::vector<std::uint8_t>> decoded = DecodeSound(name, *bytes);
        if (decoded) samples = std::move(*decoded);
        readiness = decoded ? Readiness::Ready : Readiness::Failed;
    }

    const std::string name;
    const std::shared_ptr<const std::string> bytes;
    bool decodingBegun = false;
    std::atomic<Readiness> readiness = Readiness::Pending;
};

namespace {

class SdlVoice final : public Voice {
public:
    SdlVoice(std::shared_ptr<SdlSpeakers::Sample> sample, bool loop) : sample(std::move(sample)), loop(loop) {}
    ~SdlVoice() override {
        if (channel) sample->output->ReturnChannel(*channel);
    }

    bool Update(float volume, bool paused) override {
        if (!channel) return tryToBegin(volume, paused);
        channels().SetVolume(*channel, volume);
        if (std::exchange(isPaused, paused) != paused) channels().SetPaused(*channel, paused);
        return channels().IsPlaying(*channel);
    }

private:
    bool tryToBegin(float volume, bool paused) {
        const Readiness readiness = sample->Prepare();
        if (readiness == Readiness::Pending || paused) return true;
        if (readiness == Readiness::Ready) channel = channels().Take();
        if (!channel) return loop;
        channels().Play(*channel, sample->samples, loop, volume);
        return true;
    }

    SoundChannels& channels() const { return sample->output->channels; }

    const std::shared_ptr<SdlSpeakers::Sample> sample;
    const bool loop;
    std::optional<int> channel;
    bool isPaused = false;
};

}  // namespace

SdlSpeakers::SdlSpeakers() : output(std::make_shared<Output>()) {}

void SdlSpeakers::Open() {
    startWorker([output = output] { output->Open(); });
}

void SdlSpeakers::Prepare() {
    output->OpenAhead();
}

std::unique_ptr<Voice> SdlSpeakers::Start(const AudioClip& clip, bool loop) {
    std::shared_ptr<Sample>& sample = samples[clip.InstanceID()];
    if (!sample) sample = std::make_shared<Sample>(output, clip);
    return std::make_unique<SdlVoice>(sample, loop);
}

}  // namespace kvr::engine
