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

    /// The answer itself, as the provider delivers it; a copy of one that came by another road.
    template <class Message>
    std::shared_ptr<Message> kept(Message& message) const {
        if (auto delivered = std::dynamic_pointer_cast<Message>(sessionProvider->Delivering(message))) return delivered;
        return std::static_pointer_cast<Message>(core::KVREvent::CloneWithNewSource(message));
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

/// With one class, waits for a `T` that the filter, if any, accepts; with two, for either of them.
template <class T1, class T2 = void>
class WriteToSessionAndAwaitResponse;

template <class T>
class WriteToSessionAndAwaitResponse<T, void> : public AwaitResponseCommand {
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
        response = this->kept(message);
        result = SessionResponseResult::Success;
    }

    ResponseFilter<T> responseFilter;
    std::shared_ptr<T> response;
};

/// `ResponseResult` tells which answer came last. A refusal is no failure of the command; a disconnection is.
template <class T1, class T2>
class WriteToSessionAndAwaitResponse : public WriteToSessionAndAwaitResponse<T1> {
public:
    WriteToSessionAndAwaitResponse(engine::Ref<SessionProvider> provider, Payload message,
                                   ResponseFilter<T1> successFilter = {}, ResponseFilter<T2> failureFilter = {},
                                   bool dispatchOffline = false)
        : WriteToSessionAndAwaitResponse<T1>(std::move(provider), std::move(message), std::move(successFilter),
                                             dispatchOffline),
          failureFilter(std::move(failureFilter)) {}

    const std::shared_ptr<T1>& SuccessResponse() const { return this->Response(); }
    const std::shared_ptr<T2>& FailureResponse() const { return failure; }

private:
    void listen(bool listening) override {
        WriteToSessionAndAwaitResponse<T1>::listen(listening);
        this->listenFor(listening, &WriteToSessionAndAwaitResponse::onFailure);
    }

    void onFailure(T2& message) {
        if (failureFilter && !failureFilter(message)) return;
        failure = this->kept(message);
        this->result = SessionResponseResult::Failure;
    }

    ResponseFilter<T2> failureFilter;
    std::shared_ptr<T2> failure;
};

}  // namespace kvr::net
