#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "net/json/network_message_event.h"
#include "net/websocket/kvr_web_socket.h"

namespace kvr::online {

/// Decoded lobby messages on their way from a socket's threads to the main thread. Frames are decoded as they arrive,
/// so that only messages cross; those that a dropped socket still hears never enter.
class LobbyInbox : public std::enable_shared_from_this<LobbyInbox> {
public:
    /// `owner` begins the warning about a frame that does not read.
    explicit LobbyInbox(std::string owner = "") : owner(std::move(owner)) {}

    /// Feeds the socket's frames in from now on, in place of those of any earlier socket.
    engine::Subscription Listen(net::KVRWebSocket& socket);
    /// Drops what waits, and what the sockets heard so far still bring.
    void Drop();
    /// The oldest message, or null.
    std::shared_ptr<net::NetworkMessageEvent> Take();
    /// Without the lock, so that an idle frame need not take it.
    std::size_t Count() const { return count.load(std::memory_order_acquire); }

private:
    void receive(const std::string& frame, std::uint64_t generation);

    const std::string owner;
    std::mutex mutex;
    std::uint64_t generation = 0;
    std::deque<std::shared_ptr<net::NetworkMessageEvent>> messages;
    std::atomic<std::size_t> count = 0;
};

}  // namespace kvr::online
