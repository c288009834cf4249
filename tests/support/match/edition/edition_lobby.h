#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/engine/web_socket_server.h"
#include "support/match/edition/edition_directory.h"

namespace kvr::testing {

class JsonRead;

/// The lobby of the fixture edition on loopback, over TLS, speaking the lobby protocol with frames of its own. A
/// connection registers with a token that the directory issued; any other is refused with the close code 1008. It
/// lists the open games, creates games of two seats, of which the second may be the computer's, lets players join and
/// leave them, and starts a game once its seats are full or its creator says so: each connection of a seated account
/// gets `LobbyGameStarted`, every other one `LobbyGameRemoved`. Every registered connection hears of games added,
/// joined and left, so an account with two connections is told on both. A chat line goes to every registered
/// connection under the account and screen name of the connection that sent it.
class EditionLobby {
public:
    EditionLobby(EditionDirectory& directory, ServerTls tls);
    ~EditionLobby();

    std::string Url() const { return server.Url(); }
    /// An open game of someone who is not connected, announced to every registered connection.
    void AddGame(EditionGame game);
    /// Every frame that the clients sent, in order.
    std::vector<std::string> Received() const;
    /// The names of frames that it did not understand or refused, in order.
    std::vector<std::string> Refused() const;
    /// Cuts, without a close frame, the connection on which each account first registered, which is the session that
    /// its sign-in opened, as a lobby that drops a session does; the connections of its lobby screens stay open, and
    /// it goes on accepting.
    void CutSessions();

private:
    struct Link;

    void serve(WebSocketPeer& peer);
    void handle(Link& link, const std::string& frame);
    void create(Link& link, const JsonRead& value);
    void join(Link& link, const JsonRead& value);
    void leave(Link& link, const core::GameID& id);
    void start(EditionGame& game);
    EditionGame* find(const std::optional<std::string>& id);
    /// To every registered connection for which the test holds.
    void tell(const std::function<bool(const Link&)>& to, const std::function<std::string(const Link&)>& frame);
    std::string listed(const EditionGame& game, const Link& viewer) const;

    EditionDirectory& directory;
    std::vector<std::shared_ptr<Link>> links;
    std::vector<std::string> received;
    std::vector<std::string> refused;
    /// Declared last: its threads use all of the above.
    WebSocketServer server;
};

}  // namespace kvr::testing
