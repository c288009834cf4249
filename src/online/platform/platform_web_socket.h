#pragma once

#include <boost/describe/enum.hpp>
#include <memory>
#include <string>
#include <thread>

#include "core/accounts/platform_token.h"
#include "online/platform/platform_messages.h"
#include "online/platform/typed_message_dispatcher.h"

namespace kvr::online {

BOOST_DEFINE_ENUM_CLASS(SocketState, Disconnected, Connecting, Connected, Authenticated, Closing, Disposed)

/// The persistent connection to the account platform for one signed-in player. Each connection begins with
/// "Authenticate"; messages that need authentication go out only after the platform's "Authenticated". Incoming frames
/// become typed messages on `Dispatcher`, with `SocketConnected` and `SocketDisconnected` among them.
///
/// Main thread, apart from the client's events and the send loop, which run on threads of their own.
class PlatformWebSocket {
public:
    PlatformWebSocket(std::string url, std::string client, bool logEnabled);
    ~PlatformWebSocket();
    PlatformWebSocket(const PlatformWebSocket&) = delete;
    PlatformWebSocket& operator=(const PlatformWebSocket&) = delete;

    /// Keeps the token for every later connection, and connects when disconnected.
    void Connect(std::shared_ptr<const core::PlatformToken> token);
    /// Drops the message, with an error logged, while disconnected or closing, and one that needs authentication
    /// before it.
    void Write(OutgoingMessagePtr message);
    /// Drops what is unsent and closes; the close counts as clean. A connect under way is closed when it opens.
    void Disconnect();
    /// Closes for good, waiting a second at most; no event of the connection comes after this.
    void Dispose();

    SocketState State() const;
    /// Connected or Authenticated.
    bool Connected() const;
    /// How many connections have opened so far: a connect that opened and was closed again before its owner looked
    /// still counts here.
    int Opens() const;
    /// Kept for the owner's settings; nothing depends on it.
    bool LogEnabled() const { return logEnabled; }
    /// Null once disposed.
    const std::shared_ptr<TypedMessageDispatcher>& Dispatcher() const { return dispatcher; }

private:
    struct Core;

    void onAuthenticated(const std::shared_ptr<Authenticated>& message);

    const std::shared_ptr<Core> core;
    std::shared_ptr<TypedMessageDispatcher> dispatcher;
    std::jthread sender;
    bool logEnabled;
};

}  // namespace kvr::online
