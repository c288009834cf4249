#pragma once

#include <memory>
#include <string>

#include "net/records/pbm_messages.h"
#include "net/websocket/kvr_web_socket.h"
#include "online/lobby/lobby_messages.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::menus {

using LobbyGamePtr = std::shared_ptr<online::KVRPendingGameMetadata>;

/// A view that follows the player's own lobby game while the live lobby hands it that game's news.
class IGameLobbyView {
public:
    virtual ~IGameLobbyView() = default;

    virtual void Init(LobbyGamePtr game, std::weak_ptr<net::KVRWebSocket> socket) = 0;
    virtual void TryGoto(bool skipOnReturn) = 0;
    virtual void HandleJoinFailure() = 0;
    virtual void HandleLobbyJoinFailed(const online::LobbyJoinFailed& message) = 0;
    /// True when it started the turn.
    virtual bool ReceivedPBMTurnReady(const net::PBMTurnReady& message) = 0;
    virtual bool ReceivedPBMMatchFound(const net::PBMMatchFound& message) = 0;
    /// True when the started game is this view's.
    virtual bool HandleLobbyGameStarted(const online::LobbyGameStarted& message) = 0;
    virtual void HandleLobbyGameRemoved(const online::LobbyGameRemoved& message) = 0;
    virtual void HandleLobbyJoined(const online::LobbyJoined& message) = 0;
    virtual void HandleLobbyLeft(const online::LobbyLeft& message) = 0;
    virtual bool IsVisible() const = 0;
    virtual bool isGameEmpty() const = 0;
};

/// The dialog base of the lobby views: its failures lead through the error dialog
/// back to the live lobby, and a play-by-mail turn announced for its game starts that turn.
class BaseGameLobbyView : public ui::DialogRenderer, public IGameLobbyView {
public:
    static void Describe(engine::Type<BaseGameLobbyView>& type);

    void Init(LobbyGamePtr game, std::weak_ptr<net::KVRWebSocket> socket) override;
    /// From the dialog on top to this one, which going back leaves again; it never skips on return.
    void TryGoto(bool skipOnReturn) override;
    void HandleJoinFailure() override;
    void HandleLobbyJoinFailed(const online::LobbyJoinFailed& message) override;
    bool ReceivedPBMTurnReady(const net::PBMTurnReady& message) override;
    bool ReceivedPBMMatchFound(const net::PBMMatchFound& message) override;
    bool HandleLobbyGameStarted(const online::LobbyGameStarted&) override { return false; }
    void HandleLobbyGameRemoved(const online::LobbyGameRemoved& message) override;
    void HandleLobbyJoined(const online::LobbyJoined&) override {}
    void HandleLobbyLeft(const online::LobbyLeft&) override {}
    bool IsVisible() const override { return Visible(); }
    bool isGameEmpty() const override;

    const LobbyGamePtr& GameMetadata() const { return gameMetadata; }

    /// The client whose play-by-mail turns this view starts.
    std::string client;

protected:
    /// The error dialog with the text, which then continues to the live lobby and hides this view.
    void showErrorThenLobby(const std::string& text);
    /// The game is set, is this one, and this view is shown.
    bool concerns(const std::optional<core::GameID>& game) const;
    std::shared_ptr<net::KVRWebSocket> lockSocket() const { return socket.lock(); }

    LobbyGamePtr gameMetadata;
    /// The live lobby's.
    std::weak_ptr<net::KVRWebSocket> socket;

private:
    void startTurn(const core::GameID& game);
};

}  // namespace kvr::menus
