#include "engine/desktop/mixer_speakers.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/core.h>
#include <array>
#include <atomic>
#include <cmath>
#include <mutex>
#include <optional>

#include "engine/audio/audio_clip.h"
#include "engine/base/loaded_library.h"
#include "engine/base/log.h"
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

/// SDL_mixer, with the decoders of every format that it knows: over a dozen libraries, so it is loaded only when the
/// first sound plays, and kept loaded from then on.
struct Mixer {
    decltype(&Mix_OpenAudio) openAudio;
    decltype(&Mix_AllocateChannels) allocateChannels;
    decltype(&Mix_CloseAudio) closeAudio;
    decltype(&Mix_Quit) quit;
    decltype(&Mix_LoadWAV_RW) loadWav;
    decltype(&Mix_FreeChunk) freeChunk;
    decltype(&Mix_PlayChannelTimed) playChannelTimed;
    decltype(&Mix_HaltChannel) haltChannel;
    decltype(&Mix_Pause) pause;
    decltype(&Mix_Resume) resume;
    decltype(&Mix_Playing) playing;
    decltype(&Mix_Volume) volume;

    /// None, with the reason logged, when the library or one of its functions is missing.
    static std::optional<Mixer> Load() {
        LoadedLibrary library("libSDL2_mixer-2.0.so.0");
        Mixer mixer{};
        const bool found = library.Find(mixer.openAudio, "Mix_OpenAudio") &&
                           library.Find(mixer.allocateChannels, "Mix_AllocateChannels") &&
                           library.Find(mixer.closeAudio, "Mix_CloseAudio") && library.Find(mixer.quit, "Mix_Quit") &&
                           library.Find(mixer.loadWav, "Mix_LoadWAV_RW") &&
                           library.Find(mixer.freeChunk, "Mix_FreeChunk") &&
                           library.Find(mixer.playChannelTimed, "Mix_PlayChannelTimed") &&
                           library.Find(mixer.haltChannel, "Mix_HaltChannel") &&
                           library.Find(mixer.pause, "Mix_Pause") && library.Find(mixer.resume, "Mix_Resume") &&
                           library.Find(mixer.playing, "Mix_Playing") && library.Find(mixer.volume, "Mix_Volume");
        if (!found) return missing(library.Error());
        return mixer;
    }

private:
    static std::optional<Mixer> missing(const std::string& reason) {
        Log::Info(fmt::format("There is no sound mixer, so the app is silent: {}", reason));
        return std::nullopt;
    }
};

}  // namespace

/// The sound device, open for as long as a sample or a voice needs it. The device is looked for as the app starts,
/// and the mixer loaded and opened when a sound first plays. After a while with no sound the device is closed, since
/// its thread would otherwise wake many times a second to mix silence; the next sound opens it again.
class MixerSpeakers::Output : public std::enable_shared_from_this<Output> {
public:
    ~Output() {
        if (deviceOpen) mixer->closeAudio();
        if (mixer) mixer->quit();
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

    /// Opens the device ahead of a sound that may come, and closes it again after a silence if none does. The mixer
    /// and its decoders are loaded only for a sound. Main thread only.
    void OpenAhead() {
        if (!mixedBefore) return;
        BeginMixing();
        if (std::ranges::find(taken, true) == taken.end()) restLater();
    }

    // SDL_mixer would hand out a channel whose sound is over while that sound's voice still controls it.
    std::optional<int> TakeChannel() {
        const auto free = std::ranges::find(taken, false);
        if (free == taken.end()) return std::nullopt;
        *free = true;
        return free - taken.begin();
    }

    void ReturnChannel(int channel) {
        mixer->haltChannel(channel);
        taken.at(channel) = false;
        if (std::ranges::find(taken, true) == taken.end()) restLater();
    }

    /// Main thread only. A sample decodes only while the device is open, so the device waits for it.
    void BeginDecoding() { ++decoding; }
    /// Any thread.
    void EndDecoding() { --decoding; }

    /// Set before `readiness` first turns ready.
    std::optional<Mixer> mixer;
    std::atomic<Readiness> readiness = Readiness::Pending;
    /// Held while the device opens or closes, and while the mixer's shared state is read or freed outside the
    /// device's own thread; never on the main thread while a voice plays.
    std::mutex deviceWork;

private:
    void restLater() {
        if (resting) resting->Cancel();
        resting = PostAfterCancellable(SecondsOfSilenceBeforeClosing, [weak = weak_from_this()] {
            if (const auto self = weak.lock()) self->rest();
        });
    }

    void rest() {
        resting = nullptr;
        if (std::ranges::find(taken, true) != taken.end()) return;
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
                if (wantOpen == deviceOpen) {
                    if (deviceOpen) readiness = Readiness::Ready;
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
        constexpr int FramesPerBuffer = 2048;
        if (!mixer) mixer = Mixer::Load();
        if (!mixer) return false;
        if (mixer->openAudio(48000, AUDIO_S16SYS, 2, FramesPerBuffer) != 0) {
            silent(Mix_GetError());
            return false;
        }
        mixer->allocateChannels(static_cast<int>(taken.size()));
        deviceOpen = true;
        return true;
    }

    void closeDevice() {
        mixer->closeAudio();
        deviceOpen = false;
    }

    void silent(const char* reason) {
        Log::Info(fmt::format("There is no sound device, so the app is silent: {}", reason));
        readiness = Readiness::Failed;
    }

    std::atomic<bool> deviceFound = false;
    /// Main thread only.
    bool mixedBefore = false;
    /// With `readiness`, changed under it.
    std::mutex mutex;
    bool wantOpen = false;
    /// Under `deviceWork`.
    bool deviceOpen = false;
    std::array<bool, 32> taken{};
    std::atomic<int> decoding = 0;
    DelayPtr resting;
};

/// A clip in the device's own format.
class MixerSpeakers::Sample : public std::enable_shared_from_this<Sample> {
public:
    Sample(std::shared_ptr<Output> output, const AudioClip& clip)
        : output(std::move(output)), name(clip.Name()), bytes(clip.bytes) {}
    ~Sample() {
        if (!chunk) return;
        const std::scoped_lock busy(output->deviceWork);
        output->mixer->freeChunk(chunk);
    }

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

    Mixer& mixer() const { return *output->mixer; }

    const std::shared_ptr<Output> output;
    Mix_Chunk* chunk = nullptr;

private:
    void decode() {
        const std::scoped_lock busy(output->deviceWork);
        chunk = mixer().loadWav(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), SDL_TRUE);
        if (chunk) {
            fitBuffer(*chunk);
        } else {
            Log::Warning(fmt::format("The sound \"{}\" is damaged: {}", name, Mix_GetError()));
        }
        readiness = chunk ? Readiness::Ready : Readiness::Failed;
    }

    // The mixer converts a sound into a buffer sized for its converter's worst case, several times what the converted
    // sound takes, and keeps all of it.
    static void fitBuffer(Mix_Chunk& chunk) {
        if (chunk.allocated == 0 || chunk.alen == 0) return;
        if (auto* fitted = static_cast<Uint8*>(SDL_realloc(chunk.abuf, chunk.alen))) chunk.abuf = fitted;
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
        if (std::exchange(isPaused, paused) != paused) paused ? mixer().pause(*channel) : mixer().resume(*channel);
        return mixer().playing(*channel) != 0;
    }

private:
    bool tryToBegin(float volume, bool paused) {
        const Readiness readiness = sample->Prepare();
        if (readiness == Readiness::Pending || paused) return true;
        if (readiness == Readiness::Ready) channel = sample->output->TakeChannel();
        if (!channel) return loop;
        setVolume(volume);
        return mixer().playChannelTimed(*channel, sample->chunk, loop ? -1 : 0, -1) >= 0;
    }

    void setVolume(float volume) { mixer().volume(*channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME))); }
    Mixer& mixer() const { return sample->mixer(); }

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

void MixerSpeakers::Prepare() {
    output->OpenAhead();
}

std::unique_ptr<Voice> MixerSpeakers::Start(const AudioClip& clip, bool loop) {
    std::shared_ptr<Sample>& sample = samples[clip.InstanceID()];
    if (!sample) sample = std::make_shared<Sample>(output, clip);
    return std::make_unique<MixerVoice>(sample, loop);
}

}  // namespace kvr::engine
