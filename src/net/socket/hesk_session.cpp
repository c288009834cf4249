/*
 * Ties a socket to what the server granted on it, keeps the first reason given for closing and
 * derives the server's time from a local steady clock.
 */
#include "net/socket/hesk_session.h"

namespace kvr::net {

using namespace std::chrono;

HeskSession::HeskSession(std::shared_ptr<HeskSocket> socket, const GrantedSession& sessionInfo,
                         std::vector<std::string> validAuthTypes)
    : Options(sessionInfo.Options.value_or(SessionOptions())),
      ValidAuthTypes(std::move(validAuthTypes)),
      Version(sessionInfo.Version.value_or("")),
      ServerTimeAtSessionStart(sessionInfo.ServerTime),
      socket(std::move(socket)) {
    if (!this->socket) throw engine::ArgumentNullException("socket");
}

void HeskSession::Close(DisconnectReasons reason) {
    DisconnectReasons unset = DisconnectReasons::UNKNOWN;
    // Swaps only while the reason is UNKNOWN: Logout followed by ReadNull stays Logout.
    disconnectReason.compare_exchange_strong(unset, reason);
    socket->Close();
}

steady_clock::duration HeskSession::GetElapsedSessionTime() const {
    return steady_clock::now() - start;
}

HeskTime HeskSession::ServerTimeNow() const {
    // A steady clock keeps this unaffected by changes to the system time.
    return ServerTimeAtSessionStart + floor<milliseconds>(GetElapsedSessionTime());
}

}  // namespace kvr::net
