/*
 * Runs the prompt bar through two coroutines, one that shows it and one that hides it, kept apart
 * by the flags runningShow and runningHide. A show asked for during a hide waits for the hide to
 * end, whereas a hide gives way to a running show. A click records the answer, tells the listeners
 * and frees the bar to be hidden. The turn sequence puts such a hide ahead of its own steps.
 */
#include "playmat/hud/prompt_renderer.h"

#include "app/preferences/prefs.h"
#include "boardview/sequences/sequence_builder.h"
#include "commands/runners/command_executor.h"
#include "core/services/finder.h"
#include "engine/base/log.h"
#include "engine/time/time.h"

namespace kvr::playmat {

using namespace engine;

namespace {

void showButton(const Ref<Button>& button, const Ref<RichLabel>& label, const std::optional<std::string>& text) {
    if (!button) return;
    // Presence counts, not content: a present but empty text still shows the button.
    button->sceneObject().SetActive(text.has_value());
    if (text && label) label->SetText(*text);
}

// Looks once a frame until the hide has cleared its flag, then runs the show inside this routine.
Routine showAfterHide(Ref<PromptRenderer> renderer, Routine show) {
    while (renderer && renderer->RunningHide()) co_yield NextFrame;
    co_yield std::move(show);
}

}  // namespace

void PromptRenderer::Describe(Type<PromptRenderer>& type) {
    type.Base<Component>()
        .Field("animator", &PromptRenderer::animator)
        .Field("promptText", &PromptRenderer::promptText)
        .Field("okButton", &PromptRenderer::okButton)
        .Field("cancelButton", &PromptRenderer::cancelButton)
        .Field("buttonBox", &PromptRenderer::buttonBox)
        .Field("okButtonText", &PromptRenderer::okButtonText)
        .Field("cancelButtonText", &PromptRenderer::cancelButtonText)
        .Operation("OkClicked", &PromptRenderer::OkClicked)
        .Operation("CancelClicked", &PromptRenderer::CancelClicked);
}

void PromptRenderer::OnStart() {
    if (promptText) promptText->SetText("");
    ShowPrompts(app::Prefs::Get().ShowPrompts.Get());
}

void PromptRenderer::Show(std::string prompt, std::optional<std::string> okText,
                          std::optional<std::string> cancelText) {
    // The listeners of the last prompt go now, so that those the asker adds after this call survive a late start.
    OnClicked.RemoveAll();
    Routine show = showRoutine(std::move(prompt), std::move(okText), std::move(cancelText));
    const Ref<commands::CommandExecutor> executor = commands::CommandExecutor::Find();
    if (!runningHide) {
        executor->Execute(std::move(show));
        return;
    }
    executor->Execute(showAfterHide(this, std::move(show)));
}

// The texts are taken by value because the coroutine outlives the call to Show; references could
// dangle after the first wait.
Routine PromptRenderer::showRoutine(std::string prompt, std::optional<std::string> okText,
                                    std::optional<std::string> cancelText) {
    // From here until the flag is cleared, a call to Hide ends without touching the bar.
    runningShow = true;
    if (promptText) promptText->SetText(std::move(prompt));
    if (isEnabled) {
        showButton(okButton, okButtonText, okText);
        showButton(cancelButton, cancelButtonText, cancelText);
        if (buttonBox) buttonBox->SetActive(okText || cancelText);
    } else if (buttonBox) {
        buttonBox->SetActive(false);
    }
    if (animator) {
        // Hide ends by deactivating this object, so it is activated again before its parameters
        // are set.
        animator->sceneObject().SetActive(true);
        animator->SetBool("active", true);
    }
    co_yield WaitForSeconds{PromptAnimTime};
    runningShow = false;
    if (animator) animator->SetBool("OnScreen", true);
}

Routine PromptRenderer::Hide() {
    // Leaves the listeners and the recorded clicks alone, since they belong to the prompt being
    // shown.
    if (runningShow) {
        runningHide = false;
        co_return;
    }
    runningHide = true;
    OnClicked.RemoveAll();
    // Clears the answer as well, so whoever asked must read Accepted or Cancelled before the bar
    // is hidden.
    ResetClicks();
    if (animator) animator->SetBool("active", false);
    // Adds up frame times instead of waiting once, so that each frame can notice a show that has
    // begun. At 0.125 seconds a frame the sum runs 0.125, 0.25, 0.375 and passes 0.3 on the third
    // frame.
    for (float timer = 0;;) {
        co_yield NextFrame;
        if (runningShow) {
            runningHide = false;
            co_return;
        }
        timer += Time::Delta();
        if (timer >= PromptAnimTime) break;
    }
    if (animator) animator->sceneObject().SetActive(false);
    runningHide = false;
}

void PromptRenderer::ShowPrompts(bool isOn) {
    if (animator) animator->SetBool("OnScreen", isOn);
}

void PromptRenderer::clicked(bool& flag) {
    // A click during a hide is neither recorded nor announced.
    if (!runningHide) {
        // Set before the event is raised, so that listeners can already read the answer.
        flag = true;
        OnClicked.Raise();
        OnClicked.RemoveAll();
    }
    // Lets a hide right after the click go ahead, even while the show is still within its 0.3
    // seconds.
    runningShow = false;
}

void PromptRenderer::OkClicked() {
    clicked(Accepted);
}

void PromptRenderer::CancelClicked() {
    clicked(Cancelled);
}

// A click sets its own flag and leaves the other, so without this call between two prompts, OK and
// then Cancel would leave both true.
void PromptRenderer::ResetClicks() {
    Accepted = false;
    Cancelled = false;
}

void PromptRenderer::SetOKEnabled(bool isE) {
    if (okButton) okButton->SetInteractable(isE);
}

void SetPrompt::Describe(Type<SetPrompt>& type) {
    type.Base<net::ClientAction>().Field("enabled", &SetPrompt::Enabled);
}

Routine SetPromptCommand::execute() {
    // Throws when the scene has no prompt bar, unlike the turn sequence below, which carries on
    // without one.
    core::Finder::FindOrThrow<PromptRenderer>()->SetEnabled(message->Enabled);
    co_return;
}

void StartTurnSequence::Describe(Type<StartTurnSequence>& type) {
    type.Base<boardview::ZindleSequence>().Named("wux.src.match.sequences.tambleCommands.StartTurnSequence");
}

void StartTurnSequence::build(boardview::SequenceBuilder& builder) {
    const Ref<PromptRenderer> prompt = core::Finder::TryFind<PromptRenderer>();
    if (prompt) {
        builder.Prepend(prompt->Hide());
        return;
    }
    // Failing here would keep the turn's messages from the mirror, and every later sequence would play on a board
    // that is no longer the match's; the turn plays without hiding a prompt bar, and the scene's fault is told.
    Log::Error("Could not find PromptRenderer: the turn plays with no prompt bar to hide.");
}

}  // namespace kvr::playmat
