/*
 * Serves scripted lobby connections to a client and records what the client sends. Each connection
 * that is let in gets a `Link` and a loop that sends its outbox, ends it when told to, and
 * otherwise reads and answers one frame at a time. The test only changes shared state under the
 * mutex, and the loops pick it up on their next turn. Links are never removed, so a connection's
 * number stays good after it has ended.
 */
#include "support/menus/lobby_peer.h"

#include <chrono>

namespace kvr::testing {

// The server is the last member, so the mutex and the links exist before its first connection
// arrives and outlive it at the end.
LobbyPeer::LobbyPeer(const TestAuthority& authority)
    : server([this](Peer& link) { accept(link); }, ServerTls{authority.Issue()}) {}

void LobbyPeer::SetAnswer(Answer value) {
    const std::scoped_lock lock(mutex);
    answer = std::move(value);
}

// The caller holds the mutex. With three links, 0 and 3 both give index 2, and 1 gives index 0.
// Without the check for no links, 0 would wrap around to a huge index.
std::size_t LobbyPeer::index(int connection) const {
    if (links.empty()) throw std::out_of_range("No connection yet.");
    return connection == 0 ? links.size() - 1 : static_cast<std::size_t>(connection - 1);
}

void LobbyPeer::Push(std::string frame, int connection) {
    const std::scoped_lock lock(mutex);
    links.at(index(connection)).outbox.push_back(std::move(frame));
}

void LobbyPeer::End(Ending ending, int connection) {
    const std::scoped_lock lock(mutex);
    links.at(index(connection)).ending = std::move(ending);
}

void LobbyPeer::Refuse(Refusal value) {
    const std::scoped_lock lock(mutex);
    refusing = value;
}

int LobbyPeer::Refused() const {
    const std::scoped_lock lock(mutex);
    return refused;
}

int LobbyPeer::Connections() const {
    const std::scoped_lock lock(mutex);
    return static_cast<int>(links.size());
}

std::vector<std::string> LobbyPeer::Paths() const {
    const std::scoped_lock lock(mutex);
    std::vector<std::string> paths;
    for (const Link& link : links) paths.push_back(link.path);
    return paths;
}

std::vector<std::string> LobbyPeer::Received(int connection) const {
    const std::scoped_lock lock(mutex);
    // Before the first connection this is an empty list, where `index` would throw.
    if (links.empty()) return {};
    return links.at(index(connection)).received;
}

bool LobbyPeer::ClosedByClient(int connection) const {
    const std::scoped_lock lock(mutex);
    return !links.empty() && links.at(index(connection)).closedByClient;
}

std::vector<std::string> LobbyPeer::ReceivedNamed(const std::string& name, int connection) const {
    std::vector<std::string> named;
    // `Received` takes the lock itself and returns a copy, so this method must not lock, and
    // moving the frames out leaves the record whole.
    for (std::string& frame : Received(connection)) {
        if (frame.starts_with(R"({"name":")" + name + R"(")")) named.push_back(std::move(frame));
    }
    return named;
}

void LobbyPeer::accept(Peer& link) {
    Refusal refusal = Refusal::None;
    {
        const std::scoped_lock lock(mutex);
        refusal = refusing;
        // Counted before the request is read, so the count can rise before the client notices
        // anything.
        if (refusal != Refusal::None) ++refused;
    }
    if (refusal != Refusal::None) {
        (void)ReadRequest(link);
        if (refusal == Refusal::Stall) link.Stall();
        // The server cuts the link when this returns.
        return;
    }
    WebSocketPeer peer(link);
    serve(peer);
}

void LobbyPeer::end(WebSocketPeer& peer, const Ending& ending) {
    if (!ending.closeCode) {
        if (ending.partial.empty()) return peer.link.Cut();
        // A partial frame of 10 bytes is cut after 5.
        return peer.SendCut(ending.partial, ending.partial.size() / 2);
    }
    if (!ending.partial.empty()) peer.SendFirstFragment(ending.partial);
    peer.Close(*ending.closeCode);
}

void LobbyPeer::serve(WebSocketPeer& peer) {
    std::size_t mine = 0;
    {
        const std::scoped_lock lock(mutex);
        links.push_back({.path = peer.request.target});
        // The loop keeps an index and no reference, because a later connection's `push_back` may
        // move the links.
        mine = links.size() - 1;
    }
    while (true) {
        std::deque<std::string> sending;
        std::optional<Ending> ending;
        {
            const std::scoped_lock lock(mutex);
            // The outbox and the ending are taken under one lock, so frames pushed before `End`
            // are still sent before the link ends. Sending happens outside the lock and does not
            // hold up the test.
            sending = std::exchange(links[mine].outbox, {});
            ending = links[mine].ending;
        }
        for (const std::string& frame : sending) peer.Send(frame);
        if (ending) return end(peer, *ending);
        // A quiet client is waited for only 5 ms at a time, so pushed frames go out soon.
        if (!peer.link.Readable(std::chrono::milliseconds(5))) continue;
        const std::optional<std::string> frame = peer.Receive();
        if (!frame) {
            const std::scoped_lock lock(mutex);
            links[mine].closedByClient = true;
            return;
        }
        Answer current;
        {
            const std::scoped_lock lock(mutex);
            links[mine].received.push_back(*frame);
            // Called as a copy without the lock, so an answer may itself push frames or set
            // another answer.
            current = answer;
        }
        std::vector<std::string> replies;
        // The registration reply goes out ahead of anything that the test's answer adds for the
        // same frame.
        if (frame->starts_with(R"({"name":"RegisterLobbyUser")"))
            replies = {R"({"name":"LobbyUserRegistered","value":{}})"};
        if (current) {
            for (std::string& reply : current(*frame)) replies.push_back(std::move(reply));
        }
        for (const std::string& reply : replies) peer.Send(reply);
    }
}

}  // namespace kvr::testing
