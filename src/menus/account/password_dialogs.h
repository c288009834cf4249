#pragma once

#include <optional>
#include <string>

#include "commands/base/command.h"
#include "engine/controls/button.h"
#include "engine/controls/input_field.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::menus {

/// Changes the signed-in account's password on the account platform, and ends once the platform has answered.
class ChangePasswordCommand final : public commands::Command {
public:
    static constexpr const char* Path = "/account/v2/changepassword";

    ChangePasswordCommand(std::string oldPassword, std::string password)
        : OldPassword(std::move(oldPassword)), Password(std::move(password)) {}

    const std::string OldPassword;
    const std::string Password;
    bool Complete = false;
    bool success = false;
    /// The server's answer to a refusal.
    std::string errorMessage;

private:
    engine::Routine execute() override;
};

/// Asks the account platform to mail a new password to an account, and ends once the platform has answered.
class ResetPasswordCommand final : public commands::Command {
public:
    static constexpr const char* Path = "/account/v2/recoverpassword?username={0}";

    explicit ResetPasswordCommand(std::string username) : Username(std::move(username)) {}

    bool success = false;
    std::string errorMessage;
    /// The account's e-mail.
    const std::string Username;
    bool Complete = false;

private:
    engine::Routine execute() override;
};

/// Changes the password of the signed-in player, who types the old one and the new one twice.
class ChangePasswordDialog : public ui::DialogRenderer {
public:
    /// Like the account dialogs' sign-in, a change that the platform leaves unanswered fails after this long.
    static constexpr float Timeout = 30;

    static void Describe(engine::Type<ChangePasswordDialog>& type);

    engine::Routine Show() override;
    void OnStart() override;

    void ChangePassword();
    /// Shows the icons and enables the button for the texts as they stand; the edited text is not needed.
    void UpdateButtonActive(const std::string& edited);

    engine::Ref<engine::InputField> oldPassword;
    engine::Ref<engine::InputField> password1;
    engine::Ref<engine::InputField> password2;
    engine::Ref<engine::SceneObject> invalidPasswordIcon;
    engine::Ref<engine::SceneObject> retypeInvalidPasswordIcon;
    engine::Ref<engine::Button> button;
    std::string passwordPattern = "^\\w{6,}$";
    /// A localization key.
    std::string passwordPolicy = "dialogmessages.passwordpolicy";

private:
    engine::Routine changePassword(std::string old, std::string password);
    bool matchesPolicy(const std::string& password) const;

    engine::Subscription oldEdited;
    engine::Subscription firstEdited;
    engine::Subscription secondEdited;
};

/// Asks for the e-mail of an account whose password is forgotten.
class ResetPasswordDialog : public ui::DialogRenderer {
public:
    /// The request is not waited on, but it ends after this long all the same.
    static constexpr float Timeout = 30;

    static void Describe(engine::Type<ResetPasswordDialog>& type);

    engine::Routine Show() override;
    /// Empties the e-mail first.
    engine::Routine HideAndWait() override;
    void OnFrame() override;

    void SetEmail(const std::string& text);
    void ResetPassword();

    engine::Ref<engine::InputField> email;
    engine::Ref<engine::Button> resetPassword;
    /// A localization key; empty for the default title.
    std::string successTitleLocKey;
    std::string emailRegex = ".+@.+\\..+";
};

/// Marks the menu that leads to the password change.
class ChangePasswordMenu : public engine::Component {
public:
    static void Describe(engine::Type<ChangePasswordMenu>& type);
};

}  // namespace kvr::menus
