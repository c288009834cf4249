/*
 * Plays clips through SdlSpeakers on SDL's "dummy" and "disk" drivers, so no sound hardware is
 * needed. The disk driver writes the mixed sound to a file, which the tests read back to learn
 * whether anything was heard. Whether the device is open is judged by its thread in /proc. The
 * tests of idle closing step the engine's time and then wait for that thread to come or go.
 */
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/desktop/sdl_speakers.h"
#include "engine/files/files.h"
#include "engine/routines/worker.h"
#include "support/engine_test.h"
#include "support/source_folder.h"

namespace kvr::engine {
namespace {

class SdlSpeakersTest : public testing::EngineTest {
protected:
    // The environment belongs to the whole process, so a driver left set would reach the tests
    // that follow.
    ~SdlSpeakersTest() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    // Both variables must be set before Open, since SDL takes its driver and the output file from
    // them.
    void open(const char* driver) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
        speakers->Open();
    }

    static bool vorbisIsLoaded() {
        void* vorbis = dlopen("libvorbisfile.so.3", RTLD_LAZY | RTLD_NOLOAD);
        if (vorbis) dlclose(vorbis);
        return vorbis != nullptr;
    }

    /// Whether the device's own thread, which mixes while the device is open, is there.
    static bool deviceThreadRuns() {
        for (const auto& thread : std::filesystem::directory_iterator("/proc/self/task")) {
            // A thread may end between the listing and the reading.
            std::string name;
            // A thread that has ended leaves the name empty, which matches nothing and is passed
            // over.
            std::ifstream(thread.path() / "comm") >> name;
            if (name.starts_with("SDLAudio")) return true;
        }
        return false;
    }

    // Update returns true while the sound goes on. A voice passed as a temporary lives until this
    // returns, so it is released as soon as its sound has ended.
    bool playsToItsEnd(const std::unique_ptr<Voice>& voice) {
        return WaitFor([&] { return !voice->Update(1, false); });
    }

    const std::filesystem::path recording = folder.Path() / "heard.raw";
    const Ref<AudioClip> tap = Resources::Load<AudioClip>("sounds/tap");
    // Optional, so that a test can destroy the speakers early and then read the recording.
    // Declared last, so that otherwise they are destroyed before the clip and the path.
    std::optional<SdlSpeakers> speakers{std::in_place};
};

TEST_F(SdlSpeakersTest, TheVorbisDecoderIsLoadedOnlyWhenAnOggSoundIsFirstPlayed) {
    // In a process of its own, started afresh, where no earlier test can have loaded it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs the test from its start, so it reads this file too; its first check therefore
    // also shows that creating the clip does not load the decoder.
    const auto tone =
        Asset::Create<AudioClip>(Files::ReadAll(testing::SourceFolder() / "tests/engine/desktop/tone.ogg"));
    EXPECT_EXIT(
        {
            if (vorbisIsLoaded()) std::_Exit(1);
            open("dummy");
            if (!playsToItsEnd(speakers->Start(*tap, false))) std::_Exit(2);
            if (vorbisIsLoaded()) std::_Exit(3);
            if (!playsToItsEnd(speakers->Start(*tone, false))) std::_Exit(4);
            std::_Exit(vorbisIsLoaded() ? 0 : 5);
        },
        ::testing::ExitedWithCode(0), "")
        << "1: loaded at the start, 2: the tap did not play, 3: loaded by a WAV sound, 4: the tone did not play, "
           "5: played unloaded";
}

TEST_F(SdlSpeakersTest, ASoundStartedBeforeTheDeviceOpensIsHeard) {
    auto voice = speakers->Start(*tap, false);
    // Without a device the voice must report that it is still playing, or its owner would drop it
    // before it could be heard.
    EXPECT_TRUE(voice->Update(1, false));
    open("disk");
    // Forgetting the clips must not cut off a voice that is still using one.
    speakers->ForgetClips();
    ASSERT_TRUE(playsToItsEnd(voice));

    voice.reset();
    speakers.reset();
    EXPECT_NE(Files::ReadAll(recording).find_first_not_of('\0'), std::string::npos);
}

TEST_F(SdlSpeakersTest, ASoundIsHeardToItsLastSample) {
    open("disk");
    auto voice = speakers->Start(*tap, false);
    ASSERT_TRUE(playsToItsEnd(voice));
    voice.reset();
    // The speakers go before the file is read, so that the recording is complete.
    speakers.reset();
    const std::string heard = Files::ReadAll(recording);
    const std::size_t first = heard.find_first_not_of('\0');
    ASSERT_NE(first, std::string::npos);
    // The tap sounds for 2,522 of its samples at 32 kHz: 15,132 bytes at 48 kHz in 16-bit stereo.
    EXPECT_GT(heard.find_last_not_of('\0') - first, 14'000);
}

TEST_F(SdlSpeakersTest, TheDeviceClosesAfterAWhileOfSilenceAndOpensAgainForTheNextSound) {
    open("disk");
    ASSERT_TRUE(playsToItsEnd(speakers->Start(*tap, false)));
    StepFor(1.5F);
    // Lets any background work finish first; otherwise a close already under way could go
    // unnoticed by the next check.
    Worker::JoinAll();
    EXPECT_TRUE(deviceThreadRuns()) << "closed too soon";
    // Brings the silence to 2.5 s, so the device's limit must lie between 1.5 and 2.5 s.
    StepFor(1);
    EXPECT_TRUE(WaitFor([] { return !deviceThreadRuns(); })) << "still open after 2.5 s of silence";

    // Opening the device again starts its recording afresh.
    auto voice = speakers->Start(*tap, false);
    ASSERT_TRUE(playsToItsEnd(voice));
    EXPECT_TRUE(deviceThreadRuns());
    voice.reset();
    speakers.reset();
    // As the recording began afresh, what is heard here comes from the second sound.
    EXPECT_NE(Files::ReadAll(recording).find_first_not_of('\0'), std::string::npos);
}

TEST_F(SdlSpeakersTest, OnceASoundHasPlayedAPressOpensTheClosedDeviceAheadUntilAnotherSilence) {
    open("disk");
    Worker::JoinAll();
    speakers->Prepare();
    // Gives a wrongly started opening the time to show itself before the check that there is none.
    Worker::JoinAll();
    EXPECT_FALSE(deviceThreadRuns()) << "opened before any sound";

    ASSERT_TRUE(playsToItsEnd(speakers->Start(*tap, false)));
    StepFor(2.5F);
    ASSERT_TRUE(WaitFor([] { return !deviceThreadRuns(); }));
    speakers->Prepare();
    EXPECT_TRUE(WaitFor([] { return deviceThreadRuns(); })) << "not opened ahead";
    // No sound follows Prepare, so the silence is counted from the opening itself.
    StepFor(1.5F);
    Worker::JoinAll();
    EXPECT_TRUE(deviceThreadRuns()) << "closed too soon";
    StepFor(1);
    EXPECT_TRUE(WaitFor([] { return !deviceThreadRuns(); })) << "still open after 2.5 s without a sound";
}

TEST_F(SdlSpeakersTest, ADamagedSoundIsOneLogLine) {
    open("dummy");
    // Twenty bytes are too few for a WAV header.
    const auto damaged = Asset::Create<AudioClip>(tap->bytes->substr(0, 20));
    EXPECT_TRUE(playsToItsEnd(speakers->Start(*damaged, false)));
    // The second play of the same clip must end as well, but add no second log line.
    EXPECT_TRUE(playsToItsEnd(speakers->Start(*damaged, false)));
    EXPECT_EQ(testing::Logged::Take("is damaged"), 1);
}

TEST_F(SdlSpeakersTest, WithoutADeviceSoundsEndAndLoopsGoOnInSilence) {
    open("no such driver");
    EXPECT_TRUE(playsToItsEnd(speakers->Start(*tap, false)));
    // A loop has no end to reach, so one update that still reports playing is enough.
    EXPECT_TRUE(speakers->Start(*tap, true)->Update(1, false));
}

}  // namespace
}  // namespace kvr::engine
