#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/base/failable.h"
#include "core/ids/id_kinds.h"
#include "engine/animation/animator.h"
#include "engine/canvas/graphics/text_graphic.h"
#include "engine/controls/scroll_view.h"
#include "engine/maths/color.h"
#include "net/payloads/leaderboards.h"
#include "net/session/session_provider.h"
#include "online/platform/scoreboards.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::menus {

/// Asks the game server for the ranks of the player's friends on a board.
struct GetFriendRanks {
    static void Describe(engine::Type<GetFriendRanks>& type);

    std::string boardName;
    std::vector<core::AccountID> friends;
};

/// The game's own board on the game server.
inline constexpr const char* GameBoardName = "tamble";

/// Each row is a scene object, and ten thousand take seconds to build and hundreds of megabytes to hold, so a server
/// that sends far more rows than a board asks for has those beyond this number, or beyond the number asked when that
/// is more, dropped.
inline constexpr std::size_t MostLeaderboardRows = 1000;

/// One query of the game's board over the server session. It fails with -1 on `LeaderBoardQueryFailed`, and an
/// answer without rows for the board gives none. An answer of more rows than both `MostLeaderboardRows` and the number
/// asked keeps the larger of the two. It has no time-out.
class LeaderboardQuery : public commands::FailableCommand {
public:
    /// None until answered.
    std::optional<std::vector<net::LeaderBoardEntry>> Entries;

protected:
    virtual void write() = 0;
    virtual void listen(bool listening) = 0;
    void answer(const engine::OrderedMap<std::string, std::vector<net::LeaderBoardEntry>>& entries);
    virtual void sort(std::vector<net::LeaderBoardEntry>& /*entries*/) {}
    /// How many rows were asked for.
    virtual std::size_t asked() const = 0;

    engine::Ref<net::SessionProvider> session;

private:
    engine::Routine execute() override;
    void failed(net::LeaderBoardQueryFailed& message);
    void rankings(net::LeaderBoardRankings& message) { answer(message.Entries); }

    friend class TopLeaderboardsCommand;
    friend class FriendLeaderboardsCommand;
};

class TopLeaderboardsCommand final : public LeaderboardQuery {
public:
    explicit TopLeaderboardsCommand(int count) : userCount(count) {}

private:
    void write() override;
    void listen(bool listening) override;
    std::size_t asked() const override { return static_cast<std::size_t>(std::max(userCount, 0)); }

    int userCount;
};

/// The rows round the player's own.
class UserLeaderboardsCommand final : public LeaderboardQuery {
public:
    UserLeaderboardsCommand(int top, int bottom) : top(top), bottom(bottom) {}

private:
    void write() override;
    void listen(bool listening) override;
    void userRankings(net::LeaderBoardUserRankings& message) { answer(message.Entries); }
    /// Those above, the player's and those below.
    std::size_t asked() const override {
        return static_cast<std::size_t>(std::max(top, 0)) + static_cast<std::size_t>(std::max(bottom, 0)) + 1;
    }

    int top;
    int bottom;
};

/// The player's friends on the platform roster and the player, in rank order.
class FriendLeaderboardsCommand final : public LeaderboardQuery {
public:
    explicit FriendLeaderboardsCommand(std::optional<core::AccountID> userAccountID)
        : userAccountID(std::move(userAccountID)) {}

private:
    void write() override;
    void listen(bool listening) override;
    void sort(std::vector<net::LeaderBoardEntry>& entries) override;
    std::size_t asked() const override { return friendsAsked; }

    std::optional<core::AccountID> userAccountID;
    std::size_t friendsAsked = 0;
};

/// The top of the game's board, or the window round the player when the player is not in it, and the friends.
class ShowAndUpdateLeaderboards final : public commands::Command {
public:
    static constexpr int numberOfUsers = 20;

    std::vector<net::LeaderBoardEntry> rankings;
    std::vector<net::LeaderBoardEntry> friendRankings;
    std::optional<core::AccountID> accountID;
    /// The player's row in `rankings`.
    int rankingIndex = -1;

private:
    engine::Routine execute() override;
};

/// One row of a leaderboard.
class LeaderboardEntry final : public engine::Component {
public:
    static void Describe(engine::Type<LeaderboardEntry>& type);

    void SetUpLeaderBoardEntry(std::int32_t rank, const std::string& name, double elo, bool highlight);

    engine::Ref<engine::TextGraphic> Rank;
    engine::Ref<engine::TextGraphic> Name;
    engine::Ref<engine::TextGraphic> Elo;
    engine::Color highlightColor = engine::Color::White;
};

/// Empties a container of rows, and adds rows to it.
struct LeaderboardRows {
    static void Clear(const engine::Ref<engine::Transform>& container);
    static engine::Ref<LeaderboardEntry> Add(const engine::Ref<LeaderboardEntry>& rowTemplate,
                                             const engine::Ref<engine::Transform>& container);
};

/// The game's board on the game server: the ranking, scrolled to the player's row, and the friends.
class LeaderboardDialogRenderer final : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<LeaderboardDialogRenderer>& type);

    engine::Routine Show() override;
    void ChangingTab();

    std::vector<net::LeaderBoardEntry> rankings;
    std::vector<net::LeaderBoardEntry> friends;
    int rankingIndex = -1;
    engine::Ref<LeaderboardEntry> rowTemplate;
    engine::Ref<engine::Transform> friendsList;
    engine::Ref<engine::Transform> rankingsList;
    engine::Ref<engine::ScrollView> rankingsScrollRect;
};

/// The ranks shown for a list: a score equal to the one before shows that row's rank.
std::vector<std::int32_t> DisplayedRanks(const std::vector<online::ScoreboardEntry>& entries);

/// The publisher's leaderboards: the overall board and this game's client board, each as its top, among friends, and
/// round the player.
class MarrowickLeaderboardDialogRenderer final : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<MarrowickLeaderboardDialogRenderer>& type);

    engine::Routine Show() override;
    static std::string sanitizedUsername(const std::string& name);
    /// The fetch succeeded, and its answer holds a list of scores.
    static bool scoresFetched(const online::FetchScoreboard& fetch);

    engine::Ref<LeaderboardEntry> rowTemplate;
    engine::Ref<engine::Transform> friendsList;
    engine::Ref<engine::Transform> rankingsList;
    /// May be absent.
    engine::Ref<engine::Transform> overallfriendsList;
    engine::Ref<engine::Transform> overallrankingsList;
    std::string client;
    static constexpr const char* topRankCountHelp = "Number of highest ranking players to show";
    static constexpr const char* relativeRankCountHelp =
        "Number of ranks to show around current player, if they are not in the top ranks. Half this number will be "
        "shown above and below.";

    /// `topRankCountHelp`
    std::int32_t topRankCount = 20;
    /// `relativeRankCountHelp`; an odd number is raised by one.
    std::int32_t relativeRankCount = 10;

private:
    void fill(const std::vector<online::ScoreboardEntry>& entries, const engine::Ref<engine::Transform>& container,
              bool tieRule, bool stripCodes);
};

/// The rankings menu: the challenges, and the publisher's leaderboards through the login form.
class RankingsMenu final : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<RankingsMenu>& type);

    void GoToChallenges();
    void GoToLeaderboards();
    void GoToMarrowick();
};

/// Shows points gained on the publisher's platform.
class MarrowickPointsToastRenderer final : public engine::Component {
public:
    static void Describe(engine::Type<MarrowickPointsToastRenderer>& type);

    void Toast(std::int32_t points, const std::string& message);

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::TextGraphic> points;
    engine::Ref<engine::TextGraphic> message;
};

}  // namespace kvr::menus
