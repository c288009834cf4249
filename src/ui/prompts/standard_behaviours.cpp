/*
 * Implements the parts of prompt views that react to their prompt, to animation data and to the
 * back key. The spinner and text behaviours read their prompt once in initialize, and the text one
 * then follows its input field. The signal receiver passes on only the differences from its last
 * update. The back key handlers share one global contest, which they settle a frame after the
 * press.
 */
#include "ui/prompts/standard_behaviours.h"

#include "engine/animation/animator.h"
#include "engine/base/global.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphics/label.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "ui/prompts/generic_prompter.h"

namespace kvr::ui {

using namespace engine;

namespace {

/// The highest order among the prompts that saw one press of the back key.
struct BackKeyContest {
    int frame = -1;
    int maxOrder = -1;
};

// An absent text and one that displays as empty both count as not shown.
bool isShown(const core::LocalizableTextPtr& text) {
    return text && !text->DisplayText().empty();
}

}  // namespace

void SpinnerPromptBehaviour::Describe(Type<SpinnerPromptBehaviour>& type) {
    type.Base<PromptBehaviour>().Field("onTextShown", &SpinnerPromptBehaviour::onTextShown);
}

void SpinnerPromptBehaviour::initialize() {
    onTextShown.Raise(isShown(Prompt().ShownTitle) || isShown(Prompt().ShownMessage));
}

void TextPromptBehaviour::Describe(Type<TextPromptBehaviour>& type) {
    type.Base<PromptBehaviour>()
        .Field("textInputField", &TextPromptBehaviour::textInputField)
        .Field("onEnteredTextValidityChange", &TextPromptBehaviour::onEnteredTextValidityChange)
        .Operation("Event_AttemptResolveWithEnteredText", &TextPromptBehaviour::Event_AttemptResolveWithEnteredText);
}

void TextPromptBehaviour::Event_AttemptResolveWithEnteredText() {
    const std::string& text = textInputField->Text();
    // Checked first because Resolve throws for an invalid text, while here a wrong entry is only
    // logged and the prompt stays open to another try.
    if (Prompt().IsTextValid(text)) return Prompt().Resolve(text);
    Log::Info("Could not resolve with invalid text: " + (textInputField->masked ? std::string("(hidden)") : text));
}

void TextPromptBehaviour::initialize() {
    const auto placeholder = textInputField->placeholder.As<Label>();
    if (placeholder && Prompt().PlaceholderInput) placeholder->text = Prompt().PlaceholderInput->DisplayText();
    if (Prompt().InitialInput) textInputField->SetText(*Prompt().InitialInput);
    // Reported by hand once, since the handler is added only afterwards; listeners thus learn the
    // state of the initial text, and learn it once.
    reportValidity(textInputField->Text());
    textInputField->onValueChanged.Add(this, &TextPromptBehaviour::reportValidity);
}

void AnimationSignalReceiver::dirtyUpdate() {
    const Ref<Animator> animator = GetComponent<Animator>();
    const auto wanted = Model()->SetBools();
    // The exchange keeps the old set for comparison: from {a, b} to {b, c}, c is set to true, a to
    // false, and b is not touched.
    const auto before = std::exchange(currentBools, {wanted.begin(), wanted.end()});
    for (const std::string& name : currentBools) {
        if (!before.contains(name)) animator->SetBool(name, true);
    }
    for (const std::string& name : before) {
        if (!currentBools.contains(name)) animator->SetBool(name, false);
    }
    const auto triggers = Model()->PendingTriggers();
    for (const std::string& name : triggers) animator->SetTrigger(name);
    // Consuming counts as a change, which would bring this back in every frame.
    if (triggers.begin() != triggers.end()) Model()->ConsumeTriggers();
}

void PromptHardwareBackEvents::Describe(Type<PromptHardwareBackEvents>& type) {
    type.Base<Component>().Field("onHardwareBack", &PromptHardwareBackEvents::onHardwareBack);
}

void PromptHardwareBackEvents::OnFrame() {
    if (Input::KeyWentDown(KeyCode::Escape)) StartRoutine(contend());
}

int PromptHardwareBackEvents::order() const {
    const auto canvas = sceneObject().GetComponentInParent<Canvas>();
    const auto prompter = sceneObject().GetComponentInParent<GenericPrompter>();
    // A canvas order of 10 and a sibling index of 2 give 12. A missing canvas or prompter adds 0.
    return (canvas ? canvas->sortingOrder : 0) + (prompter ? prompter->transform().SiblingIndex() : 0);
}

Routine PromptHardwareBackEvents::contend() {
    BackKeyContest& contest = Global<BackKeyContest>::Get();
    // The first handler to run in a frame starts a new contest, which also puts maxOrder back to
    // -1.
    if (contest.frame != Time::FrameCount()) contest = {.frame = Time::FrameCount()};
    const int own = order();
    contest.maxOrder = std::max(contest.maxOrder, own);
    // Waits until the other handlers of this frame have entered their order. Without it, the first
    // to run would compare itself with nobody and win.
    co_yield nullptr;
    if (own >= contest.maxOrder) onHardwareBack.Raise();
}

}  // namespace kvr::ui
