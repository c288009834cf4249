#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/base/failable.h"
#include "core/accounts/platform_token.h"
#include "engine/base/exceptions.h"
#include "engine/network/http/http_request.h"
#include "net/http/web_request_command.h"
#include "net/json/json.h"

namespace kvr::online {

/// What the platform's account service answers to a refused token request; as an exception its message is `Text`.
class AuthResponseError : public engine::Exception {
public:
    static void Describe(engine::Type<AuthResponseError>& type);

    AuthResponseError() : Exception("") {}
    AuthResponseError(std::int32_t code, std::optional<std::string> text, std::optional<std::string> locKey)
        : Exception(""), Code(code), Text(std::move(text)), LocKey(std::move(locKey)) {}

    const char* what() const noexcept override { return Text ? Text->c_str() : ""; }
    std::string Message() const { return Text.value_or(""); }
    std::string ToString() const { return "AuthResponseError: " + Message(); }

    std::int32_t Code = 0;
    std::optional<std::string> Text;
    /// A localization key.
    std::optional<std::string> LocKey;
    std::optional<std::string> InfoUrl;
};

/// The outcome that callbacks are given: the HTTP status, or a request's own code when no answer came.
enum class ApiStatus : int {
    UnknownError = 1,
    Success = 200,
    BadRequest = 400,
    EmailNotVerified = 401,
    Forbidden = 403,
    Unreachable = 404,
    Timeout = 408,
    InternalServerError = 500,
    ServiceUnavailable = 503,
};

/// Asks the platform's account service for a token by an HTTPS post. Its status fails with -1 when no answer came,
/// with the HTTP status for a refusal ("Account is banned." as 403), and with -1 and the reading error for a body
/// that does not read.
class GetPlatformTokenBase : public commands::Command, public commands::IFailable {
public:
    static constexpr std::string_view PlatformAccountBannedUnlocalizedResponse = "Account is banned.";

    /// Throws `InvalidOperationException` "Command not completed" until the command has ended.
    core::ErrorInfo Status() const override;

    std::int64_t ResponseCode = 0;
    std::optional<AuthResponseError> ResponseError;
    /// Null unless the service issued one.
    std::shared_ptr<const core::PlatformToken> PlatformToken;

protected:
    explicit GetPlatformTokenBase(std::string authServerURL) : authServerURL(std::move(authServerURL)) {}

    virtual std::shared_ptr<net::KvrWebRequestCommand> generateHttpPostRequest() const = 0;

    std::string authServerURL;

private:
    engine::Routine execute() override;
    void readAnswer(const net::WebResponseData& response);

    core::ErrorInfo status;
};

/// Posts a web form, its fields in the order given.
class GetPlatformTokenWithForm : public GetPlatformTokenBase {
public:
    GetPlatformTokenWithForm(std::string address, engine::WebForm form);
    GetPlatformTokenWithForm(std::string address, const std::vector<std::pair<std::string, std::string>>& fields);

protected:
    std::shared_ptr<net::KvrWebRequestCommand> generateHttpPostRequest() const override;

private:
    engine::WebForm form;
};

/// The login by user name and password.
class GetPlatformToken final : public GetPlatformTokenWithForm {
public:
    GetPlatformToken(std::string address, const std::string& username, const std::string& password);
    GetPlatformToken(std::string address, engine::WebForm form)
        : GetPlatformTokenWithForm(std::move(address), std::move(form)) {}
};

class GetGuestPlatformToken final : public GetPlatformTokenWithForm {
public:
    GetGuestPlatformToken(std::string address, const std::string& uniqueID);
};

class GetGooglePlayPlatformToken : public GetPlatformTokenWithForm {
public:
    GetGooglePlayPlatformToken(std::string address, const std::string& id, const std::string& token,
                               const std::string& name, const std::string& uniqueID);
};

/// Posts any object as JSON.
class GetPlatformTokenWithJSONPost final : public GetPlatformTokenBase {
public:
    template <class T>
    GetPlatformTokenWithJSONPost(std::string address, const T& object)
        : GetPlatformTokenBase(std::move(address)), json(net::JSON::ToJSON(object)) {}

protected:
    std::shared_ptr<net::KvrWebRequestCommand> generateHttpPostRequest() const override;

private:
    std::string json;
};

/// Asks the platform to e-mail an invitation to the addressee, from the signed-in player.
class SendInvitationEmail final : public commands::FailableCommand {
public:
    SendInvitationEmail(std::string platformAccountURI, std::string client, std::string addressee, std::string locale);

private:
    engine::Routine execute() override;

    std::string platformAccountURI;
    std::string client;
    std::string addressee;
    std::string locale;
};

/// Whether a request of the platform got no answer at all: the client's own code, or none.
bool WithoutAnswer(const net::WebResponseData& response);

}  // namespace kvr::online
