/*
 * Declares two leaderboard queries and the messages that answer them. Both queries can name
 * several boards at once, and both kinds of ranking reply group their entries by board name.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ids/id_kinds.h"
#include "net/json/network_message_event.h"

namespace kvr::net {

/// Asks for the top of each board.
struct GetLeaderBoardRankings {
    static void Describe(engine::Type<GetLeaderBoardRankings>& type);

    std::vector<std::string> BoardNames;
    int Count = 0;
};

/// Asks for the entries round the player's own.
struct GetUserRankingView {
    static void Describe(engine::Type<GetUserRankingView>& type);

    std::vector<std::string> BoardNames;
    int Above = 0;
    int Below = 0;
};

// One row of a board, shared by both ranking replies.
struct LeaderBoardEntry {
    static void Describe(engine::Type<LeaderBoardEntry>& type);

    std::optional<core::AccountID> AccountID;
    std::optional<std::string> Username;
    int Rank = 0;
    // Text kept apart from the numeric Rank, and it may be absent, so code that compares positions
    // should use Rank.
    std::optional<std::string> DisplayRank;
    double Score = 0;
    std::optional<std::string> Region;
    int movement = 0;
    std::optional<engine::OrderedMap<std::string, std::string>> Attributes;
};

struct LeaderBoardRankings : NetworkMessageEvent {
    static void Describe(engine::Type<LeaderBoardRankings>& type);

    /// By the name of the board.
    engine::OrderedMap<std::string, std::vector<LeaderBoardEntry>> Entries;
};

// A type of its own despite the same contents as LeaderBoardRankings, so a listener can tell the
// two apart by type.
struct LeaderBoardUserRankings : NetworkMessageEvent {
    static void Describe(engine::Type<LeaderBoardUserRankings>& type);

    /// By the name of the board.
    engine::OrderedMap<std::string, std::vector<LeaderBoardEntry>> Entries;
};

// A failure is its own message, so an empty Entries map need not stand for one.
struct LeaderBoardQueryFailed : NetworkMessageEvent {
    static void Describe(engine::Type<LeaderBoardQueryFailed>& type);

    std::optional<std::string> Error;
};

}  // namespace kvr::net
