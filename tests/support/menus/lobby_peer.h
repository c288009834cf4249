#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "support/engine/test_authority.h"
#include "support/engine/web_socket_server.h"

namespace kvr::testing {

/// A lobby over TLS on loopback that registers every connection, answers a frame as the test scripts it, and sends
/// what the test pushes, when the test pushes it, to the connection it names.
class LobbyPeer {
public:
    /// Runs on the lobby's threads; the frames go back on the connection that sent it.
    using Answer = std::function<std::vector<std::string>(const std::string& frame)>;

    explicit LobbyPeer(const TestAuthority& authority);

    /// Ends with a slash.
    std::string Url() const { return server.Url(); }
    void SetAnswer(Answer answer);
    /// Connections count from 1; 0 is the newest.
    void Push(std::string frame, int connection = 0);
    void Cut(int connection = 0);

    int Connections() const;
    std::vector<std::string> Paths() const;
    /// What that connection sent, in order.
    std::vector<std::string> Received(int connection = 0) const;
    /// Those frames of that connection that begin with the message's envelope.
    std::vector<std::string> ReceivedNamed(const std::string& name, int connection = 0) const;

private:
    struct Link {
        std::string path;
        std::vector<std::string> received;
        std::deque<std::string> outbox;
        bool cut = false;
    };

    void serve(WebSocketPeer& peer);
    std::size_t index(int connection) const;

    mutable std::mutex mutex;
    Answer answer;
    std::vector<Link> links;
    WebSocketServer server;
};

}  // namespace kvr::testing
