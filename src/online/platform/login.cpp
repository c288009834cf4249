/*
 * Holds helpers around signing in and out: turning a platform token into a session account,
 * capitalizing text, logging out and filtering typed characters. Logging out first asks an
 * endorser if confirmation is wanted, and a denial leaves the session as it was. Otherwise the
 * session is logged out before the change to the Menus scene. The other helpers share no state
 * with it or with each other.
 */
#include "online/platform/login.h"

#include "app/scenes/change_scene.h"
#include "commands/runners/command_executor.h"
#include "core/services/finder.h"
#include "core/text/strings.h"
#include "core/text/to_text.h"
#include "data/attributes/rv_attributes.h"
#include "engine/text/text_editor.h"
#include "net/session/session_provider.h"

namespace kvr::online {

namespace AccountExtensions {

net::SerializableAccount ToSerializableAccount(const core::PlatformToken& token) {
    const std::string id = token.AccountID.value_or("");
    net::SerializableAccount account;
    // A missing id is parsed as an empty string. An engine exception from the parsing is replaced
    // by one that quotes the id.
    try {
        account.AccountID = core::AccountID::CreateID(id);
    } catch (const engine::Exception&) {
        throw engine::ArgumentException("The platform token's account id is no GUID: \"" + id + "\"");
    }
    account.Username = token.Username;
    data::AttributeList attributes;
    // A key that is absent adds no attribute, while a key whose value is not text adds the
    // attribute without a value.
    const auto add = [&](const data::StringDefinition& definition, const std::string& key) {
        if (!token.Attributes) return;
        const engine::Value* value = token.Attributes->ClientAttributes.TryGet(key);
        if (!value) return;
        const auto* text = value->TryAs<std::string>();
        attributes.push_back(definition.Factory(text ? std::optional(*text) : std::nullopt));
    };
    add(data::RVAttributes::ScreenName, "ScreenName");
    add(data::RVAttributes::ScreenNameID, "ScreenNameID");
    account.Attributes = data::SerializableAttributes(attributes);
    return account;
}

}  // namespace AccountExtensions

std::string UppercaseFirst(std::string_view text) {
    if (text.empty()) return "";
    // In UTF-8 "é" is the bytes C3 A9. A9 & C0 is 80, so for "élan" the length grows to 2; the
    // "l", 6C, gives 40 and stops the loop. Both bytes then reach `ToUpper` together.
    std::size_t length = 1;
    // The first character's continuation bytes go with it.
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) ++length;
    return core::Strings::ToUpper(text.substr(0, length)) + std::string(text.substr(length));
}

void LogoutEndorser::Describe(engine::Type<LogoutEndorser>& type) {
    type.Base<Component>().Named("tamble.src.scenes.LogoutEndorser");
}

engine::Routine Logout::execute() {
    // Needed even when no confirmation is wanted: without an endorser this throws before the
    // session is touched.
    const engine::Ref<LogoutEndorser> endorser = core::Finder::FindOrThrow<LogoutEndorser>();
    const auto request = std::make_shared<LogoutRequest>();
    if (showLogoutConfirmation) co_yield endorser->Endorse(request);
    if (request->Denied()) {
        co_yield engine::NextFrame;
        co_return;
    }
    core::Finder::FindOrThrow<net::SessionProvider>()->Logout();
    co_yield core::Finder::FindOrThrow<commands::CommandExecutor>()->Execute(
        std::make_shared<app::ChangeScene>("Menus"));
    co_yield engine::NextFrame;
}

void BoardgamesTextInputValidator::Describe(engine::Type<BoardgamesTextInputValidator>& type) {
    type.Base<Asset>()
        .Named("boardgames.BoardgamesTextInputValidator")
        .Field("validCharacters", &BoardgamesTextInputValidator::validCharacters);
}

// The text so far and the position play no part; a character is judged by itself.
char32_t BoardgamesTextInputValidator::Validate(const std::string&, int, char32_t typed) const {
    return Filter(validCharacters, typed);
}

char32_t BoardgamesTextInputValidator::Filter(const engine::Ref<engine::TextAsset>& allowed, char32_t typed) {
    // Without a list of characters, everything typed is let through.
    if (!allowed) return typed;
    // The character is searched for as its whole UTF-8 sequence, and 0 means refused: with "abc"
    // allowed, b comes back as b and x gives 0.
    return allowed->text.find(engine::ToUtf8(typed)) == std::string::npos ? 0 : typed;
}

}  // namespace kvr::online
