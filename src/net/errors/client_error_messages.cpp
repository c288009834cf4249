#include "net/errors/client_error_messages.h"

#include "net/session/session_provider.h"

namespace kvr::net {

using namespace engine;

namespace {

void send(const char* name, std::string reason, std::string stackTrace, std::string additionalInfo) {
    const auto session = core::Finder::TryFind<SessionProvider>();
    if (!session || !session->Initialized()) return;
    LogClientError::Details details{{"Stack", std::move(stackTrace)}, {"AdditionalInfo", std::move(additionalInfo)}};
    session->Write(std::make_shared<LogClientError>(name, std::move(reason), std::move(details)));
}

}  // namespace

void LogClientError::Describe(Type<LogClientError>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("name", &LogClientError::Name)
        .Field("reason", &LogClientError::Reason)
        .Field("userData", &LogClientError::UserData)
        .Field("debugInfo", &LogClientError::DebugInfo)
        .Field("logID", &LogClientError::LogID);
}

LogClientError::LogClientError(std::string name, std::string reason, Details debugInfo, bool isUserData)
    : Name(std::move(name)),
      Reason(std::move(reason)),
      UserData(isUserData),
      DebugInfo(std::move(debugInfo)),
      LogID(core::Guid::NewGuid()) {}

void LogClientError::SendException(const std::exception_ptr& exception) {
    const Exception* traced = ExceptionAs(exception);
    send("ClientException", FullTextOf(exception), traced ? traced->StackTrace() : "", MessageOf(exception));
}

void LogClientError::SendError(std::string reason, std::string stackTrace, std::string additionalInfo) {
    send("ClientError", std::move(reason), std::move(stackTrace), std::move(additionalInfo));
}

void LoggedClientError::Describe(Type<LoggedClientError>& type) {
    type.Base<NetworkMessageEvent>().Field("logID", &LoggedClientError::LogID);
}

void UpgradeClient::Describe(Type<UpgradeClient>& type) {
    type.Base<NetworkMessageEvent>().Field("reason", &UpgradeClient::Reason);
}

}  // namespace kvr::net
