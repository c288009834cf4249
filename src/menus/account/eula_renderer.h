#pragma once

#include "engine/controls/button.h"
#include "engine/controls/toggle.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::menus {

/// The licence agreement. Read plainly from the options; after a sign-in it also asks for acceptance and whether the
/// player wants news by e-mail, and reports the answer.
class EulaRenderer : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<EulaRenderer>& type);

    engine::Routine Show() override;
    /// Ends once the dialog has been closed. Closed without proceeding, the terms count as refused.
    engine::Routine ShowWithLoginRequirements(bool forceToTop);
    void ShowLoginRequirements(bool show);
    void Event_AcceptTerms();

    bool TermsAccepted() const { return termsAccepted; }
    bool UpdatesRequested() const { return updatesRequested; }

    void OnCreate() override;

    engine::Ref<engine::Button> proceedWithRequirementsButton;
    engine::Ref<engine::Toggle> acceptTerms;
    engine::Ref<engine::Toggle> requestUpdates;

private:
    void followAcceptance(bool accepted);

    bool firstShow = true;
    bool termsAccepted = false;
    bool updatesRequested = true;
    engine::Subscription acceptance;
};

/// The menu that the thanks for registering lead on to: the solo opponent menu, where a scene has one.
class INewAccountMenu {
public:
    virtual ~INewAccountMenu() = default;
};

/// Thanks a player for registering. Its button leads to the `INewAccountMenu` where a scene has one, and otherwise
/// closes it.
class ThanksForRegisteringDialogRenderer : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<ThanksForRegisteringDialogRenderer>& type);

    void Ok();
};

}  // namespace kvr::menus
