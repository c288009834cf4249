/*
 * Keeps score reports in a per-account device preference until the service has them, and fetches
 * ranked lists. Recording adds one to a stored count and may start a flush, which turns the counts
 * back into single posts and subtracts one after each post that succeeds. The store is therefore
 * the one record of what is still owed: a failed post changes nothing there and is taken up by a
 * later flush. Flushes of the same account exclude each other through a process-wide set of
 * account names. Fetching is independent of all this and leaves its outcome in a status and a
 * result field.
 */
#include "online/platform/scoreboards.h"

#include <fmt/core.h>

#include <set>

#include "commands/failures/interruption.h"
#include "core/platform/player_prefs.h"
#include "core/text/strings.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/base/scope_guard.h"
#include "net/json/json.h"
#include "online/platform/online_tls.h"
#include "online/platform/platform_provider.h"
#include "online/platform/platform_token_requests.h"

namespace kvr::online {
namespace {

// Account "42" gives the key "Scoreboard#42". Reading and writing both go through here; a changed
// prefix would leave reports already stored under the old key unread.
std::string preferenceOf(const std::string& account) {
    return "Scoreboard#" + account;
}

/// The accounts whose reports a flush is posting right now.
struct Flushing {
    std::set<std::string> accounts;
};

}  // namespace

void ScoreboardEntry::Describe(engine::Type<ScoreboardEntry>& type) {
    type.Field("screenname", &ScoreboardEntry::screenname)
        .Field("score", &ScoreboardEntry::score)
        .Field("rank", &ScoreboardEntry::rank);
}

std::string ScoreboardEntry::ToString() const {
    return fmt::format("ScoreboardEntry(screenname: {} score: {} rank: {})", screenname, score, rank);
}

void Scoreboard::Describe(engine::Type<Scoreboard>& type) {
    type.Field("game", &Scoreboard::game).Field("scores", &Scoreboard::scores);
}

std::string Scoreboard::ToString() const {
    std::vector<std::string> entries;
    // A missing list prints like an empty one, so the text does not tell the two apart.
    for (const ScoreboardEntry& entry : scores.value_or(std::vector<ScoreboardEntry>{}))
        entries.push_back(entry.ToString());
    return "Scoreboard(game: " + game + " scores: " + core::Strings::Join(entries, ", ");
}

namespace PendingScoreboardEvents {

// A preference that was never set reads as "{}", so a new account has no counts and logs no
// warning. After either warning the result is empty too, and the next `Add` then replaces the
// stored text.
Counts Read(const std::string& account) {
    const std::string stored = core::KVRPlayerPrefs::GetString(preferenceOf(account), "{}");
    try {
        if (auto counts = net::JSON::TryDeserialize<Counts>(stored)) return std::move(*counts);
        engine::Log::Warning("The pending scoreboard events of " + account + " are no JSON; reading none");
    } catch (const engine::Exception& error) {
        engine::Log::Warning("The pending scoreboard events of " + account + " do not read: " + error.what());
    }
    return {};
}

// Reads, changes and writes back the whole store in one go, without yielding, so a report recorded
// while a flush waits for its post is kept. With "win" at delta 5 counted twice, a change of -1
// leaves 1; another -1 removes the delta and, if it was the last one, "win" as well.
void Add(const std::string& account, const std::string& event, std::int32_t delta, std::int32_t change) {
    Counts counts = Read(account);
    engine::OrderedMap<std::string, std::int32_t> deltas;
    if (const auto* known = counts.TryGet(event)) deltas = *known;
    const std::string key = std::to_string(delta);
    // An unknown delta starts from 0, so taking one off a count that is already gone gives -1,
    // which is dropped below and never stored.
    const std::int32_t count = (deltas.TryGet(key) ? *deltas.TryGet(key) : 0) + change;
    if (count > 0) {
        deltas.insert_or_assign(key, count);
    } else {
        deltas.erase(key);
    }
    if (deltas.empty()) {
        counts.erase(event);
    } else {
        counts.insert_or_assign(event, std::move(deltas));
    }
    core::KVRPlayerPrefs::SetString(preferenceOf(account), net::JSON::ToJSON(counts));
}

}  // namespace PendingScoreboardEvents

RecordScoreboardEvent::RecordScoreboardEvent(std::string evt, std::int32_t delta, std::string account, std::string url,
                                             std::string client, bool flushWhenDone)
    : evt(std::move(evt)),
      delta(delta),
      flushWhenDone(flushWhenDone),
      Account(std::move(account)),
      URL(std::move(url)),
      Client(std::move(client)) {}

// The report is stored before the flush starts, so it stays pending if the flush finds no valid
// token or the post fails.
engine::Routine RecordScoreboardEvent::execute() {
    PendingScoreboardEvents::Add(Account, evt, delta, 1);
    if (flushWhenDone) co_yield std::make_shared<FlushScoreboardEvents>(Account, URL, Client);
}

FlushScoreboardEvents::FlushScoreboardEvents(std::string account, std::string url, std::string client)
    : account(std::move(account)), URL(std::move(url)), Client(std::move(client)) {}

engine::Routine FlushScoreboardEvents::execute() {
    auto& flushing = engine::Global<Flushing>::Get().accounts;
    while (flushing.contains(account)) co_yield engine::NextFrame;
    // The token is read as the posting begins: a log-out during the wait leaves every report pending.
    if (!PlatformProvider::HasValidToken()) co_return;
    // Nothing yields between the end of the wait and this insert, so of several waiting flushes
    // just one gets in. A `co_yield` added in between would let two post the same reports.
    flushing.insert(account);
    // Frees the account on every way out, the early returns included; otherwise later flushes of
    // it would wait forever. `TryGet` allows for the global being gone by then.
    const engine::ScopeGuard done([this] {
        if (auto* running = engine::Global<Flushing>::TryGet()) running->accounts.erase(account);
    });
    // What this flush posts is what was pending as it began; reports recorded meanwhile stay for the next.
    const PendingScoreboardEvents::Counts pending = PendingScoreboardEvents::Read(account);
    for (const auto& [event, deltas] : pending) {
        for (const auto& [deltaText, count] : deltas) {
            // A key that is no integer cannot be posted; it is skipped and stays in the store.
            const std::optional<std::int32_t> delta = core::Strings::TryParseInt(deltaText);
            if (!delta) continue;
            // A count of 3 at delta 10 becomes three posts of 10, not one of 30.
            for (std::int32_t sent = 0; sent < count; ++sent) {
                // After a log-out a post would carry no token, and its error answer would count as delivered.
                if (!PlatformProvider::HasValidToken()) co_return;
                const auto post =
                    std::make_shared<PostScoreboardEvent>(PlatformProvider::TokenString(), URL, Client, event, *delta);
                co_yield post;
                // A failed post is not repeated within this flush: the loop goes on to the next
                // report, and the count keeps the failed one.
                if (post->Status().Succeeded()) PendingScoreboardEvents::Add(account, event, *delta, -1);
            }
        }
    }
}

PostScoreboardEvent::PostScoreboardEvent(std::string token, std::string url, std::string client, std::string evt,
                                         std::int32_t delta)
    : token(std::move(token)), url(std::move(url)), client(std::move(client)), evt(std::move(evt)), delta(delta) {
    // Starts as failed, so a post that ends before setting a status is not taken for delivered.
    status = core::ErrorInfo(core::CoreErrors::UNEXPECTED_EXCEPTION);
}

engine::Routine PostScoreboardEvent::execute() {
    // Without an address nothing is sent and the post still succeeds, so a flush takes these
    // reports off the store.
    if (url.empty()) {
        status = core::ErrorInfo::NONE;
        co_return;
    }
    // For product "chess", event "win" and delta 5 the address ends in
    // "/scoreboard/v1/scores?product=chess&event=win&delta=5". Everything reported is in the query
    // and the body is empty; the token goes with the request options, not in the address.
    auto request = std::make_shared<net::HttpPostRequest>(
        fmt::format("{}/scoreboard/v1/scores?product={}&event={}&delta={}", url, client, evt, delta), std::string(),
        OnlineTls::RequestOptions(OnlineTls::Token::Without, {{"kvr_platform_token", token}}, 0));
    // Without a limit, a service that takes the post and never answers would hold every later report of the
    // account until the app ends; one that does not answer in time counts as no answer.
    const auto answered = request | commands::WithInterrupt();
    co_yield answered | commands::InterruptAfter(AnswerSeconds);
    // This must come before the response is looked at, since an interrupted request has none to
    // judge. The error status keeps the report pending.
    if (answered->Interrupted()) {
        status = core::ErrorInfo(net::KvrWebRequestCommand::ErrorCodes::NetworkError,
                                 std::make_exception_ptr(engine::Exception("No answer to the report in time.")));
        co_return;
    }
    const net::WebResponseData& response = request->Response();
    if (WithoutAnswer(response)) {
        status = core::ErrorInfo(response.Code,
                                 std::make_exception_ptr(engine::Exception(response.ErrorMessage.value_or(""))));
    } else {
        status = core::ErrorInfo::NONE;
    }
}

FetchScoreboard::FetchScoreboard(std::string url, bool global, std::int32_t top, std::int32_t number,
                                 std::optional<core::AccountID> relativeTo,
                                 std::optional<std::vector<core::AccountID>> friends, std::string client)
    : global(global),
      top(top),
      number(number),
      relativeTo(std::move(relativeTo)),
      friends(std::move(friends)),
      URL(std::move(url)),
      Client(std::move(client)) {}

// With client "chess", top 1 and number 10 the path is "/scoreboard/v1/chess/scores?top=1&n=10";
// when global, or with an empty client, the "chess/" part is left out.
std::string FetchScoreboard::Address() const {
    std::string address = URL + "/scoreboard/v1/";
    if (!global && !Client.empty()) address += Client + "/";
    address += fmt::format("scores?top={}&n={}", top, number);
    if (relativeTo) address += "&relative=" + relativeTo->ToString();
    // No list and an empty list differ: the first leaves the parameter out, the second sends
    // "&friends=" with nothing after it.
    if (friends) {
        std::vector<std::string> ids;
        for (const core::AccountID& id : *friends) ids.push_back(id.ToString());
        address += "&friends=" + core::Strings::Join(ids, ",");
    }
    return address;
}

engine::Routine FetchScoreboard::execute() {
    const auto request = std::make_shared<net::KvrWebRequestCommand>(
        Address(), "GET", OnlineTls::RequestOptions(OnlineTls::Token::Without));
    co_yield request;
    if (request->Status().Failed()) {
        status = request->Status();
        co_return;
    }
    try {
        // The type needs its `online::` here, because the member `Scoreboard` hides it inside this
        // class.
        const auto read = net::JSON::TryDeserialize<online::Scoreboard>(request->Response().Text().value_or(""));
        // Caught just below, so text that is no JSON and JSON that does not fit both end as a
        // failed status, with `Scoreboard` left as it was.
        if (!read) throw engine::FormatException("The scoreboard is no JSON.");
        Scoreboard = *read;
    } catch (...) {
        status = core::ErrorInfo(std::current_exception());
    }
}

}  // namespace kvr::online
