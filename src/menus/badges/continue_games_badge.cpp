/*
 * Keeps a "continue" badge up to date by asking, in a loop, for the games the player can return
 * to. While the badge is active, its routine waits for a platform token, fetches the list, counts
 * the games in which it is the player's turn, and sleeps before the next round. Starting, enabling
 * or a change in the account model restarts the routine through Refresh(), and disabling stops it.
 * The counts live in one global record, so the static getters answer without a badge at hand.
 */
#include "menus/badges/continue_games_badge.h"

#include <algorithm>

#include "core/services/finder.h"
#include "engine/base/global.h"
#include "online/matchmaking/reconnectable_games.h"
#include "online/platform/platform_provider.h"

namespace kvr::menus {

using namespace engine;
using core::Finder::TryFind;
using online::PlatformProvider;

namespace {

/// The counts of every badge, which outlast scenes.
struct BadgeCounts {
    // -1 means that no count has come yet, which is different from 0, a known count of no games.
    int totalGames = -1;
    int myGames = 0;
};

BadgeCounts& counts() {
    return Global<BadgeCounts>::Get();
}

}  // namespace

void ContinueGamesBadge::Describe(Type<ContinueGamesBadge>& type) {
    type.Base<Component>()
        .Named("wux.src.menus.ContinueGamesBadge")
        .Field("ShowContinueAnimator", &ContinueGamesBadge::ShowContinueAnimator)
        .Field("ContinueCountBacker", &ContinueGamesBadge::ContinueCountBacker)
        .Field("ContinueCount", &ContinueGamesBadge::ContinueCount)
        .Field("client", &ContinueGamesBadge::client);
}

bool ContinueGamesBadge::BadgeUpdated() {
    return counts().totalGames >= 0;
}

bool ContinueGamesBadge::HasGames() {
    return BadgeUpdated() && counts().myGames > 0;
}

// Answers -1 until a count has come, so ask BadgeUpdated() first.
int ContinueGamesBadge::TotalGames() {
    return counts().totalGames;
}

int ContinueGamesBadge::MyGames() {
    return counts().myGames;
}

void ContinueGamesBadge::OnStart() {
    VersionedView::OnStart();
    SetModel(TryFind<net::AccountProvider>());
    Refresh();
}

void ContinueGamesBadge::OnEnable() {
    VersionedView::OnEnable();
    // Before the start no model is set, so the first refresh is left to OnStart().
    if (started) Refresh();
}

void ContinueGamesBadge::OnDisable() {
    if (running) running->Stop();
    running.reset();
}

// Stopping the old routine first keeps each badge to a single loop. An inactive badge gets none
// and starts again in OnEnable().
void ContinueGamesBadge::Refresh() {
    if (running) running->Stop();
    running = IsActiveAndEnabled() ? StartRoutine(gamesBadgeRoutine()) : nullptr;
}

// Writes the counts for all badges but redraws only this one; another badge picks them up when its
// own loop next draws.
void ContinueGamesBadge::SetContinueCount(int myTurn, int total) {
    counts().myGames = myTurn;
    counts().totalGames = total;
    if (ContinueCountBacker && ContinueCount) ContinueCount->SetText(std::to_string(myTurn));
    if (ShowContinueAnimator) ShowContinueAnimator->SetBool("Visible", HasGames());
}

Routine ContinueGamesBadge::gamesBadgeRoutine() {
    for (;;) {
        // Shows the last known counts at once, so a badge in a new scene need not wait for the
        // request.
        SetContinueCount(counts().myGames, counts().totalGames);
        while (!PlatformProvider::Token()) {
            // Without a token the counts belong to nobody, so they return to the unknown state and
            // the entry is hidden.
            counts().totalGames = -1;
            counts().myGames = 0;
            if (ShowContinueAnimator) ShowContinueAnimator->SetBool("Visible", false);
            co_yield WaitForSeconds{TokenPollSeconds};
        }
        const auto listing = std::make_shared<online::GetReconnectableGames>(client);
        co_yield listing;
        // A failed request leaves the former counts standing until the next round.
        if (listing->Status().Succeeded() && listing->Games()) {
            const auto accounts = TryFind<net::AccountProvider>();
            const std::optional<core::AccountID> me = accounts ? accounts->SignedInAccountID() : std::nullopt;
            // With no signed-in account no game counts as the player's. Three games with one on
            // the player's turn give SetContinueCount(1, 3).
            const auto mine = std::ranges::count_if(
                *listing->Games(), [&](const app::SaveMetaData& game) { return me && game.myTurn(*me); });
            SetContinueCount(static_cast<int>(mine), static_cast<int>(listing->Games()->size()));
        }
        co_yield WaitForSeconds{RefreshSeconds};
    }
}

}  // namespace kvr::menus
