#pragma once

#include <string>
#include <string_view>

#include "commands/base/command.h"
#include "commands/endorsement/subscribable_endorser.h"
#include "core/accounts/platform_token.h"
#include "core/endorsement/request.h"
#include "engine/assets/asset.h"
#include "net/account/account_messages.h"

namespace kvr::online {

/// The program's account of a platform token. Throws `ArgumentException` for a token whose account id is no GUID.
namespace AccountExtensions {

net::SerializableAccount ToSerializableAccount(const core::PlatformToken& token);

}  // namespace AccountExtensions

/// The text with its first character in upper case, whatever the device's language; empty stays empty.
std::string UppercaseFirst(std::string_view text);

class LogoutRequest final : public core::Request {};

class LogoutEndorser final : public commands::SubscribableEndorser<LogoutRequest> {
public:
    static void Describe(engine::Type<LogoutEndorser>& type);
};

/// Logs out of the session provider and goes back to "Menus", unless a handler of the `LogoutEndorser` refuses.
class Logout final : public commands::Command {
public:
    explicit Logout(bool showLogoutConfirmation = true) : showLogoutConfirmation(showLogoutConfirmation) {}

private:
    engine::Routine execute() override;

    bool showLogoutConfirmation;
};

/// The character filter of the text fields of the login screens.
class BoardgamesTextInputValidator final : public engine::Asset {
public:
    static void Describe(engine::Type<BoardgamesTextInputValidator>& type);

    /// The character itself, or 0 to refuse it. Text and position stay as they are.
    char32_t Validate(const std::string& text, int position, char32_t typed) const;
    /// The check that every such filter makes: without `allowed` every character passes.
    static char32_t Filter(const engine::Ref<engine::TextAsset>& allowed, char32_t typed);

    engine::Ref<engine::TextAsset> validCharacters;
};

}  // namespace kvr::online
