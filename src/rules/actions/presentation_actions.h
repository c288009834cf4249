#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ids/id_kinds.h"
#include "rules/actions/tutorial_action.h"
#include "rules/base/action.h"

namespace kvr::net {
class SerializedGameState;
}

namespace kvr::rules {

class PlayerEntity;

/// Asks every client to play a cut-scene by its key; undone, to play none.
class ShowCutSceneAction : public Action {
public:
    ShowCutSceneAction(const MatchPtr& match, std::string key) : Action(match), CutSceneKey(std::move(key)) {}

    Steps execute() override;
    Steps undo(ContextPtr context) override;

    std::string CutSceneKey;
};

/// Opens a lesson's pop-up on every client; undone, closes that same pop-up.
class ShowTutorialPopup : public Action {
public:
    ShowTutorialPopup(const MatchPtr& match, std::optional<std::string> message, std::optional<std::string> title,
                      bool blocking)
        : Action(match), Message(std::move(message)), Title(std::move(title)), Blocking(blocking) {}

    /// Throws `ArgumentNullException` without a text or a title key.
    Steps execute() override;
    Steps undo(ContextPtr context) override;

    std::optional<std::string> Message;
    std::optional<std::string> Title;
    bool Blocking;
    core::PopupID handle = core::PopupID::New();
};

/// Sends a lesson's actions to one player, or to all without one.
class EmitTutorialEvent : public Action {
public:
    EmitTutorialEvent(const MatchPtr& match, std::shared_ptr<TutorialAction> tutorialAction,
                      std::shared_ptr<PlayerEntity> player)
        : Action(match), tutorialActions{std::move(tutorialAction)}, player(std::move(player)) {}
    EmitTutorialEvent(const MatchPtr& match, std::vector<std::shared_ptr<TutorialAction>> tutorialActions)
        : Action(match), tutorialActions(std::move(tutorialActions)) {}

    Steps execute() override;

private:
    std::vector<std::shared_ptr<TutorialAction>> tutorialActions;
    std::shared_ptr<PlayerEntity> player;
};

/// Makes the actions that move every client's camera; it remembers the last camera and player it was given.
class CameraHelper {
public:
    explicit CameraHelper(std::string cameraKey, std::optional<core::AccountID> playerID = std::nullopt)
        : cameraKey(std::move(cameraKey)), playerID(playerID) {}

    ActionPtr TransitionIn(const MatchPtr& match) const;
    ActionPtr TransitionTo(const std::string& key, const MatchPtr& match);
    ActionPtr TransitionTo(const std::string& key, const core::AccountID& player, const MatchPtr& match);
    /// To "EnvDrag", for no player; what it remembers stays.
    ActionPtr TransitionOut(const MatchPtr& match) const;

private:
    std::string cameraKey;
    std::optional<core::AccountID> playerID;
};

/// Arranges actions to run once, with the player as their source, when that player's turn of that number begins: on
/// the first "PrePlayerTurn" of an entity that the player owns while the playmat's `OnTurn` is the turn.
class ScenarioTurnSetup : public Action {
public:
    ScenarioTurnSetup(const MatchPtr& match, std::vector<ActionPtr> actions, int playerNum, int turn)
        : Action(match), actions(std::move(actions)), playerNum(playerNum), turn(turn) {}

    Steps execute() override;

private:
    std::vector<ActionPtr> actions;
    int playerNum;
    int turn;
};

/// Sends every player a snapshot of the tree below the playmat.
class SerializeGameState : public Action {
public:
    SerializeGameState(EntityPtr playmat, std::vector<core::AccountID> playerAccounts, const MatchPtr& match)
        : Action(match), playmat(std::move(playmat)), playerAccounts(std::move(playerAccounts)) {}

    std::shared_ptr<net::SerializedGameState> GetState() const;
    Steps execute() override;

private:
    EntityPtr playmat;
    std::vector<core::AccountID> playerAccounts;
};

}  // namespace kvr::rules
