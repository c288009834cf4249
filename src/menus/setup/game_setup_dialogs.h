#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/graphics/rich_label.h"
#include "engine/controls/button.h"
#include "engine/controls/dropdown.h"
#include "engine/controls/input_field.h"
#include "menus/lobby/ranked_game_select.h"
#include "menus/widgets/edition_notice.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::menus {

/// Creates a game of the live lobby: human seats, computer players, match type
/// and an optional password; when the lobby reports the game, the waiting room opens. Its choices stay from one showing
/// to the next.
class ConfigureGameDialog : public ui::DialogRenderer, public ILobbyGameCreator {
public:
    static void Describe(engine::Type<ConfigureGameDialog>& type);

    void SetSocket(std::weak_ptr<net::KVRWebSocket> lobbySocket) override { socket = std::move(lobbySocket); }
    void GameCreated(LobbyGamePtr game) override;
    void SetActiveClient(std::string clientCode) { activeClient = std::move(clientCode); }
    engine::Routine Show() override;

    void SetTwoPlayers();
    void SetThreePlayers();
    void SetFourPlayers();
    void SetZeroAIPlayers();
    void SetOneAIPlayers();
    void SetTwoAIPlayers();
    void SetCasualMatchType();
    virtual void SetLiveMatchType();
    virtual void CreateGame();
    virtual void SetButtonsForSelectedNumberOfPlayers();

    int NumberOfPlayers() const { return numberOfPlayers; }
    int NumberOfAIPlayers() const { return numberOfAIPlayers; }
    const std::string& MatchType() const { return matchType; }
    bool IsCreatingGame() const { return isCreatingGame; }

    engine::Ref<engine::Button> TwoPlayersButton;
    engine::Ref<engine::Button> ThreePlayersButton;
    engine::Ref<engine::Button> FourPlayersButton;
    engine::Ref<engine::Button> ZeroAIPlayersButton;
    engine::Ref<engine::Button> OneAIPlayersButton;
    engine::Ref<engine::Button> TwoAIPlayersButton;
    engine::Ref<engine::Button> CasualButton;
    engine::Ref<engine::Button> LiveButton;
    engine::Ref<engine::InputField> password;
    engine::Ref<engine::Button> CreateGameButton;

protected:
    /// Where a subclass adds its options and player metadata to the request, just before it is sent.
    virtual void addMatchMetadataAndOptions(online::CreateLobbyGame&) {}

    int numberOfPlayers = 4;
    int numberOfAIPlayers = 0;
    bool isCreatingGame = false;
    std::string matchType = "Live";
    std::weak_ptr<net::KVRWebSocket> socket;
    std::optional<std::string> activeClient;

private:
    void setPlayers(int humans, int computers, const engine::Ref<engine::Button>& chosen);
    void showMatchType(bool casual);
    void attemptReselectChosenOption(const engine::Ref<engine::Button>& button);
    static engine::Routine reselect(engine::Ref<engine::Button> button);
};

/// One seat of a slot-based set-up: its type chooser (0 human, 1 computer, 2 empty) and its name, which may be absent.
struct PlayerSlot {
    static void Describe(engine::Type<PlayerSlot>& type);

    int type() const { return Dropdown ? Dropdown->Value() : 0; }
    bool IsHuman() const { return type() == 0; }
    bool IsAI() const { return type() == 1; }
    bool IsEmpty() const { return type() == 2; }
    std::string Name() const { return InputField ? InputField->Text() : ""; }

    engine::Ref<engine::DropdownBase> Dropdown;
    engine::Ref<engine::InputField> InputField;
};

/// A set-up with one row for each seat.
class MatchSetupDialog : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<MatchSetupDialog>& type);

    engine::Routine Show() override;
    int getHumanPlayerCount() const;
    int getAIPlayerCount() const;

    std::vector<PlayerSlot> slots;

protected:
    virtual void resetMenuState();
    virtual void resetSlotState(PlayerSlot& slot);
};

/// The description and the match type of one entry of the game type chooser.
struct GameTypeConfig {
    static void Describe(engine::Type<GameTypeConfig>& type);

    std::string locKey;
    std::string matchType;
};

/// Creates a lobby game from its seats, with the match type picked from a configured list.
/// It seats humans and computers as the choosers say.
class OnlineMatchSetupDialog : public MatchSetupDialog, public ILobbyGameCreator {
public:
    static void Describe(engine::Type<OnlineMatchSetupDialog>& type);

    bool isCasualMatch() const { return matchType == "Casual"; }
    void SetSocket(std::weak_ptr<net::KVRWebSocket> lobbySocket) override { socket = std::move(lobbySocket); }
    void GameCreated(LobbyGamePtr game) override;
    void CreateGame();
    void Event_GameTypeChanged(int index);
    void OnStart() override;

    const std::string& MatchType() const { return matchType; }
    bool IsCreatingGame() const { return isCreatingGame; }

    engine::Ref<engine::RichLabel> gameTypeDescription;
    engine::Ref<engine::DropdownBase> gameTypeDropdown;
    engine::Ref<engine::InputField> password;
    std::vector<GameTypeConfig> gameTypeConfigs;

protected:
    void resetMenuState() override;

private:
    std::string matchType;
    bool isCreatingGame = false;
    std::weak_ptr<net::KVRWebSocket> socket;
    std::map<int, GameTypeConfig> gameTypeConfigMap;
    engine::Ref<RankedGameSelect> rankedGameSelect;
};

/// The seats of a game for players who share one device.
class PassAndPlaySetupDialog : public MatchSetupDialog {
public:
    static void Describe(engine::Type<PassAndPlaySetupDialog>& type);

    /// The numbered default name.
    static std::string getNameForPlayer(int index);
    void Event_Player3ConfigUpdated(int index);
    void Event_Player4ConfigUpdated(int index);
    /// A game edition starts the game here; this edition says it has none.
    virtual void GoToGame() { ShowNoEditionNotice(); }

protected:
    void resetSlotState(PlayerSlot& slot) override;

private:
    void showName(std::size_t slot, int type);
};

/// The lobby game reported to a create dialog: the waiting room follows it from the live lobby, and opens over the
/// dialog, which going back then passes over.
void OpenWaitingRoomFor(const LobbyGamePtr& game, const std::weak_ptr<net::KVRWebSocket>& socket);

}  // namespace kvr::menus
