/*
 * Posts one registration to the account platform and turns the outcome into a response, a status
 * and, for some failures, error details. Execution first checks for a network, then steps the JSON
 * post to its end and keeps its response. Success logs an analytics event; failure sets the status
 * and then reads the details from the stored response. Having no network is reported through the
 * same three results, so callers need no separate path for it.
 */
#include "net/account/registration.h"

#include "core/accounts/platform_token.h"
#include "core/platform/device_identity.h"
#include "core/platform/kvr_application.h"
#include "core/text/format.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/time/time.h"
#include "net/analytics/analytics_singleton.h"
#include "net/json/json.h"

namespace kvr::net {

using namespace engine;

namespace {

constexpr int badRequest = 400;
// `failOffline` uses this code although no request was sent. A server can answer 408 as well, so
// the code alone does not tell the two apart.
constexpr int requestTimeout = 408;

/// None for a body that is not JSON, or is JSON of another shape.
template <class T>
std::optional<T> readBody(const WebResponseData& response) {
    try {
        // Two layers of optional become one: an empty outer and an empty inner value both come
        // back as none. A response without text is read as an empty string.
        return JSON::TryDeserialize<std::optional<T>>(response.Text().value_or("")).value_or(std::nullopt);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

void logAccountCreated(const std::optional<core::PlatformToken>& token) {
    Value::Map data{{"device_id", core::DeviceUniqueIdentifier::ID()},
                    {"device_type", Application::DeviceTypeName()},
                    {"occured", Time::LocalMilliseconds()},
                    {"client_platform", Application::PlatformName()}};
    // The event is sent even if the body held no readable token; it then just lacks the account
    // id.
    if (token && token->AccountID) data.Add("account_id", *token->AccountID);
    AnalyticsSingleton::getManager().logAnalyticsMessage(
        std::make_shared<BaseAnalyticsMessage>("AccountCreated", data));
}

}  // namespace

void RegistrationResponseError::Describe(Type<RegistrationResponseError>& type) {
    // These strings are the keys of the platform's JSON, so a member can be renamed freely but its
    // string cannot.
    type.Field("error", &RegistrationResponseError::Code)
        .Field("txt", &RegistrationResponseError::Text)
        .Field("loc", &RegistrationResponseError::LocKey)
        .Field("url", &RegistrationResponseError::InfoUrl);
}

RegisterNewPlatformAccount::RegisterNewPlatformAccount(RegistrationRequest request, content::Locale languageCode,
                                                       bool getErrorDetails, WebRequestOptions options)
    : LanguageCode(languageCode),
      request(std::move(request)),
      getErrorDetails(getErrorDetails),
      options(std::move(options)) {}

Routine RegisterNewPlatformAccount::execute() {
    if (!core::KVRApplication::NetworkAvailable()) co_return failOffline();
    // The body is built only here, so a change to the public `LanguageCode` still counts until
    // execution starts.
    const auto post = std::make_shared<SubmitWWWPostingJSON>(address(), body(), options);
    while (advance(post)) co_yield post->Current();
    response = post->Response();
    if (response.Success()) co_return logAccountCreated(readBody<core::PlatformToken>(response));
    // An HTTP error such as 409 becomes the status itself; any other failure takes over the post's
    // own status.
    status = response.HasHttpError() ? core::ErrorInfo(response.Code) : post->Status();
    // Needs `response` to be stored already, since it reads the code and text from there.
    readErrorDetails();
}

std::string RegisterNewPlatformAccount::address() const {
    // With a `PlatformUrl` of P and details wanted, this gives
    // P/account/v2/createaccount?format=json. The format adds the slash, so P should not end in
    // one.
    return core::Format(END_POINT, request.PlatformUrl) + (getErrorDetails ? "?format=json" : "");
}

Value RegisterNewPlatformAccount::body() const {
    return Value::Map{{"FullName", request.Fullname},
                      {"username", request.Username},
                      {"password", request.Password},
                      {"ScreenName", request.ScreenName},
                      {"Language", core::ToText(LanguageCode)}};
}

void RegisterNewPlatformAccount::failOffline() {
    // The same key goes into the details and the response's error message, so either one can be
    // used to look up the text.
    const std::string reason = "dialogmessages.registration.noInternet";
    errorDetails = {.Code = requestTimeout, .LocKey = reason};
    response = {.Code = requestTimeout, .ErrorMessage = reason};
    status = requestTimeout;
}

void RegisterNewPlatformAccount::readErrorDetails() {
    // Comes first because a 400 gets details even when none were asked for: its body is taken
    // unparsed as the localization key, and `Text` stays empty.
    if (response.Code == badRequest) return void(errorDetails = {.Code = badRequest, .LocKey = response.Text()});
    if (!getErrorDetails || response.Text().value_or("").empty()) return;
    errorDetails = readBody<RegistrationResponseError>(response);
    // Past this point a body was present and wanted but could not be read. The failure stands,
    // only without details.
    if (errorDetails) return;
    Log::Error(core::Format("Failed to deserialize registration error details {0} from endpoint {1}.", response.Text(),
                            address()));
}

}  // namespace kvr::net
