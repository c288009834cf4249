#pragma once

#include <mutex>
#include <set>
#include <string>

#include "support/engine/http_server.h"
#include "support/match/edition/edition_directory.h"

namespace kvr::testing {

/// The game service of the fixture edition on loopback, over TLS, under the path "/prod/game/v1/". Every request
/// carries a token that the directory issued in "kvr_platform_token" (else 401). "createplayersession?gameSessionID="
/// admits a seated person to a started game with a `KVRPlayerSession` (404 for another session, 403 for another
/// account); "playturn?gameID=" answers the game session of a started game to one of its persons, as a reload asks
/// for it; "getgames" lists no games to resume, "version" answers "1" and "isplayerstillactiveingame" succeeds. The
/// casual queue holds the accounts that joined it: "joincasualgame" and "leavecasualqueue" put the caller in and take
/// it out, and "getcasualqueuestatus" says whether the caller is in and how many are.
class EditionGameService {
public:
    static constexpr const char* Path = "/prod/game/v1/";

    EditionGameService(EditionDirectory& directory, ServerTls tls);

    /// The service's `GameURL`, ending with a slash.
    std::string Url() const { return server.Url(Path); }
    std::vector<ReceivedRequest> Requests() const { return server.Requests(); }
    /// The processor time of its connections' threads so far.
    double ThreadSeconds() { return server.ThreadSeconds(); }

private:
    HttpAnswer answer(const ReceivedRequest& request);

    EditionDirectory& directory;
    mutable std::mutex mutex;
    /// The accounts in the casual queue. Guarded by `mutex`.
    std::set<std::string> casualQueue;
    /// Declared last: its threads use the directory.
    HttpServer server;
};

}  // namespace kvr::testing
