#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/saves/match_init_data.h"
#include "engine/base/ordered_map.h"
#include "net/json/payload.h"
#include "rules/base/action.h"
#include "rules/base/event_reactor.h"
#include "rules/base/match_thread.h"
#include "rules/random/quillan_random.h"

namespace kvr::net {
struct SelectionMessage;
}

namespace kvr::rules {

class Entity;
class PlayerEntity;
class MainMessageRouter;
using SelectionPtr = std::shared_ptr<net::SelectionMessage>;
using MessagePtr = std::shared_ptr<core::KVREvent>;

/// The root of one match of an edition: its entities and options, the named action stacks on which every rule runs,
/// the routers through which answers come back, its random sources, its save record and the host's callbacks. It moves
/// only when something runs one of its threads. Answers may be written from any thread: the rules run on the caller,
/// under the lock of the thread that they run on. Make it with `std::make_shared`.
class Match : public std::enable_shared_from_this<Match> {
public:
    static constexpr const char* MAIN_THREAD = "match";
    static constexpr const char* TIMER_THREAD = "timer";
    static constexpr const char* CHEATS_THREAD = "cheats";

    using MessageDispatcher = std::function<void(const std::optional<core::AccountID>&, const MessagePtr&)>;

    Match();
    virtual ~Match();

    /// The action that ends the match and reports its results.
    virtual ActionPtr GetGameResults() = 0;
    virtual void HandleResignGame() = 0;
    virtual void HandleIdleResignFromGame(const core::AccountID& accountID) = 0;
    /// Run before an automated player answers.
    virtual ActionPtr GetPreAIDecisionAction(const SelectionPtr& selection) = 0;
    /// Run before a choice goes to a player; nothing by default.
    virtual ActionPtr PreProcessPlayerChoice(const SelectionPtr& selection);
    virtual ActionPtr PreProcessPlayerChoiceWithPlayer(const SelectionPtr& selection,
                                                       const std::shared_ptr<PlayerEntity>& player);
    /// Takes the start record; seed 0 means a seed from the clock.
    virtual void Configure(std::shared_ptr<app::MatchInitData> mid);
    virtual void AddPlayer(const std::shared_ptr<PlayerEntity>& player) = 0;
    virtual std::shared_ptr<PlayerEntity> GetPlayerEntity(const core::AccountID& accountID) = 0;
    /// Rebuilds the entity of a record below `parent`, of the class that the edition chooses.
    virtual EntityPtr CreateEntity(std::shared_ptr<const net::SerializedEntity> record, const MatchPtr& match,
                                   const EntityPtr& parent) = 0;
    virtual std::shared_ptr<PlayerEntity> GetPlayerByIndex(int index) = 0;
    virtual bool IsTutorial() const;
    virtual bool IsPassAndPlay() const;
    virtual bool IsPBM() const;
    virtual bool IsSolo() const;
    virtual bool IsFriend() const;
    virtual bool IsLive() const;
    virtual bool IsCampaign() const;
    /// An answer or a timer message. A map is named by its "name", any other message by its class. Refused and
    /// logged before the first `Run`. It may come from any thread: an answer waits for a run of the match thread that
    /// another thread has in progress, a timer message only for one of the timer thread.
    virtual void Write(const net::Payload& message, const std::optional<core::AccountID>& accountID);
    /// Whether a message is kept for a player who has yet to see it: all but full states.
    virtual bool validForDisplayAction(const MessagePtr& message) const;
    /// The seconds that a timed choice gives.
    virtual int GetTimerForSelection(const std::shared_ptr<PlayerEntity>& player, const SelectionPtr& message);

    std::string MatchType() const;
    bool IsAIOnly() const;
    std::string ValueForOption(const std::string& key, const std::string& defaultValue) const;

    MatchThread& GetThread(const std::string& threadName);
    /// Installs the routers at the first call, gives the action a context of the first root entity unless it has
    /// one, and runs it on that thread.
    void Run(const std::string& threadName, ActionPtr action);
    /// Replaces what the main thread does by the results.
    void Resign();
    /// To one account, or to every player without one. Failures are logged, never passed on.
    void DispatchMessage(const std::optional<core::AccountID>& accountID, const MessagePtr& message);
    /// The value of the playmat's counter, which then grows by an unpredictable step from 2 to 14.
    int GetNextSelectionCounter();

    bool HasPendingResponse(int selectionCounter) const;
    net::Payload GetLastResponse();
    net::Payload GetSelectionResponse(int selectionCounter);

    void SaveInitialState(const core::AccountID& firstPlayer, app::GameStatePtr startingGameState,
                          const std::vector<app::PlayerInfoSaveData>& orderedPlayers);
    void SavePlayerTurn(const std::optional<core::AccountID>& completedTurnPlayer,
                        const std::optional<core::AccountID>& nextPlayer, const app::GameStatePtr& gameState, int turn,
                        bool startOfTurn, bool clearDisplayActions);
    void SaveSimultaneousPlayers(const std::optional<core::AccountID>& completedTurnPlayer,
                                 const std::vector<core::AccountID>& waitingForPlayers,
                                 const app::GameStatePtr& gameState, int turn);
    void SetPlayerResignedState(const app::GameStatePtr& gameState, const core::AccountID& resigningPlayerID);
    void SendNotificationToPlayer(const core::AccountID& playerToNotify, const std::string& message);
    void AddDeviceIDForAnalyticsIfOfflineMatch(engine::OrderedMap<std::string, std::string>& dict) const;

    void SetWriteSaveData(std::function<void(const app::SaveData&, bool startOfTurn)> callback);
    void SetWriteNewSaveData(std::function<void(const app::SaveData&)> callback);
    void SetWritePlayerResignedState(
        std::function<void(const app::GameStatePtr&, const core::AccountID& resigning)> callback);
    /// The completed account is absent when nobody completed.
    void SetWriteSimultaneousSaveData(
        std::function<void(const app::SaveData&, const std::optional<core::AccountID>& completed,
                           const std::vector<core::AccountID>& waiting)>
            callback);
    void SetNotifier(std::function<void(const std::string& message, const core::AccountID&)> callback);
    void SetRemoveIdlePlayer(std::function<void(const core::AccountID&)> callback);
    void SetMessageDispatcher(MessageDispatcher dispatcher);
    void SetSaveData(std::shared_ptr<app::SaveData> saveData);

    EventReactor& GetEventReactor() { return EventReactor; }
    MainMessageRouter* GetMessageRouter() const { return router().get(); }

private:
    /// Declared first, so that it goes last: the empty slabs of the actions' memory go back to the system once the
    /// match and what it held are gone.
    struct ActionMemory {
        ActionMemory() = default;
        ActionMemory(const ActionMemory&) = delete;
        ActionMemory& operator=(const ActionMemory&) = delete;
        ~ActionMemory();
    } actionMemory;

public:
    std::shared_ptr<MainMessageRouter> MessageRouter;
    std::atomic<bool> MatchDisposed = false;
    QuillanRandom Random;
    engine::SeededRandom SelectionRandom{ClockSeed()};
    std::optional<core::GameID> GameID;
    std::vector<core::AccountID> HumanAccountIDs;
    std::vector<core::AccountID> AIAccountIDs;
    std::optional<core::AccountID> ActiveAccountID;
    engine::OrderedMap<core::AccountID, SelectionPtr> ActiveSimultaneousAccounts;
    std::shared_ptr<app::MatchInitData> matchInitData;
    EntityPtr Playmat;
    /// The start record's own map once configured.
    net::TextMap* GameOptions = &ownOptions;
    engine::OrderedMap<core::EntityID, EntityPtr> Entities;
    rules::EventReactor EventReactor;
    std::int64_t startTime;
    bool UseTimers = false;
    std::shared_ptr<app::SaveData> SaveData;
    SelectionPtr LastSelectionMessage;
    engine::OrderedMap<core::AccountID, SelectionPtr> LastSelectionMessageV2;
    std::optional<core::TimerID> TimerID;
    std::string TimerType;
    /// Held for each dispatch, which a dispatcher may start again from inside, and while the save record changes.
    std::recursive_mutex WriteLock;

private:
    bool optionIs(const char* key, const char* defaultValue, const char* expected) const;
    /// Each generator from the clock, with a seed of its own.
    void seedByClock();
    void storeDisplayAction(const std::optional<core::AccountID>& accountID, const MessagePtr& message);
    /// The main router, read under its lock: a timer message is routed without the match thread's.
    std::shared_ptr<MainMessageRouter> router() const;

    mutable std::mutex routerLock;

    std::mutex threadsLock;
    engine::OrderedMap<std::string, std::unique_ptr<MatchThread>> threads;
    net::TextMap ownOptions;
    MessageDispatcher messageDispatcher;
    std::function<void(const app::SaveData&, bool)> writeSaveData;
    std::function<void(const app::SaveData&)> writeNewSaveData;
    std::function<void(const app::GameStatePtr&, const core::AccountID&)> writePlayerResignedState;
    std::function<void(const app::SaveData&, const std::optional<core::AccountID>&,
                       const std::vector<core::AccountID>&)>
        writeSimultaneousSaveData;
    std::function<void(const std::string&, const core::AccountID&)> playerNotifier;
    std::function<void(const core::AccountID&)> removeIdlePlayer;
};

}  // namespace kvr::rules
