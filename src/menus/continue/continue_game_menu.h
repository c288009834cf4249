#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/saves/save_meta_data.h"
#include "commands/base/failable.h"
#include "commands/failures/interruption.h"
#include "data/views/versioned_view.h"
#include "engine/base/event.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/controls/button.h"
#include "engine/controls/scroll_view.h"
#include "menus/badges/continue_games_badge.h"
#include "net/account/account_provider.h"
#include "net/records/pbm_messages.h"
#include "online/matchmaking/matchmaking_messages.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::menus {

class ContinueGameMenu;
class GameLobby;
class PlayerListRenderer;

/// One unfinished online game of the continue-game menu: whose turn it is, how long the turn has waited, and the
/// buttons that play it and that resign from or dismiss it.
class ContinueGameMenuItem : public engine::Component {
public:
    /// A full turn timer.
    static constexpr std::int64_t threeDays = 259200000;
    static constexpr const char* ResignPath = "{0}resignfromgame?gameID={1}&client={2}";
    static constexpr int ResignTimeoutSeconds = 30;

    /// The animator's "GameStatus".
    enum GameStatus { MyTurn = 0, Waiting = 1, GameOver = 2 };

    static void Describe(engine::Type<ContinueGameMenuItem>& type);

    /// How far a turn that began at `lastMove` has run down its timer at `now`, from 0 to 1.
    static float TimerProgress(std::int64_t lastMove, std::int64_t now);

    virtual void Configure(std::optional<app::SaveMetaData> record, std::string client,
                           engine::Ref<ContinueGameMenu> menu);
    /// The play button: the turn, or for a finished game its results.
    void StartGame();
    /// The close button: resigns from an unfinished game once the player confirms, and dismisses a finished one.
    void DismissGame();
    int GetGameStatus() const;
    bool IsGameOver() const;

    const std::optional<app::SaveMetaData>& SaveMetaData() const { return saveMetaData; }
    const std::optional<core::GameID>& GameID() const { return gameID; }

    engine::Ref<engine::Animator> animator;
    engine::Ref<PlayerListRenderer> playerListRenderer;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Animator> timerProgress;
    engine::Ref<engine::RichLabel> timerLabel;
    /// Raised once the server has let the game go.
    engine::Event<engine::Ref<ContinueGameMenuItem>> OnDismiss;

protected:
    /// A seat that is neither automated nor the active player.
    virtual std::string setHumanPlayerName(const net::AccountIDUsernameMetadata& seat) { return seat.username; }
    /// Left to an edition.
    virtual void showGameResults() {}

private:
    engine::Routine dismissGame();

    std::optional<app::SaveMetaData> saveMetaData;
    std::optional<core::GameID> gameID;
    std::optional<core::AccountID> myAccountID;
    std::string Client;
    engine::Ref<ContinueGameMenu> parent;
};

/// The player's unfinished online games, the one way back into any of them: notifications, the play-by-mail playmat
/// and the results screens come through here.
class ContinueGameMenu : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<ContinueGameMenu>& type);

    /// The list's order: the games whose turn is the local account's come first.
    static bool CompareEntries(const app::SaveMetaData& a, const app::SaveMetaData& b,
                               const std::optional<core::AccountID>& me);
    /// The order of reconnect records: my turn first, the longest waiting of those first; then the most recent.
    static bool CompareEntries(const online::ReconnectData& a, const online::ReconnectData& b);

    engine::Routine Show() override;

    /// Takes a turn in, or rejoins, an online game; ignored while a turn is being entered.
    void playTurnOrShowError(const core::GameID& game);
    void ReconnectTo(const core::GameID& game) { playTurnOrShowError(game); }
    void ReconnectTo(const app::SaveMetaData& game) { playTurnOrShowError(game.gameID); }
    void PlayPBMTurn(const net::PBMTurnReady& turn);
    /// Through the sign-in form to the live lobby; going back from the form passes over this menu.
    void GoToOnlineGameSelect();
    /// Fetches the list again.
    void Event_Refresh();
    /// Shows the notice exactly when there are no games.
    void Event_VersionChanged();

    /// While the last turn command runs.
    bool connecting() const;
    const std::vector<engine::Ref<ContinueGameMenuItem>>& MenuItems() const { return menuItems; }
    const commands::FailableCommandPtr& PlayCommand() const { return playCommand; }

    /// The lobby that shows this menu as its tab of active games; may be none.
    engine::Ref<GameLobby> parent;
    engine::Ref<ContinueGamesBadge> gamesBadge;
    engine::Ref<engine::Transform> gameEntryList;
    engine::Ref<ContinueGameMenuItem> gameEntryTemplate;
    engine::Ref<engine::ScrollView> scrollRect;
    engine::Ref<engine::SceneObject> noActiveGames;
    std::string client;

protected:
    virtual void configureMenuItem(const engine::Ref<ContinueGameMenuItem>& item, const app::SaveMetaData& game);
    virtual void OnDismissItem(engine::Ref<ContinueGameMenuItem> item);
    /// To the lobby that hosts it, when that may go back.
    void reactToBackKey() override;

private:
    engine::Routine fetchList();
    void clearEntries();

    std::vector<engine::Ref<ContinueGameMenuItem>> menuItems;
    commands::FailableCommandPtr playCommand;
};

/// Shows a "continue" button only while the account has games to continue; the last answer stands in until the
/// account is ready.
class ContinueGameVisibility : public data::VersionedView<net::AccountProvider> {
public:
    static void Describe(engine::Type<ContinueGameVisibility>& type);

    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

    engine::Ref<engine::SceneObject> continueButton;
    std::string client;
    float recheckTime = 5;

protected:
    void dirtyUpdate() override { recheck(); }

private:
    void recheck();
    void show(bool visible);
    engine::Routine monitor();

    std::shared_ptr<commands::InterruptableCommand> requestUserGamesCommand;
};

}  // namespace kvr::menus
