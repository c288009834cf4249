/*
 * Binds the leaderboard queries, their replies and the failure message to field names. The queries
 * are plain structs marked as messages, while the replies derive from NetworkMessageEvent and hold
 * lists of entries by board.
 */
#include "net/payloads/leaderboards.h"

#include "net/json/message_marks.h"

namespace kvr::net {

using engine::Type;

void GetLeaderBoardRankings::Describe(Type<GetLeaderBoardRankings>& type) {
    // The struct has no message base, so the mark takes the place of the Base call that the
    // replies make.
    type.Mark(KvrJsonMessageAttribute{})
        .Field("boardNames", &GetLeaderBoardRankings::BoardNames)
        .Field("count", &GetLeaderBoardRankings::Count);
}

void GetUserRankingView::Describe(Type<GetUserRankingView>& type) {
    type.Mark(KvrJsonMessageAttribute{})
        .Field("boardNames", &GetUserRankingView::BoardNames)
        .Field("above", &GetUserRankingView::Above)
        .Field("below", &GetUserRankingView::Below);
}

void LeaderBoardEntry::Describe(Type<LeaderBoardEntry>& type) {
    // An entry is only a part of the two replies, so it has neither a base nor a mark.
    type.Field("accountID", &LeaderBoardEntry::AccountID)
        .Field("username", &LeaderBoardEntry::Username)
        .Field("rank", &LeaderBoardEntry::Rank)
        .Field("displayRank", &LeaderBoardEntry::DisplayRank)
        .Field("score", &LeaderBoardEntry::Score)
        .Field("region", &LeaderBoardEntry::Region)
        .Field("movement", &LeaderBoardEntry::movement)
        .Field("attributes", &LeaderBoardEntry::Attributes);
}

void LeaderBoardRankings::Describe(Type<LeaderBoardRankings>& type) {
    type.Base<NetworkMessageEvent>().Field("entries", &LeaderBoardRankings::Entries);
}

void LeaderBoardUserRankings::Describe(Type<LeaderBoardUserRankings>& type) {
    // Same field name and shape as LeaderBoardRankings; only the message type tells the two
    // replies apart.
    type.Base<NetworkMessageEvent>().Field("entries", &LeaderBoardUserRankings::Entries);
}

void LeaderBoardQueryFailed::Describe(Type<LeaderBoardQueryFailed>& type) {
    type.Base<NetworkMessageEvent>().Field("error", &LeaderBoardQueryFailed::Error);
}

}  // namespace kvr::net
