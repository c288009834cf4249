#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/base/failable.h"
#include "core/ids/id_kinds.h"
#include "engine/base/ordered_map.h"

namespace kvr::online {

struct ScoreboardEntry {
    static void Describe(engine::Type<ScoreboardEntry>& type);
    std::string ToString() const;

    std::string screenname;
    std::int32_t score = 0;
    std::int32_t rank = 0;
};

/// A ranked list, in the order the service sent it.
struct Scoreboard {
    static void Describe(engine::Type<Scoreboard>& type);
    std::string ToString() const;

    std::string game;
    /// None when the answer holds no list of scores.
    std::optional<std::vector<ScoreboardEntry>> scores;
};

/// The reports of one account that are not posted yet: event, then delta as text, then how many. They are kept in the
/// device preference "Scoreboard#" and the account.
namespace PendingScoreboardEvents {

using Counts = engine::OrderedMap<std::string, engine::OrderedMap<std::string, std::int32_t>>;

/// An unreadable preference is logged and read as none.
Counts Read(const std::string& account);
/// Adds `change` to the count, and drops a count that comes to 0.
void Add(const std::string& account, const std::string& event, std::int32_t delta, std::int32_t change);

}  // namespace PendingScoreboardEvents

/// Counts a report for the account, and posts what is pending when asked to.
class RecordScoreboardEvent final : public commands::Command {
public:
    RecordScoreboardEvent(std::string evt, std::int32_t delta, std::string account, std::string url, std::string client,
                          bool flushWhenDone);

private:
    engine::Routine execute() override;

    std::string evt;
    std::int32_t delta;
    bool flushWhenDone;
    std::string Account;
    std::string URL;
    std::string Client;
};

/// Posts the account's pending reports, one at a time, each taken off the store once the service has it. One flush
/// of an account runs at a time: a later one waits, and then posts what is still pending. Without a valid platform
/// token nothing is posted.
class FlushScoreboardEvents final : public commands::Command {
public:
    FlushScoreboardEvents(std::string account, std::string url, std::string client);

private:
    engine::Routine execute() override;

    std::string account;
    std::string URL;
    std::string Client;
};

/// Posts one report. Any answer counts as delivered; without one the status is the request's code and error text.
/// An answer that has not come within `AnswerSeconds` of unscaled time counts as none, and the post is dropped.
class PostScoreboardEvent final : public commands::FailableCommand {
public:
    static constexpr float AnswerSeconds = 30;

    PostScoreboardEvent(std::string token, std::string url, std::string client, std::string evt, std::int32_t delta);

private:
    engine::Routine execute() override;

    std::string token;
    std::string url;
    std::string client;
    std::string evt;
    std::int32_t delta;
};

/// Fetches a ranked list: over every product when `global` or without a client, otherwise within the client's.
class FetchScoreboard final : public commands::FailableCommand {
public:
    FetchScoreboard(std::string url, bool global, std::int32_t top, std::int32_t number,
                    std::optional<core::AccountID> relativeTo, std::optional<std::vector<core::AccountID>> friends,
                    std::string client);

    /// The address that it asks.
    std::string Address() const;

    online::Scoreboard Scoreboard;

private:
    engine::Routine execute() override;

    bool global;
    std::int32_t top;
    std::int32_t number;
    std::optional<core::AccountID> relativeTo;
    std::optional<std::vector<core::AccountID>> friends;
    std::string URL;
    std::string Client;
};

}  // namespace kvr::online
