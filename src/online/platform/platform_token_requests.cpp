#include "online/platform/platform_token_requests.h"

#include "engine/base/exceptions.h"
#include "online/platform/json_helper.h"
#include "online/platform/online_tls.h"
#include "online/platform/platform_provider.h"

namespace kvr::online {
namespace {

constexpr int timeoutSeconds = 30;

engine::WebForm formOf(const std::vector<std::pair<std::string, std::string>>& fields) {
    engine::WebForm form;
    for (const auto& [name, value] : fields) form.AddField(name, value);
    return form;
}

}  // namespace

void AuthResponseError::Describe(engine::Type<AuthResponseError>& type) {
    type.Named("kvr.core.platform.authentication.AuthResponseError")
        .Field("error", &AuthResponseError::Code)
        .Field("txt", &AuthResponseError::Text)
        .Field("loc", &AuthResponseError::LocKey)
        .Field("url", &AuthResponseError::InfoUrl);
}

bool WithoutAnswer(const net::WebResponseData& response) {
    return response.Code == 0 || response.Code == net::KvrWebRequestCommand::ErrorCodes::NetworkError;
}

core::ErrorInfo GetPlatformTokenBase::Status() const {
    if (!Completed()) throw engine::InvalidOperationException("Command not completed");
    return status;
}

engine::Routine GetPlatformTokenBase::execute() {
    const auto request = generateHttpPostRequest();
    co_yield request;
    readAnswer(request->Response());
}

void GetPlatformTokenBase::readAnswer(const net::WebResponseData& response) {
    ResponseCode = response.Code;
    // An HTTP error has an error message too; only a missing answer counts as the network's failure.
    if (WithoutAnswer(response)) return void(status = core::ErrorInfo(core::CoreErrors::UNEXPECTED_EXCEPTION));
    const std::string body = response.Text().value_or("");
    if (response.HasHttpError()) {
        status = core::ErrorInfo(response.Code);
        try {
            ResponseError = JsonHelper::Deserialize<AuthResponseError>(body);
        } catch (...) {
            if (body == PlatformAccountBannedUnlocalizedResponse) {
                status = core::ErrorInfo(403);
                ResponseError = AuthResponseError(403, body, "error.accounts.banned");
            } else {
                status = core::ErrorInfo(std::current_exception());
            }
        }
        return;
    }
    try {
        PlatformToken = std::make_shared<const core::PlatformToken>(JsonHelper::Deserialize<core::PlatformToken>(body));
        status = core::ErrorInfo::NONE;
    } catch (...) {
        status = core::ErrorInfo(std::current_exception());
    }
}

GetPlatformTokenWithForm::GetPlatformTokenWithForm(std::string address, engine::WebForm form)
    : GetPlatformTokenBase(std::move(address)), form(std::move(form)) {}

GetPlatformTokenWithForm::GetPlatformTokenWithForm(std::string address,
                                                   const std::vector<std::pair<std::string, std::string>>& fields)
    : GetPlatformTokenWithForm(std::move(address), formOf(fields)) {}

std::shared_ptr<net::KvrWebRequestCommand> GetPlatformTokenWithForm::generateHttpPostRequest() const {
    return std::make_shared<net::HttpPostRequest>(
        authServerURL, form, OnlineTls::RequestOptions(OnlineTls::Token::Without, form.Headers(), timeoutSeconds));
}

GetPlatformToken::GetPlatformToken(std::string address, const std::string& username, const std::string& password)
    : GetPlatformTokenWithForm(std::move(address),
                               {{"username", username}, {"password", password}, {"format", "json"}}) {}

GetGuestPlatformToken::GetGuestPlatformToken(std::string address, const std::string& uniqueID)
    : GetPlatformTokenWithForm(std::move(address), {{"uniqueID", uniqueID}, {"format", "json"}}) {}

GetGooglePlayPlatformToken::GetGooglePlayPlatformToken(std::string address, const std::string& id,
                                                       const std::string& token, const std::string& name,
                                                       const std::string& uniqueID)
    : GetPlatformTokenWithForm(
          std::move(address),
          {{"gpID", id}, {"gpTicket", token}, {"gpName", name}, {"uniqueID", uniqueID}, {"format", "json"}}) {}

std::shared_ptr<net::KvrWebRequestCommand> GetPlatformTokenWithJSONPost::generateHttpPostRequest() const {
    return std::make_shared<net::HttpPostRequest>(
        authServerURL, json,
        OnlineTls::RequestOptions(OnlineTls::Token::Without, {{"Content-Type", "application/json"}}, timeoutSeconds));
}

SendInvitationEmail::SendInvitationEmail(std::string platformAccountURI, std::string client, std::string addressee,
                                         std::string locale)
    : platformAccountURI(std::move(platformAccountURI)),
      client(std::move(client)),
      addressee(std::move(addressee)),
      locale(std::move(locale)) {
    status = core::ErrorInfo(core::CoreErrors::UNEXPECTED_EXCEPTION);
}

engine::Routine SendInvitationEmail::execute() {
    const auto token = PlatformProvider::Token();
    engine::Value::Map body;
    body.insert_or_assign("from", token ? engine::Value::FromJson(JsonHelper::Serialize(*token)) : engine::Value());
    body.insert_or_assign("to", addressee);
    body.insert_or_assign("locale", locale);
    body.insert_or_assign("client", client);
    const auto request = std::make_shared<net::HttpPostRequest>(
        platformAccountURI + "/account/v2/sendinvitationemail", engine::Value(std::move(body)).ToJson(),
        OnlineTls::RequestOptions(OnlineTls::Token::Without, {{"Content-Type", "application/json; charset=UTF-8"}}));
    co_yield request;
    const net::WebResponseData& response = request->Response();
    if (WithoutAnswer(response)) {
        status = core::ErrorInfo(engine::Exception(response.ErrorMessage.value_or("")));
    } else if (response.Code < 200 || response.Code > 299) {
        status =
            core::ErrorInfo(response.Code, std::make_exception_ptr(engine::Exception(response.Text().value_or(""))));
    } else {
        status = core::ErrorInfo::NONE;
    }
}

}  // namespace kvr::online
