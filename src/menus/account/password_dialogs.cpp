#include "menus/account/password_dialogs.h"

#include "app/preferences/prefs.h"
#include "commands/failures/interruption.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/text/format.h"
#include "core/text/strings.h"
#include "core/text/to_text.h"
#include "engine/events/event_system.h"
#include "engine/network/url.h"
#include "input/module/module_type.h"
#include "menus/account/error_response.h"
#include "net/account/account_provider.h"
#include "net/json/json.h"
#include "online/platform/platform_provider.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/spinner.h"

namespace kvr::menus {

using namespace engine;
using app::Prefs;
using core::Finder::FindOrThrow;

namespace {

/// The platform may answer after the command has been given up on, so the answer finds it only while it lives.
template <class C>
online::PlatformProvider::PasswordCallback answerTo(const std::shared_ptr<C>& command) {
    return [weak = std::weak_ptr<C>(command)](bool success, const std::optional<std::string>& text) {
        const auto alive = weak.lock();
        if (!alive) return;
        alive->errorMessage = text.value_or("");
        alive->success = success;
        alive->Complete = true;
    };
}

std::string authAddress() {
    return Prefs::Get().PlatformAuthURL.Get().value_or("");
}

bool isWrongLogin(const std::string& answer) {
    try {
        const auto response = net::JSON::TryDeserialize<ErrorResponse>(answer);
        return response && response->Message == "Invalid username/password";
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

Routine ChangePasswordCommand::execute() {
    std::string address;
    try {
        const auto account = FindOrThrow<net::AccountProvider>()->SignedInAccountID();
        address = core::Format(authAddress() + Path, account ? core::ToText(*account) : "");
    } catch (const std::exception& error) {
        // A stray brace in the configured address leaves nothing to ask.
        Log::Error(std::string("Password change address: ") + error.what());
        Complete = true;
        co_return;
    }
    FindOrThrow<online::PlatformProvider>()->ChangePassword(
        address, OldPassword, Password, answerTo(std::static_pointer_cast<ChangePasswordCommand>(shared_from_this())));
    while (!Complete) co_yield NextFrame;
}

Routine ResetPasswordCommand::execute() {
    std::string address;
    try {
        address = core::Format(authAddress() + Path, EscapeUrl(Username));
    } catch (const std::exception& error) {
        Log::Error(std::string("Password reset address: ") + error.what());
        Complete = true;
        co_return;
    }
    FindOrThrow<online::PlatformProvider>()->ForgotPassword(
        address, answerTo(std::static_pointer_cast<ResetPasswordCommand>(shared_from_this())));
    while (!Complete) co_yield NextFrame;
}

void ChangePasswordDialog::Describe(Type<ChangePasswordDialog>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("oldPassword", &ChangePasswordDialog::oldPassword)
        .Field("password1", &ChangePasswordDialog::password1)
        .Field("password2", &ChangePasswordDialog::password2)
        .Field("invalidPasswordIcon", &ChangePasswordDialog::invalidPasswordIcon)
        .Field("retypeInvalidPasswordIcon", &ChangePasswordDialog::retypeInvalidPasswordIcon)
        .Field("button", &ChangePasswordDialog::button)
        .Field("passwordPattern", &ChangePasswordDialog::passwordPattern)
        .Field("passwordPolicy", &ChangePasswordDialog::passwordPolicy)
        .Operation("ChangePassword", &ChangePasswordDialog::ChangePassword)
        .Operation("UpdateButtonActive", &ChangePasswordDialog::UpdateButtonActive);
}

void ChangePasswordDialog::OnStart() {
    const auto follow = [this](const Ref<InputField>& field, Subscription& subscription) {
        if (field)
            subscription =
                field->onValueChanged.Subscribe([this](const std::string& text) { UpdateButtonActive(text); });
    };
    follow(oldPassword, oldEdited);
    follow(password1, firstEdited);
    follow(password2, secondEdited);
}

bool ChangePasswordDialog::matchesPolicy(const std::string& password) const {
    return core::Strings::Matches(password, passwordPattern);
}

void ChangePasswordDialog::UpdateButtonActive(const std::string& /*edited*/) {
    const std::string first = password1 ? password1->Text() : "";
    const std::string second = password2 ? password2->Text() : "";
    const bool match = first == second && !first.empty();
    if (invalidPasswordIcon) invalidPasswordIcon->SetActive(!first.empty() && !matchesPolicy(first));
    if (retypeInvalidPasswordIcon) {
        retypeInvalidPasswordIcon->SetActive(!second.empty() && (!match || !matchesPolicy(second)));
    }
    const bool hasOld = oldPassword && !oldPassword->Text().empty();
    if (button) button->SetInteractable(hasOld && match && matchesPolicy(first));
}

Routine ChangePasswordDialog::Show() {
    for (const auto& field : {oldPassword, password1, password2}) {
        if (field) field->SetTextWithoutNotify("");
    }
    if (invalidPasswordIcon) invalidPasswordIcon->SetActive(false);
    if (retypeInvalidPasswordIcon) retypeInvalidPasswordIcon->SetActive(false);
    co_yield DialogRenderer::Show();
    UpdateButtonActive("");
}

void ChangePasswordDialog::ChangePassword() {
    const std::string password = password1 ? password1->Text() : "";
    if (!matchesPolicy(password)) {
        Push<ui::ErrorDialog>()->WithMessage(
            core::L::LT("dialogmessages.changepassword.failure", core::L::LT(passwordPolicy)));
        return;
    }
    StartRoutine(changePassword(oldPassword ? oldPassword->Text() : "", password));
}

Routine ChangePasswordDialog::changePassword(std::string old, std::string password) {
    const auto change = std::make_shared<ChangePasswordCommand>(std::move(old), password);
    const commands::FailableCommandPtr attempt =
        change | commands::InterruptAfter(Timeout) | ui::WithSpinner(ui::WuxSpinner::Type::Blocking);
    co_yield attempt;
    if (!attempt->Status().Failed() && change->Complete && change->success) {
        Prefs::Get().RememberedPassword.Set(password);
        Goto<ui::OkDialog>()->WithMessage(core::L::LT("dialogmessages.changepassword.success"), core::L::LT("success"));
        FindOrThrow<ui::OkDialog>()->ThenContinueTo<ui::DefaultDialogRenderer>();
        co_return;
    }
    const bool wrongLogin = change->Complete && isWrongLogin(change->errorMessage);
    Push<ui::ErrorDialog>()->WithMessage(
        core::L::LT(wrongLogin ? "dialogmessages.login.errors.invalidlogin" : "dialogmessages.passwordpolicy"));
}

void ResetPasswordDialog::Describe(Type<ResetPasswordDialog>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("email", &ResetPasswordDialog::email)
        .Field("resetPassword", &ResetPasswordDialog::resetPassword)
        .Field("successTitleLocKey", &ResetPasswordDialog::successTitleLocKey)
        .Operation("SetEmail", &ResetPasswordDialog::SetEmail)
        .Operation("ResetPassword", &ResetPasswordDialog::ResetPassword);
}

Routine ResetPasswordDialog::Show() {
    co_yield DialogRenderer::Show();
    isModal = true;
}

Routine ResetPasswordDialog::HideAndWait() {
    if (email) email->SetText("");
    return DialogRenderer::HideAndWait();
}

void ResetPasswordDialog::SetEmail(const std::string& text) {
    if (email) email->SetText(text);
}

void ResetPasswordDialog::OnFrame() {
    if (!Visible() || !email || !resetPassword) return;
    const bool valid = core::Strings::Matches(email->Text(), emailRegex);
    if (valid == resetPassword->Interactable()) return;
    const auto events = EventSystem::Current();
    const auto module = events ? events->sceneObject().GetComponent<input::CurrentInputModuleType>() : nullptr;
    if (module && module->IsGamepad()) return;
    resetPassword->SetInteractable(valid);
}

void ResetPasswordDialog::ResetPassword() {
    const std::string address = email ? email->Text() : "";
    if (!core::Strings::Matches(address, emailRegex)) return;
    commands::CommandUtil::Execute(std::make_shared<ResetPasswordCommand>(address) | commands::InterruptAfter(Timeout));
    const std::optional<std::string> title =
        successTitleLocKey.empty() ? std::nullopt : std::optional(core::L::LT(successTitleLocKey));
    Goto<ui::OkDialog>()->WithMessage(core::L::LT("dialogmessages.resetpassword.info"), title);
}

void ChangePasswordMenu::Describe(Type<ChangePasswordMenu>& type) {
    type.Base<Component>();
}

}  // namespace kvr::menus
