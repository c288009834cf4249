/*
 * Runs a lobby server whose replies come from a function that the test can swap at any time. The
 * server's threads note paths and frames under the mutex, and the test reads copies of them under
 * the same mutex.
 */
#include "support/online/test_lobby.h"

namespace kvr::testing {

TestLobby::Reply TestLobby::Registers(const std::string& frame, int) {
    if (frame.starts_with(R"({"name":"RegisterLobbyUser")")) return {{R"({"name":"LobbyUserRegistered","value":{}})"}};
    return {};
}

TestLobby::TestLobby(Answer answer)
    : answer(std::move(answer)), server([this](WebSocketPeer& peer) { serve(peer); }, ServerTls{authority.Issue()}) {}

void TestLobby::SetAnswer(Answer value) {
    const std::scoped_lock lock(mutex);
    answer = std::move(value);
}

std::vector<std::string> TestLobby::Received() const {
    const std::scoped_lock lock(mutex);
    return received;
}

std::vector<std::string> TestLobby::TakeReceived() {
    const std::scoped_lock lock(mutex);
    // With three frames received and two taken, this gives the third and moves the mark to 3. The
    // full list stays intact for Received.
    std::vector<std::string> fresh(received.begin() + static_cast<std::ptrdiff_t>(taken), received.end());
    taken = received.size();
    return fresh;
}

std::vector<std::string> TestLobby::Paths() const {
    const std::scoped_lock lock(mutex);
    return paths;
}

int TestLobby::Connections() const {
    const std::scoped_lock lock(mutex);
    return static_cast<int>(paths.size());
}

void TestLobby::serve(WebSocketPeer& peer) {
    int connection = 0;
    {
        const std::scoped_lock lock(mutex);
        paths.push_back(peer.request.target);
        connection = static_cast<int>(paths.size());
    }
    while (const std::optional<std::string> frame = peer.Receive()) {
        Answer current;
        {
            const std::scoped_lock lock(mutex);
            received.push_back(*frame);
            // Copied under the lock but called outside it, so the script may itself call SetAnswer
            // or Received without a deadlock.
            current = answer;
        }
        const Reply reply = current ? current(*frame, connection) : Reply{};
        for (const std::string& text : reply.frames) peer.Send(text);
        // Has to come before the general close, since `Cut` is a value of `close` too, and 1006 is
        // reserved and must not be sent in a close frame.
        if (reply.close == Reply::Cut) return peer.link.Cut();
        if (reply.close) return peer.Close(*reply.close);
    }
}

}  // namespace kvr::testing
