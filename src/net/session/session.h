#pragma once

#include <chrono>
#include <exception>
#include <optional>

#include "commands/base/command.h"
#include "core/events/weak_delegate.h"
#include "net/json/network_message_event.h"
#include "net/json/payload.h"
#include "net/records/game_message.h"
#include "net/session/hesk_time.h"
#include "net/wire/control_messages.h"

namespace kvr::net {

struct AuthenticationSuccessful;
struct AuthenticationResult;

BOOST_DEFINE_ENUM_CLASS(DisconnectReasons, UNKNOWN, Error, Logout, DuplicateLogin, Timeout, DataError, ReadNull)

/// A connection to the game server whose messages arrive in the background and wait to be taken.
class IAsyncHeskSession {
public:
    virtual ~IAsyncHeskSession() = default;

    virtual const SessionOptions& Options() const = 0;
    virtual std::string Version() const = 0;
    virtual bool Active() const = 0;
    /// The outcome of the last login on the session; none before one.
    virtual std::optional<AuthenticationResult> Authentication() const = 0;
    /// Null until a login has succeeded.
    virtual std::shared_ptr<AuthenticationSuccessful> AuthenticationSuccess() const = 0;
    /// A silent reconnect is under way.
    virtual bool Reconnecting() const = 0;
    /// In milliseconds.
    virtual int LatencyAverage() const = 0;
    virtual std::chrono::duration<double> GetElapsedSessionTime() const = 0;
    virtual HeskTime ServerTimeNow() const = 0;

    virtual DisconnectReasons DisconnectReason() const = 0;
    virtual int SocketError() const = 0;
    virtual std::exception_ptr Exception() const = 0;

    virtual void Write(Payload message) = 0;
    /// Both take the oldest that waits, and answer null when none does.
    virtual MessagePtr GetNextMessage() = 0;
    virtual std::shared_ptr<core::KVREvent> TryDequeueSilentReconnectEvent() = 0;
    virtual void Close(DisconnectReasons reason) = 0;
};

/// A channel to a server, as features see it. A listener for a class also hears the classes derived from it, and ends
/// with its owner:
///
///     session->AddListener<Joined>(this, &Lobby::onJoined);
class ISessionWriter {
public:
    virtual ~ISessionWriter() = default;

    virtual void Write(Payload message) = 0;
    /// A message that has a name and no content; a writer that numbers its messages may add its number.
    virtual void WriteSimpleMessage(const std::string& name) {
        Write(engine::Value(engine::Value::Map{{"name", name}, {"value", nullptr}}));
    }

    template <class Message>
    void AddListener(auto... listener) {
        addListener(core::WeakDelegate::Of<Message>(listener...));
    }
    template <class Message>
    void RemoveListener(auto... listener) {
        removeListener(core::WeakDelegate::Of<Message>(listener...));
    }
    /// Either of the two, for an owner that lists its listeners once.
    template <class Message>
    void SetListening(bool listening, auto... listener) {
        listening ? AddListener<Message>(listener...) : RemoveListener<Message>(listener...);
    }

protected:
    virtual void addListener(core::WeakDelegate listener) = 0;
    virtual void removeListener(const core::WeakDelegate& listener) = 0;
    /// For a writer whose listeners hear another writer's messages.
    static void addListenerTo(ISessionWriter& writer, core::WeakDelegate listener) {
        writer.addListener(std::move(listener));
    }
    static void removeListenerFrom(ISessionWriter& writer, const core::WeakDelegate& listener) {
        writer.removeListener(listener);
    }
};

class IMessageToCommandFactory {
public:
    virtual ~IMessageToCommandFactory() = default;

    /// Null for a message that has no command.
    virtual commands::CommandPtr Create(const std::shared_ptr<core::KVREvent>& message) = 0;
    /// The same for any message of a match, effects too, which are no events. By default an event's command, and none
    /// for anything else.
    virtual commands::CommandPtr CreateForGameMessage(const std::shared_ptr<IGameMessage>& message);
};

}  // namespace kvr::net
