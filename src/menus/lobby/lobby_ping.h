#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "net/websocket/kvr_web_socket.h"

namespace kvr::menus {

/// What the live lobby's screen and its ping thread share: the screen's current connection, whether the screen wants
/// it, and the word that the link was lost. The screen sets the first two on the main thread; either side raises the
/// third, and only the screen clears it.
class LobbyLink {
public:
    std::shared_ptr<net::KVRWebSocket> Socket() const;
    void SetSocket(const std::shared_ptr<net::KVRWebSocket>& socket);

    std::atomic<bool> connectionActive = false;
    std::atomic<bool> receivedDisconnect = false;

private:
    mutable std::mutex mutex;
    std::weak_ptr<net::KVRWebSocket> socket;
};

/// A thread that pings the lobby's connection every `delay` while it is open, and raises the lost link when the
/// connection went, or a ping failed, while the screen wanted it. Destroying it stops and joins the thread at once.
class LobbyPing {
public:
    explicit LobbyPing(std::shared_ptr<LobbyLink> link, std::chrono::milliseconds delay);
    ~LobbyPing();
    LobbyPing(const LobbyPing&) = delete;
    LobbyPing& operator=(const LobbyPing&) = delete;

private:
    void run();
    /// Waits the delay; true when told to stop meanwhile.
    bool stoppedWithin();

    const std::shared_ptr<LobbyLink> link;
    const std::chrono::milliseconds delay;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::thread thread;
};

}  // namespace kvr::menus
