/*
 * Hands out a match that has already been configured and set up, and turns its results into one
 * event for the players.
 */
#include "support/match/edition/hosted_edition_match.h"

#include "match/model/game_ended.h"

namespace kvr::testing {

std::shared_ptr<HostedEditionMatch> HostedEditionMatch::Create(std::shared_ptr<app::MatchInitData> mid) {
    auto match = std::make_shared<HostedEditionMatch>();
    match->Configure(std::move(mid));
    match->SetUp();
    return match;
}

std::shared_ptr<net::NetworkMessageEvent> HostedEditionMatch::gameEnded(const EditionResults& results) {
    // A new event on each call, so one handed out earlier keeps its fields.
    auto ended = std::make_shared<match::GameEnded>();
    ended->winnerList = results.winners;
    ended->loserMap = results.losers;
    ended->draw = results.draw;
    return ended;
}

}  // namespace kvr::testing
