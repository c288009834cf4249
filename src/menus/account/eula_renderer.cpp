/*
 * Shows the licence, with or without the controls that ask for an answer, and the thanks after a
 * registration. `ShowWithLoginRequirements` turns the controls on, waits until the dialog has
 * opened and closed, and turns them off; the answer stays readable afterwards in two flags, which
 * `Show` resets and `Event_AcceptTerms` sets.
 */
#include "menus/account/eula_renderer.h"

#include "commands/runners/command_util.h"
#include "core/services/finder.h"
#include "engine/controls/scroll_view.h"
#include "engine/time/time.h"

namespace kvr::menus {

using namespace engine;

void EulaRenderer::Describe(Type<EulaRenderer>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("proceedWithRequirementsButton", &EulaRenderer::proceedWithRequirementsButton)
        .Field("acceptTerms", &EulaRenderer::acceptTerms)
        .Field("requestUpdates", &EulaRenderer::requestUpdates)
        .Operation("Event_AcceptTerms", &EulaRenderer::Event_AcceptTerms);
}

void EulaRenderer::OnCreate() {
    ShowLoginRequirements(false);
    // Proceeding needs the terms accepted.
    if (acceptTerms) acceptance = acceptTerms->onValueChanged.Subscribe([this](bool on) { followAcceptance(on); });
}

void EulaRenderer::followAcceptance(bool accepted) {
    if (proceedWithRequirementsButton) proceedWithRequirementsButton->SetInteractable(accepted);
}

Routine EulaRenderer::Show() {
    co_yield DialogRenderer::Show();
    // Reset at each show, so that a dialog closed without proceeding reports a refusal and not the
    // answer of an earlier show.
    termsAccepted = false;
    updatesRequested = true;
    if (!std::exchange(firstShow, false)) co_return;
    // The panel fades in after the show, so the text's view is still inactive here.
    if (const auto scroll = sceneObject().GetComponentInChildren<ScrollView>(Inactive::Include)) {
        scroll->SetNormalizedPosition({0, 1});
    }
}

void EulaRenderer::ShowLoginRequirements(bool show) {
    for (const Ref<SceneObject>& control :
         {proceedWithRequirementsButton ? Ref(&proceedWithRequirementsButton->sceneObject()) : Ref<SceneObject>(),
          acceptTerms ? Ref(&acceptTerms->sceneObject()) : Ref<SceneObject>(),
          requestUpdates ? Ref(&requestUpdates->sceneObject()) : Ref<SceneObject>()}) {
        if (control) control->SetActive(show);
    }
    // The toggles are reset without notifying, so `followAcceptance` does not run and the button
    // has to be disabled here as well.
    if (proceedWithRequirementsButton) proceedWithRequirementsButton->SetInteractable(false);
    if (acceptTerms) acceptTerms->SetIsOnWithoutNotify(false);
    if (requestUpdates) requestUpdates->SetIsOnWithoutNotify(true);
}

Routine EulaRenderer::ShowWithLoginRequirements(bool forceToTop) {
    ShowLoginRequirements(true);
    // Only the first way waits for the show itself. After the other two the dialog may not be
    // visible yet, hence the loop for its opening before the one for its closing.
    if (!forceToTop) {
        co_yield Show();
    } else if (const auto top = Top(); top && top != this) {
        top->Goto(Ref<DialogRenderer>(this));
    } else {
        commands::CommandUtil::Execute(Show());
    }
    while (IsAlive() && !Visible()) co_yield NextFrame;
    while (IsAlive() && Visible()) co_yield NextFrame;
    if (IsAlive()) ShowLoginRequirements(false);
}

void EulaRenderer::Event_AcceptTerms() {
    if (!proceedWithRequirementsButton || !proceedWithRequirementsButton->Interactable()) return;
    // Both answers are stored before the hide, since the end of `ShowWithLoginRequirements` sets
    // the toggles back.
    termsAccepted = acceptTerms && acceptTerms->IsOn();
    updatesRequested = requestUpdates && requestUpdates->IsOn();
    Hide();
}

void ThanksForRegisteringDialogRenderer::Describe(Type<ThanksForRegisteringDialogRenderer>& type) {
    type.Base<ui::DialogRenderer>().Operation("Ok", &ThanksForRegisteringDialogRenderer::Ok);
}

void ThanksForRegisteringDialogRenderer::Ok() {
    Time::SetScale(1);
    // A menu that is found but is not a dialog itself counts as none, and the thanks just close.
    if (const auto next = core::Finder::TryFind<INewAccountMenu>().As<DialogRenderer>()) {
        Goto(next);
        return;
    }
    Hide();
}

}  // namespace kvr::menus
