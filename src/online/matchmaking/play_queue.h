#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/providers/data_provider.h"
#include "engine/base/event.h"
#include "engine/routines/routine.h"
#include "net/decks/deck_messages.h"
#include "net/http/web_request_command.h"
#include "net/records/pbm_messages.h"

namespace kvr::online {

/// The matchmaking queues; a value's name is what travels.
BOOST_DEFINE_ENUM_CLASS(QueueName, TambleSinglePlayer, TambleOneVsOne, TambleCasualOneVsOne, PBMTwoPlayer,
                        PBMThreePlayer, PBMFourPlayer, PBMTwoPlayerExpansion, PBMThreePlayerExpansion,
                        PBMFourPlayerExpansion)

namespace QueueNameUtil {

/// Player against player: `TambleOneVsOne` alone.
bool IsPvP(QueueName name);
bool IsPvP(std::optional<QueueName> name);

}  // namespace QueueNameUtil

/// The queues of the matchmaking service that the player is in, and which play-by-mail announcements have been
/// acted on. It joins and leaves queues over HTTPS.
class PlayQueue : public data::DataProvider {
public:
    /// Records the queue as joined at once, and forgets it again if the service refuses. Deck and options are not
    /// sent.
    void RequestQueueMatch(const std::optional<net::SerializableDeck>& deck, QueueName queue,
                           const net::TextMap& options);
    /// Forgets the queue once the service has agreed.
    void RequestLeaveQueue(const std::string& queue);
    /// Asks whether the player is in the two-player play-by-mail queue.
    engine::Routine RefreshQueueList();
    void SetupQueueList(const std::vector<std::string>& names);
    void AddToQueues(const std::string& name);
    void RemoveFromQueues(const std::string& name);
    bool ContainsQueue(const std::string& name) const { return queues.contains(name); }
    const std::set<std::string>& Queues() const { return queues; }

    /// True, once for each game and turn, for an announcement that has not been acted on.
    bool ReceivedPBMMatchFound(const net::PBMMatchFound& message);
    bool ReceivedPBMTurnReady(const net::PBMTurnReady& message);
    /// Turn 0 of the game.
    void SetTurnPlayed(const core::GameID& game) { turnsPlayed[game][0] = true; }
    void ResetTurnPlayed(const core::GameID& game) { turnsPlayed[game][0] = false; }
    void RequestOfflineMatch() {}

    /// After every change of the queues made here.
    engine::Event<> OnQueueUpdated;
    /// With the queue's name, once the service has refused to take the player into it; after `OnQueueUpdated`.
    engine::Event<const std::string&> OnQueueRefused;

private:
    /// Null when there is no matchmaking service.
    std::shared_ptr<net::KvrWebRequestCommand> post(const std::string& path, std::string body) const;
    engine::Routine join(std::string queue, std::shared_ptr<net::KvrWebRequestCommand> request);
    engine::Routine leave(std::string queue);
    bool markTurn(const std::optional<core::GameID>& game, int turn);
    void changed();

    std::set<std::string> queues;
    std::map<core::GameID, std::map<int, bool>> turnsPlayed;
};

}  // namespace kvr::online
