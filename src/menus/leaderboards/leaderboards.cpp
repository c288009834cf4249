/*
 * Fetches and shows two kinds of leaderboard. The first goes over the session: the
 * LeaderboardQuery commands each write a request and wait for its message,
 * ShowAndUpdateLeaderboards runs them in turn, and LeaderboardDialogRenderer draws what it
 * gathered. The second, MarrowickLeaderboardDialogRenderer, fetches six scoreboards together from
 * the platform's address and merges the rows around the player into the top lists. Both make their
 * rows through LeaderboardRows and LeaderboardEntry. RankingsMenu leads to the second, and a small
 * toast shows points gained.
 */
#include "menus/leaderboards/leaderboards.h"

#include <algorithm>

#include "app/preferences/prefs.h"
#include "commands/blocks/groups.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "core/text/format.h"
#include "engine/base/log.h"
#include "engine/scene/instantiate.h"
#include "menus/account/login_form.h"
#include "menus/progress/challenge_dialog.h"
#include "net/account/account_provider.h"
#include "net/json/message_marks.h"
#include "online/platform/platform_provider.h"
#include "online/platform/platform_util.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/spinner.h"

namespace kvr::menus {

using engine::Routine;

namespace {

// Both the number of rows asked for above the player and the index at which the player is then
// taken to stand: with 11 rows before it, the player's row has index 11.
constexpr int usersAbove = 11;
constexpr int usersBelow = 9;
// The list does not scroll until the player's index passes this number.
constexpr int rowsShownAboveThePlayer = 7;
constexpr float scrollPerRow = 0.166F;

/// The roster's friends, in its order, and then the player.
std::vector<core::AccountID> friendsAnd(const std::optional<core::AccountID>& player) {
    std::vector<core::AccountID> ids;
    if (const auto platform = core::Finder::TryFind<online::PlatformProvider>()) {
        for (const auto& entry : platform->Friends.All()) {
            // A friend whose account id does not parse as a GUID is left out, so the result can be
            // shorter than the roster.
            if (const auto id = core::Guid::TryParse(entry->GetAccountID())) ids.emplace_back(*id);
        }
    }
    if (player) ids.push_back(*player);
    return ids;
}

template <typename Row>
void dropRowsBeyondTheMost(std::vector<Row>& rows, std::size_t asked) {
    // Asking for more rows than MostLeaderboardRows raises the limit to the number asked, but
    // asking for fewer does not lower it. An answer somewhat longer than the request can therefore
    // stay whole.
    const std::size_t most = std::max(asked, MostLeaderboardRows);
    if (rows.size() > most) rows.resize(most);
}

std::optional<core::AccountID> signedInAccount() {
    // The session's leaderboards take the player from the account provider; the platform's
    // scoreboards use tokenAccount instead.
    const auto accounts = core::Finder::TryFind<net::AccountProvider>();
    return accounts ? accounts->SignedInAccountID() : std::nullopt;
}

std::optional<core::AccountID> tokenAccount() {
    const auto token = online::PlatformProvider::Token();
    // A missing token and an account id that does not parse both end as no account, which callers
    // treat as a player without a row.
    const auto id = token ? core::Guid::TryParse(token->GetAccountID()) : std::nullopt;
    return id ? std::optional(core::AccountID(*id)) : std::nullopt;
}

}  // namespace

// The registered names are strings of their own, so renaming the C++ class or its members does not
// change them.
void GetFriendRanks::Describe(engine::Type<GetFriendRanks>& type) {
    type.Named("wux.src.leaderboards.GetFriendRanks")
        .Mark(net::KvrJsonMessageAttribute{})
        .Field("boardName", &GetFriendRanks::boardName)
        .Field("friends", &GetFriendRanks::friends);
}

Routine LeaderboardQuery::execute() {
    session = net::SessionProvider::Find();
    session->AddListener<net::LeaderBoardQueryFailed>(this, &LeaderboardQuery::failed);
    // Both listeners are in place before the request is written, so that no answer can arrive
    // unheard. The loop below then waits frame by frame until answer has set Entries or failed has
    // set a failing status.
    listen(true);
    write();
    while (!Entries && status.Succeeded()) co_yield engine::NextFrame;
}

void LeaderboardQuery::answer(const engine::OrderedMap<std::string, std::vector<net::LeaderBoardEntry>>& entries) {
    const auto* rows = entries.TryGet(GameBoardName);
    // An answer without the board's rows ends the query with none.
    std::vector<net::LeaderBoardEntry> board = rows ? *rows : std::vector<net::LeaderBoardEntry>();
    // Sorting comes before the cut, so what is dropped is the end of the sorted list and not
    // whatever happened to arrive last.
    sort(board);
    dropRowsBeyondTheMost(board, asked());
    Entries = std::move(board);
    // Both ways out of the query, this one and failed, remove both listeners, so a later answer of
    // the same type does not reach a finished query.
    session->RemoveListener<net::LeaderBoardQueryFailed>(this, &LeaderboardQuery::failed);
    listen(false);
}

void LeaderboardQuery::failed(net::LeaderBoardQueryFailed& message) {
    engine::Log::Warning("The leaderboard query failed: " + message.Error.value_or(""));
    // The failing status is what ends the wait in execute, since Entries stays unset.
    status = core::ErrorInfo(-1);
    session->RemoveListener<net::LeaderBoardQueryFailed>(this, &LeaderboardQuery::failed);
    listen(false);
}

void TopLeaderboardsCommand::write() {
    auto request = std::make_shared<net::GetLeaderBoardRankings>();
    request->BoardNames = {GameBoardName};
    request->Count = userCount;
    session->Write(request);
}

void TopLeaderboardsCommand::listen(bool listening) {
    // The handler belongs to the base class, so the listener is passed as a pointer to the base as
    // well.
    session->SetListening<net::LeaderBoardRankings>(listening, static_cast<LeaderboardQuery*>(this),
                                                    &LeaderboardQuery::rankings);
}

void UserLeaderboardsCommand::write() {
    auto request = std::make_shared<net::GetUserRankingView>();
    request->BoardNames = {GameBoardName};
    request->Above = top;
    request->Below = bottom;
    session->Write(request);
}

void UserLeaderboardsCommand::listen(bool listening) {
    // The ranks around the player arrive as a message type of their own, hence a handler apart
    // from the one that the top and friend queries share.
    session->SetListening<net::LeaderBoardUserRankings>(listening, this, &UserLeaderboardsCommand::userRankings);
}

void FriendLeaderboardsCommand::write() {
    auto request = std::make_shared<GetFriendRanks>();
    request->boardName = GameBoardName;
    request->friends = friendsAnd(userAccountID);
    // Counted from the list as sent, so it includes the player when the account is known and
    // leaves out friends whose id did not parse.
    friendsAsked = request->friends.size();
    session->Write(request);
}

void FriendLeaderboardsCommand::listen(bool listening) {
    // The same message type answers TopLeaderboardsCommand, so the two queries must not listen at
    // the same time: either could take the other's rows.
    session->SetListening<net::LeaderBoardRankings>(listening, static_cast<LeaderboardQuery*>(this),
                                                    &LeaderboardQuery::rankings);
}

void FriendLeaderboardsCommand::sort(std::vector<net::LeaderBoardEntry>& entries) {
    // The sort is stable, so friends of equal rank keep the order in which the answer listed them.
    std::ranges::stable_sort(entries, {}, &net::LeaderBoardEntry::Rank);
}

Routine ShowAndUpdateLeaderboards::execute() {
    accountID = signedInAccount();
    // The queries run one after another, each finished before the next starts listening. A result
    // is copied only from a query that succeeded, so a failed one leaves its list as it was and
    // the later steps still run.
    const auto top = std::make_shared<TopLeaderboardsCommand>(numberOfUsers);
    co_yield top;
    if (top->Status().Succeeded() && top->Entries) rankings = *top->Entries;
    const auto mine = std::ranges::find_if(
        rankings, [&](const net::LeaderBoardEntry& entry) { return accountID && entry.AccountID == accountID; });
    // Without a signed-in account no row matches, and the index is -1 just as for a player below
    // the top rows.
    rankingIndex = mine == rankings.end() ? -1 : static_cast<int>(mine - rankings.begin());
    if (rankingIndex == -1) {
        const auto around = std::make_shared<UserLeaderboardsCommand>(usersAbove, usersBelow);
        co_yield around;
        if (around->Status().Succeeded() && around->Entries && !around->Entries->empty()) {
            // The rows around the player replace the top rows altogether; the two are not joined.
            rankings = *around->Entries;
            rankingIndex = usersAbove;
        } else {
            // The top rows stay, and any index up to rowsShownAboveThePlayer leaves the list
            // unscrolled, as 1 does.
            rankingIndex = 1;
        }
    }
    const auto friendRows = std::make_shared<FriendLeaderboardsCommand>(accountID);
    co_yield friendRows;
    if (friendRows->Status().Succeeded() && friendRows->Entries) friendRankings = *friendRows->Entries;
}

void LeaderboardEntry::Describe(engine::Type<LeaderboardEntry>& type) {
    type.Base<Component>()
        .Named("wux.src.leaderboards.LeaderboardEntry")
        .Field("Rank", &LeaderboardEntry::Rank)
        .Field("Name", &LeaderboardEntry::Name)
        .Field("Elo", &LeaderboardEntry::Elo)
        .Field("highlightColor", &LeaderboardEntry::highlightColor);
}

void LeaderboardEntry::SetUpLeaderBoardEntry(std::int32_t rank, const std::string& name, double elo, bool highlight) {
    // A label missing from the row is skipped. The colour is changed for a highlighted row alone;
    // other rows keep the template's.
    const auto set = [&](const engine::Ref<engine::TextGraphic>& label, std::string text) {
        if (!label) return;
        label->SetText(std::move(text));
        if (highlight) label->color = highlightColor;
    };
    set(Rank, std::to_string(rank));
    set(Name, name);
    set(Elo, core::Format("{0}", elo));
}

void LeaderboardRows::Clear(const engine::Ref<engine::Transform>& container) {
    if (!container) return;
    // A destroyed row remains a child until the frame ends, so rows added right after this call
    // stand beside the old ones for the rest of that frame.
    for (const auto& child : container->Children()) engine::Destroy(child->sceneObject());
}

engine::Ref<LeaderboardEntry> LeaderboardRows::Add(const engine::Ref<LeaderboardEntry>& rowTemplate,
                                                   const engine::Ref<engine::Transform>& container) {
    // Gives null when the template or the container is not set, so callers check the row before
    // filling it.
    if (!rowTemplate || !container) return nullptr;
    const auto row = engine::Instantiate(rowTemplate, container);
    // The copy is switched on explicitly, so the template itself may be kept inactive in the
    // scene.
    row->sceneObject().SetActive(true);
    return row;
}

void LeaderboardDialogRenderer::Describe(engine::Type<LeaderboardDialogRenderer>& type) {
    type.Base<ui::DialogRenderer>()
        .Named("wux.src.leaderboards.LeaderboardDialogRenderer")
        .Field("rowTemplate", &LeaderboardDialogRenderer::rowTemplate)
        .Field("friendsList", &LeaderboardDialogRenderer::friendsList)
        .Field("rankingsList", &LeaderboardDialogRenderer::rankingsList)
        .Field("rankingsScrollRect", &LeaderboardDialogRenderer::rankingsScrollRect)
        .Operation("ChangingTab", &LeaderboardDialogRenderer::ChangingTab);
}

Routine LeaderboardDialogRenderer::Show() {
    const auto query = std::make_shared<ShowAndUpdateLeaderboards>();
    // The old rows stay until the queries are done, and are cleared just before the new ones are
    // added.
    co_yield query;
    friends = query->friendRankings;
    rankings = query->rankings;
    rankingIndex = query->rankingIndex;
    LeaderboardRows::Clear(friendsList);
    LeaderboardRows::Clear(rankingsList);
    const auto addRows = [&](const std::vector<net::LeaderBoardEntry>& rows, const engine::Ref<engine::Transform>& in) {
        for (const net::LeaderBoardEntry& entry : rows) {
            if (const auto row = LeaderboardRows::Add(rowTemplate, in)) {
                // Where the template was made does not count: the row starts at the container's origin and size.
                row->transform().SetLocalPosition({});
                row->transform().SetLocalScale(engine::Vector3(1));
                const bool mine = query->accountID && entry.AccountID == query->accountID;
                row->SetUpLeaderBoardEntry(entry.Rank, entry.Username.value_or(""), entry.Score, mine);
            }
        }
    };
    addRows(rankings, rankingsList);
    addRows(friends, friendsList);
    // The scroll position depends on rankingIndex, so it is set after the new index has been
    // stored.
    ChangingTab();
    co_yield DialogRenderer::Show();
}

void LeaderboardDialogRenderer::ChangingTab() {
    if (!rankingsScrollRect) return;
    // An index of 11 lies 4 rows past the limit of 7, which gives 1 - 0.166 * 4 = 0.336. An index
    // of 7 or less gives 1, since the difference is held at 0 or above.
    const float position = 1 - scrollPerRow * static_cast<float>(std::max(0, rankingIndex - rowsShownAboveThePlayer));
    rankingsScrollRect->SetNormalizedPosition({rankingsScrollRect->NormalizedPosition().x, position});
}

std::vector<std::int32_t> DisplayedRanks(const std::vector<online::ScoreboardEntry>& entries) {
    std::vector<std::int32_t> ranks;
    for (std::size_t at = 0; at < entries.size(); ++at) {
        // A row with the same score as the one before it takes over that row's displayed rank.
        // Scores 50, 40, 40, 30 with ranks 1, 2, 3, 4 are shown as 1, 2, 2, 4. Only neighbours are
        // compared, so equal scores must stand together; the first row has no neighbour and keeps
        // its own rank.
        const bool tied = at > 0 && entries[at].score == entries[at - 1].score;
        ranks.push_back(tied ? ranks.back() : entries[at].rank);
    }
    return ranks;
}

void MarrowickLeaderboardDialogRenderer::Describe(engine::Type<MarrowickLeaderboardDialogRenderer>& type) {
    type.Base<ui::DialogRenderer>()
        .Named("kvr.core.leaderboards.MarrowickLeaderboardDialogRenderer")
        .Field("rowTemplate", &MarrowickLeaderboardDialogRenderer::rowTemplate)
        .Field("friendsList", &MarrowickLeaderboardDialogRenderer::friendsList)
        .Field("rankingsList", &MarrowickLeaderboardDialogRenderer::rankingsList)
        .Field("overallfriendsList", &MarrowickLeaderboardDialogRenderer::overallfriendsList)
        .Field("overallrankingsList", &MarrowickLeaderboardDialogRenderer::overallrankingsList)
        .Field("client", &MarrowickLeaderboardDialogRenderer::client)
        .Field("topRankCount", &MarrowickLeaderboardDialogRenderer::topRankCount)
        .Field("relativeRankCount", &MarrowickLeaderboardDialogRenderer::relativeRankCount);
}

std::string MarrowickLeaderboardDialogRenderer::sanitizedUsername(const std::string& name) {
    return online::PlatformUtil::StripFriendCode(name);
}

bool MarrowickLeaderboardDialogRenderer::scoresFetched(const online::FetchScoreboard& fetch) {
    // A fetch can succeed and still carry no scores, so both are checked. An empty list of scores
    // counts as fetched.
    return fetch.Status().Succeeded() && fetch.Scoreboard.scores;
}

Routine MarrowickLeaderboardDialogRenderer::Show() {
    const std::optional<core::AccountID> player = tokenAccount();
    const std::vector<core::AccountID> friendIDs = friendsAnd(player);
    // An odd count is raised by one, 5 to 6, and the field keeps the new value for later shows.
    if (relativeRankCount % 2 != 0) ++relativeRankCount;
    const std::string url = app::Prefs::Get().PlatformScoreboardURL.Get().value_or("");
    // A global fetch names no client, while the others are limited to this dialog's client. The
    // last two arguments choose the view: rows around one account, rows among a set of accounts,
    // or with neither the plain top list.
    const auto fetch = [&](bool global, std::int32_t number, std::optional<core::AccountID> relativeTo,
                           std::optional<std::vector<core::AccountID>> among) {
        return std::make_shared<online::FetchScoreboard>(url, global, 0, number, std::move(relativeTo),
                                                         std::move(among), global ? "" : client);
    };
    const auto overall = fetch(true, topRankCount, std::nullopt, std::nullopt);
    const auto overallFriends = fetch(true, topRankCount, std::nullopt, friendIDs);
    const auto gameRanks = fetch(false, topRankCount, std::nullopt, std::nullopt);
    const auto gameFriends = fetch(false, topRankCount, std::nullopt, friendIDs);
    const auto overallAround = fetch(true, relativeRankCount, player, std::nullopt);
    const auto gameAround = fetch(false, relativeRankCount, player, std::nullopt);
    const std::vector<commands::CommandPtr> all{overall,     overallFriends, gameRanks,
                                                gameFriends, overallAround,  gameAround};
    // The six fetches run together under one spinner, and their statuses are read once the group
    // is done.
    co_yield commands::Parallel(all) | ui::WithSpinner(ui::WuxSpinner::Type::Blocking);
    // A main board that answers without scores shows no rows; only one that did not answer fails the dialog.
    if (gameRanks->Status().Failed() || gameFriends->Status().Failed() || overall->Status().Failed() ||
        overallFriends->Status().Failed()) {
        // The two boards around the player are not part of this check; if they fail, the lists
        // simply lack the rows beyond the top.
        showNotMade();
        const auto errors = Goto<ui::ErrorDialog>();
        errors->WithMessage(core::L::LT("dialogmessages.leaderboard.failure"));
        errors->ThenContinueTo<ui::DefaultDialogRenderer>();
        // Leaving here comes before any container is cleared, so rows from an earlier show are
        // kept.
        co_return;
    }
    const auto shown = [](const online::FetchScoreboard& fetch, std::int32_t number) {
        std::vector<online::ScoreboardEntry> entries =
            fetch.Scoreboard.scores.value_or(std::vector<online::ScoreboardEntry>{});
        // A negative count is raised to 0 before the cast; -1 would otherwise become the largest
        // size and lift the limit altogether.
        dropRowsBeyondTheMost(entries, static_cast<std::size_t>(std::max(number, 0)));
        return entries;
    };
    std::vector<online::ScoreboardEntry> overallList = shown(*overall, topRankCount);
    std::vector<online::ScoreboardEntry> gameList = shown(*gameRanks, topRankCount);
    const auto appendBeyondTop = [&](const online::FetchScoreboard& around, std::vector<online::ScoreboardEntry>& to) {
        if (!scoresFetched(around)) return;
        for (const online::ScoreboardEntry& entry : shown(around, relativeRankCount)) {
            // Ranks within the top are already in the list, so adding them again would show them
            // twice. With topRankCount at 10 and ranks 8 to 13 around the player, only 11, 12 and
            // 13 are added.
            if (entry.rank > topRankCount) to.push_back(entry);
        }
    };
    appendBeyondTop(*overallAround, overallList);
    appendBeyondTop(*gameAround, gameList);
    for (const auto& container : {friendsList, rankingsList, overallfriendsList, overallrankingsList}) {
        LeaderboardRows::Clear(container);
    }
    // The tie rule applies to the two lists that were joined from top and surrounding rows, and
    // there it also compares the last top row with the first one added. The friends' lists show
    // the ranks as they came. Friend codes are stripped in the overall list alone.
    fill(gameList, rankingsList, true, false);
    fill(shown(*gameFriends, topRankCount), friendsList, false, false);
    fill(overallList, overallrankingsList, true, true);
    fill(shown(*overallFriends, topRankCount), overallfriendsList, false, false);
    co_yield DialogRenderer::Show();
}

void MarrowickLeaderboardDialogRenderer::fill(const std::vector<online::ScoreboardEntry>& entries,
                                              const engine::Ref<engine::Transform>& container, bool tieRule,
                                              bool stripCodes) {
    if (!container) return;
    const std::vector<std::int32_t> ranks = DisplayedRanks(entries);
    for (std::size_t at = 0; at < entries.size(); ++at) {
        const online::ScoreboardEntry& entry = entries[at];
        if (const auto row = LeaderboardRows::Add(rowTemplate, container)) {
            // The highlight is always off here, so the player's own row looks like the others.
            row->SetUpLeaderBoardEntry(tieRule ? ranks[at] : entry.rank,
                                       stripCodes ? sanitizedUsername(entry.screenname) : entry.screenname, entry.score,
                                       false);
        }
    }
}

void RankingsMenu::Describe(engine::Type<RankingsMenu>& type) {
    type.Base<ui::DialogRenderer>()
        .Named("wux.src.leaderboards.RankingsMenu")
        .Operation("GoToChallenges", &RankingsMenu::GoToChallenges)
        .Operation("GoToLeaderboards", &RankingsMenu::GoToLeaderboards)
        .Operation("GoToMarrowick", &RankingsMenu::GoToMarrowick);
}

void RankingsMenu::GoToChallenges() {
    commands::CommandUtil::Execute(std::make_shared<ShowAndUpdateChallengeDialog>(false));
}

void RankingsMenu::GoToLeaderboards() {
    // The login form comes first and continues to the leaderboards, whose Show takes the player's
    // account from the platform's token.
    Goto<LoginForm>()->ThenContinueTo<MarrowickLeaderboardDialogRenderer>();
}

void RankingsMenu::GoToMarrowick() {
    // Both operations are offered to the scene by name and lead to the same dialog.
    GoToLeaderboards();
}

void MarrowickPointsToastRenderer::Describe(engine::Type<MarrowickPointsToastRenderer>& type) {
    type.Base<Component>()
        .Named("kvr.core.leaderboards.MarrowickPointsToastRenderer")
        .Field("animator", &MarrowickPointsToastRenderer::animator)
        .Field("points", &MarrowickPointsToastRenderer::points)
        .Field("message", &MarrowickPointsToastRenderer::message);
}

void MarrowickPointsToastRenderer::Toast(std::int32_t gained, const std::string& text) {
    if (points) points->SetText(std::to_string(gained));
    if (message) message->SetText(text);
    if (!animator) return;
    // The flag is set before the trigger, so the animator already knows whether there is a
    // description when the toast starts. An empty text turns it off, which also undoes the flag of
    // an earlier toast.
    animator->SetBool("Description", !text.empty());
    animator->SetTrigger("Achievement");
}

}  // namespace kvr::menus
