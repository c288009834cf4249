/*
 * Runs the exchange as a routine: it adds the listeners, sends the message, then yields a frame at
 * a time until a handler sets `result`. Subclasses supply the answer handlers through `listen`,
 * and the disconnection handler here ends the same wait.
 */
#include "net/session/await_response.h"

#include "core/text/format.h"

namespace kvr::net {

AwaitResponseCommand::AwaitResponseCommand(engine::Ref<SessionProvider> provider, Payload message, bool dispatchOffline)
    : sessionProvider(std::move(provider)), messageToWrite(std::move(message)), dispatchOffline(dispatchOffline) {}

engine::Routine AwaitResponseCommand::execute() {
    const auto setListening = [this](bool listening) {
        listen(listening);
        listenFor(listening, &AwaitResponseCommand::onDisconnected);
    };
    if (!sessionProvider) sessionProvider = SessionProvider::Find();
    // Listening must start before sending, because an offline message is delivered inside the call
    // and its answer may come before that returns.
    setListening(true);
    // A command that is dropped leaves its listeners behind, but they end with it.
    try {
        dispatchOffline ? sessionProvider->DispatchOfflineMessage(messageToWrite.As<core::KVREvent>(), true)
                        : sessionProvider->Write(messageToWrite);
    } catch (...) {
        // Nothing was sent, so no answer will end the wait; the listeners go before the error
        // passes on.
        setListening(false);
        throw;
    }
    while (result == SessionResponseResult::NONE) co_yield engine::NextFrame;
    if (sessionProvider) setListening(false);
}

void AwaitResponseCommand::onDisconnected(SessionProvider::Disconnected& event) {
    result = SessionResponseResult::Error;
    status = disconnectionError(event.Reason);
}

core::ErrorInfo AwaitResponseCommand::disconnectionError(DisconnectReasons reason) const {
    return engine::Exception(core::Format("Disconnected. Reason: {0}", reason));
}

}  // namespace kvr::net
