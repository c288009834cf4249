/*
 * Plays conversations in the scene's speech bubble and follows them frame by frame: typing, taps,
 * change of speaker, hiding and the signals sent on the way. Most tests build a short conversation
 * with lines, put it into the scene's talk component with play and run the cut-scene "talk", so a
 * conversation's own end signal and the cut-scene's "TalkDone" both land in signals. Their order
 * there tells whether a speech was closed before or after the cut-scene ended. Text is looked up
 * by key, with variants for phone and gamepad.
 */
#include <gmock/gmock.h>

#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "engine/time/time.h"
#include "playmat/cues/input_type_cues.h"
#include "playmat/cutscenes/convo.h"
#include "playmat/cutscenes/cutscene.h"
#include "support/logged.h"
#include "support/playmat/playmat_test.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using namespace kvr::testing;
using ::testing::ElementsAre;

class SpeechTest : public PlaymatTest {
protected:
    // The localized texts are set before the scene loads, and the three references are looked up
    // only after it, since they point into the loaded scene. The keys ending in .switch and
    // .mobile are variants of playmat.talk.tap; the tests ask for the plain key and expect the
    // variant's text.
    SpeechTest() {
        core::L::Localizer().SetPairs({{"playmat.talk.welcome", "Welcome to the <b>table</b>."},
                                       {"playmat.talk.piles", "Three piles."},
                                       {"playmat.talk.reply", "Ready."},
                                       {"playmat.talk.tap", "Tap to go on."},
                                       {"playmat.talk.tap.switch", "Press A to go on."},
                                       {"playmat.talk.tap.mobile", "Tap the bubble to go on."}});
        LoadScene();
        manager = core::Finder::FindOrThrow<CutSceneManager>();
        renderer = core::Finder::FindOrThrow<ConvoRenderer>();
        talk = manager->CutSceneForKey("talk")->sceneObject().GetComponent<CutScenePlayConvo>();
        manager->vv->OnAnimationSignal.Add(&*manager, [this](std::string signal) { signals.push_back(signal); });
    }

    /// A conversation of one speech by the first speaker of the scene's talk.
    Convo lines(std::vector<std::string> keys, ConvoBehaviour behaviour, std::string endSignal = "Said") const {
        // Copying the scene's first speech keeps its speaker; only the end signal and the lines
        // are replaced. The scene's talk must have at least one speech. Calling this again after
        // play is fine, as the conversation put there by play has the same speaker in front.
        Convo convo{.speeches = {talk->convo.speeches.front()}, .behaviour = behaviour};
        convo.speeches.front().EndSignal = std::move(endSignal);
        convo.speeches.front().lines.clear();
        for (std::string& key : keys) convo.speeches.front().lines.push_back({std::move(key)});
        return convo;
    }
    // Overwrites the conversation of the scene's own component, so the change lasts for the rest
    // of the test. The cut-scene is then started by key, which is why "TalkDone" follows a
    // conversation that has run to its end.
    RoutineHandle play(Convo convo, bool blocking = false) {
        talk->convo = std::move(convo);
        talk->blocking = blocking;
        return commands::CommandUtil::Execute(manager->PlayCutScene("talk", nullptr));
    }
    // Both counts leave markup out: the welcome line has 21 characters without its bold tags.
    bool typedOut() const { return renderer->ShownCharacters() == renderer->label->CharacterCount(); }
    // The step after the tap lets a frame handle it, so callers can check the result straight
    // away.
    void tapBubble() {
        user.Tap(CentreOf("SpeechLayer/Speech/Bubble"));
        Step();
    }

    Ref<CutSceneManager> manager;
    Ref<ConvoRenderer> renderer;
    Ref<CutScenePlayConvo> talk;
    std::vector<std::string> signals;
};

TEST_F(SpeechTest, TheTalkTypesEachLineWaitsForTapsSwapsSpeakersAndHidesAtTheEnd) {
    const RoutineHandle run = commands::CommandUtil::Execute(manager->PlayCutScene("talk", nullptr));
    ASSERT_TRUE(StepUntil([&] { return !renderer->label->Text().empty(); }, 2));
    EXPECT_TRUE(renderer->ViewModel()->IsShowing());
    EXPECT_EQ(renderer->Speaker()->characterName, "Wren");
    EXPECT_EQ(renderer->label->Text(), "Welcome to the <b>table</b>.");

    tapBubble();  // still typing: not counted
    ASSERT_TRUE(StepUntil([&] { return typedOut(); }, 5));
    EXPECT_EQ(renderer->label->CharacterCount(), 21);
    // The tap made during typing must not be saved up: a second after the last letter the same
    // line is still there, and only a new tap moves on.
    StepFor(1);
    EXPECT_EQ(renderer->label->Text(), "Welcome to the <b>table</b>.");
    tapBubble();
    ASSERT_TRUE(StepUntil([&] { return renderer->label->Text() == "Three piles."; }, 1));
    // The first speech has two lines. Its signal is due after the second, so the change from one
    // line to the next sends nothing.
    EXPECT_TRUE(signals.empty());

    ASSERT_TRUE(StepUntil([&] { return typedOut(); }, 5));
    tapBubble();
    EXPECT_THAT(signals, ElementsAre("WrenDone"));
    // The bubble goes out for a quarter of a second before it moves to the next speaker's place.
    ASSERT_TRUE(StepUntil([&] { return !renderer->ConvoVisible(); }, 3));
    // Timing begins when the bubble is out of sight and ends when its place changes. The limit of
    // 0.24 leaves a hundredth of a second for frame steps and rounding.
    const float out = Time::Now();
    ASSERT_TRUE(StepUntil(
        [&] { return renderer->anim->GetInteger("Location") == static_cast<int>(ConvoLocation::UpperRight); }, 3));
    EXPECT_GE(Time::Now() - out, 0.24F);
    // Between two speakers there may be none, so the reference is tested before its name is read.
    ASSERT_TRUE(StepUntil([&] { return renderer->Speaker() && renderer->Speaker()->characterName == "Tobin"; }, 3));

    // The text is compared as well, because a fully typed earlier line would satisfy typedOut by
    // itself.
    ASSERT_TRUE(StepUntil([&] { return renderer->label->Text() == "Ready." && typedOut(); }, 5));
    StepFor(0.5F);
    EXPECT_FALSE(run->IsDone());
    tapBubble();
    ASSERT_TRUE(StepUntil([&] { return run->IsDone(); }, 2));
    // The last speaker's signal comes before the cut-scene's own, because this talk hides its
    // bubble before it finishes.
    EXPECT_THAT(signals, ElementsAre("WrenDone", "TobinDone", "TalkDone"));
    EXPECT_FALSE(renderer->ConvoVisible());
    EXPECT_FALSE(renderer->ViewModel()->IsShowing());
    EXPECT_EQ(renderer->anim->GetInteger("Location"), -1);
}

TEST_F(SpeechTest, TheTypewriterShowsALetterEverySecondFrameCountingNoMarkup) {
    const RoutineHandle run = play(lines({"playmat.talk.welcome"}, ConvoBehaviour::ContinueWithoutHiding));
    ASSERT_TRUE(StepUntil([&] { return renderer->ShownCharacters() == 1; }, 2));
    // One letter is showing here. Two more frames make it 1 + 2 / 2 = 2, and the ten after those 2
    // + 10 / 2 = 7.
    Step(2);
    EXPECT_EQ(renderer->ShownCharacters(), 2);
    Step(10);
    EXPECT_EQ(renderer->ShownCharacters(), 7);
    ASSERT_TRUE(StepUntil([&] { return run->IsDone(); }, 2));
    EXPECT_EQ(renderer->ShownCharacters(), 21);
}

TEST_F(SpeechTest, WithoutHidingTheLastLineNeedsNoTapAndTheBubbleStays) {
    const RoutineHandle run = play(lines({"playmat.talk.reply"}, ConvoBehaviour::ContinueWithoutHiding));
    ASSERT_TRUE(StepUntil([&] { return run->IsDone(); }, 2));
    EXPECT_TRUE(typedOut());
    EXPECT_TRUE(renderer->ConvoVisible());
    EXPECT_TRUE(renderer->ViewModel()->IsShowing());
    EXPECT_THAT(signals, ElementsAre("TalkDone"));  // the last speech's signal waits for the next show or hide

    // Hiding by hand after the talk has ended releases the signal that was held back, so "Said"
    // comes after "TalkDone" here.
    const RoutineHandle hide = Start(renderer->HideConvo());
    ASSERT_TRUE(StepUntil([&] { return hide->IsDone(); }, 2));
    EXPECT_THAT(signals, ElementsAre("TalkDone", "Said"));
    EXPECT_FALSE(renderer->ViewModel()->IsShowing());
}

TEST_F(SpeechTest, ANewShowStopsTheRunningOneMidLineAndSendsItsSignal) {
    play(lines({"playmat.talk.welcome"}, ConvoBehaviour::ContinueAndHide, "First"));
    ASSERT_TRUE(StepUntil([&] { return renderer->ShownCharacters() == 3; }, 2));
    const RoutineHandle second = play(lines({"playmat.talk.reply"}, ConvoBehaviour::ContinueWithoutHiding, "Second"));
    // No frame has passed since the second play, so the interrupted speech, at 3 of its 21
    // letters, sends its signal while the new one is being started. "TalkDone" is absent: the
    // first cut-scene has not reported its end by then.
    EXPECT_THAT(signals, ElementsAre("First"));
    ASSERT_TRUE(StepUntil([&] { return second->IsDone(); }, 2));
    EXPECT_EQ(renderer->label->Text(), "Ready.");
}

TEST_F(SpeechTest, ABlockingBubbleRefusesToHide) {
    const RoutineHandle run = play(lines({"playmat.talk.reply"}, ConvoBehaviour::ContinueWithoutHiding), true);
    ASSERT_TRUE(StepUntil([&] { return run->IsDone(); }, 2));
    // A refused hide is no failure to wait for: the routine is done on return, with bubble and
    // view model unchanged.
    const RoutineHandle hide = Start(renderer->HideConvo());
    EXPECT_TRUE(hide->IsDone());
    EXPECT_TRUE(renderer->ConvoVisible());
    EXPECT_TRUE(renderer->ViewModel()->IsShowing());
}

TEST_F(SpeechTest, RequiringInputWaitsForATapAlsoBeforeAnyLine) {
    CutSceneConvoRequiresInput& require = *manager->sceneObject().AddComponent<CutSceneConvoRequiresInput>();
    const RoutineHandle wait = commands::CommandUtil::Execute(require.GetCommand());
    StepFor(1);
    EXPECT_FALSE(wait->IsDone());
    // No conversation has been played, so the click goes to the renderer directly and not through
    // a tap on the bubble.
    renderer->OnClick();
    ASSERT_TRUE(StepUntil([&] { return wait->IsDone(); }, 1));
}

TEST_F(SpeechTest, RequiringInputDuringAnUnhiddenTalkMakesItWaitAndHide) {
    const RoutineHandle run = play(lines({"playmat.talk.reply"}, ConvoBehaviour::ContinueWithoutHiding));
    Step();
    // The demand arrives while the line is being typed and overrides ContinueWithoutHiding for
    // this run. The line now waits for a tap and the bubble hides, so "Said" precedes "TalkDone",
    // the reverse of a run without the demand.
    renderer->RequireInput();
    ASSERT_TRUE(StepUntil([&] { return typedOut(); }, 2));
    StepFor(1);
    EXPECT_FALSE(run->IsDone());
    tapBubble();
    ASSERT_TRUE(StepUntil([&] { return run->IsDone(); }, 2));
    EXPECT_FALSE(renderer->ConvoVisible());
    EXPECT_THAT(signals, ElementsAre("Said", "TalkDone"));
}

TEST_F(SpeechTest, APhoneReadsTheMobileVariantOfALine) {
    // The platform has to change before play, as the variant is chosen when the line is shown.
    device->profile.platform = RuntimePlatform::Android;
    play(lines({"playmat.talk.tap"}, ConvoBehaviour::ContinueWithoutHiding));
    EXPECT_TRUE(StepUntil([&] { return renderer->label->Text() == "Tap the bubble to go on."; }, 2));
}

TEST_F(SpeechTest, AGamepadReadsTheSwitchVariantOfALine) {
    user.Press(GamepadButton::South);
    // The steps give the scene time to notice that the gamepad is in use before a line is chosen.
    Step(2);
    play(lines({"playmat.talk.tap"}, ConvoBehaviour::ContinueWithoutHiding));
    EXPECT_TRUE(StepUntil([&] { return renderer->label->Text() == "Press A to go on."; }, 2));
}

TEST_F(SpeechTest, TheGamepadVariantFollowsTheInputTypeNotifier) {
    user.Press(GamepadButton::South);
    Step(2);
    // With the notifier gone the plain text is used, even though the last input came from the
    // gamepad. The step after it lets the removal take effect.
    Destroy(core::Finder::FindOrThrow<InputModuleTypeNotifier>());
    Step();
    play(lines({"playmat.talk.tap"}, ConvoBehaviour::ContinueWithoutHiding));
    EXPECT_TRUE(StepUntil([&] { return renderer->label->Text() == "Tap to go on."; }, 2));
}

TEST_F(SpeechTest, ATalkWithoutASpeechBubbleFails) {
    talk->convo = lines({"playmat.talk.reply"}, ConvoBehaviour::ContinueAndHide);
    Destroy(renderer);
    Step();
    const RoutineHandle run = commands::CommandUtil::Execute(talk->Play());
    EXPECT_TRUE(StepUntil([&] { return run->IsDone(); }, 1));
    EXPECT_TRUE(run->Failed());
    // Take removes what it counts: the same message logged by the second run below is again
    // counted as one, not two.
    EXPECT_EQ(Logged::Take("There is no speech bubble in the scene to show the conversation"), 1);

    // Inside a cut-scene the failure is the action's: the scene's talk logs it and goes on.
    const RoutineHandle scene = commands::CommandUtil::Execute(talk->GetCommand());
    EXPECT_TRUE(StepUntil([&] { return scene->IsDone(); }, 1));
    EXPECT_EQ(Logged::Take("There is no speech bubble in the scene to show the conversation"), 1);
}

TEST_F(SpeechTest, AStandingTypewriterShowsTheWholeLineAtOnce) {
    // A rate of zero or less can't give a time per letter, so the line must appear whole instead
    // of never finishing.
    for (const float rate : {0.0F, -5.0F}) {
        renderer->lettersPerSecond = rate;
        const RoutineHandle run = play(lines({"playmat.talk.welcome"}, ConvoBehaviour::ContinueWithoutHiding));
        ASSERT_TRUE(StepUntil([&] { return run->IsDone(); }, 1)) << rate;
        EXPECT_EQ(renderer->ShownCharacters(), 21) << rate;
    }
}

TEST_F(SpeechTest, ABubbleAnimatorOnAnotherObjectBecomesTheViewsAnimatorAtStart) {
    const auto bubble = NewObject("Bubble")->AddComponent<Animator>();
    const auto talker = NewObject("Talker")->AddComponent<ConvoRenderer>();
    // Set before the first step, since the view takes over this animator when it starts.
    talker->anim = bubble;
    Step();
    EXPECT_EQ(talker->Animator(), bubble);
}

TEST_F(SpeechTest, TextsNameTheSpeakersAndLines) {
    EXPECT_EQ(talk->ToString(), "Wren:playmat.talk.welcome");
    EXPECT_EQ(
        talk->convo.ToString(),
        "[Convo [ConvoSpeech Wren:playmat.talk.welcome,playmat.talk.piles,][ConvoSpeech Tobin:playmat.talk.reply,]]");
    talk->convo.SetLine("playmat.talk.tap", 1, 0);
    // There is no speech with index 5, and SetLine passes over it without an error or a new entry.
    talk->convo.SetLine("ignored", 5, 0);
    EXPECT_EQ(talk->convo.speeches[1].lines[0].line, "playmat.talk.tap");
    talk->convo.speeches.front().lines.clear();
    // The short text looks at the first speech only: the second still has its line, yet the result
    // is "Empty Convo".
    EXPECT_EQ(talk->ToString(), "Empty Convo");
}

}  // namespace
}  // namespace kvr::playmat
