#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/engine/loopback_server.h"
#include "support/engine/test_authority.h"
#include "support/engine/web_socket_server.h"

namespace kvr::testing {

/// A lobby over TLS on loopback that registers every connection, answers a frame as the test scripts it, and sends
/// what the test pushes, when the test pushes it, to the connection it names.
class LobbyPeer {
public:
    /// Runs on the lobby's threads; the frames go back on the connection that sent it.
    using Answer = std::function<std::vector<std::string>(const std::string& frame)>;

    /// How the lobby ends a connection.
    struct Ending {
        /// None cuts the link with no close frame; a code closes it cleanly with that code.
        std::optional<int> closeCode;
        /// Sent first and left unfinished: the frame's first half before a cut, its first fragment before a close.
        std::string partial;
    };

    explicit LobbyPeer(const TestAuthority& authority);

    /// Ends with a slash.
    std::string Url() const { return server.Address("ws", "/"); }
    void SetAnswer(Answer answer);
    /// Connections count from 1; 0 is the newest.
    void Push(std::string frame, int connection = 0);
    /// After the frames pushed before it.
    void End(Ending ending, int connection = 0);
    void Cut(int connection = 0) { End({}, connection); }
    /// What becomes of a new connection's upgrade request, which the lobby reads and never answers.
    enum class Refusal { None, Cut, Stall };
    void Refuse(Refusal refusal);

    /// Those that were let open.
    int Connections() const;
    /// Those that were refused.
    int Refused() const;
    std::vector<std::string> Paths() const;
    /// What that connection sent, in order.
    std::vector<std::string> Received(int connection = 0) const;
    /// Whether the client has ended that connection.
    bool ClosedByClient(int connection = 0) const;
    /// Those frames of that connection that begin with the message's envelope.
    std::vector<std::string> ReceivedNamed(const std::string& name, int connection = 0) const;

private:
    struct Link {
        std::string path;
        std::vector<std::string> received;
        std::deque<std::string> outbox;
        std::optional<Ending> ending;
        bool closedByClient = false;
    };

    void accept(Peer& link);
    void serve(WebSocketPeer& peer);
    static void end(WebSocketPeer& peer, const Ending& ending);
    std::size_t index(int connection) const;

    mutable std::mutex mutex;
    Answer answer;
    std::vector<Link> links;
    Refusal refusing = Refusal::None;
    int refused = 0;
    LoopbackServer server;
};

}  // namespace kvr::testing
