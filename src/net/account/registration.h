#pragma once

#include <optional>
#include <string>

#include "content/localization/text_localization.h"
#include "net/http/web_request_command.h"

namespace kvr::net {

struct RegistrationRequest {
    /// The base address of the account platform.
    std::string PlatformUrl;
    std::string Client;
    std::string Fullname;
    /// The e-mail address.
    std::string Username;
    std::string Password;
    std::string ScreenName;
};

struct RegistrationResponseError {
    static void Describe(engine::Type<RegistrationResponseError>& type);

    int Code = 0;
    std::optional<std::string> Text;
    std::optional<std::string> LocKey;
    std::optional<std::string> InfoUrl;
};

class IRegistrationCommand {
public:
    virtual ~IRegistrationCommand() = default;

    virtual const WebResponseData& Response() const = 0;
    /// A failure need not have any.
    virtual const std::optional<RegistrationResponseError>& ErrorDetails() const = 0;
};

/// Creates an account on the account platform. A failure's code is the HTTP status, or the web request's own when no
/// whole answer came.
class RegisterNewPlatformAccount final : public commands::FailableCommand, public IRegistrationCommand {
public:
    static constexpr const char* END_POINT = "{0}/account/v2/createaccount";

    /// `getErrorDetails` asks the platform to explain a refusal in JSON. `options` carry the connection's trust, as
    /// the sign-in's do.
    RegisterNewPlatformAccount(RegistrationRequest request, content::Locale languageCode, bool getErrorDetails,
                               WebRequestOptions options = {});

    const WebResponseData& Response() const override { return response; }
    const std::optional<RegistrationResponseError>& ErrorDetails() const override { return errorDetails; }

    content::Locale LanguageCode;

private:
    engine::Routine execute() override;
    std::string address() const;
    engine::Value body() const;
    void failOffline();
    void readErrorDetails();

    RegistrationRequest request;
    bool getErrorDetails;
    WebRequestOptions options;
    WebResponseData response;
    std::optional<RegistrationResponseError> errorDetails;
};

}  // namespace kvr::net
