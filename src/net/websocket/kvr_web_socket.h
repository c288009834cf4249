#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/concurrent_event.h"
#include "engine/network/sockets/web_socket_client.h"
#include "net/json/payload.h"

namespace kvr::net {

/// The frames that came while nobody listened, oldest first. Any thread.
class FrameQueue {
public:
    /// While this is held, no frame is queued or raised. Message listeners run under it, and may take it again.
    std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(mutex); }

    std::size_t Count() const;
    std::optional<std::string> Peek() const;
    std::optional<std::string> Take();
    void Add(std::string frame);

private:
    mutable std::recursive_mutex mutex;
    std::deque<std::string> frames;
};

/// A WebSocket connection whose written messages go out in order whenever it is open, across reconnects too. It never
/// reconnects by itself. Every operation may be called from any thread; the events come on the connection's own.
class KVRWebSocket final {
public:
    explicit KVRWebSocket(std::string url, engine::WebSocketOptions options = {});
    /// No listener runs after this.
    ~KVRWebSocket();

    const engine::WebSocketOptions& Options() const;

    // These return at once, and throw after `Dispose`.
    void Connect();
    /// Drops the connection, with no event for that, and starts a new one.
    void Reconnect();
    /// A text goes as it is, anything else as JSON. It is encoded later, and so must not change any more.
    void Write(Payload message);
    void Write(std::string text) { Write(engine::Value(std::move(text))); }

    /// From now on each connection that opens sends nothing until it is greeted: what was written waits. A connection
    /// that is open now counts as greeted.
    void HoldEachConnectionUntilGreeted();
    /// The connections opened so far; in an `OnOpen` listener, the one that has just opened.
    int Opens() const;
    /// Sends the greeting first on that connection, and then what waits, less what `replaced` picks. False, and
    /// nothing done, when that connection was greeted already or is no longer the open one.
    bool Greet(int connection, std::vector<Payload> greeting, const std::function<bool(const Payload&)>& replaced = {});

    void Close();
    /// Closes for good and drops what is unsent. `OnClose` still follows once the connection had opened; one still
    /// connecting ends without it.
    void Dispose();

    bool Disposed() const;
    /// From a `Write` until what was written has gone out, or `Dispose` has ended the sending.
    bool WriteInProgress() const;
    /// Open or closing.
    bool IsConnected() const;
    bool ReadyToPing() const;
    /// Sends nothing: the connection keeps itself alive.
    bool Ping() const { return true; }
    /// Throws after `Dispose`.
    engine::WebSocketState ReadyState() const;

    engine::ConcurrentEvent<>& OnOpen();
    engine::ConcurrentEvent<const std::string&>& OnError();
    engine::ConcurrentEvent<const std::string&>& OnMessage();
    engine::ConcurrentEvent<engine::WebSocketCloseCode>& OnClose();
    FrameQueue& MessageQueue();

private:
    struct Core;

    /// Shared with the handlers, since a listener may destroy this object.
    const std::shared_ptr<Core> core;
    std::jthread sender;
};

}  // namespace kvr::net
