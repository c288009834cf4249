#pragma once

#include <memory>
#include <optional>
#include <string>

#include "commands/base/failable.h"
#include "core/errors/error_info.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/controls/button.h"
#include "engine/controls/input_field.h"
#include "net/account/account_provider.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_renderer.h"
#include "ui/text/submit_on_enter.h"

namespace kvr::menus {

class WuxLogin;

/// The one dialog through which the player signs in, creates an account or changes user. Entries that need an account
/// go here and chain their dialog after it; a signed-in player passes straight through.
class LoginForm : public ui::DialogRenderer, public ui::IInterstitial {
public:
    static constexpr const char* emailRegex = "(?i).+@.+\\..+";
    static constexpr const char* passwordRegex = "(?i)^\\w{6,}$";
    static constexpr float LoginTimeout = 30;
    static constexpr float ShowWaitTimeout = 10;
    static constexpr const char* MarketingPath =
        "{0}/account/v2/setmarketingoptout?accountID={1}&receiveMarketingEmails={2}";

    static void Describe(engine::Type<LoginForm>& type);

    /// Whether a password passes the rule for new accounts: six or more word characters and nothing else.
    static bool IsValidPassword(const std::string& password);
    static bool IsValidEmail(const std::string& email);

    /// Loads the account's notifications, which starts their polling; every sign-in runs it once the account is in.
    /// A scene without the notifications fails it, as any step whose component is missing does.
    static commands::FailableCommandPtr WaitForNotifications();

    void Login();
    void PlayOffline() { Login(); }
    void Register();
    /// With the remembered credentials, without messages.
    void SilentLogin();
    /// Ends when no sign-in is running.
    engine::Routine WaitForLogin();
    /// Marks the next show as a change of user.
    LoginForm& ToChangeUser();
    void ToLoginForm();
    void ToNewAccountForm();
    /// Opens the password reset over the form, with the e-mail typed so far.
    void ForgotPassword();
    void Event_LoginOrRegister();
    void Back() { GoBack(); }
    bool WaitingForEULA() const;
    /// What a failed sign-in with this outcome calls for: a message, the upgrade, or nothing.
    void HandleLoginFailure(const core::ErrorInfo& failure);

    engine::Routine Show() override;
    /// Also empties the four fields.
    void Hide() override;
    void OnStart() override;
    void OnFrame() override;

    engine::Ref<engine::InputField> emailInput;
    engine::Ref<engine::SceneObject> invalidEmailIcon;
    engine::Ref<engine::InputField> usernameInput;
    engine::Ref<engine::InputField> passwordInput;
    engine::Ref<engine::SceneObject> invalidPasswordIcon;
    engine::Ref<engine::InputField> retypePasswordInput;
    engine::Ref<engine::SceneObject> mismatchedPasswordIcon;
    engine::Ref<engine::RichLabel> errorField;
    engine::Ref<engine::Button> loginButton;
    engine::Ref<engine::Button> registerButton;
    engine::Ref<engine::RichLabel> titleLabel;
    bool returnToDefaultPostError = true;
    engine::Ref<engine::SceneObject> passwordRules;
    engine::Ref<ui::SubmitOnEnter> loginFormSubmit;
    engine::Ref<ui::SubmitOnEnter> registrationFormSubmit;
    std::string client;
    bool loginRequiresEULA = false;

    /// The sign-in now running, or the last one: the login and the wait for the notifications, without what
    /// follows them.
    commands::CommandPtr CurrentLoginCommand;

private:
    /// One sign-in: the login, then the wait for the notifications, bounded in time.
    commands::FailableCommandPtr signIn(const std::string& user, const std::string& pass, bool remember);
    /// What follows a sign-in: the lobby session or the failure's message, then the licence step.
    engine::Routine afterLogin(commands::FailableCommandPtr attempt);
    engine::Routine afterSilentLogin(commands::FailableCommandPtr attempt);
    engine::Routine registerAccount();
    engine::Routine requestEULAIfNeeded(bool silent);
    static engine::Routine setMarketingOptOut(bool updatesRequested);
    engine::Routine returnToMenuAfterError();
    void showError(const std::string& key);
    void validate();
    void setTitle(const std::string& key);
    void clearFields(bool all);
    static void forgetCredentials();
    /// The provider can be initialized without an account; what needs one asks for both.
    bool holdsAccount() const;
    /// Holds the account of the platform token. A sign-in clears the token as it begins, so an account that a failed
    /// one leaves held from before, as after a change of user, is no longer signed in.
    bool holdsSignedInAccount() const;
    /// The end of a show that reached the form, made or not (a signed-in pass-over ends none): a change of user or a
    /// creation asked for before it is over.
    void endShow();

    engine::Ref<net::AccountProvider> accountProvider;
    /// The message of the failure that the licence step follows, and whether the main menu comes after it.
    engine::Ref<ui::ErrorDialog> failureMessage;
    /// The thanks for a new account, which shows while the sign-in with it runs; the licence step follows it too.
    engine::Ref<ui::DialogRenderer> thanks;
    bool returningToMenu = false;
    bool changingUser = false;
    bool redirected = false;
    /// The licence step has left the form for another dialog since the form's show began.
    bool wentOn = false;
    bool registering = false;
    // What the controls last showed, so that each is touched only when it changes.
    std::optional<bool> shownInvalidEmail, shownMismatch, shownInvalidPassword, shownLoginUsable, shownRegisterUsable;
    std::string shownError;
};

/// Signs the player out: the session ends, and the password and the automatic sign-in are forgotten. The e-mail stays.
class LogOutConfirmation : public ui::DialogRenderer, public ui::IInterstitial {
public:
    static void Describe(engine::Type<LogOutConfirmation>& type);

    void LogOut();
};

}  // namespace kvr::menus
