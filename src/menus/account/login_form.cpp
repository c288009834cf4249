/*
 * Signs a player in, creates accounts and leads on to the next dialog. `OnStart` tries the
 * remembered credentials, `Login` the typed ones, and a successful `registerAccount` ends in
 * `Login`. Both attempts come from `signIn` and are kept in `CurrentLoginCommand`, which `Show`
 * waits for before it decides whether the form is needed. After an attempt, `requestEULAIfNeeded`
 * settles the licence and moves on. These routines overlap, so they communicate through members:
 * `wentOn` and `redirected` inform `Show`, while `failureMessage`, `thanks` and `returningToMenu`
 * are picked up by `requestEULAIfNeeded`.
 */
#include "menus/account/login_form.h"

#include <utility>

#include "app/preferences/prefs.h"
#include "app/services/load_async_data_with_logging.h"
#include "commands/chains/outcomes.h"
#include "commands/chains/wrappers.h"
#include "commands/failures/interruption.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/platform/kvr_application.h"
#include "core/services/finder.h"
#include "core/text/format.h"
#include "core/text/strings.h"
#include "engine/base/log.h"
#include "menus/account/error_response.h"
#include "menus/account/eula_renderer.h"
#include "menus/account/password_dialogs.h"
#include "menus/account/wux_login.h"
#include "menus/catalog/catalog_dialog.h"
#include "net/account/registration.h"
#include "net/http/web_request_command.h"
#include "net/json/json.h"
#include "net/notifications/notifications.h"
#include "online/lobby/lobby_session_provider.h"
#include "online/platform/online_tls.h"
#include "online/platform/platform_provider.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/spinner.h"

namespace kvr::menus {

using namespace engine;
using app::Prefs;
using core::Finder::FindOrThrow;
using core::Finder::TryFind;

namespace {

constexpr float notificationsLogInterval = 5;

/// The lobby session of a sign-in that has succeeded, when the scene's session provider is the lobby's. It starts
/// after the sign-in and outside its time limit, so that a lobby slow to register, or one that never does, costs the
/// sign-in nothing. A session still open for another account, after a change of user, ends and starts again.
void startLobbySession(const std::string& client) {
    if (const auto lobby = TryFind<online::LobbySessionProvider>()) lobby->InitializeWithClient(client);
}

/// A sign-in that fails has let go of the account before it with its token, so the lobby session of that account,
/// one a change of user leaves open, ends with it.
void endLobbySession() {
    if (const auto lobby = TryFind<online::LobbySessionProvider>()) lobby->Terminate(net::DisconnectReasons::Logout);
}

Routine notificationsLoaded() {
    const commands::LoadAsyncData::Sources sources{FindOrThrow<net::Notifications>()};
    co_yield std::make_shared<app::LoadAsyncDataWithLogging>(notificationsLogInterval, sources);
}

std::string registrationFailureKey(const std::optional<net::RegistrationResponseError>& details) {
    // A creation that ended without details (no network, the time limit, an unreadable answer) is reported as an
    // unreachable service, not read from details that are not there.
    if (!details) return core::L::LT("dialogmessages.registration.authunavailable");
    switch (details->Code) {
        case 303:
            return core::L::LT("dialogmessages.registration.success");
        case 404:
        case 503:
        case 1111001:
            return core::L::LT("dialogmessages.registration.authunavailable");
        case 429:
            return core::L::LT("dialogmessages.registration.toomanyrequests");
        default:
            break;
    }
    // `LocKey` is tried first as a JSON body with a message. If it does not parse or has no
    // message, the raw text itself is localized and shown, so a parse error here is an ordinary
    // case and not reported.
    const std::string detail = details->LocKey.value_or("");
    std::optional<ErrorResponse> response;
    try {
        response = net::JSON::TryDeserialize<ErrorResponse>(detail);
    } catch (const Exception&) {
        response.reset();
    }
    std::string text;
    if (response && response->Message) {
        text = core::L::LocalizeIfNeeded(*response->Message);
    } else {
        text = core::L::LocalizeIfNeeded(detail);
        // Raw text may still carry its JSON quotes: `"taken"` is shown as `taken`.
        std::erase(text, '"');
    }
    return core::L::LT("dialogmessages.registration.failure", text);
}

// The text of an exception pointer can only be reached by rethrowing it. The pointer must not be
// null, which the caller checks; an exception of a foreign type gives an empty text.
std::string messageOf(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "";
    }
}

// Runs only after a successful sign-in, because the screen name and its id come from the finished
// `login`. `forgetCredentials` clears the same five preferences.
void rememberCredentials(const std::string& user, const std::string& pass, const WuxLogin& login) {
    Prefs& prefs = Prefs::Get();
    prefs.RememberAutoLogin.Set(true);
    prefs.RememberedPassword.Set(pass);
    prefs.RememberedUser.Set(user);
    prefs.RememberedScreenname.Set(login.Screenname);
    prefs.RememberedScreennameID.Set(login.ScreennameID);
}

}  // namespace

void LoginForm::Describe(Type<LoginForm>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("emailInput", &LoginForm::emailInput)
        .Field("invalidEmailIcon", &LoginForm::invalidEmailIcon)
        .Field("usernameInput", &LoginForm::usernameInput)
        .Field("passwordInput", &LoginForm::passwordInput)
        .Field("invalidPasswordIcon", &LoginForm::invalidPasswordIcon)
        .Field("retypePasswordInput", &LoginForm::retypePasswordInput)
        .Field("mismatchedPasswordIcon", &LoginForm::mismatchedPasswordIcon)
        .Field("errorField", &LoginForm::errorField)
        .Field("loginButton", &LoginForm::loginButton)
        .Field("registerButton", &LoginForm::registerButton)
        .Field("titleLabel", &LoginForm::titleLabel)
        .Field("returnToDefaultPostError", &LoginForm::returnToDefaultPostError)
        .Field("passwordRules", &LoginForm::passwordRules)
        .Field("loginFormSubmit", &LoginForm::loginFormSubmit)
        .Field("registrationFormSubmit", &LoginForm::registrationFormSubmit)
        .Field("client", &LoginForm::client)
        .Field("loginRequiresEULA", &LoginForm::loginRequiresEULA)
        .Operation("Login", &LoginForm::Login)
        .Operation("PlayOffline", &LoginForm::PlayOffline)
        .Operation("Register", &LoginForm::Register)
        .Operation("ToLoginForm", &LoginForm::ToLoginForm)
        .Operation("ToNewAccountForm", &LoginForm::ToNewAccountForm)
        .Operation("ForgotPassword", &LoginForm::ForgotPassword)
        .Operation("Event_LoginOrRegister", &LoginForm::Event_LoginOrRegister)
        .Operation("Back", &LoginForm::Back);
}

bool LoginForm::IsValidPassword(const std::string& password) {
    return core::Strings::Matches(password, passwordRegex);
}

bool LoginForm::IsValidEmail(const std::string& email) {
    return core::Strings::Matches(email, emailRegex);
}

void LoginForm::OnStart() {
    // Found before the silent sign-in starts, since the steps after an attempt read the account
    // through it.
    accountProvider = FindOrThrow<net::AccountProvider>();
    SilentLogin();
}

// Validation

void LoginForm::OnFrame() {
    if (Visible()) validate();
}

void LoginForm::validate() {
    const std::string& email = emailInput->Text();
    const std::string& password = passwordInput->Text();
    const std::string& retyped = retypePasswordInput->Text();
    const std::string& name = usernameInput->Text();
    // Empty fields are not marked as wrong; they only keep the buttons disabled.
    const bool emailInvalid = !email.empty() && !IsValidEmail(email);
    const bool mismatch = !retyped.empty() && retyped != password;
    // The password rule is reported only once the retyped password is there and matches. On the
    // login form, where that field is empty, a short password is therefore never marked, and at
    // most one of the two password icons is on.
    const bool passwordInvalid = !password.empty() && !retyped.empty() && !mismatch && !IsValidPassword(password);
    const bool loginUsable = !email.empty() && !password.empty();
    // `registering` keeps the button disabled while a creation is running, so that a second press
    // cannot start another.
    const bool registerUsable = !registering && !email.empty() && IsValidEmail(email) && !name.empty() &&
                                !password.empty() && password == retyped && IsValidPassword(password);

    // Applies a state only when it differs from the one last shown, because this runs every frame.
    // An empty `shown` differs from both values, so the first call always applies.
    const auto follow = [](std::optional<bool>& shown, bool now, auto apply) {
        if (shown == now) return;
        shown = now;
        apply(now);
    };
    follow(shownInvalidEmail, emailInvalid, [&](bool on) { invalidEmailIcon->SetActive(on); });
    follow(shownMismatch, mismatch, [&](bool on) { mismatchedPasswordIcon->SetActive(on); });
    follow(shownInvalidPassword, passwordInvalid, [&](bool on) { invalidPasswordIcon->SetActive(on); });
    follow(shownLoginUsable, loginUsable, [&](bool on) { loginButton->SetInteractable(on); });
    follow(shownRegisterUsable, registerUsable, [&](bool on) { registerButton->SetInteractable(on); });

    // One line of text serves three problems, and the first in this order wins: with a bad address
    // and a mismatch, both icons are on but the text names the address.
    const char* key = emailInvalid      ? "login.error.invalidEmail"
                      : mismatch        ? "login.error.passwordMismatch"
                      : passwordInvalid ? "login.error.invalidPassword"
                                        : "";
    if (shownError == key) return;
    shownError = key;
    errorField->text = shownError.empty() ? "" : core::L::LT(shownError);
}

// Layouts

void LoginForm::setTitle(const std::string& key) {
    if (titleLabel) titleLabel->text = core::L::LT(key);
}

// With `all` false, the user name and the retyped password keep their text.
void LoginForm::clearFields(bool all) {
    emailInput->SetText("");
    passwordInput->SetText("");
    if (!all) return;
    usernameInput->SetText("");
    retypePasswordInput->SetText("");
}

void LoginForm::ToLoginForm() {
    clearFields(true);
    setTitle("login.title.log.in");
    animator->SetBool("NewAccount", false);
    // Exactly one of the two submit components is enabled in either layout; `ToNewAccountForm`
    // switches them the other way round.
    loginFormSubmit->SetEnabled(true);
    registrationFormSubmit->SetEnabled(false);
    if (passwordRules) passwordRules->SetActive(false);
}

void LoginForm::ToNewAccountForm() {
    clearFields(false);
    setTitle("login.title.create.account");
    animator->SetBool("NewAccount", true);
    registrationFormSubmit->SetEnabled(true);
    loginFormSubmit->SetEnabled(false);
    if (passwordRules) passwordRules->SetActive(true);
}

// Only sets a flag for the next `Show`, so it has to be called before the form is shown. `endShow`
// takes the flag back, and the returned reference allows chaining.
LoginForm& LoginForm::ToChangeUser() {
    changingUser = true;
    return *this;
}

void LoginForm::ForgotPassword() {
    // Copied before the push, as `Hide` clears the field and the address is still needed
    // afterwards.
    const std::string email = emailInput->Text();
    Push<ResetPasswordDialog>()->SetEmail(email);
}

void LoginForm::Event_LoginOrRegister() {
    const auto usable = [](const Ref<Button>& button) { return button && button->IsUsable(); };
    // The login button goes first, so when both are usable this signs in and does not register.
    if (usable(loginButton)) return loginButton->onClick.Raise();
    if (usable(registerButton)) registerButton->onClick.Raise();
}

// Showing

Routine LoginForm::Show() {
    // Both flags must tell only of a sign-in that ends during this show, so what an earlier one
    // left is cleared before the wait.
    redirected = false;
    wentOn = false;
    GetViewModel();
    // The time limit ends the waiting and not the sign-in, which `WaitForLogin` merely watches. An
    // attempt slower than `ShowWaitTimeout` goes on behind the form and can still finish later.
    co_yield SequencePtr(WaitForLogin()) | commands::InterruptAfter(ShowWaitTimeout) |
        ui::WithSpinner(ui::WuxSpinner::Type::Blocking);
    // A sign-in that ended during the wait has gone on from the form already, before its lobby session counts as
    // signed in: shown now, the form would stand over the dialog it went on to.
    if (wentOn) {
        showNotMade();
        endShow();
        co_return;
    }
    const auto session = TryFind<net::SessionProvider>();
    const bool signedIn = session && session->Initialized() && core::KVRApplication::NetworkAvailable();
    // A signed-in player does not need the form, except to change the user.
    if (!changingUser && signedIn) {
        showNotMade();
        // `requestEULAIfNeeded` has already run for the awaited sign-in and decides itself where
        // to go; moving on here too would navigate twice.
        if (redirected) co_return;
        if (ContinueTo()) {
            ContinueOrHide(true);
        } else {
            Goto<ui::DefaultDialogRenderer>();
        }
        co_return;
    }
    co_yield DialogRenderer::Show();
    // Asked again, because a sign-in that outlasted the wait may have gone on while the base class
    // was showing the form.
    if (wentOn) {
        endShow();
        co_return;
    }
    // Clears every field, so the remembered values can only be filled in after it.
    ToLoginForm();
    if (changingUser) {
        clearFields(false);
        setTitle("login.title.change.user");
    } else {
        passwordInput->SetText(Prefs::Get().RememberedPassword.Get().value_or(""));
        emailInput->SetText(Prefs::Get().RememberedUser.Get().value_or(""));
        setTitle("login.title.log.in");
    }
    endShow();
}

// Both flags last for one show. Clearing `registering` also lets `validate` enable the register
// button again.
void LoginForm::endShow() {
    registering = false;
    changingUser = false;
}

void LoginForm::Hide() {
    DialogRenderer::Hide();
    // Typed credentials do not survive the closing, so whoever needs them must read them before
    // the hide.
    clearFields(true);
}

// Reads `CurrentLoginCommand` anew in each frame, so an attempt that replaces the awaited one is
// waited for as well. Without any attempt it ends at once.
Routine LoginForm::WaitForLogin() {
    while (CurrentLoginCommand && !CurrentLoginCommand->Completed()) co_yield NextFrame;
}

bool LoginForm::WaitingForEULA() const {
    // The licence is asked for only with an account at hand, on a form that requires it, and until
    // the acceptance has been stored.
    return holdsAccount() && loginRequiresEULA && !Prefs::Get().AcceptedEULA.Get();
}

bool LoginForm::holdsAccount() const {
    return accountProvider && accountProvider->Initialized() && accountProvider->Account();
}

// Stricter than `holdsAccount`: the account held must also be the one that the platform token
// names. An account left over from an earlier sign-in fails this, as does a token without an id or
// with one that cannot be read.
bool LoginForm::holdsSignedInAccount() const {
    if (!holdsAccount()) return false;
    const auto token = online::PlatformProvider::Token();
    const std::optional<core::AccountID>& held = accountProvider->Account()->AccountID();
    if (!token || !token->AccountID || !held) return false;
    try {
        return core::AccountID::CreateID(*token->AccountID) == *held;
    } catch (const Exception&) {
        return false;
    }
}

// Signing in

commands::FailableCommandPtr LoginForm::WaitForNotifications() {
    // `notificationsLoaded` throws when the scene has no `Notifications`; the wrapper is there to
    // turn that into a failed command for the chain in `signIn`.
    return SequencePtr(notificationsLoaded()) | commands::WithExceptionHandling();
}

commands::FailableCommandPtr LoginForm::signIn(const std::string& user, const std::string& pass, bool remember) {
    const auto login = std::make_shared<WuxLogin>(user, pass, client);
    // The time limit spans the sign-in and the loading of the notifications together. The
    // credentials are stored between the two, so they stay remembered even when the loading fails
    // or runs out of time.
    return login | commands::ThenMaybe([login, user, pass, remember]() {
               if (remember) rememberCredentials(user, pass, *login);
               return WaitForNotifications();
           }) |
           commands::InterruptAfter(LoginTimeout);
}

void LoginForm::Login() {
    const commands::FailableCommandPtr attempt =
        signIn(emailInput->Text(), passwordInput->Text(), true) | ui::WithSpinner(ui::WuxSpinner::Type::Blocking);
    // Published before the follow-up starts, so that a `Show` in the meantime finds an attempt to
    // wait for.
    CurrentLoginCommand = attempt;
    commands::CommandUtil::Execute(afterLogin(attempt));
}

Routine LoginForm::afterLogin(commands::FailableCommandPtr attempt) {
    co_yield attempt;
    // What an earlier attempt left is dropped first, because `HandleLoginFailure` sets both
    // members again for `requestEULAIfNeeded` to read.
    failureMessage = nullptr;
    returningToMenu = false;
    if (attempt->Status().Failed()) {
        endLobbySession();
        HandleLoginFailure(attempt->Status());
    } else {
        startLobbySession(client);
    }
    co_yield requestEULAIfNeeded(false);
}

void LoginForm::SilentLogin() {
    if (!Prefs::Get().RememberAutoLogin.Get()) return;
    const auto session = TryFind<net::SessionProvider>();
    // A session that is open already makes the silent sign-in pointless.
    if (session && session->Initialized()) return;
    const Prefs& prefs = Prefs::Get();
    // `remember` is false, as the credentials come from the preferences in the first place. The
    // spinner does not block, since the player did not ask for this attempt.
    const commands::FailableCommandPtr attempt =
        signIn(prefs.RememberedUser.Get().value_or(""), prefs.RememberedPassword.Get().value_or(""), false) |
        ui::WithSpinner(ui::WuxSpinner::Type::NonBlocking);
    CurrentLoginCommand = attempt;
    commands::CommandUtil::Execute(afterSilentLogin(attempt));
}

Routine LoginForm::afterSilentLogin(commands::FailableCommandPtr attempt) {
    co_yield attempt;
    failureMessage = nullptr;
    returningToMenu = false;
    // A failure shows no message here, unlike in `afterLogin`: the player finds the form instead.
    if (attempt->Status().Succeeded()) startLobbySession(client);
    co_yield requestEULAIfNeeded(true);
}

void LoginForm::HandleLoginFailure(const core::ErrorInfo& failure) {
    Log::Info(core::Format("LoginForm.orElse: {0}", failure.Code));
    std::string key;
    // Codes 401, 426 and 403 reject the credentials or the client, so both the stored credentials
    // and the account go, and the next start does not try them again. The connection and service
    // failures below keep them, so that a later start can succeed with the same ones.
    switch (failure.Code) {
        case 401:
        case 426:
            forgetCredentials();
            accountProvider->Clear();
            key = "dialogmessages.login.errors.upgradeclient";
            break;
        case 403:
            forgetCredentials();
            accountProvider->Clear();
            key = "dialogmessages.login.errors.invalidlogin";
            break;
        case 404:
        case 503:
        case 1111001:
            key = "dialogmessages.login.errors.couldnotconnect";
            break;
        case 900952:
            key = "dialogmessages.login.errors.no.internet";
            break;
        case 1010000:
            key = "dialogmessages.login.errors.gatewaydown";
            break;
        case 1010010:
            key = "dialogmessages.login.errors.ipbanned";
            break;
        case 1010020:
        case 1010030:
            key = "dialogmessages.login.errors.maintenance";
            break;
        case 1010040:
            key = "dialogmessages.login.errors.serverfull";
            break;
        case 1210000:
            // Returns before `showError`, so there is no failure message to wait for and no return
            // to the menu.
            Push<UpgradeDialog>();
            return;
        default:
            // A failure after which the player is signed in after all is no failure to the player: nothing is shown.
            if (holdsSignedInAccount()) return;
            Log::Error("Got unexpected login failure: " + std::to_string(failure.Code) +
                       (failure.Exception ? ", " + messageOf(failure.Exception) : ""));
            key = "dialogmessages.login.errors.default";
    }
    showError(key);
    if (!returnToDefaultPostError) return;
    // Set for `requestEULAIfNeeded`, which then leaves the navigation to the routine started below
    // and does not open the chained dialog as well.
    returningToMenu = true;
    StartRoutine(returnToMenuAfterError());
}

void LoginForm::showError(const std::string& key) {
    // Kept so that `requestEULAIfNeeded` can hold the next dialog back until the player has closed
    // this one.
    failureMessage = Push<ui::ErrorDialog>();
    failureMessage->WithMessage(core::L::LT(key));
}

Routine LoginForm::returnToMenuAfterError() {
    // The pushed dialog may not be visible in the frame of its push, and the loop below would then
    // end before the player has seen the message.
    co_yield NextFrame;
    const auto dialog = FindOrThrow<ui::ErrorDialog>();
    while (dialog && dialog->Visible()) co_yield NextFrame;
    Goto<ui::DefaultDialogRenderer>();
}

Routine LoginForm::requestEULAIfNeeded(bool silent) {
    // Set before the first wait, so that a `Show` that resumes after this sign-in sees that the
    // way on is decided here.
    redirected = true;
    const auto eula = FindOrThrow<EulaRenderer>();
    // All three members are emptied as they are read, so a later sign-in cannot wait for an old
    // message. A failure message takes precedence over the thanks.
    Ref<ui::DialogRenderer> message = std::exchange(failureMessage, nullptr);
    if (const Ref<ui::DialogRenderer> thanked = std::exchange(thanks, nullptr); !message) message = thanked;
    const bool toMenu = std::exchange(returningToMenu, false);
    if (!WaitingForEULA()) {
        // With no dialog chained there is nowhere to go on to, and the form stays as it is.
        if (!ContinueTo() || !accountProvider || !accountProvider->Initialized()) co_return;
        // A silent sign-in that failed has signed nobody in, though the provider may still hold an account from before
        // whose session never came: the form that waited for it is shown instead.
        if (silent && !holdsSignedInAccount()) co_return;
        // A change of user asked for while this sign-in ran shows the form for the other account, and the chained
        // dialog waits for that account's sign-in.
        if (changingUser) co_return;
        // The chained dialog would cover the failure's message, or the thanks for a new account, which the player could
        // then not close: it follows the message, unless the main menu does.
        if (message) {
            // From the push, before its show has ended, until its hide has.
            const auto open = [&message] {
                return message &&
                       (message->Visible() || (message->animator && message->animator->sceneObject().ActiveSelf()));
            };
            while (open()) co_yield NextFrame;
            if (toMenu) co_return;
        }
        // Set before moving on, because `Show` may still be waiting and must not put the form over
        // the next dialog.
        wentOn = true;
        ContinueOrHide(true);
        co_return;
    }
    const Ref<DialogRenderer> chained = ContinueTo();
    // A silent sign-in does not bring up the licence. With the terms still open it falls through
    // to the end, where its account is let go just as after a refusal.
    if (!silent) {
        Hide();
        co_yield eula->ShowWithLoginRequirements(true);
        if (eula->TermsAccepted()) {
            Prefs::Get().AcceptedEULA.Set(true);
            // Runs as a command of its own, so the player moves on without waiting for the answer.
            commands::CommandUtil::Execute(setMarketingOptOut(eula->UpdatesRequested()));
            // From the form, which one only passes through, so that going back from the next dialog leads to where
            // the form was opened from and not to the licence.
            wentOn = true;
            if (chained) {
                Goto(chained);
            } else {
                Goto<ui::DefaultDialogRenderer>();
            }
            co_return;
        }
    }
    forgetCredentials();
    // The lobby session that this sign-in opened ends with it, or a player who refused would still count as signed in.
    // The player never asked to sign out, so nothing reports a sign-out.
    endLobbySession();
    // Signs in once more with an empty user and password. `CurrentLoginCommand` is left alone, so
    // `Show` does not wait for this one.
    co_yield std::make_shared<WuxLogin>("", "", client);
}

Routine LoginForm::setMarketingOptOut(bool updatesRequested) {
    const auto token = online::PlatformProvider::Token();
    const std::string address =
        core::Format(MarketingPath, Prefs::Get().PlatformAuthURL.Get().value_or(""),
                     token && token->AccountID ? *token->AccountID : "", updatesRequested ? "True" : "False");
    // The outcome is not read, so a failed request shows the player nothing.
    co_yield std::make_shared<net::KvrWebRequestCommand>(
        address, "GET", online::OnlineTls::RequestOptions(online::OnlineTls::Token::Without));
}

void LoginForm::forgetCredentials() {
    Prefs& prefs = Prefs::Get();
    // Stops `SilentLogin` at its first check. The emptied user also makes the feedback dialog
    // treat the player as a guest.
    prefs.RememberAutoLogin.Set(false);
    prefs.RememberedPassword.Set("");
    prefs.RememberedUser.Set("");
    prefs.RememberedScreenname.Set("");
    prefs.RememberedScreennameID.Set("");
}

// Creating an account

void LoginForm::Register() {
    commands::CommandUtil::Execute(registerAccount());
}

Routine LoginForm::registerAccount() {
    // Stays set after a success until `endShow`, and is taken back below after a failure so that
    // the player can try again.
    registering = true;
    // The e-mail address serves as the user name of the account, while the field for the user name
    // supplies the screen name.
    const net::RegistrationRequest request{.PlatformUrl = Prefs::Get().PlatformAuthURL.Get().value_or(""),
                                           .Client = client,
                                           .Fullname = "",
                                           .Username = emailInput->Text(),
                                           .Password = passwordInput->Text(),
                                           .ScreenName = usernameInput->Text()};
    const auto registration = std::make_shared<net::RegisterNewPlatformAccount>(
        request, content::Locale::en_US, true, online::OnlineTls::RequestOptions(online::OnlineTls::Token::Without));
    const commands::FailableCommandPtr attempt =
        registration | commands::InterruptAfter(LoginTimeout) | ui::WithSpinner(ui::WuxSpinner::Type::Blocking);
    co_yield attempt;
    if (attempt->Status().Failed()) {
        registering = false;
        // The details are read from `registration` itself, since `attempt` is only the wrapper
        // with the time limit and the spinner.
        Push<ui::ErrorDialog>()->WithMessage(registrationFailureKey(registration->ErrorDetails()));
        co_return;
    }
    const auto thanksDialog = Push<ui::OkDialog>();
    thanksDialog->WithMessage(core::L::LT("dialogmessages.registration.thanksnewaccount"), core::L::LT("success"));
    // Kept for the sign-in below, whose `requestEULAIfNeeded` waits until the thanks are closed
    // before it opens the chained dialog.
    thanks = thanksDialog;
    const auto errors = FindOrThrow<ui::ErrorDialog>();
    while (errors && errors->Visible()) co_yield NextFrame;
    // Reads the address and the password from the fields again, so they must still hold what was
    // registered.
    Login();
}

// Signing out

void LogOutConfirmation::Describe(Type<LogOutConfirmation>& type) {
    type.Base<ui::DialogRenderer>().Operation("LogOut", &LogOutConfirmation::LogOut);
}

void LogOutConfirmation::LogOut() {
    FindOrThrow<net::SessionProvider>()->Logout();
    FindOrThrow<online::PlatformProvider>()->Disconnect(true);
    // Only the password and the automatic sign-in are forgotten. The remembered user stays, so the
    // form opens next time with the address filled in and the password empty.
    Prefs::Get().RememberedPassword.Set("");
    Prefs::Get().RememberAutoLogin.Set(false);
    ContinueOrHide(true);
}

}  // namespace kvr::menus
