/*
 * Plays items through an AudioController built from JSON and reads volume, pause and end from the
 * test device's speakers. Time moves by stepping frames, which carries the fades and ends sounds.
 */
#include "engine/audio/audio_controller.h"
#include "engine/assets/resources.h"
#include "support/engine_test.h"

namespace kvr::engine {
namespace {

class AudioControllerTest : public testing::EngineTest {
protected:
    AudioControllerTest() {
        WriteAsset("test/click.wav", "");
        // SFX and UI name each other as parent, so working out a volume must count each once and
        // stop.
        Build(R"({"AudioController": {"categories": [
            {"name": "SFX", "volume": 0.5, "parent": "UI"},
            {"name": "UI", "parent": "SFX", "items": [
                {"name": "click", "subItems": [["test/click"]], "volume": 0.8},
                {"name": "lost", "subItems": [["test/lost"]]}]},
            {"name": "Music", "items": [{"name": "theme", "subItems": [["test/click"]], "loop": true}]}]}})");
        audio = AudioController::Instance();
    }

    // Sounds are numbered in the order they started; an index beyond the last one throws.
    const testing::TestSpeakers::Sound& heard(int index) const { return *device->speakers.sounds.at(index); }

    Ref<AudioController> audio;
};

TEST_F(AudioControllerTest, ASoundFollowsEveryVolumeAboveItAndGoesWhenItEnds) {
    const auto sound = audio->Play("click");
    // Item 0.8 * UI 1 * SFX 0.5 = 0.4. Halving both UI and the master volume later gives 0.1.
    EXPECT_FLOAT_EQ(heard(0).volume, 0.4F);

    audio->SetCategoryVolume("UI", 0.5F);
    Audio::SetMasterVolume(0.5F);
    Step();
    EXPECT_FLOAT_EQ(heard(0).volume, 0.1F);
    EXPECT_TRUE(sound->IsPlaying());

    StepFor(device->speakers.clipSeconds);
    EXPECT_FALSE(sound);
    EXPECT_EQ(audio->transform().ChildCount(), 0);
}

TEST_F(AudioControllerTest, MusicFadesOutAndInAndGivesWayToTheNext) {
    const auto first = audio->PlayMusic("theme");
    audio->PauseMusic(1);
    StepFor(0.5F);
    EXPECT_FLOAT_EQ(heard(0).volume, 0.5F);
    // Halfway through the fade the music still runs; the pause itself comes at the fade's end, and
    // a paused sound still counts as playing.
    EXPECT_FALSE(heard(0).paused);
    StepFor(0.5F);
    EXPECT_TRUE(heard(0).paused && first->IsPlaying());

    audio->UnpauseMusic(1);
    StepFor(1);
    EXPECT_FLOAT_EQ(heard(0).volume, 1);

    const auto second = audio->PlayMusic("theme");
    StepFor(audio->musicChangeSeconds);
    EXPECT_TRUE(heard(0).ended);
    audio->StopMusic();
    EXPECT_FALSE(second->IsPlaying());
}

TEST_F(AudioControllerTest, ASoundOutlastsUnloadingButNotItsParent) {
    const auto parent = NewObject();
    // The theme loops, so it does not end by itself and what ends it here is the parent.
    audio->PlayAt("theme", {1, 2, 3}, parent->transform());
    audio->UnloadAllAudioClips();
    Resources::UnloadUnused();
    Step(2);
    EXPECT_FALSE(heard(0).ended);
    EXPECT_TRUE(audio->Play("theme"));

    parent->SetActive(false);
    EXPECT_TRUE(heard(0).ended);
    EXPECT_FALSE(audio->Play("theme", parent->transform()));
}

TEST_F(AudioControllerTest, AnUnknownItemOrAMissingFileIsOneLogLine) {
    // The first name is in no category; the second is, but its file does not exist.
    for (const char* item : {"unknown", "lost"}) {
        EXPECT_FALSE(audio->Play(item));
        EXPECT_EQ(testing::Logged::Take(item), 1);
    }
}

}  // namespace
}  // namespace kvr::engine
