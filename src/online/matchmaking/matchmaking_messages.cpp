/*
 * Gives the matchmaking messages and records their described fields, under the same names as their
 * members. Messages build on NetworkMessageEvent or GameMessage and take over its fields through
 * Base; plain records have no such base and travel inside a message or as an answer of the game
 * service.
 */
#include "online/matchmaking/matchmaking_messages.h"

namespace kvr::online {

using engine::Type;
using net::NetworkMessageEvent;

void PlayPBMTurn::Describe(Type<PlayPBMTurn>& type) {
    type.Base<NetworkMessageEvent>().Field("gameID", &PlayPBMTurn::gameID);
}

void DismissPBMGame::Describe(Type<DismissPBMGame>& type) {
    type.Base<NetworkMessageEvent>().Field("gameID", &DismissPBMGame::gameID);
}

// Adds no field of its own: the type of the message is the whole request.
void GetQueuesAccountIsIn::Describe(Type<GetQueuesAccountIsIn>& type) {
    type.Base<NetworkMessageEvent>();
}

void LeaveSpecificQueue::Describe(Type<LeaveSpecificQueue>& type) {
    type.Base<NetworkMessageEvent>().Field("queueName", &LeaveSpecificQueue::queueName);
}

void RequestPBMFriendMatch::Describe(Type<RequestPBMFriendMatch>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("participants", &RequestPBMFriendMatch::participants)
        .Field("ai", &RequestPBMFriendMatch::ai)
        .Field("aiLevel", &RequestPBMFriendMatch::aiLevel)
        .Field("expansion", &RequestPBMFriendMatch::expansion);
}

void SpecificQueueLeft::Describe(Type<SpecificQueueLeft>& type) {
    type.Base<NetworkMessageEvent>().Field("queueName", &SpecificQueueLeft::queueName);
}

void MatchQueuePlayerEntered::Describe(Type<MatchQueuePlayerEntered>& type) {
    type.Base<NetworkMessageEvent>().Field("accountID", &MatchQueuePlayerEntered::accountID);
}

// No message base, because it is an element of the list in QueueList.
void QueueInformation::Describe(Type<QueueInformation>& type) {
    type.Field("name", &QueueInformation::name).Field("options", &QueueInformation::options);
}

void QueueList::Describe(Type<QueueList>& type) {
    type.Base<NetworkMessageEvent>().Field("queues", &QueueList::queues);
}

// Builds on GameMessage instead of NetworkMessageEvent, and adds nothing to it.
void PBMTurnFinished::Describe(Type<PBMTurnFinished>& type) {
    type.Base<net::GameMessage>();
}

// Shares its first five fields with ActiveGame but is no relation of it: this one ends in the
// expansionGame flag, the other in an options map. A change to a shared field has to be made in
// both.
void ReconnectableGame::Describe(Type<ReconnectableGame>& type) {
    type.Field("gameID", &ReconnectableGame::gameID)
        .Field("players", &ReconnectableGame::players)
        .Field("currentlyWaitingOnPlayer", &ReconnectableGame::currentlyWaitingOnPlayer)
        .Field("lastMove", &ReconnectableGame::lastMove)
        .Field("gameType", &ReconnectableGame::gameType)
        .Field("expansionGame", &ReconnectableGame::expansionGame);
}

void ActiveGame::Describe(Type<ActiveGame>& type) {
    type.Field("gameID", &ActiveGame::gameID)
        .Field("players", &ActiveGame::players)
        .Field("currentlyWaitingOnPlayer", &ActiveGame::currentlyWaitingOnPlayer)
        .Field("lastMove", &ActiveGame::lastMove)
        .Field("gameType", &ActiveGame::gameType)
        .Field("options", &ActiveGame::options);
}

// Base brings in the fields of ActiveGame, so only the two additions are listed. A field added
// there appears here as well.
void ActiveGameState::Describe(Type<ActiveGameState>& type) {
    type.Base<ActiveGame>()
        .Field("gameState", &ActiveGameState::gameState)
        .Field("previousTurnDisplayActions", &ActiveGameState::previousTurnDisplayActions);
}

}  // namespace kvr::online
