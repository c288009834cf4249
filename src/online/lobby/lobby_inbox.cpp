/*
 * Decodes socket frames as they arrive and queues the messages for a reader to take singly. Listen
 * and Drop each raise the generation, and a handler keeps the number it was subscribed under,
 * which shuts out frames of earlier subscriptions. The mutex guards queue and generation; the
 * atomic count is written under it.
 */
#include "online/lobby/lobby_inbox.h"

#include "core/text/format.h"
#include "engine/base/log.h"
#include "net/json/json.h"

namespace kvr::online {

using MessagePtr = std::shared_ptr<net::NetworkMessageEvent>;

engine::Subscription LobbyInbox::Listen(net::KVRWebSocket& socket) {
    std::uint64_t mine = 0;
    {
        const std::scoped_lock lock(mutex);
        mine = ++generation;
    }
    // The handler may run a moment after this inbox's owner has gone, so it shares the inbox.
    return socket.OnMessage().Subscribe(
        [self = shared_from_this(), mine](const std::string& frame) { self->receive(frame, mine); });
}

void LobbyInbox::Drop() {
    const std::scoped_lock lock(mutex);
    ++generation;
    messages.clear();
    count.store(0, std::memory_order_release);
}

MessagePtr LobbyInbox::Take() {
    if (Count() == 0) return nullptr;
    const std::scoped_lock lock(mutex);
    // Count was read without the lock, so the queue is tested again under it.
    if (messages.empty()) return nullptr;
    MessagePtr message = std::move(messages.front());
    messages.pop_front();
    count.store(messages.size(), std::memory_order_release);
    return message;
}

void LobbyInbox::receive(const std::string& frame, std::uint64_t heardUnder) {
    MessagePtr message;
    std::string failure = "it is no lobby message";
    try {
        message = net::JSON::Deserialize<net::NetworkMessageEvent>(frame);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!message) {
        const std::string prefix = owner.empty() ? "" : "[" + owner + "] ";
        engine::Log::Warning(prefix + core::Format("Dropping a lobby frame that does not read: {0}", failure));
        return;
    }
    const std::scoped_lock lock(mutex);
    // Tested after decoding: if Drop has meanwhile raised 3 to 4, a frame heard under 3 stays out.
    if (generation != heardUnder) return;
    messages.push_back(std::move(message));
    count.store(messages.size(), std::memory_order_release);
}

}  // namespace kvr::online
