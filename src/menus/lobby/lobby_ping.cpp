#include "menus/lobby/lobby_ping.h"

namespace kvr::menus {

std::shared_ptr<net::KVRWebSocket> LobbyLink::Socket() const {
    const std::scoped_lock lock(mutex);
    return socket.lock();
}

void LobbyLink::SetSocket(const std::shared_ptr<net::KVRWebSocket>& current) {
    const std::scoped_lock lock(mutex);
    socket = current;
}

LobbyPing::LobbyPing(std::shared_ptr<LobbyLink> shared, std::chrono::milliseconds every)
    : link(std::move(shared)), delay(every), thread([this] { run(); }) {}

LobbyPing::~LobbyPing() {
    {
        const std::scoped_lock lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

bool LobbyPing::stoppedWithin() {
    std::unique_lock lock(mutex);
    return wake.wait_for(lock, delay, [this] { return stopping; });
}

void LobbyPing::run() {
    const auto ready = [](const std::shared_ptr<net::KVRWebSocket>& socket) {
        return socket && !socket->Disposed() && socket->ReadyToPing();
    };
    // Until the connection is first ready, there is nothing to ping and nothing to lose.
    bool pinging = false;
    while (!stoppedWithin() && !link->receivedDisconnect) {
        const auto socket = link->Socket();
        if (!pinging) {
            pinging = ready(socket);
            continue;
        }
        const bool gone = !socket || socket->Disposed();
        if (link->connectionActive && (gone || !socket->Ping())) {
            link->receivedDisconnect = true;
            return;
        }
        // A link that is no longer open is the close handler's to judge, and to reconnect.
        if (!ready(socket)) return;
    }
}

}  // namespace kvr::menus
