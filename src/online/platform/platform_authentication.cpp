#include "online/platform/platform_authentication.h"

#include <atomic>
#include <thread>

#include "core/platform/device_identity.h"
#include "core/services/finder.h"
#include "engine/base/log.h"
#include "net/json/json.h"
#include "net/login/digest_authenticator.h"
#include "net/login/platform_authenticator.h"
#include "net/socket/hesk_session.h"
#include "online/platform/platform_provider.h"
#include "online/platform/platform_token_requests.h"

namespace kvr::online {
namespace {

/// What a token request means for a login: the token is stored only when one was read from a good answer.
core::ErrorInfo tokenOutcome(const GetPlatformTokenBase& request) {
    const auto code = static_cast<int>(request.ResponseCode);
    if (code == 200) {
        if (request.Status().Failed()) return request.Status();
        PlatformProvider::SetToken(request.PlatformToken);
        return core::ErrorInfo::NONE;
    }
    if (code == 0 || code == net::KvrWebRequestCommand::ErrorCodes::NetworkError) {
        return core::ErrorInfo(net::KvrWebRequestCommand::ErrorCodes::NetworkError);
    }
    if (code == 1) return core::ErrorInfo(core::CoreErrors::UNEXPECTED_EXCEPTION);
    if (code == 403) {
        engine::Log::Info("Got Forbidden code: " + (request.ResponseError ? request.ResponseError->ToString() : ""));
    }
    return {code, request.ResponseError ? std::make_exception_ptr(*request.ResponseError) : nullptr};
}

/// A blocking login on a thread of its own. Dropping it early closes the session, which ends the exchange, and then
/// waits for the thread.
class LoginWorker {
public:
    LoginWorker(std::shared_ptr<net::HeskSession> session, std::function<void()> login)
        : session(std::move(session)), thread([this, login = std::move(login)] {
              try {
                  login();
              } catch (...) {
                  failure = std::current_exception();
              }
              done = true;
          }) {}
    LoginWorker(const LoginWorker&) = delete;
    LoginWorker& operator=(const LoginWorker&) = delete;
    ~LoginWorker() {
        if (!done) session->Close(net::DisconnectReasons::Logout);
        thread.join();
    }

    bool Done() const { return done; }
    /// Read once `Done`.
    std::exception_ptr Failure() const { return failure; }

private:
    const std::shared_ptr<net::HeskSession> session;
    std::exception_ptr failure;
    std::atomic<bool> done = false;
    std::thread thread;
};

}  // namespace

AuthenticatePlatformNoSession::AuthenticatePlatformNoSession(std::string platformAuthURL, std::string username,
                                                             std::string password)
    : platformAuthURL(std::move(platformAuthURL)), username(std::move(username)), password(std::move(password)) {}

engine::Routine AuthenticatePlatformNoSession::execute() {
    if (PlatformProvider::HasValidToken()) co_return;
    engine::WebForm form;
    form.AddField("username", username);
    form.AddField("password", password);
    form.AddField("format", "json");
    form.AddField("deviceID", core::DeviceUniqueIdentifier::ID());
    const auto request = std::make_shared<GetPlatformToken>(platformAuthURL, std::move(form));
    co_yield request;
    status = tokenOutcome(*request);
}

ConnectPlatformSocket::ConnectPlatformSocket(std::string platformServer, std::string client)
    : platformServer(std::move(platformServer)), client(std::move(client)) {}

engine::Routine ConnectPlatformSocket::execute() {
    const engine::Ref<PlatformProvider> provider = core::Finder::FindOrThrow<PlatformProvider>();
    provider->Connect(platformServer, client);
    while (!provider->Connected()) co_yield engine::NextFrame;
}

AuthenticatePlatform::AuthenticatePlatform(std::shared_ptr<net::HeskSession> session, std::string platformAuthURL,
                                           std::string username, std::string password)
    : session(std::move(session)),
      platformAuthURL(std::move(platformAuthURL)),
      username(std::move(username)),
      password(std::move(password)) {}

engine::Routine AuthenticatePlatform::execute() {
    if (!PlatformProvider::HasValidToken() &&
        std::ranges::find(session->ValidAuthTypes, "platform") != session->ValidAuthTypes.end()) {
        const auto request = std::make_shared<GetPlatformToken>(platformAuthURL, username, password);
        co_yield request;
        status = tokenOutcome(*request);
    }
    if (status.Failed()) co_return;
    if (!PlatformProvider::HasValidToken()) {
        status = engine::Exception("Invalid Authentication Token");
        co_return;
    }
    const net::PlatformCredentials credentials(PlatformProvider::TokenString());
    const LoginWorker worker(session, [session = session, credentials] {
        net::PlatformAuthenticator().Authenticate(*session, credentials);
    });
    while (!worker.Done()) co_yield engine::NextFrame;
    const auto& result = session->Authentication;
    if (worker.Failure()) {
        status = core::ErrorInfo(worker.Failure());
    } else if (result && result->Error) {
        status = engine::Exception(result->Error->Reason ? result->Error->Reason->DisplayText() : "");
    } else if (!result || !result->Succeeded()) {
        // A refusal is no success either, whatever the token.
        const auto& reason = result && result->Failure ? result->Failure->Reason : nullptr;
        status = engine::Exception(reason ? reason->DisplayText() : "Authentication failed");
    } else if (!PlatformProvider::HasValidToken()) {
        status = core::ErrorInfo(403);
    }
}

AuthenticateDigest::AuthenticateDigest(std::shared_ptr<net::HeskSession> session, std::string username,
                                       std::string password)
    : session(std::move(session)), username(std::move(username)), password(std::move(password)) {}

engine::Routine AuthenticateDigest::execute() {
    const net::DigestCredentials credentials(username, password);
    const LoginWorker worker(
        session, [session = session, credentials] { net::DigestAuthenticator::Authenticate(*session, credentials); });
    while (!worker.Done()) co_yield engine::NextFrame;
    if (worker.Failure()) {
        status = core::ErrorInfo(worker.Failure());
    } else if (!session->Authentication || !session->Authentication->Succeeded()) {
        status = core::ErrorInfo(core::CoreErrors::UNEXPECTED_EXCEPTION);
    }
}

void PlatformSessionProvider::Describe(engine::Type<PlatformSessionProvider>& type) {
    type.Base<net::SessionProvider>().Named("kvr.core.platform.PlatformSessionProvider");
}

bool PlatformSessionProvider::Initialized() const {
    return PlatformProvider::Token() != nullptr;
}

net::IAsyncHeskSession& PlatformSessionProvider::Session() const {
    throw engine::InvalidOperationException("Cannot get AsyncHeskSession from Session");
}

void PlatformSessionProvider::Write(net::Payload message) {
    if (!writer) {
        const engine::Instance object = message.Get();
        const std::string text = object.object ? net::JSON::ToJSON(*object.type, object.object, false) : "null";
        throw engine::InvalidOperationException("PlatformSessionProvider does not support Write for message: " + text);
    }
    writer->Write(std::move(message));
}

void PlatformSessionProvider::setInitialized(bool) {
    throw engine::InvalidOperationException("Use Session setter instead.");
}

}  // namespace kvr::online
