#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/engine/web_socket_server.h"

namespace kvr::testing {

/// A lobby over TLS on loopback that answers each frame of the client as the test scripts it. Its own frames are
/// spelled out by the test; it never speaks first.
class TestLobby {
public:
    struct Reply {
        /// Closing with this code ends the link without a close frame, as a lost connection does.
        static constexpr int Cut = 1006;

        std::vector<std::string> frames = {};
        /// After the frames, a close frame with this code, or `Cut`.
        std::optional<int> close = {};
    };
    /// Runs on the lobby's threads. Connections count from 1.
    using Answer = std::function<Reply(const std::string& frame, int connection)>;

    /// A registration gets "LobbyUserRegistered", anything else no answer.
    static Reply Registers(const std::string& frame, int connection);

    explicit TestLobby(Answer answer = Registers);

    void SetAnswer(Answer answer);
    /// Ends with a slash.
    std::string Url() const { return server.Url(); }
    engine::TlsOptions Trusted() const { return authority.Trusted(); }
    /// For other servers of the same test, which clients then trust alike.
    const TestAuthority& Authority() const { return authority; }

    /// What clients sent, over all connections, in order.
    std::vector<std::string> Received() const;
    /// The frames sent since the last call.
    std::vector<std::string> TakeReceived();
    /// Paths asked for by each connection, in order.
    std::vector<std::string> Paths() const;
    int Connections() const;

private:
    void serve(WebSocketPeer& peer);

    TestAuthority authority;
    mutable std::mutex mutex;
    Answer answer;
    std::vector<std::string> received;
    std::size_t taken = 0;
    std::vector<std::string> paths;
    WebSocketServer server;
};

}  // namespace kvr::testing
