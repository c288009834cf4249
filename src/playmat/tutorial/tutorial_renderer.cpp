/*
 * Runs the tutorial's pop-up through an animator, a label and a canvas group, any of which may be
 * unset. Show opens it and, when it is non-blocking, waits in closeOnTouch for a press or for
 * tutorialPromptComplete; Close ends it from outside and also deactivates the animator's object,
 * which the next Show activates again.
 */
#include "playmat/tutorial/tutorial_renderer.h"

#include "core/text/strings.h"
#include "playmat/cutscenes/convo.h"

namespace kvr::playmat {

using namespace engine;

namespace {

constexpr float InputSettleSeconds = 0.025F;

}  // namespace

std::string TealBold(std::string prompt) {
    // "<b>Tap</b>" becomes "<color=#008080ff><b>Tap</b></color>", with the colour tag outside the
    // bold one at both ends.
    return core::Strings::Replace(core::Strings::Replace(prompt, "<b>", "<color=#008080ff><b>"), "</b>",
                                  "</b></color>");
}

void TutorialRenderer::Describe(Type<TutorialRenderer>& type) {
    type.Base<Component>()
        .Field("wideanimator", &TutorialRenderer::wideanimator)
        .Field("widePromptText", &TutorialRenderer::widePromptText)
        .Field("canvasGroup", &TutorialRenderer::canvasGroup)
        .Field("blockForSeconds", &TutorialRenderer::blockForSeconds)
        .Operation("Close", &TutorialRenderer::Close)
        .Operation("TutorialPromptComplete", &TutorialRenderer::TutorialPromptComplete);
}

void TutorialRenderer::OnStart() {
    input = input::InputManager::Find();
}

void TutorialRenderer::setBlocksInput(bool value) {
    if (canvasGroup) canvasGroup->blocksRaycasts = value;
}

Routine TutorialRenderer::Show(std::optional<std::string> prompt, std::optional<std::string> title, bool blocking) {
    transform().SetAsLastSibling();
    if (wideanimator) {
        wideanimator->sceneObject().SetActive(true);
        wideanimator->SetBool("active", true);
        if (title) wideanimator->SetTrigger(*title);
    }
    // Cleared before the first wait, so that a mark left by an earlier prompt can't close this
    // one, while a mark made during blockForSeconds still counts once closeOnTouch starts.
    tutorialPromptComplete = false;
    setBlocksInput(false);
    if (widePromptText) widePromptText->SetText(TealBold(prompt.value_or("")));
    if (blockForSeconds > 0) co_yield WaitForSeconds{blockForSeconds};
    setBlocksInput(true);
    if (!blocking) co_yield closeOnTouch();
    // The canvas group goes on taking raycasts for a moment after the closing press instead of
    // letting go in the same frame.
    co_yield WaitForSeconds{InputSettleSeconds};
    setBlocksInput(false);
}

Routine TutorialRenderer::closeOnTouch() {
    // Show can run before OnStart has found the input manager.
    if (!input) input = input::InputManager::Find();
    while (!input->AnyPressStarted() && !tutorialPromptComplete) co_yield NextFrame;
    if (wideanimator) wideanimator->SetBool("active", false);
}

void TutorialRenderer::Close() {
    if (!wideanimator) return;
    wideanimator->SetBool("active", false);
    StartRoutine(DisableObject(wideanimator, "TutorialPromptOff"));
}

Routine TutorialRenderer::DisableObject(Ref<Animator> animator, std::string stateName) {
    co_yield DeactivateOnceInState(std::move(animator), std::move(stateName));
}

}  // namespace kvr::playmat
