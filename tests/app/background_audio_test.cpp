/*
 * Plays tracks, which are sequences of sounds, on a named channel and checks what the speakers
 * received. The fixture builds a channel with two tracks, one of them with an empty item in the
 * middle; the tests ask for tracks by component or by call and then step long enough for whole
 * sequences.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/audio/background_audio.h"
#include "support/app/app_test.h"
#include "support/logged.h"

namespace kvr::app {
namespace {

using namespace engine;
using namespace ::testing;
using namespace kvr::testing;

class BackgroundAudioTest : public AppTest {
public:
    void SetUp() override {
        Launch();
        audio = Build(R"({"tag": "FastFind", "GameAudioResolver": {"folder": "sounds"},
            "AudioController": {"resolver": ".", "categories": [
                {"name": "Music", "items": [{"each": ["tap", "chime"], "name": "$item", "subItems": [["$item"]]}]}]},
            "BackgroundAudio": {"channels": [{"name": "Music", "tracks": [
                {"name": "Menu", "sequence": ["tap", "chime"]}, {"name": "Gappy", "sequence": ["chime", "", "tap"]}]}]}})")
                    ->GetComponent<BackgroundAudio>();
    }

    std::vector<std::string> Played() const { return device->speakers.Played(); }

    Ref<BackgroundAudio> audio;
};

TEST_F(BackgroundAudioTest, ATrackPlaysThroughOnceHoweverOftenItIsAskedFor) {
    // Start and creation both ask for the Menu track, and the differing case of the names does not
    // matter. The sequence is still heard just once.
    Build(
        R"({"PlayTrackOnStart": {"channel": "music", "track": "MENU"}, "PlayTrackOnBehaviourEvent": {"trackDataArray": [
        ["Created", "Music", "Menu"], ["Started", "Music", ""], ["Disabled", "", "Gappy"]]}})");
    StepFor(2);
    EXPECT_THAT(Played(), ElementsAre(HasSubstr("tap"), HasSubstr("chime")));
    // Asked for again after it has ended, the track starts anew. The stop comes before its second
    // sound, so the total is 2 + 1 = 3.
    audio->PlayTrack("Music", "Menu");
    audio->StopChannel("Music");
    StepFor(2);
    EXPECT_EQ(Played().size(), 3U);
    EXPECT_EQ(audio->GetChannels()[0].ActiveTrack(), "Menu");
}

TEST_F(BackgroundAudioTest, AnotherTrackTakesTheChannelAndMistakesAreLogged) {
    audio->PlayTrack("Music", "Menu");
    // Gappy replaces Menu after its tap, skips the empty item and plays chime and tap. The
    // mistaken calls that follow leave it playing.
    audio->PlayTrack("Music", "Gappy");
    audio->PlayTrack("Music", "Battle");
    audio->PlayTrack("Music", "");
    audio->StopChannel("Wind");
    StepFor(2);
    EXPECT_THAT(Played(), ElementsAre(HasSubstr("tap"), HasSubstr("chime"), HasSubstr("tap")));
    for (const char* text :
         {"Track Gappy contains empty elements!", "empty item at index 1", "Track must be specified.",
          "Channel Music does not contain track Battle", "Channel Wind could not be found."}) {
        EXPECT_EQ(Logged::Take(text), 1) << text;
    }
}

}  // namespace
}  // namespace kvr::app
