/*
 * Gives each control message its described name and fields, and builds the answer to a
 * simultaneous choice by hand as a finished envelope. The names and keys are plain strings, so
 * renaming a struct or member in C++ leaves them as they are.
 */
#include "match/online/control_messages.h"

#include "net/json/message_marks.h"

namespace kvr::match {

using engine::Type;
using engine::Value;

void ResignGame::Describe(Type<ResignGame>& type) {
    type.Named("kvr.core.match.messages.ResignGame")
        .Mark(net::KvrJsonMessageAttribute{})
        .Field("gameID", &ResignGame::gameID)
        .Field("gameNum", &ResignGame::gameNum);
}

void ResignMatchMessage::Describe(Type<ResignMatchMessage>& type) {
    // The described name ends in ResignMatch, without the struct's suffix, so it cannot be taken
    // from the type's own name.
    type.Named("kvr.core.match.messages.outgoing.ResignMatch")
        .Mark(net::KvrJsonMessageAttribute{})
        .Field("gameID", &ResignMatchMessage::gameID);
}

void ReconnectToGame::Describe(Type<ReconnectToGame>& type) {
    type.Named("kvr.core.match.messages.ReconnectToGame")
        .Mark(net::KvrJsonMessageAttribute{})
        .Field("gameID", &ReconnectToGame::gameID);
}

void RequestAILogging::Describe(Type<RequestAILogging>& type) {
    type.Named("kvr.core.match.messages.RequestAILogging")
        .Mark(net::KvrJsonMessageAttribute{})
        .Field("gameID", &RequestAILogging::gameID);
}

void GamePaused::Describe(Type<GamePaused>& type) {
    // Lists just the three fields this struct adds; net::GameMessage is named as the base.
    type.Base<net::GameMessage>()
        .Named("kvr.core.match.messages.GamePaused")
        .Field("accountID", &GamePaused::accountID)
        .Field("pauseClock", &GamePaused::pauseClock)
        .Field("forcePause", &GamePaused::forcePause);
}

void PlayerNotInGame::Describe(Type<PlayerNotInGame>& type) {
    type.Base<net::NetworkMessageEvent>().Named("kvr.core.match.messages.PlayerNotInGame");
}

// An offer with game G and counter 7, answered with A and B, gives the name beside a value of
// gameID "G", selection ["A", "B"] and counter 7. An empty selection gives an empty list.
Value MultipleSimultaneousSelections(const net::SelectionMessage& offer, const net::EntityIDs& selection) {
    Value::List ids;
    for (const core::EntityID& id : selection) ids.emplace_back(id.ToString());
    // The gameID key stays when the offer names no game, with an empty value. The counter is the
    // offer's own, which ties the answer to that offer.
    return Value::Map{{"name", "MultipleSimultaneousSelections"},
                      {"value", Value::Map{{"gameID", offer.gameID ? Value(offer.gameID->ToString()) : Value()},
                                           {"selection", std::move(ids)},
                                           {"counter", offer.Counter}}}};
}

}  // namespace kvr::match
