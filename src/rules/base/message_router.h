#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/ids/id_kinds.h"
#include "engine/base/ordered_map.h"
#include "net/json/payload.h"
#include "rules/base/action.h"

namespace kvr::rules {

class MatchThread;
class PlayerEntity;
class MessageRouter;
using MessageRouterPtr = std::shared_ptr<MessageRouter>;

/// A node of the tree through which messages enter a match: it passes a message to the sub-router of its name, or
/// handles it itself. Sub-routers may be installed while messages are routed from other threads.
class MessageRouter {
public:
    explicit MessageRouter(const MatchPtr& match) : match(match) {}
    virtual ~MessageRouter() = default;

    /// Throws `ArgumentException` for a name that has one already.
    void InstallSubrouter(const std::string& messageName, MessageRouterPtr subrouter);
    MessageRouter* Subrouter(const std::string& messageName) const;
    bool Handle(const net::Payload& response, const std::optional<std::string>& messageName,
                const std::optional<core::AccountID>& accountID);
    /// Whether the router that a message of that name reaches keeps to a match thread of its own and takes that
    /// thread's lock itself, so that the message is routed under no other lock.
    bool RoutesApart(const std::optional<std::string>& messageName) const;

protected:
    virtual bool handle(const net::Payload& response, const std::optional<std::string>& messageName,
                        const std::optional<core::AccountID>& accountID) = 0;
    /// True for a router that handles under the lock of its own match thread, which it takes.
    virtual bool keepsOwnThread() const { return false; }
    MatchPtr owner() const;

    std::weak_ptr<Match> match;

private:
    MessageRouterPtr subrouterFor(const std::optional<std::string>& messageName) const;

    mutable std::mutex subroutersLock;
    engine::OrderedMap<std::string, MessageRouterPtr> subrouters;
};

/// Matches a player's answer to the choice that waits for it, stops that choice's timer and resumes the match.
class MainMessageRouter : public MessageRouter {
public:
    explicit MainMessageRouter(const MatchPtr& match);

    bool HasPendingResponse(int counter) const;
    std::shared_ptr<PlayerEntity> GetPlayerEntityForCounter(int counter) const;
    net::Payload GetLastResponse();
    net::Payload GetSelectionResponse(int counter);

    /// The counter that an answer carries: that of a counted message, or a "counter" at the top of a map, or else
    /// under the "value" of an envelope whose "gameID" is that game's. A null counter is none; one that is no int,
    /// as the codec reads an int, throws.
    static std::optional<int> CounterOf(const net::Payload& response, const std::optional<core::GameID>& game);

protected:
    bool handle(const net::Payload& response, const std::optional<std::string>& messageName,
                const std::optional<core::AccountID>& accountID) override;

private:
    /// The answer to `counter` stops the timer that runs for it.
    void stopTimer(const std::optional<core::AccountID>& accountID, int counter);

    MatchThread& mainThread;
};

/// Resigns the match.
class ResignMatchRouter : public MessageRouter {
public:
    using MessageRouter::MessageRouter;

protected:
    bool handle(const net::Payload& response, const std::optional<std::string>& messageName,
                const std::optional<core::AccountID>& accountID) override;
};

}  // namespace kvr::rules
