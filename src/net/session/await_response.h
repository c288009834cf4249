#pragma once

#include <functional>

#include "commands/base/failable.h"
#include "net/session/session_provider.h"

namespace kvr::net {

BOOST_DEFINE_ENUM_CLASS(SessionResponseResult, NONE, Success, Failure, Error)

/// Sends a message and waits, with no time limit, for an answer or a disconnection, which is its failure.
class AwaitResponseCommand : public commands::FailableCommand {
public:
    SessionResponseResult ResponseResult() const { return result; }

protected:
    /// Without a provider it takes the scene's, as it starts.
    /// With `dispatchOffline` the message, which must be an event, goes to the provider's own listeners instead.
    AwaitResponseCommand(engine::Ref<SessionProvider> provider, Payload message, bool dispatchOffline);

    /// Adds or removes the listeners for the answers.
    virtual void listen(bool listening) = 0;
    /// The command's outcome when the session ends first.
    virtual core::ErrorInfo disconnectionError(DisconnectReasons reason) const;

    template <class Message, class Self>
    void listenFor(bool listening, void (Self::*handler)(Message&)) {
        sessionProvider->SetListening<Message>(listening, static_cast<Self*>(this), handler);
    }

    SessionResponseResult result = SessionResponseResult::NONE;

private:
    engine::Routine execute() final;
    void onDisconnected(SessionProvider::Disconnected& event);

    engine::Ref<SessionProvider> sessionProvider;
    Payload messageToWrite;
    bool dispatchOffline;
};

template <class T>
using ResponseFilter = std::function<bool(const T&)>;

/// Waits for a `T` that the filter, if any, accepts.
template <class T>
class WriteToSessionAndAwaitResponse : public AwaitResponseCommand {
public:
    WriteToSessionAndAwaitResponse(engine::Ref<SessionProvider> provider, Payload message,
                                   ResponseFilter<T> filter = {}, bool dispatchOffline = false)
        : AwaitResponseCommand(std::move(provider), std::move(message), dispatchOffline),
          responseFilter(std::move(filter)) {}

    /// Null until it has come.
    const std::shared_ptr<T>& Response() const { return response; }

protected:
    void listen(bool listening) override { listenFor(listening, &WriteToSessionAndAwaitResponse::onResponse); }

private:
    void onResponse(T& message) {
        if (responseFilter && !responseFilter(message)) return;
        response = std::static_pointer_cast<T>(core::KVREvent::CloneWithNewSource(message));
        result = SessionResponseResult::Success;
    }

    ResponseFilter<T> responseFilter;
    std::shared_ptr<T> response;
};

/// Waits for one of two answers; `ResponseResult` tells which came last. A refusal is no failure of the command.
template <class Success, class Failure>
class WriteToSessionAndAwaitEither : public WriteToSessionAndAwaitResponse<Success> {
public:
    WriteToSessionAndAwaitEither(engine::Ref<SessionProvider> provider, Payload message,
                                 ResponseFilter<Success> successFilter = {}, ResponseFilter<Failure> failureFilter = {},
                                 bool dispatchOffline = false)
        : WriteToSessionAndAwaitResponse<Success>(std::move(provider), std::move(message), std::move(successFilter),
                                                  dispatchOffline),
          failureFilter(std::move(failureFilter)) {}

    const std::shared_ptr<Success>& SuccessResponse() const { return this->Response(); }
    const std::shared_ptr<Failure>& FailureResponse() const { return failure; }

private:
    void listen(bool listening) override {
        WriteToSessionAndAwaitResponse<Success>::listen(listening);
        this->listenFor(listening, &WriteToSessionAndAwaitEither::onFailure);
    }

    void onFailure(Failure& message) {
        if (failureFilter && !failureFilter(message)) return;
        failure = std::static_pointer_cast<Failure>(core::KVREvent::CloneWithNewSource(message));
        this->result = SessionResponseResult::Failure;
    }

    ResponseFilter<Failure> failureFilter;
    std::shared_ptr<Failure> failure;
};

}  // namespace kvr::net
