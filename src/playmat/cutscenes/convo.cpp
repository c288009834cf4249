/*
 * Runs conversations in a speech bubble and offers them as cut-scene commands. Show starts
 * conversation() as a separate routine, which moves the bubble, swaps the portrait and awaits
 * showLine for each line; showLine types the text and then polls for the flag that OnClick sets.
 * The handle convoRoutine is the shared sign of activity: commands that wait poll Showing(), so
 * each way out of a running routine has to clear it or leave it done. The end signal is kept in a
 * member, so that a conversation cut short can still send it.
 */
#include "playmat/cutscenes/convo.h"

#include <algorithm>
#include <cmath>

#include "core/localization/l.h"
#include "core/platform/kvr_application.h"
#include "core/services/finder.h"
#include "engine/time/time.h"
#include "playmat/cues/input_type_cues.h"

namespace kvr::playmat {

using namespace engine;
using commands::AsCommand;
using commands::CommandPtr;

namespace {

// The animator's integer is the only record of the bubble's place; no member mirrors it.
constexpr const char* LocationParameter = "Location";
constexpr int NoLocation = -1;

std::string characterText(const Ref<ConvoCharacter>& character) {
    return character ? character->characterName : "";
}

}  // namespace

void ConvoCharacter::Describe(Type<ConvoCharacter>& type) {
    type.Base<Component>().Field("characterName", &ConvoCharacter::characterName);
}

// Has to run after spawning and before View() is used. A portrait without a ZindleView leaves
// View() null, which callers check for.
void ConvoCharacter::Init() {
    vv = GetComponent<boardview::ZindleView>();
    if (vv) vv->InitProperties();
    rectTransform().SetSizeDelta({0, 0});
}

void ConvoLine::Describe(Type<ConvoLine>& type) {
    type.Field("line", &ConvoLine::line);
}

void ConvoSpeech::Describe(Type<ConvoSpeech>& type) {
    type.Field("EndSignal", &ConvoSpeech::EndSignal)
        .Field("character", &ConvoSpeech::character)
        .Field("location", &ConvoSpeech::location)
        .Field("lines", &ConvoSpeech::lines);
}

std::string ConvoSpeech::ToString() const {
    std::string text = "[ConvoSpeech " + characterText(character) + ":";
    for (const ConvoLine& each : lines) text += each.line + ",";
    return text + "]";
}

void Convo::Describe(Type<Convo>& type) {
    type.Field("speeches", &Convo::speeches).Field("behaviour", &Convo::behaviour);
}

void Convo::SetLine(const std::string& key, std::size_t speechIndex, std::size_t lineIndex) {
    if (speechIndex >= speeches.size()) return;
    // Unlike the speech index, a line index out of range throws std::out_of_range.
    speeches[speechIndex].lines.at(lineIndex).line = key;
}

std::string Convo::ToString() const {
    std::string text = "[Convo ";
    for (const ConvoSpeech& speech : speeches) text += speech.ToString();
    return text + "]";
}

void ConvoRenderer::Describe(Type<ConvoRenderer>& type) {
    type.Base<boardview::ZindleView>()
        .Field("label", &ConvoRenderer::label)
        .Field("speakerContainer", &ConvoRenderer::speakerContainer)
        .Field("indicator", &ConvoRenderer::indicator)
        .Field("anim", &ConvoRenderer::anim)
        .Field("inputContextCreator", &ConvoRenderer::inputContextCreator)
        .Field("lettersPerSecond", &ConvoRenderer::lettersPerSecond)
        .Operation("OnClick", &ConvoRenderer::OnClick);
}

void ConvoRenderer::OnStart() {
    InitProperties();
    if (anim) setAnimator(anim);
    core::Finder::FindOrThrow(csm);
}

// Created on first use, so callers need not wait for OnStart, and the same instance is returned
// from then on.
const std::shared_ptr<ui::DialogRendererViewModel>& ConvoRenderer::ViewModel() {
    if (!viewModel) {
        viewData = data::DataComposition::Create();
        viewModel = viewData->Add(std::make_shared<ui::DialogRendererViewModel>());
    }
    return viewModel;
}

Routine ConvoRenderer::Show(Convo convo) {
    transform().SetAsLastSibling();
    ViewModel()->SetIsShowing(true);
    if (convoRoutine) convoRoutine->Stop();
    // Sent after the old routine is stopped and before the new one starts, which would overwrite
    // endSignal with that of its own first speech.
    sendPendingSignal();
    convoRoutine = StartRoutine(conversation(std::move(convo)));
    co_return;
}

// Takes the conversation by value: the routine outlives the call that started it, and the speech
// references below point into this copy.
Routine ConvoRenderer::conversation(Convo convo) {
    if (anim) anim->sceneObject().SetActive(true);
    promptComplete = false;
    readyToContinue = false;
    // Kept in a member rather than read from the copy, so that RequireInput can change the ending
    // while the conversation runs.
    behaviour = convo.behaviour;
    for (std::size_t index = 0; index < convo.speeches.size(); ++index) {
        const ConvoSpeech& speech = convo.speeches[index];
        // Set before the speech is read, so that Show or HideConvo can send it if they interrupt.
        endSignal = speech.EndSignal;
        const bool moreSpeeches = index + 1 < convo.speeches.size();
        // The bubble moves only while out of sight: the portrait leaves, the bubble hides, and
        // then the new place is set. After hidePortrait the place is -1, which no speech has, so
        // the next speech always takes this branch.
        if (static_cast<int>(speech.location) != location()) {
            if (speaker) {
                // Hiding forgets the portrait, yet its way out is what is awaited.
                const Ref<boardview::ZindleView> leaving = speaker->View();
                hidePortrait();
                if (leaving) co_yield leaving->WaitForSignal(Unblock);
            }
            if (anim && anim->GetBool(Visible)) {
                anim->SetBool(Visible, false);
                co_yield WaitForSeconds{0.25F};
            }
            setLocation(static_cast<int>(speech.location));
        }
        // The same character in the same place keeps its portrait. After a move the template is
        // null, so even the same character is spawned anew. A speech without a character shows the
        // bubble alone.
        if (speech.character != speakerTemplate) {
            speakerTemplate = speech.character;
            if (speaker && speaker->View()) speaker->View()->SetBool(Visible, false);
            speaker = nullptr;
            if (speakerTemplate && pm) {
                speaker = pm->Spawn(speakerTemplate, &poolable(), speakerContainer);
                speaker->Init();
                if (const Ref<boardview::ZindleView> portrait = speaker->View()) {
                    portrait->SetBool(Visible, true);
                    // Typing waits until the portrait signals that it has arrived.
                    co_yield portrait->WaitForSignal(Unblock);
                }
            }
        }
        if (anim) anim->SetBool(Visible, true);
        for (std::size_t line = 0; line < speech.lines.size(); ++line) {
            // For two speeches of one line each this is true for the first line, because of the
            // second speech, and false for the second.
            const bool anythingFollows = line + 1 < speech.lines.size() || moreSpeeches;
            co_yield showLine(speech.lines[line].line, anythingFollows);
        }
        readyToContinue = true;
        // The last speech's signal is held back: ContinueAndHide sends it below once hiding has
        // begun, and the other behaviours leave it pending until the next Show or HideConvo.
        if (moreSpeeches) sendPendingSignal();
    }
    if (behaviour == ConvoBehaviour::ContinueAndHide) {
        if (anim) anim->SetBool(Visible, false);
        hidePortrait();
        sendPendingSignal();
        ViewModel()->SetIsShowing(false);
    }
    SetInputContextEnabled(false);
    convoRoutine = nullptr;
}

std::string ConvoRenderer::lineKey(std::string key) {
    // A scene without the notifier has nothing that reports a gamepad, as for the input-type cues: the plain wording.
    const Ref<InputModuleTypeNotifier> notifier = core::Finder::TryFind<InputModuleTypeNotifier>();
    const bool gamepad = notifier && notifier->IsGamepad();
    if (gamepad && core::L::Has(key + ".switch")) key += ".switch";
    // Tests the key as already changed above. On a mobile platform with a gamepad, "hello" becomes
    // "hello.switch" if that exists, and then only "hello.switch.mobile" is looked for, not
    // "hello.mobile".
    if (core::KVRApplication::isMobilePlatform() && core::L::Has(key + ".mobile")) key += ".mobile";
    return key;
}

Routine ConvoRenderer::showLine(std::string key, bool anythingFollows) {
    // Makes OnClick ignore clicks until the line is fully typed.
    readyToContinue = false;
    key = lineKey(std::move(key));
    promptComplete = false;
    int count = 0;
    if (label) {
        // Nothing may be visible before the text is set, or the whole line would flash up for a
        // frame.
        label->maxVisibleCharacters = 0;
        label->SetText(core::L::LT(key));
        count = label->CharacterCount();
    }
    if (indicator) indicator->SetBool(Visible, false);
    int shown = 0;
    float accumulated = 0;
    // A rate of zero or less skips the typing, and the line appears at once.
    while (shown < count && lettersPerSecond > 0) {
        accumulated += Time::Delta();
        if (accumulated > 1 / lettersPerSecond) {
            // At 40 letters per second the threshold is 0.025 s. Two frames of 0.016 s add up to
            // 0.032 s, which gives floor(1.28), one letter; a single frame of 0.11 s gives four.
            // The remainder is dropped, so the real pace is somewhat below the nominal one.
            shown += static_cast<int>(std::floor(accumulated * lettersPerSecond));
            accumulated = 0;
            label->maxVisibleCharacters = std::min(shown, count);
        }
        if (shown < count) co_yield NextFrame;
    }
    if (label) label->maxVisibleCharacters = count;
    readyToContinue = true;
    // The behaviour is read after typing, so a RequireInput made meanwhile still turns this early
    // end into a wait for a click.
    if (!anythingFollows && behaviour == ConvoBehaviour::ContinueWithoutHiding) {
        SetInputContextEnabled(false);
        co_return;
    }
    if (indicator) indicator->SetBool(Visible, true);
    SetInputContextEnabled(true);
    while (!promptComplete) co_yield NextFrame;
}

// Only sets a flag; showLine or waitForClick notices it when next resumed.
void ConvoRenderer::OnClick() {
    if (!readyToContinue) return;
    promptComplete = true;
    if (indicator) indicator->SetBool(Visible, false);
}

Routine ConvoRenderer::HideConvo() {
    if (blocking) co_return;
    // Stopped first, so that the conversation cannot go on to its next line while the bubble is
    // hiding.
    if (convoRoutine) convoRoutine->Stop();
    convoRoutine = nullptr;
    hidePortrait();
    sendPendingSignal();
    if (anim && anim->GetBool(Visible)) {
        anim->SetBool(Visible, false);
        co_yield WaitForSeconds{0.5F};
    }
    ViewModel()->SetIsShowing(false);
}

void ConvoRenderer::RequireInput() {
    promptComplete = false;
    // For a running conversation this makes the last line wait and then hide. Without one, it has
    // no part in the wait started below, which leaves the bubble as it is.
    behaviour = ConvoBehaviour::ContinueAndHide;
    if (Showing()) return;
    // Nothing is being typed, so the reader's next click is the one awaited, even before any line was shown.
    readyToContinue = true;
    if (indicator) indicator->SetBool(Visible, true);
    SetInputContextEnabled(true);
    // Held in the same handle as a conversation, so that Showing() stays true until the click.
    convoRoutine = StartRoutine(waitForClick());
}

Routine ConvoRenderer::waitForClick() {
    while (!promptComplete) co_yield NextFrame;
    convoRoutine = nullptr;
}

void ConvoRenderer::SetInputContextEnabled(bool value) {
    if (inputContextCreator) inputContextCreator->SetEnabled(value);
}

// Uses a flag apart from Visible, so the bubble and portrait keep their state and can be brought
// back. A bubble that is not visible returns without the delay.
Routine ConvoRenderer::SetHidden(bool value) {
    if (!sceneObject().ActiveInHierarchy() || !anim || !anim->GetBool(Visible)) co_return;
    anim->SetBool(Hidden, value);
    if (speaker && speaker->View()) speaker->View()->SetBool(Hidden, value);
    co_yield WaitForSeconds{0.5F};
}

Routine ConvoRenderer::DisableObject(Ref<engine::Animator> animator, std::string stateName) {
    co_yield DeactivateOnceInState(std::move(animator), std::move(stateName));
}

Routine DeactivateOnceInState(Ref<engine::Animator> animator, std::string stateName) {
    while (animator) {
        // An object inactive in the hierarchy is not waited for, as its animator might never reach
        // the state.
        if (animator->CurrentStateName(0) == stateName || !animator->sceneObject().ActiveInHierarchy()) {
            animator->sceneObject().SetActive(false);
            co_return;
        }
        co_yield NextFrame;
    }
}

void ConvoRenderer::sendPendingSignal() {
    if (endSignal.empty()) return;
    const Ref<CutSceneManager> manager = core::Finder::FindOrThrow<CutSceneManager>();
    // The exchange empties endSignal before the call is made, so a handler that starts another
    // conversation cannot send it twice.
    if (manager->vv) manager->vv->AnimationSignal(std::exchange(endSignal, ""));
}

void ConvoRenderer::hidePortrait() {
    if (speaker && speaker->View()) speaker->View()->SetBool(Visible, false);
    speaker = nullptr;
    // Forgetting the template makes the next speech spawn a portrait, even for the same character.
    speakerTemplate = nullptr;
    setLocation(NoLocation);
}

int ConvoRenderer::location() const {
    return anim ? anim->GetInteger(LocationParameter) : NoLocation;
}

void ConvoRenderer::setLocation(int value) {
    if (anim) anim->SetInteger(LocationParameter, value);
}

void CutScenePlayConvo::Describe(Type<CutScenePlayConvo>& type) {
    type.Base<CutSceneAction>()
        .Field("convo", &CutScenePlayConvo::convo)
        .Field("blocking", &CutScenePlayConvo::blocking);
}

namespace {

Routine playConvo(Convo convo, bool blocking, bool wait) {
    const Ref<ConvoRenderer> renderer = core::Finder::TryFind<ConvoRenderer>();
    if (!renderer) throw MissingReference("There is no speech bubble in the scene to show the conversation");
    co_yield renderer->Show(std::move(convo));
    // Each conversation sets this anew, so a later one that does not block lifts the block on
    // HideConvo.
    renderer->SetBlocking(blocking);
    while (wait && renderer->Showing()) co_yield NextFrame;
}

// If a conversation is already running, this waits for all of it, not just for one click.
Routine requireInput(Ref<ConvoRenderer> renderer) {
    renderer->RequireInput();
    while (renderer->Showing()) co_yield NextFrame;
}

}  // namespace

CommandPtr CutScenePlayConvo::Play() {
    // The conversation is copied into the routine, so a later SetLine on this action does not
    // affect one already playing.
    return AsCommand(playConvo(convo, blocking, wait));
}

std::string CutScenePlayConvo::ToString() const {
    // Only the first speech is looked at, so the text is the same when later speeches do have
    // lines.
    if (convo.speeches.empty() || convo.speeches.front().lines.empty()) return "Empty Convo";
    const ConvoSpeech& first = convo.speeches.front();
    return characterText(first.character) + ":" + first.lines.front().line;
}

CommandPtr CutSceneHideConvo::Play() {
    // The renderer is looked up during Play itself, so a missing one throws here and no command is
    // made.
    return AsCommand(core::Finder::FindOrThrow<ConvoRenderer>()->HideConvo());
}

CommandPtr CutSceneConvoRequiresInput::Play() {
    return AsCommand(requireInput(core::Finder::FindOrThrow<ConvoRenderer>()));
}

}  // namespace kvr::playmat
