/*
 * Shows online-game notices one at a time, from the front of the list. OnStart begins a wait for
 * initialization, after which OnFrame watches the list's version and starts a display when it
 * changes. showNotifications makes a notice current, lets its handler open a pop-up or acknowledge
 * it, and waits until current is cleared. AcknowledgeNotification clears it and so lets the loop
 * move on, while GoToGame acknowledges but keeps it for connectToGame. The displaying flag keeps a
 * second display from running beside the first.
 */
#include "menus/notifications/wux_notifications.h"

#include "app/preferences/prefs.h"
#include "commands/runners/command_util.h"
#include "core/services/finder.h"
#include "core/text/format.h"
#include "core/text/strings.h"
#include "core/text/to_text.h"
#include "data/rules/rv_game_options.h"
#include "engine/base/log.h"
#include "match/roads/play_turn_commands.h"
#include "menus/continue/continue_game_menu.h"
#include "menus/lobby/ranked_game_select.h"
#include "net/account/account_provider.h"
#include "net/http/web_request_command.h"
#include "online/matchmaking/play_queue.h"
#include "online/platform/online_tls.h"

namespace kvr::menus {

using namespace engine;
using app::Prefs;

namespace {

std::vector<std::string> namesOf(const std::vector<net::AccountIDUsernameMetadata>& players) {
    std::vector<std::string> names;
    for (const auto& player : players) names.push_back(player.username);
    return names;
}

/// A friend game's first turn, for everyone but the one who made the game.
bool isFriendGameStart(const net::PBMTurnReady& turn) {
    const auto option = [&](const std::string& key) -> std::optional<std::string> {
        const auto found = turn.GameOptions.find(key);
        return found != turn.GameOptions.end() ? std::optional(found->second) : std::nullopt;
    };
    const std::optional<std::string> friendGame = option(data::RVGameOptions::FriendGame);
    // A missing or unreadable FriendGame option counts as false, and a turn number above 1 is past
    // the start.
    if (!friendGame || !core::Strings::TryParseBool(*friendGame).value_or(false) || turn.TurnNumber > 1) return false;
    const auto accounts = core::Finder::TryFind<net::AccountProvider>();
    const auto self = accounts ? accounts->SignedInAccountID() : std::nullopt;
    // Creator "42" gives false for account 42 and true for account 7. With neither a creator nor a
    // signed-in account, both sides are empty and the result is false.
    return option(data::RVGameOptions::CreatorID).value_or("") != (self ? core::ToText(*self) : "");
}

}  // namespace

void WuxNotifications::Describe(Type<WuxNotifications>& type) {
    type.Base<Component>()
        .Field("client", &WuxNotifications::client)
        .Operation("AcknowledgeNotification", &WuxNotifications::AcknowledgeNotification)
        .Operation("GoToGame", &WuxNotifications::GoToGame);
}

std::optional<core::GameID> WuxNotifications::GetGameID(const net::Notification& notice) {
    // A notice without a payload falls through to the end, since a dynamic_cast of a null pointer
    // gives null.
    const auto* payload = notice.Payload.get();
    if (const auto* turn = dynamic_cast<const net::PBMTurnReady*>(payload)) return turn->GameID;
    if (const auto* match = dynamic_cast<const net::PBMMatchFound*>(payload)) return match->GameID;
    if (const auto* ended = dynamic_cast<const net::IPBMGameEnded*>(payload)) return ended->GetGameID();
    return std::nullopt;
}

std::vector<PlayerListData> WuxNotifications::PlayerSlotsString(std::vector<std::string> names) {
    const Prefs& prefs = Prefs::Get();
    const std::string screenName = prefs.RememberedScreenname.Get().value_or("");
    const std::string user = prefs.RememberedUser.Get().value_or("");
    // The player may be listed under either remembered name. An unset one is skipped, so that it
    // does not match an empty name in the list. Only the first match is removed.
    const auto self = std::ranges::find_if(names, [&](const std::string& name) {
        return (!screenName.empty() && name == screenName) || (!user.empty() && name == user);
    });
    if (self != names.end()) names.erase(self);
    std::vector<PlayerListData> rows;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Each row but the last has a divider: three names give true, true, false.
        rows.push_back({.playerName = names[i], .showDivider = i + 1 < names.size()});
    }
    return rows;
}

void WuxNotifications::OnStart() {
    notifications = core::Finder::TryFind<net::Notifications>();
    popup = GetComponent<NotificationPopupDialog>();
    // Notices already present are left to waitForNotifications; OnFrame reacts only to a version
    // other than this one.
    if (notifications) cachedVersion = notifications->Version();
    StartRoutine(waitForNotifications());
}

Routine WuxNotifications::waitForNotifications() {
    while (!initialized()) co_yield NextFrame;
    started = true;
    if (!notifications->All().empty() && !current) startDisplay();
}

void WuxNotifications::OnFrame() {
    if (!started || !initialized() || current || displaying) return;
    const std::uint64_t version = notifications->Version();
    if (version == cachedVersion) return;
    // Stored before the display starts, so a change made while it runs still differs from this
    // value and is picked up by OnFrame afterwards.
    cachedVersion = version;
    startDisplay();
}

void WuxNotifications::startDisplay() {
    if (displaying) return;
    // Set before the routine starts, so that a call made while it runs returns above.
    displaying = true;
    StartRoutine(showNotifications());
}

void WuxNotifications::AcknowledgeNotification() {
    // With nothing current, a press only closes the pop-up.
    if (!current) {
        if (popup) popup->Hide();
        return;
    }
    // Current is cleared before the list is told, so anything that runs during Acknowledge already
    // finds no current notice. The pop-up stays open here; showNotifications fills it with the
    // next notice or hides it at the end.
    const net::NotificationPtr notice = std::exchange(current, nullptr);
    if (notifications && notice->NotificationID) notifications->Acknowledge(*notice->NotificationID);
}

Routine WuxNotifications::showNotifications() {
    while (initialized()) {
        if (notifications->All().empty()) break;
        // Each pass reads the front again, so the display moves on only once Acknowledge has taken
        // the previous notice out of the list.
        current = notifications->All().front();
        if (current->NotificationType == net::NotificationTypes::NoPopup) {
            AcknowledgeNotification();
        } else {
            co_yield handleCurrent();
        }
        // Holds the display on this notice until a press, a handler or the check below clears
        // current. The second test of current skips a needless frame after the check has
        // acknowledged it.
        while (current && initialized()) {
            replaceFoundMatchByItsTurn();
            if (current) co_yield NextFrame;
        }
    }
    // A hide while the pop-up still opens would be overtaken by the opening, and leave it up with nothing current.
    while (opening && !opening->IsDone()) co_yield NextFrame;
    if (popup) popup->Hide();
    // The version stays the one seen as the display began: a notice that came during this wait shows next.
    displaying = false;
}

Routine WuxNotifications::handleCurrent() {
    // A copy of its own, because current may be cleared or replaced while a handler waits.
    const net::NotificationPtr notice = current;
    const auto* payload = notice->Payload.get();
    if (dynamic_cast<const net::PBMTurnReady*>(payload)) {
        // The shared pointer keeps the payload alive during the web request, and the cast is valid
        // because the dynamic_cast above succeeded.
        co_yield handleTurn(std::static_pointer_cast<const net::PBMTurnReady>(notice->Payload));
    } else if (const auto* match = dynamic_cast<const net::PBMMatchFound*>(payload)) {
        // Resignation is tested before IPBMGameEnded, so a payload that is both still gets its
        // pop-up.
        handleMatchFound(*match);
    } else if (const auto* resigned = dynamic_cast<const net::PBMGameResigned*>(payload)) {
        show(NotificationPopupData("gameoptions.resigned", "multiplayer.matchResigned", namesOf(resigned->playerSlots),
                                   std::nullopt, false, SignedInScreenName()));
    } else {
        // A game's end, or a notification of no kind known here, shows nothing and must not hold up the others.
        if (const auto* ended = dynamic_cast<const net::IPBMGameEnded*>(payload)) {
            handlePBMGameEnded(*ended);
        } else {
            Log::Info("A notification of no known kind is acknowledged without a pop-up.");
        }
        // Acknowledges only while this notice is still current, so that a different one is not
        // dropped in its place.
        if (current == notice) AcknowledgeNotification();
    }
}

Routine WuxNotifications::handleTurn(std::shared_ptr<const net::PBMTurnReady> turn) {
    // Stays false without a game ID, after a failed address or after a failed request; in each
    // case the turn is acknowledged without a pop-up.
    bool stillInGame = false;
    if (turn->GameID) {
        std::string url;
        try {
            url = core::Format(StillInGameAddress, Prefs::Get().GameURL.Get().value_or(""), turn->GameID->ToString(),
                               client);
        } catch (const std::exception& error) {
            Log::Error(std::string("Still-in-game address: ") + error.what());
        }
        if (!url.empty()) {
            const auto request = std::make_shared<net::KvrWebRequestCommand>(
                url, "GET", online::OnlineTls::RequestOptions(online::OnlineTls::Token::With, {}, StillInGameSeconds));
            co_yield request;
            stillInGame = request->Status().Succeeded();
        }
    }
    // Acknowledged while the request ran: the display has moved on.
    if (!current || current->Payload != turn) co_return;
    const auto queue = core::Finder::TryFind<online::PlayQueue>();
    // The order matters: the queue hears of the turn only after the request succeeded, and the
    // lobby only when the queue returned true. A turn the lobby takes needs no pop-up.
    if (!stillInGame || !queue || !queue->ReceivedPBMTurnReady(*turn) || lobbyTakes(*turn)) {
        AcknowledgeNotification();
        co_return;
    }
    const std::vector<std::string> names = namesOf(turn->playerSlots);
    // The game ID can be dereferenced here, because stillInGame is true only when the turn has
    // one.
    show(isFriendGameStart(*turn)
             ? NotificationPopupData("playonline.yourTurn", "multiplayer.yourTurn.friendMatchStart", names,
                                     turn->GameID, true, SignedInScreenName())
             : ShowMultiplayerNotification(turn->TurnNumber, *turn->GameID, names));
}

void WuxNotifications::handleMatchFound(const net::PBMMatchFound& match) {
    const auto queue = core::Finder::TryFind<online::PlayQueue>();
    // Nothing is awaited in this method, so unlike handleTurn it needs no check that the notice is
    // still current.
    if (!queue || !queue->ReceivedPBMMatchFound(match) || lobbyTakes(match)) {
        AcknowledgeNotification();
        return;
    }
    const auto type = match.GameOptions.find(data::RVGameOptions::GameType);
    // The game type changes only the title; both kinds of match share one body text.
    const bool friendChallenge = type != match.GameOptions.end() && type->second == "FriendChallenge";
    show(NotificationPopupData(friendChallenge ? "playonline.matchCreated" : "playonline.matchFound",
                               "multiplayer.matchCreated", namesOf(match.playerSlots), match.GameID, true,
                               SignedInScreenName()));
}

bool WuxNotifications::lobbyTakes(const net::PBMTurnReady& turn) {
    const auto lobby = core::Finder::TryFind<RankedGameSelect>();
    return lobby && lobby->ReceivedPBMTurnReady(turn);
}

bool WuxNotifications::lobbyTakes(const net::PBMMatchFound& match) {
    const auto lobby = core::Finder::TryFind<RankedGameSelect>();
    return lobby && lobby->ReceivedPBMMatchFound(match);
}

NotificationPopupData WuxNotifications::ShowMultiplayerNotification(int /*turnNumber*/, const core::GameID& game,
                                                                    const std::vector<std::string>& userNames) {
    return NotificationPopupData("playonline.yourTurn", "multiplayer.yourTurn", userNames, game, true,
                                 SignedInScreenName());
}

void WuxNotifications::show(const NotificationPopupData& data) {
    // The opening runs as a command of its own and is not awaited here. Its handle is kept so that
    // showNotifications can let it finish before hiding the pop-up.
    if (popup) opening = commands::CommandUtil::Execute(popup->Show(data));
}

void WuxNotifications::replaceFoundMatchByItsTurn() {
    const auto* found = current ? dynamic_cast<const net::PBMMatchFound*>(current->Payload.get()) : nullptr;
    if (!found) return;
    const auto& all = notifications->All();
    // Starts at 1 because the front is the found match itself. With a match for game A followed by
    // turns for B and A, the loop stops at index 2 and acknowledges the match; the turn for B then
    // comes to the front.
    for (std::size_t i = 1; i < all.size(); ++i) {
        const auto* turn = all[i] ? dynamic_cast<const net::PBMTurnReady*>(all[i]->Payload.get()) : nullptr;
        if (turn && turn->GameID == found->GameID) {
            AcknowledgeNotification();
            return;
        }
    }
}

void WuxNotifications::GoToGame() {
    if (!current) return;
    // Acknowledged directly, not through AcknowledgeNotification, which would clear current before
    // connectToGame reads the game from it. As current stays set, the display does not go on to
    // the next notice.
    if (notifications && current->NotificationID) notifications->Acknowledge(*current->NotificationID);
    connectToGame();
}

void WuxNotifications::connectToGame() {
    const std::optional<core::GameID> game = current ? GetGameID(*current) : std::nullopt;
    if (!game) return;
    // The queue's record for this game is reset before either way of opening the turn. The
    // continue menu is preferred when it exists, and the command is the way in without it.
    if (const auto queue = core::Finder::TryFind<online::PlayQueue>()) queue->ResetTurnPlayed(*game);
    if (const auto menu = core::Finder::TryFind<ContinueGameMenu>()) {
        menu->playTurnOrShowError(*game);
        return;
    }
    commands::CommandUtil::Execute(std::make_shared<match::PlayAsyncTurnCommand>(*game, "", 0));
}

}  // namespace kvr::menus
