#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/controls/button.h"
#include "menus/lobby/game_lobby_view.h"

namespace kvr::menus {

/// One seat of the waiting room.
struct PlayerUIElement {
    static void Describe(engine::Type<PlayerUIElement>& type);

    engine::Ref<engine::SceneObject> parent;
    engine::Ref<engine::RichLabel> nameText;
    /// May be none; flags "Visible", "HasPlayer" and "HasAI".
    engine::Ref<engine::Animator> animator;
};

/// The room of a lobby game that fills up until it starts. The host may start
/// early; anyone may leave. Start, leave and back lock while a request is out or the room is full.
class WaitingForPlayersDialog : public BaseGameLobbyView {
public:
    static void Describe(engine::Type<WaitingForPlayersDialog>& type);

    void Init(LobbyGamePtr game, std::weak_ptr<net::KVRWebSocket> socket) override;
    /// To the room, or to the error for a game that has nobody in it, which then leads to the live lobby.
    void TryGoto(bool skipOnReturn) override;
    engine::Routine Show() override;
    void GoBack() override;
    bool HandleLobbyGameStarted(const online::LobbyGameStarted& message) override;
    void HandleLobbyJoined(const online::LobbyJoined& message) override;
    void HandleLobbyLeft(const online::LobbyLeft& message) override;

    virtual std::string aiPlayerLocKey() const { return "lobby.aiplayer"; }
    virtual std::string leaveGameLocKey() const { return "game.over.prompt.confirm"; }
    virtual std::string startGameLocKey() const { return "gameoptions.startgame"; }
    virtual void StartGame();
    void LeaveButton();
    void SendLeave();

    const std::vector<net::AccountIDUsername>& Players() const { return players; }
    bool PreventingLobbyChanges() const { return preventingLobbyChanges; }

    std::vector<PlayerUIElement> uiSlots;
    engine::Ref<engine::RichLabel> GameTitle;
    engine::Ref<engine::RichLabel> Description;
    engine::Ref<engine::Button> Back;
    engine::Ref<engine::Button> StartGameEarly;
    engine::Ref<engine::Button> Leave;
    bool titleIsLobbyType = false;
    bool showAIDifferent = false;

protected:
    virtual void hideSlot(int seat);
    virtual std::string getPlayerSymbolString(int seat) const;
    virtual void setAnimatorStateJoined(int seat, bool isAI);
    virtual void setAnimatorStateLeft(int seat);

private:
    bool isCasual() const;
    int maxPlayers() const;
    bool isLocal(const core::AccountID& account) const;
    bool canStartGame() const;
    bool socketConnected() const;
    bool ownsGame(const std::optional<core::GameID>& game) const;
    /// The players in the room, counting the local one who is not yet among them.
    int playersWithLocal() const;
    void updateCasualBack();
    void addPlayer(const net::AccountIDUsername& player);
    void removePlayer(const core::AccountID& account);
    void limitLobbyChanges(bool locked);
    void fillPlayerSeat(int seat, const net::AccountIDUsername& player);
    void openSeat(int seat);
    void automatedSeat(int seat);
    void activateSeat(int seat);
    void showEmptySeatsFromPlayers(bool open);
    void subscribeErrors();
    void handleError();
    void setStatus(const std::string& key);
    static void label(const engine::Ref<engine::Button>& button, const std::string& key);
    static void show(const engine::Ref<engine::Button>& button, bool visible);
    bool hasSeat(int seat) const { return seat >= 0 && seat < static_cast<int>(uiSlots.size()); }

    std::vector<net::AccountIDUsername> players;
    bool responseWritten = false;
    bool isGamepad = false;
    bool goingBack = false;
    bool preventingLobbyChanges = false;
    bool initialized = false;
    bool shown = false;
    std::deque<std::shared_ptr<online::LobbyJoined>> pendingJoins;
    std::deque<std::shared_ptr<online::LobbyLeft>> pendingLeaves;
    /// The socket whose errors this room hears, once.
    std::weak_ptr<net::KVRWebSocket> heardSocket;
    engine::Subscription errorSubscription;
};

}  // namespace kvr::menus
