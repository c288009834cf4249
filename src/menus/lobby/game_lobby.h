#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/graphics/rich_label.h"
#include "engine/controls/button.h"
#include "engine/controls/toggle.h"
#include "input/contexts/create_input_context.h"
#include "menus/lobby/game_lobby_view.h"

namespace kvr::menus {

class RankedGameSelect;

/// One tab of the online lobby.
struct LobbyScreenData {
    static void Describe(engine::Type<LobbyScreenData>& type);

    const std::string& GetKey() const { return Name; }

    std::string Name;
    engine::Ref<ui::DialogRenderer> Screen;
    engine::Ref<engine::Toggle> Toggle;
    /// Enabled while the tab shows; may be none.
    engine::Ref<input::CreateInputContext> InputContext;
};

/// The host of the online screens: the live lobby and the player's active games, as tabs.
class GameLobby : public ui::DialogRenderer {
public:
    static constexpr const char* LiveGameScreen = "LiveGames";
    static constexpr const char* ActiveGameScreen = "ActiveGames";

    static void Describe(engine::Type<GameLobby>& type);

    /// "ActiveGames" when the player has games going, else "LiveGames". Without a count yet it waits behind the
    /// blocking spinner for one, unless no count is coming.
    void SetDefaultView();
    void SetCurrentView(const std::string& name);
    void SetCurrentView(const LobbyScreenData* view);
    engine::Routine Show() override;
    /// Ends the way back of `LeadBackFromOpenGamesTo`.
    void Hide() override;
    /// Hides the tab shown, then goes back along the lobby's own way back; the tabs hand their back keys here.
    void GoBack() override;
    /// Until the lobby next hides, Back from its open games leads to this dialog rather than along the lobby's own
    /// way back: the open games reached from the games in progress go back where those would.
    void LeadBackFromOpenGamesTo(const engine::Ref<ui::DialogRenderer>& dialog);
    /// Shows the tab, whose show makes it the current view and shows this host, which puts the other tab away.
    void GotoScreen(bool on, const LobbyScreenData& tab);
    void GotoScreen(const std::string& name);

    void OnCreate() override;

    const LobbyScreenData* CurrentView() const { return find(currentView); }

    bool setDefaultViewOnAwake = true;
    std::vector<LobbyScreenData> screens;

protected:
    void reactToBackKey() override { GoBack(); }

private:
    const LobbyScreenData* find(const std::optional<std::string>& name) const;
    static engine::Routine waitForBadge(engine::Ref<GameLobby> self);
    /// The tabs are left by routes of their own (their back buttons, the bar, a dialog's continue): the host goes
    /// once none of them shows or is on its way.
    engine::Routine followTabs();
    bool anyTabShowing() const;

    /// The tabs by name, as indexes into `screens`.
    std::map<std::string, std::size_t> screensMap;
    std::vector<engine::Subscription> toggles;
    std::optional<std::string> currentView;
    std::optional<std::string> viewToHide;
    engine::Ref<ui::DialogRenderer> openGamesWayBack;
    engine::RoutineHandle following;
};

/// One open game in the live lobby's list.
class OnlineGameMenuItem : public engine::Component {
public:
    static void Describe(engine::Type<OnlineGameMenuItem>& type);

    void Configure(LobbyGamePtr game, engine::Ref<RankedGameSelect> lobby);
    void updateJoinButton();
    void SetAlreadyJoined(bool joined);
    void JoinGame();
    bool IsCasualGameCreatedByAccount(const std::optional<core::AccountID>& creator) const;
    // Hooks for a richer row; nothing here.
    virtual void PlayerJoined(const online::LobbyJoined&) {}
    virtual void PlayerLeft(const online::LobbyLeft&) {}
    static std::optional<core::AccountID> localAccountID();

    /// The game as it was listed; joins and leaves do not change it.
    const LobbyGamePtr& GameSession() const { return gameSession; }

    engine::Ref<engine::RichLabel> gameName;
    engine::Ref<engine::RichLabel> playersText;
    engine::Ref<engine::SceneObject> alreadyJoinedLabel;
    engine::Ref<engine::SceneObject> hasPassword;
    engine::Ref<engine::SceneObject> casualIcon;
    engine::Ref<engine::SceneObject> liveIcon;
    engine::Ref<engine::Button> joinButton;

private:
    LobbyGamePtr gameSession;
    engine::Ref<RankedGameSelect> rankedGameSelect;
};

}  // namespace kvr::menus
