#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/saves/save_meta_data.h"
#include "commands/animation/animation_signal.h"
#include "commands/base/command.h"
#include "commands/base/failable.h"
#include "engine/animation/animator.h"
#include "engine/canvas/graphics/label.h"
#include "engine/canvas/graphics/rich_label.h"
#include "net/notifications/notifications.h"
#include "net/records/pbm_messages.h"
#include "online/matchmaking/matchmaking_messages.h"
#include "online/matchmaking/reconnectable_games.h"
#include "playmat/pointer/click_and_drag.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::playmat {

/// Asks whether to resign. Opened from the playmat's own button it has paused the board, and gives it back on cancel.
class ResignDialogRenderer : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<ResignDialogRenderer>& type);

    engine::Ref<ResignDialogRenderer> FromPlaymat();
    void Resign();
    void Cancel();
    bool IsFromPlaymat() const { return fromPlaymat; }

private:
    bool fromPlaymat = false;
};

/// The playmat's resign button.
class PlaymatResignButton : public engine::Component {
public:
    static void Describe(engine::Type<PlaymatResignButton>& type);

    void Open();
};

/// Says that a player has resigned, with the change of the rating, and leads back to the menus.
class HasResignedDialogRenderer : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<HasResignedDialogRenderer>& type);

    void EloChanges(const std::string& name, int eloChange, int newEloScore);
    engine::Routine Show() override;
    void GoToMenus();

    engine::Ref<engine::Label> username;
    engine::Ref<engine::Label> unrankedname;
    engine::Ref<engine::Label> EloChange;
    engine::Ref<engine::Label> NewEloScore;

private:
    engine::Routine goToMenus(bool toContinueGame);
};

/// Back to the menus, once.
class PlaymatBackButton : public engine::Component {
public:
    static void Describe(engine::Type<PlaymatBackButton>& type);

    void OnStart() override;
    void Back();
    void SetButtonActive(bool interactable);
    void SetActive(bool active);
    bool GoingBack() const { return goingBack; }

private:
    engine::Routine goBack();

    bool goingBack = false;
};

/// The games visited through the next-game button since every waiting game was last visited.
class NextGameProvider : public engine::Component {
public:
    static void Describe(engine::Type<NextGameProvider>& type);

    std::vector<core::GameID> previouslyVisitedGames;
};

/// Counts the other play-by-mail games in which it is the player's turn, and goes to one not yet visited.
class PlaymatNextGameButton : public engine::Component {
public:
    static void Describe(engine::Type<PlaymatNextGameButton>& type);

    void OnStart() override;
    void OnFrame() override;

    /// A failed listing keeps the last count and target.
    void UpdateCount();
    void GotoNextGameProvider();
    void Hint();
    void SetButtonActive(bool interactable);
    /// Of the last good listing; none before one.
    const std::optional<app::SaveMetaData>& Next() const { return next; }

    engine::Ref<engine::Label> GameCount;
    engine::Ref<engine::Animator> animator;
    std::string client;

protected:
    /// The listing of the account's games; none lists nothing.
    virtual std::shared_ptr<online::GetReconnectableGames> getReconnectableGames();
    virtual void evaluate(const std::vector<app::SaveMetaData>& games);

private:
    engine::Routine count();
    engine::Routine goToNext(core::GameID game);

    std::optional<app::SaveMetaData> next;
    core::GameID currentGameID;
    engine::Ref<NextGameProvider> nextGameProvider;
    engine::Ref<net::Notifications> notifications;
    std::uint64_t cachedVersion = 0;
};

/// Hands a pass-and-play match over: shows whose turn it is, with the board locked until the dialog hides.
class PassAndPlayDialogRenderer : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<PassAndPlayDialogRenderer>& type);

    using DialogRenderer::Show;
    /// Ends once the dialog has shown and its animation has raised `unblockEvent`.
    virtual engine::Routine Show(std::string name, core::AccountID accountID);
    void Hide() override;

    engine::Ref<engine::RichLabel> text;
    std::string unblockEvent = "Hidden";
    engine::Ref<commands::AnimationSignal> signal;
    engine::Ref<WuxClickAndDrag> input;

protected:
    virtual void setTurnText(const std::string& name);
};

/// Shows the results of a match that has ended, then leaves for the continue-game menu. An edition supplies the
/// dialog.
class ShowMatchResults : public commands::Command {
public:
    explicit ShowMatchResults(app::SaveMetaData saveMetaData) : saveMetaData(std::move(saveMetaData)) {}

protected:
    engine::Routine execute() override;
    /// Shows the results and sets `resultsDialog` to the dialog that shows them.
    virtual engine::Routine showMatchResultsDialog(std::optional<std::string> results) = 0;

    app::SaveMetaData saveMetaData;
    engine::Ref<ui::DialogRenderer> resultsDialog;
};

/// Opens a play-by-mail match from a notification: leaves the one on show, then reconnects to the game.
class MoveToPBMPlaymat : public commands::Command {
public:
    explicit MoveToPBMPlaymat(core::GameID gameID) : gameID(gameID) {}

private:
    engine::Routine execute() override;

    core::GameID gameID;
};

/// Shows its object in live matches only, once the match is there.
class EnableOnLiveGames : public engine::Component {
public:
    static void Describe(engine::Type<EnableOnLiveGames>& type);

    void OnStart() override;

private:
    engine::Routine awaitMatch();
};

/// The server ended the turn of a play-by-mail game: the game on show plays on, and the next-game button hints.
class PBMTurnFinishedCommand : public commands::Command {
public:
    explicit PBMTurnFinishedCommand(std::shared_ptr<online::PBMTurnFinished> message) : message(std::move(message)) {}

private:
    engine::Routine execute() override;

    std::shared_ptr<online::PBMTurnFinished> message;
};

/// The local player resigned from the game on show: the dialog tells the change of the rating.
class ResignedFromGameCommand : public commands::Command {
public:
    explicit ResignedFromGameCommand(std::shared_ptr<net::ResignedFromGame> message) : message(std::move(message)) {}

private:
    engine::Routine execute() override;

    std::shared_ptr<net::ResignedFromGame> message;
};

}  // namespace kvr::playmat
