#include "ui/dialogs/dialog_renderer.h"

#include "commands/commands.h"
#include "data/updates/managed_data_provider.h"
#include "engine/base/global.h"
#include "engine/base/scope_guard.h"
#include "engine/scene/transform.h"
#include "engine/types/type.h"
#include "input/contexts/with_blocking_input_context.h"
#include "ui/dialogs/click_shield.h"
#include "ui/dialogs/dialog_renderer_stack.h"

namespace kvr::ui {

using namespace engine;

using namespace commands;
using core::Finder::TryFind;

namespace {

struct TopDialog {
    Ref<DialogRenderer> dialog;
    /// Counts the shows begun, so that one can tell whether another show has begun since.
    unsigned showsBegun = 0;
};

/// Ends the walk along a return chain that leads in a circle.
constexpr int MaxInterstitials = 100;

}  // namespace

void DialogRenderer::Describe(Type<DialogRenderer>& type) {
    type.Base<Component>()
        .Field("animator", &DialogRenderer::animator)
        .Field("isInterstitial", &DialogRenderer::isInterstitial)
        .Field("canBack", &DialogRenderer::canBack)
        .Operation("Hide", &DialogRenderer::Hide)
        .Operation("GoBack", &DialogRenderer::GoBack)
        .Operation("ToggleVisibility", &DialogRenderer::ToggleVisibility)
        .Operation("ReactToBackKey", &DialogRenderer::ReactToBackKey);
}

Ref<DialogRenderer> DialogRenderer::Top() {
    return Global<TopDialog>::Get().dialog;
}

const std::shared_ptr<DialogRendererViewModel>& DialogRenderer::GetViewModel() {
    if (!model) configureData();
    return model;
}

void DialogRenderer::configureData() {
    const data::DataCompositionPtr composition = data::DataComposition::Create();
    model = composition->Add(std::make_shared<DialogRendererViewModel>());
    addDataToModel();
    if (const auto provider = GetComponent<data::ManagedDataProvider>()) provider->SetData(composition);
}

Routine DialogRenderer::WaitUntilHidden() {
    while (IsAlive() && Visible()) co_yield NextFrame;
}

Routine DialogRenderer::Show() {
    const unsigned turn = ++visibilityTurn;
    ++Global<TopDialog>::Get().showsBegun;
    // A show that no push, transition or `standOverTop` kept a link for stands over nothing.
    if (!std::exchange(showKeepsLink, false)) pushedOver = nullptr;
    transform().SetAsLastSibling();
    do {
        animator->sceneObject().SetActive(true);
        co_yield NextFrame;
        if (!IsAlive() || !animator || visibilityTurn != turn) co_return;
    } while (!animator->sceneObject().ActiveSelf());

    GetViewModel()->SetIsShowing(true);
    animator->SetBool("Visible", true);
    Global<TopDialog>::Get().dialog = this;
    isModal = false;
    co_yield show();
}

Routine DialogRenderer::show() {
    co_return;
}

Routine DialogRenderer::ShowOnStack() {
    const auto stack = TryFind<DialogRendererStack>();
    if (!stack) {
        co_yield Show();
        co_return;
    }
    // Stacked over a dialog that still shows, such as a result over the form that asked for it, this one hands the top
    // back to that one when it hides, as a pushed one does.
    standOverTop();
    co_yield stack->ShowOnStack(this);
}

void DialogRenderer::standOverTop() {
    // Shown again while it is the top, it stays over what it was; shown over nothing that shows, over nothing.
    if (const Ref<DialogRenderer> top = Top(); top && top->Visible()) {
        if (top != this) pushedOver = top;
        showKeepsLink = true;
    }
}

void DialogRenderer::showNotMade() {
    if (!std::exchange(showKeepsLink, false)) return;
    StartRoutine(handTopBackUnlessGoneOn(Global<TopDialog>::Get().showsBegun));
}

Routine DialogRenderer::handTopBackUnlessGoneOn(unsigned showsBegun) {
    // Reached from a dialog that hid on the way here, the top is still that hidden one. Gone on to another dialog, as
    // to an error, this one leaves the top to that one's show, so that the back key reaches none in between; else
    // the dialog this one was to stand over takes the top back, so that its back key works again.
    co_yield NextFrame;
    TopDialog& top = Global<TopDialog>::Get();
    if (top.showsBegun != showsBegun) co_return;
    if ((!top.dialog || !top.dialog->Visible()) && pushedOver && pushedOver->Visible()) top.dialog = pushedOver;
}

void DialogRenderer::Hide() {
    const auto stack = TryFind<DialogRendererStack>();
    StartRoutine(stack ? stack->HideOnStack(this) : HideAndWait());
}

Routine DialogRenderer::HideAndWait() {
    const unsigned turn = ++visibilityTurn;
    if (animator) animator->SetBool("Visible", false);
    if (isContentActive()) {
        while (isContentActive() && animator->CurrentStateName() != "Hidden") {
            co_yield NextFrame;
            if (!IsAlive() || visibilityTurn != turn) co_return;
        }
        if (animator) animator->sceneObject().SetActive(false);
    }
    if (model) model->SetIsShowing(false);
    // Hidden as part of its own transition, the dialog leaves the top to the show of the next one: handed back here,
    // the back key would reach the dialog beneath until that show takes the top.
    if (!blockingClicks) handTopBack();
}

void DialogRenderer::handTopBack() {
    // A dialog shown over another hands the top back to it, so that its back key works again. Any other dialog stays
    // the top once hidden: a transition hides one dialog before it shows the next.
    Ref<DialogRenderer>& top = Global<TopDialog>::Get().dialog;
    if (top == this && pushedOver && pushedOver->Visible()) top = pushedOver;
}

void DialogRenderer::ToggleVisibility(bool visible) {
    animator->SetBool("Visible", visible);
}

void DialogRenderer::Goto(const Ref<DialogRenderer>& dialog, bool skipOnReturn) {
    if (dialog == this) return;
    dialog->isModal = isModal;
    startTransition(dialog, true);
    // Skipping on to the dialog that led here leaves it pointing at itself, which going back reads as no way back.
    if (skipOnReturn && returnTo) dialog->returnTo = returnTo;
}

void DialogRenderer::push(DialogRenderer& dialog) {
    const Ref<DialogRenderer> top = Top();
    dialog.pushedOver = top;
    dialog.showKeepsLink = true;
    CommandUtil::Execute(dialog.Show());
    Global<TopDialog>::Get().dialog = top;
    dialog.isModal = true;
}

void DialogRenderer::ContinueOrHide(bool setReturnTo) {
    if (!continueTo) {
        Hide();
        returnTo = nullptr;
        return;
    }
    // Going on without a way back to this dialog leaves it for good: the way back it had ends here, as at a hide, so
    // that a later push or show on the stack of it does not go back to where it was reached from before.
    if (!setReturnTo) returnTo = nullptr;
    startTransition(continueTo, setReturnTo, [self = Ref(this), action = postContinue] {
        if (!action) return;
        action();
        if (self) self->postContinue = nullptr;
    });
}

void DialogRenderer::GoBack() {
    passOverInterstitials();
    if (hasReturnTarget()) {
        startTransition(returnTo, false);
    } else if (const auto defaultMenu = isModal ? nullptr : TryFind<DefaultDialogRenderer>()) {
        Goto(defaultMenu);
    } else {
        Hide();
    }
    returnTo = nullptr;
}

Ref<DialogRenderer> DialogRenderer::wayBack() const {
    Ref<DialogRenderer> dialog = returnTo;
    for (int passed = 0; dialog && (dialog->isInterstitial || dialog.As<IInterstitial>()); ++passed) {
        dialog = passed < MaxInterstitials ? dialog->returnTo : nullptr;
    }
    return dialog;
}

void DialogRenderer::passOverInterstitials() {
    returnTo = wayBack();
}

void DialogRenderer::ReactToBackKey() {
    if (canBack) reactToBackKey();
}

void DialogRenderer::reactToBackKey() {
    hasReturnTarget() ? GoBack() : Hide();
}

void DialogRenderer::startTransition(const Ref<DialogRenderer>& dialog, bool setReturnTo,
                                     std::function<void()> afterwards) {
    SequencePtr transition = gotoInternal(dialog, setReturnTo) | input::WithBlockingInputContext();
    if (afterwards) transition = transition | Then(std::move(afterwards));
    CommandUtil::Execute(transition);
}

Routine DialogRenderer::gotoInternal(Ref<DialogRenderer> dialog, bool setReturnTo) {
    continueTo = nullptr;
    if (setReturnTo) dialog->returnTo = this;

    core::Finder::FindOrThrow<ClickShield>()->DisableClicks();
    blockingClicks = true;
    const ScopeGuard unblock([this] { lowerShield(); });

    for (Routine hiding = HideAndWait(); hiding.MoveNext();) co_yield hiding.Current();
    if (!dialog) {
        handTopBack();
        co_return;
    }
    // Going on from a dialog pushed over another, such as from a question to its answer and back, stays over that one,
    // which gets the top back once the last of them hides; going on from any other dialog stands over nothing. Going
    // on to the one beneath leaves that one over what it was.
    if (pushedOver != dialog) dialog->pushedOver = pushedOver;
    dialog->showKeepsLink = true;
    CommandUtil::Execute(dialog->Show());
}

void DialogRenderer::OnDestroy() {
    lowerShield();
}

void DialogRenderer::lowerShield() {
    if (!std::exchange(blockingClicks, false)) return;
    if (const auto shield = TryFind<ClickShield>()) shield->EnableClicks();
}

}  // namespace kvr::ui
