/*
 * Runs a match: it seeds the random generators, feeds actions to named threads, routes incoming
 * messages, dispatches outgoing ones and keeps the save record. `Configure` supplies accounts,
 * options and seed, and the first `Run` makes the message router, before which `Write` refuses
 * messages. The main thread's lock covers most routing, `routerLock` the router pointer,
 * `threadsLock` the thread map, and `WriteLock` dispatches and changes to the save record. Saves
 * and messages leave through callbacks, which are skipped while unset.
 */
#include "rules/base/match.h"

#include "core/logging/debug.h"
#include "data/attributes/rv_attributes.h"
#include "data/rules/rv_game_options.h"
#include "engine/time/time.h"
#include "net/records/sequence_messages.h"
#include "net/selection/selection_messages.h"
#include "rules/base/chained_action.h"
#include "rules/base/message_router.h"
#include "rules/base/player_entity.h"

namespace kvr::rules {

namespace Options = data::RVGameOptions;

// Seeds the generators at once, so that they are usable without `Configure`.
Match::Match() : startTime(engine::Time::LocalMilliseconds()) {
    seedByClock();
}

void Match::seedByClock() {
    // The clock is read once: two readings within one tick would give both generators the same sequence.
    const std::int32_t seed = ClockSeed();
    Random = QuillanRandom(seed);
    SelectionRandom = engine::SeededRandom(OtherSeed(seed));
}

Match::~Match() = default;

Match::ActionMemory::~ActionMemory() {
    ActionPool::Release();
}

// Gives a no-op instead of null, so the result can be used as an action without a test.
ActionPtr Match::PreProcessPlayerChoice(const SelectionPtr& /*selection*/) {
    return MakeAction<NoopAction>(shared_from_this());
}

ActionPtr Match::PreProcessPlayerChoiceWithPlayer(const SelectionPtr& /*selection*/,
                                                  const std::shared_ptr<PlayerEntity>& /*player*/) {
    return MakeAction<NoopAction>(shared_from_this());
}

void Match::Configure(std::shared_ptr<app::MatchInitData> mid) {
    if (!mid) throw engine::ArgumentNullException("mid");
    matchInitData = std::move(mid);
    GameID = matchInitData->gameID;
    HumanAccountIDs = matchInitData->GetHumanAccountIDs();
    AIAccountIDs = matchInitData->GetAIAccountIDs();
    // Points into `matchInitData` and is valid only as long as that object lives, so both have to
    // be replaced together.
    GameOptions = &matchInitData->options;
    UseTimers = false;
    // A seed of 0 counts as none given. Any other seed starts both generators from that number, so
    // the same seed repeats the same draws.
    if (matchInitData->randomSeed == 0) return seedByClock();
    Random = QuillanRandom(matchInitData->randomSeed);
    SelectionRandom = engine::SeededRandom(matchInitData->randomSeed);
}

// Before `Configure` each option has the default that the caller passes.
std::string Match::ValueForOption(const std::string& key, const std::string& defaultValue) const {
    return matchInitData ? matchInitData->ValueForOption(key, defaultValue) : defaultValue;
}

// The comparison is exact, case included: a flag tested against `True` is not set by the text
// `true`.
bool Match::optionIs(const char* key, const char* defaultValue, const char* expected) const {
    return ValueForOption(key, defaultValue) == expected;
}

bool Match::IsTutorial() const {
    return optionIs(Options::IsTutorial, "false", "True");
}
bool Match::IsPassAndPlay() const {
    return optionIs(Options::IsPassAndPlay, "false", "True");
}
bool Match::IsPBM() const {
    return optionIs(Options::IsPBM, "false", "True");
}
// A match without the option counts as solo here, while `MatchType` reports `Unknown` for it.
bool Match::IsSolo() const {
    return optionIs(Options::MatchType, "Solo", "Solo");
}
bool Match::IsFriend() const {
    return optionIs(Options::MatchType, "", "Friend");
}
bool Match::IsLive() const {
    return optionIs(Options::MatchType, "", "Live");
}
bool Match::IsCampaign() const {
    return optionIs(Options::IsCampaign, "false", "True");
}

std::string Match::MatchType() const {
    return ValueForOption(Options::MatchType, "Unknown");
}

// Also true before `Configure` and for an empty list of players, since `none_of` holds for an
// empty range.
bool Match::IsAIOnly() const {
    return !matchInitData || std::ranges::none_of(matchInitData->players, &app::PlayerMatchInitData::isHuman);
}

// Makes each thread once, on the first use of its name, while the lock keeps a second caller from
// seeing the still empty slot. The map holds a pointer to the thread, so the returned reference
// does not depend on where the map keeps its entries.
MatchThread& Match::GetThread(const std::string& threadName) {
    const std::scoped_lock lock(threadsLock);
    auto [slot, added] = threads.try_emplace(threadName);
    if (added) slot->second = std::make_unique<MatchThread>(threadName, shared_from_this());
    return *slot->second;
}

void Match::Run(const std::string& threadName, ActionPtr action) {
    if (!action) throw engine::ArgumentNullException("action");
    // The routers are made, and the entities read, under the lock that a write holds while it routes; the thread then
    // runs under its own lock, so that an action that brings its context runs on the timer thread while the match
    // thread is busy.
    std::unique_lock routing = GetThread(MAIN_THREAD).Lock(std::defer_lock);
    if (!router() || !action->HasContext()) routing.lock();
    // Asked again under the lock, as another thread may have made the router between the first
    // test and the locking.
    if (!router()) {
        auto made = std::make_shared<MainMessageRouter>(shared_from_this());
        made->InstallSubrouter("ResignPBMGame", std::make_shared<ResignMatchRouter>(shared_from_this()));
        // The router gets its subrouter before it is published, because `router` hands it to other
        // threads under `routerLock` alone.
        const std::scoped_lock publishing(routerLock);
        MessageRouter = std::move(made);
    }
    EntityPtr source;
    if (!action->HasContext()) {
        // The first entity without a parent, in the order of the map, becomes the source of the
        // context. A match without entities leaves the source empty.
        for (const auto& [id, entity] : Entities) {
            if (!entity->GetParent()) {
                source = entity;
                break;
            }
        }
    }
    // Released before the action runs; otherwise a run on another thread would hold the main lock
    // throughout and keep `Write` waiting.
    if (routing.owns_lock()) routing.unlock();
    action->InheritContext(std::make_shared<Context>(source));
    MatchThread& thread = GetThread(threadName);
    thread.PushAction(std::move(action));
    thread.Run();
}

void Match::Resign() {
    MatchThread& thread = GetThread(MAIN_THREAD);
    // Waits for a step in progress and keeps the lock to the end, so that no other run comes
    // between the clearing and the results.
    const auto running = thread.Lock();
    thread.Clear();
    HandleResignGame();
    // Pushed after `Clear`, which would otherwise drop it with the waiting actions, and after
    // `HandleResignGame`, so that the results are asked for once the resignation has been handled.
    thread.PushAction(GetGameResults());
    thread.Run();
}

void Match::Write(const net::Payload& message, const std::optional<core::AccountID>& accountID) {
    if (!message) throw engine::ArgumentNullException("message");
    std::optional<std::string> name;
    // A dynamic value is named by its `name` field, any other message by its type. A value whose
    // field is missing or is not text goes on without a name and is still handed to the router.
    if (const auto value = message.As<engine::Value>()) {
        if (const auto* text = (*value)["name"].TryAs<std::string>()) name = *text;
    } else {
        name = message.Get().type->name;
    }
    const std::shared_ptr<MainMessageRouter> main = router();
    // An early message is logged and dropped, not kept until the match starts.
    if (!main) {
        core::Debug::LogError("[Match] Refused the message " + name.value_or("without name") +
                              " that came before the match started");
        return;
    }
    // A timer message goes to the timer thread, under that thread's lock alone, so that it never waits for a step
    // of the match thread.
    if (main->RoutesApart(name)) {
        main->Handle(message, name, accountID);
        return;
    }
    // Routing reads and answers the pending choices and the timer of the match, which the thread's own steps change:
    // an answer from another thread waits for a run in progress.
    const auto routing = GetThread(MAIN_THREAD).Lock();
    main->Handle(message, name, accountID);
}

// Returns its own shared pointer, taken under the lock, so that a caller can go on using the
// router after the lock is released.
std::shared_ptr<MainMessageRouter> Match::router() const {
    const std::scoped_lock lock(routerLock);
    return MessageRouter;
}

// Rejects only a full game state inside a sequence message; a message of any other kind passes.
bool Match::validForDisplayAction(const MessagePtr& message) const {
    const auto* sequence = dynamic_cast<const net::SequenceMessage*>(message.get());
    return !sequence || !dynamic_cast<const net::SerializedGameState*>(sequence->Msg.get());
}

int Match::GetTimerForSelection(const std::shared_ptr<PlayerEntity>& /*player*/, const SelectionPtr& /*message*/) {
    return 60;
}

// Storing comes before sending. If storing throws, as for an account without a player, the message
// is neither sent nor remembered as the last offer. Exceptions end here in the log, so the caller
// is not told.
void Match::DispatchMessage(const std::optional<core::AccountID>& accountID, const MessagePtr& message) {
    const std::scoped_lock lock(WriteLock);
    try {
        storeDisplayAction(accountID, message);
        if (messageDispatcher) messageDispatcher(accountID, message);
        const auto* sequence = dynamic_cast<const net::SequenceMessage*>(message.get());
        if (!sequence) return;
        if (auto offer = std::dynamic_pointer_cast<net::SelectionMessage>(sequence->Msg)) {
            LastSelectionMessage = offer;
            // Cleared on each offer, so the map holds at most the addressee of the latest one; an
            // offer to everyone leaves it empty.
            LastSelectionMessageV2.clear();
            if (accountID) LastSelectionMessageV2.insert_or_assign(*accountID, offer);
        }
    } catch (...) {
        core::Debug::LogException(std::current_exception());
    }
}

void Match::storeDisplayAction(const std::optional<core::AccountID>& accountID, const MessagePtr& message) {
    // Without a save record nothing is looked up either, so the check of the account below does
    // not apply.
    if (!SaveData) return;
    // No account means a message to everyone, which is stored once for each human account.
    if (!accountID) {
        if (!validForDisplayAction(message)) return;
        for (const core::AccountID& human : HumanAccountIDs) {
            SaveData->playerStates.at(human).displayActions.push_back(message);
        }
        return;
    }
    const std::shared_ptr<PlayerEntity> player = GetPlayerEntity(*accountID);
    if (!player)
        throw engine::InvalidOperationException("No player of the match has the account " + accountID->ToString());
    // The addressee is looked up before the kind of message matters: a message to an account that plays no part in
    // the match is not delivered, a full state no more than any other.
    if (player->IsAI() || !validForDisplayAction(message)) return;
    // A player without a record is passed over, and the message is still dispatched.
    if (app::PlayerSaveData* record = SaveData->playerStates.TryGet(*accountID)) {
        record->displayActions.push_back(message);
    }
}

// Before the first `Run` there is no router; this then answers false, and the two response getters
// below give an empty payload.
bool Match::HasPendingResponse(int selectionCounter) const {
    const std::shared_ptr<MainMessageRouter> main = router();
    return main && main->HasPendingResponse(selectionCounter);
}

net::Payload Match::GetLastResponse() {
    const std::shared_ptr<MainMessageRouter> main = router();
    return main ? main->GetLastResponse() : net::Payload();
}

net::Payload Match::GetSelectionResponse(int selectionCounter) {
    const std::shared_ptr<MainMessageRouter> main = router();
    return main ? main->GetSelectionResponse(selectionCounter) : net::Payload();
}

// Hands out the stored counter and stores the one for the next call. A playmat without a counter
// starts at 1: with a step of 5 this call returns 1 and the next returns 6.
int Match::GetNextSelectionCounter() {
    if (!Playmat) throw engine::InvalidOperationException("The match has no playmat to count its choices");
    int value = Playmat->GetAttributeValue(data::RVAttributes::SelectionCounter, std::nullopt).value_or(1);
    // A counter that has wrapped below zero restarts at 1, so the result is never negative. For
    // example, 2147483645 with a step of 5 stores -2147483646, and the next call returns 1.
    if (value < 0) value = 1;
    const int step = SelectionRandom.Next(2, 15);
    // Counters wrap round rather than overflow; an answer still matches only its own offer.
    const int next = static_cast<int>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(step));
    Playmat->SetAttribute(data::RVAttributes::SelectionCounter, next);
    return value;
}

void Match::SaveInitialState(const core::AccountID& firstPlayer, app::GameStatePtr startingGameState,
                             const std::vector<app::PlayerInfoSaveData>& orderedPlayers) {
    // Dispatches store display actions in the record under this lock, and the timer thread dispatches too.
    const std::scoped_lock lock(WriteLock);
    std::vector<core::AccountID> humans;
    for (const app::PlayerInfoSaveData& player : orderedPlayers) {
        if (player.IsHuman) humans.push_back(player.AccountID);
    }
    SaveData = std::make_shared<app::SaveData>(GameID.value_or(core::GameID()), std::move(startingGameState),
                                               firstPlayer, humans, 0, startTime, orderedPlayers,
                                               ValueForOption(Options::Scenario, ""), MatchType());
    // Called under the lock, so no dispatch changes the record while it is written; a slow
    // callback holds up dispatches for as long.
    if (writeNewSaveData) writeNewSaveData(*SaveData);
}

void Match::SavePlayerTurn(const std::optional<core::AccountID>& completedTurnPlayer,
                           const std::optional<core::AccountID>& nextPlayer, const app::GameStatePtr& gameState,
                           int turn, bool startOfTurn, bool clearDisplayActions) {
    const std::scoped_lock lock(WriteLock);
    if (!SaveData) throw engine::InvalidOperationException("The match has no save record");
    // With a completed player only that player's record changes, and only if `clearDisplayActions`
    // is set: the state is replaced and the list of actions starts anew. Without one, every record
    // takes the new state and keeps its actions. A null `gameState` leaves the stored states as
    // they are.
    if (completedTurnPlayer) {
        app::PlayerSaveData* record = SaveData->playerStates.TryGet(*completedTurnPlayer);
        if (record && clearDisplayActions) {
            if (gameState) record->lastState = gameState;
            record->displayActions.clear();
        }
    } else if (gameState) {
        for (auto& [account, record] : SaveData->playerStates) record.lastState = gameState;
    }
    SaveData->activePlayer = nextPlayer;
    if (gameState) SaveData->currentState = gameState;
    SaveData->turnNumber = turn;
    // Set again on each save, so that a record taken over through `SetSaveData` also carries this
    // match's start time.
    SaveData->createdAt = startTime;
    SaveData->lastPlayed = engine::Time::LocalMilliseconds();
    if (writeSaveData) writeSaveData(*SaveData, startOfTurn);
}

void Match::SaveSimultaneousPlayers(const std::optional<core::AccountID>& completedTurnPlayer,
                                    const std::vector<core::AccountID>& waitingForPlayers,
                                    const app::GameStatePtr& gameState, int turn) {
    const std::scoped_lock lock(WriteLock);
    if (!SaveData) throw engine::InvalidOperationException("The match has no save record");
    // Unlike `SavePlayerTurn`, this clears the completed player's actions without a flag to
    // prevent it.
    if (completedTurnPlayer) {
        if (app::PlayerSaveData* record = SaveData->playerStates.TryGet(*completedTurnPlayer)) {
            if (gameState) record->lastState = gameState;
            record->displayActions.clear();
        }
    } else if (gameState) {
        for (auto& [account, record] : SaveData->playerStates) record.lastState = gameState;
    }
    // The record names a single active player, so the first one waited for stands in for all; the
    // callback gets the full list. With nobody left to wait for, the field is empty.
    SaveData->activePlayer =
        waitingForPlayers.empty() ? std::nullopt : std::optional<core::AccountID>(waitingForPlayers.front());
    if (gameState) SaveData->currentState = gameState;
    SaveData->turnNumber = turn;
    SaveData->createdAt = startTime;
    SaveData->lastPlayed = engine::Time::LocalMilliseconds();
    if (writeSimultaneousSaveData) writeSimultaneousSaveData(*SaveData, completedTurnPlayer, waitingForPlayers);
}

// Only passes the state on; the save record in memory stays unchanged.
void Match::SetPlayerResignedState(const app::GameStatePtr& gameState, const core::AccountID& resigningPlayerID) {
    if (writePlayerResignedState) writePlayerResignedState(gameState, resigningPlayerID);
}

void Match::SendNotificationToPlayer(const core::AccountID& playerToNotify, const std::string& message) {
    // The callback takes the text first and the account second, the reverse of this method's
    // order.
    if (playerNotifier) playerNotifier(message, playerToNotify);
}

void Match::AddDeviceIDForAnalyticsIfOfflineMatch(engine::OrderedMap<std::string, std::string>& dict) const {
    // The device identifier alone decides; no other property of the match is looked at. An entry
    // already under that key is replaced.
    if (matchInitData && !matchInitData->deviceUniqueIdentifier.empty()) {
        dict.insert_or_assign("device_id", matchInitData->deviceUniqueIdentifier);
    }
}

// An empty function turns this output off, as `SavePlayerTurn` tests it before the call; the
// record in memory is updated all the same.
void Match::SetWriteSaveData(std::function<void(const app::SaveData&, bool)> callback) {
    writeSaveData = std::move(callback);
}
void Match::SetWriteNewSaveData(std::function<void(const app::SaveData&)> callback) {
    writeNewSaveData = std::move(callback);
}
void Match::SetWritePlayerResignedState(
    std::function<void(const app::GameStatePtr&, const core::AccountID&)> callback) {
    writePlayerResignedState = std::move(callback);
}
void Match::SetWriteSimultaneousSaveData(std::function<void(const app::SaveData&, const std::optional<core::AccountID>&,
                                                            const std::vector<core::AccountID>&)>
                                             callback) {
    writeSimultaneousSaveData = std::move(callback);
}
void Match::SetNotifier(std::function<void(const std::string&, const core::AccountID&)> callback) {
    playerNotifier = std::move(callback);
}
void Match::SetRemoveIdlePlayer(std::function<void(const core::AccountID&)> callback) {
    removeIdlePlayer = std::move(callback);
}
void Match::SetMessageDispatcher(MessageDispatcher dispatcher) {
    messageDispatcher = std::move(dispatcher);
}
void Match::SetSaveData(std::shared_ptr<app::SaveData> saveData) {
    // Dispatches append to the record under this lock, so it is not exchanged in the middle of
    // one. A null record stops the storing of display actions and makes the turn saves throw.
    const std::scoped_lock lock(WriteLock);
    SaveData = std::move(saveData);
}

}  // namespace kvr::rules
