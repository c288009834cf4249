/*
 * Checks the app's sound players and volume settings by what reaches the simulated speakers. The
 * fixture launches the app and builds an audio controller with two sounds, tap and chime; the
 * tests then drive components directly and compare the list of sounds played. That list grows
 * until it is cleared, so tests that loop over cases clear it at the start of each round. Volumes
 * are read from the controller's categories after a step has let a change take effect.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/audio/audio_ducking.h"
#include "app/audio/game_audio_resolver.h"
#include "app/audio/sound_players.h"
#include "app/audio/tamble_audio_controller.h"
#include "app/audio/ui_pointer_sounds.h"
#include "app/preferences/prefs.h"
#include "engine/audio/audio_controller.h"
#include "support/app/app_test.h"
#include "support/logged.h"

namespace kvr::app {
namespace {

using namespace engine;
using namespace ::testing;
using namespace kvr::testing;

class SoundTest : public AppTest {
public:
    void SetUp() override {
        Launch();
        // The entry with "each" stands for one item per name, so tap and chime both belong to UI,
        // which lies below SFX. Music has no items and serves for its volume alone.
        audio =
            Build(R"({"GameAudioResolver": {"folder": "sounds"}, "AudioController": {"resolver": ".", "categories": [
            {"name": "Music"}, {"name": "SFX"},
            {"name": "UI", "parent": "SFX", "items": [{"each": ["tap", "chime"], "name": "$item", "subItems": [["$item"]]}]}
        ]}})")
                ->GetComponent<AudioController>();
    }

    std::vector<std::string> Played() const { return device->speakers.Played(); }
    float Volume(const char* category) const { return audio->FindCategory(category)->volume; }

    Ref<AudioController> audio;
};

TEST_F(SoundTest, APlayCommandLastsAsLongAsItsSound) {
    // A command without a sound name is done as soon as it is started.
    EXPECT_TRUE(Start(AudioUtil::PlayCommand(""))->IsDone());
    const RoutineHandle playing = Start(AudioUtil::PlayCommand("tap"));
    // The tap is still sounding after 0.2 seconds and is over by 0.4, so the command has to end
    // between the two checks.
    StepFor(0.2F);
    EXPECT_FALSE(playing->IsDone());
    StepFor(0.2F);
    EXPECT_TRUE(playing->IsDone());
}

TEST_F(SoundTest, AControlSoundsOnlyWhileItIsUsableAndThePointerIsOnIt) {
    const auto sounds = Build(R"({"Button": {}, "UIPointerSounds": {"downSound": "tap", "upSound": "chime"}})")
                            ->GetComponent<UIPointerSounds>();
    PointerEventData pointer;
    pointer.eligibleForClick = true;
    sounds->OnPointerEnter(pointer);
    sounds->OnPointerDown(pointer);
    sounds->OnPointerUp(pointer);
    sounds->OnPointerExit(pointer);
    // From here on only the submit sounds, with the down sound: the pointer has left before this
    // release, and the last press meets a control that is not interactable.
    sounds->OnPointerUp(pointer);
    sounds->OnSubmit(pointer);
    sounds->GetComponent<Selectable>()->SetInteractable(false);
    sounds->OnPointerDown(pointer);
    EXPECT_THAT(Played(), ElementsAre(HasSubstr("tap"), HasSubstr("chime"), HasSubstr("tap")));
}

TEST_F(SoundTest, AControlSelectedWhileNoAudioControllerStandsIsSelectedInSilence) {
    const auto sounds = Build(R"({"Button": {}, "UIPointerSounds": {"selectSound": "tap", "downSound": "chime"}})")
                            ->GetComponent<UIPointerSounds>();
    // The control outlives the audio controller here, so its handlers have to cope with finding
    // none.
    DestroyImmediate(audio->sceneObject());
    BaseEventData selected;
    EXPECT_NO_THROW(sounds->OnSelect(selected));
    PointerEventData pointer;
    EXPECT_NO_THROW(sounds->OnPointerDown(pointer));
    EXPECT_THAT(Played(), IsEmpty());
}

TEST_F(SoundTest, IndexesOutOfRangeAndSkippedOrCalledOffSoundsStaySilent) {
    const auto byIndex = Add<AnimationPlaySoundByIndex>();
    byIndex->sounds = {"tap"};
    // Index 1 is just past the single sound and is ignored, whereas a negative index throws.
    byIndex->PlaySound(1);
    EXPECT_THROW(byIndex->PlaySound(-1), ArgumentOutOfRangeException);
    TambleAudioUtil::SetMatchStartAudioSkip(true);
    // Index 0 is valid, so the silence comes from the switch, which this player heeds unless told
    // otherwise.
    byIndex->PlaySound(0);

    // Both sounds are due after one second. The tap is called off at 0.9, so at 1.1 only the chime
    // has played, and it does so although the match start switch is still on.
    Build(R"({"PlayAudioSoundWithDelay": {"soundName": "chime", "delay": 1}})");
    const auto calledOff = Build(R"({"PlayAudioSoundWithDelay": {"soundName": "tap", "delay": 1}})");
    StepFor(0.9F);
    EXPECT_THAT(Played(), IsEmpty());
    calledOff->GetComponent<PlayAudioSoundWithDelay>()->Stop();
    StepFor(0.2F);
    EXPECT_THAT(Played(), ElementsAre(HasSubstr("chime")));
}

TEST_F(SoundTest, TheMatchStartSwitchSilencesOnlyThePlayersThatHeedIt) {
    const auto byName = Add<PlaySoundByName>();
    const auto byIndex = Add<AnimationPlaySoundByIndex>();
    byIndex->sounds = {"chime"};
    const struct {
        bool heeds;
        bool skip;
        // A player is silent only when it heeds the switch and the switch is on. In the other
        // three rows each of the two players adds one sound, hence the 2 below.
        bool plays;
    } rows[] = {{true, true, false}, {false, true, true}, {true, false, true}, {false, false, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << "heeds " << row.heeds << ", skip " << row.skip);
        device->speakers.sounds.clear();
        TambleAudioUtil::SetMatchStartAudioSkip(row.skip);
        byName->conditionallySkipMatchStartAudio = byIndex->conditionallySkipMatchStartAudio = row.heeds;
        byName->PlaySound("tap");
        byIndex->PlaySound(0);
        EXPECT_EQ(Played().size(), row.plays ? 2U : 0U);
    }

    // Without the audio controller, the game layer's way plays nothing and does not fail.
    TambleAudioUtil::SetMatchStartAudioSkip(false);
    device->speakers.sounds.clear();
    DestroyImmediate(audio->sceneObject());
    EXPECT_NO_THROW(byName->PlaySound("tap"));
    EXPECT_FALSE(TambleAudioUtil::Play("tap", Vector3(1, 2, 3)));
    EXPECT_THAT(Played(), IsEmpty());
}

TEST_F(SoundTest, ASourceSetOnceTheDefaultOneServesIsRefused) {
    // Counts the plays that reach it and returns no sound. A count of zero at the end proves that
    // it was never put to use for playing.
    struct Counting final : IAudioUtilSource {
        PlayingSound Play(const std::string&, const SoundParent&) override { return ++plays, nullptr; }
        PlayingSound Play(const std::string&, Vector3, const SoundParent&) override { return ++plays, nullptr; }
        std::shared_ptr<PlayAudioCommand> PlayCommand(const std::string&, const SoundParent&) override {
            return nullptr;
        }
        std::shared_ptr<PlayAudioCommand> PlayCommand(const std::string&, Vector3, const SoundParent&) override {
            return nullptr;
        }
        int plays = 0;
    };
    // This first play brings the default source into service, so the later SetSource is refused
    // with a logged message and the chime still goes to the speakers.
    AudioUtil::Play("tap");
    const auto counting = std::make_shared<Counting>();
    AudioUtil::SetSource(counting);
    EXPECT_EQ(Logged::Take("IAudioUtilSource is not null!"), 1);
    AudioUtil::Play("chime");
    EXPECT_EQ(counting->plays, 0);
    EXPECT_THAT(Played(), ElementsAre(HasSubstr("tap"), HasSubstr("chime")));
}

TEST_F(SoundTest, AClipThatCannotBeHadIsNamedInAWarningByItsWholeKey) {
    const auto resolver = audio->GetComponent<GameAudioResolver>();
    // The key in the warning includes the resolver's folder: the reference ghost is reported as
    // sounds/ghost.
    for (const auto& [reference, key] : {std::pair<std::string, std::string>{"ghost", "sounds/ghost"}, {"", ""}}) {
        SCOPED_TRACE(reference);
        AudioSubItem item{.clipReference = reference};
        resolver->Resolve(item, nullptr);
        EXPECT_FALSE(item.clip);
        std::vector<std::string> warnings;
        // Other entries may stand in the log too, so those of the audio controller are picked out
        // by their prefix.
        for (const LogEntry& entry : Logged::TakeAll()) {
            if (entry.text.starts_with("[AudioController]")) warnings.push_back(entry.text);
        }
        EXPECT_THAT(warnings, ElementsAre("[AudioController] Could not load audio reference:" + key));
    }
}

TEST_F(SoundTest, AControlPlaysItsExitSoundWhenDisabledThoughThePointerNeverCameIn) {
    const auto control = Build(R"({"Button": {}, "UIPointerSounds": {"exitSound": "chime"}})");
    // No pointer event was sent before this, so disabling alone is enough to set off the exit
    // sound.
    control->SetActive(false);
    EXPECT_THAT(Played(), ElementsAre(HasSubstr("chime")));
}

TEST_F(SoundTest, ALoopEndsWhenStoppedAndWhenDisabledOnlyIfItSaysSo) {
    for (const bool stopsWhenDisabled : {true, false}) {
        SCOPED_TRACE(stopsWhenDisabled);
        device->speakers.sounds.clear();
        const auto looping = Add<LoopSound>();
        looping->loop = "tap";
        looping->stopLoopingWhenDisabled = stopsWhenDisabled;
        looping->StartLooping();
        // The second start adds a second sound and the component goes on to control that one. This
        // is why the checks after the first look at index 1.
        looping->StartLooping();
        Step();
        ASSERT_EQ(Played().size(), 2U);
        EXPECT_FALSE(device->speakers.sounds[0]->ended) << "a second start leaves the first sound playing";
        looping->sceneObject().SetActive(false);
        Step();
        EXPECT_EQ(device->speakers.sounds[1]->ended, stopsWhenDisabled);
        // When disabling did not end the loop, the explicit stop has to; in the other round the
        // sound has already ended and stays so.
        looping->sceneObject().SetActive(true);
        looping->StopLooping();
        Step();
        EXPECT_TRUE(device->speakers.sounds[1]->ended);
    }
}

TEST_F(SoundTest, AChangedSettingIsHeardAtOnceAndStoredOnlyWhenSaved) {
    const auto controller = Add<TambleAudioController>();
    Step();
    AudioPreferencesModel& model = *controller->Model;
    // 0.5 is the value the setting already has, so writing it again does not count as a change.
    model.SetSFXVolume(0.5F);
    EXPECT_FALSE(model.UnsavedChanges());

    // The volume is limited to 1, and UI shows it because it follows SFX. Muting brings Music to 0
    // without losing its volume, which is back at 0.5 after the revert.
    model.SetSFXVolume(1.7F);
    model.SetMusicMuted(true);
    Step();
    EXPECT_EQ(Volume("UI"), 1);
    EXPECT_EQ(Volume("Music"), 0);
    model.Revert();
    Step();
    EXPECT_EQ(Volume("Music"), 0.5F);

    // The preference keeps 0.5 until Save, though the model already holds 0.25.
    model.SetMusicVolume(0.25F);
    EXPECT_EQ(Prefs::Get().MusicVolume.Get(), 0.5F);
    model.Save();
    EXPECT_EQ(Prefs::Get().MusicVolume.Get(), 0.25F);
}

TEST_F(SoundTest, DuckingRampsOnlyTheMusic) {
    const auto controller = Add<TambleAudioController>();
    const auto ducking = Add<AudioCategoryDuckingDictionary>()->GetConfiguration(*audio->FindCategory("UI")).value();
    // The ramp takes one second and leads Music from 0.5 down to 0.125. Halfway it stands near
    // 0.3125, and the tolerance of 0.02 allows for the length of a frame.
    controller->Duck(ducking.DuckPercent(), 1);
    StepFor(0.5F);
    EXPECT_NEAR(Volume("Music"), 0.31F, 0.02F);
    StepFor(1);
    EXPECT_EQ(Volume("Music"), 0.125F);
    EXPECT_EQ(Volume("UI"), 0.5F);
    // A duration of zero brings the volume back within the next step.
    controller->Unduck(0);
    Step();
    EXPECT_EQ(Volume("Music"), 0.5F);
}

}  // namespace
}  // namespace kvr::app
