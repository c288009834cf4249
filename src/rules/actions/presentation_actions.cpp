/*
 * Builds the messages and effects that drive what clients show: cut-scenes, pop-ups, tutorial
 * events, camera moves and state snapshots. Most actions fill one message and yield it through
 * toAll, and the two with an undo send a second message that takes the first one back.
 * CameraHelper is no action itself but returns actions for others to yield. ScenarioTurnSetup
 * sends nothing of its own; it ties a chain of actions to an event that fires later.
 */
#include "rules/actions/presentation_actions.h"

#include "data/attributes/rv_attributes.h"
#include "net/payloads/effects.h"
#include "net/records/client_actions.h"
#include "net/records/serialized_game_state.h"
#include "rules/base/chained_action.h"
#include "rules/base/match.h"
#include "rules/base/player_entity.h"
#include "rules/reactions/action_decorators.h"

namespace kvr::rules {
namespace {

ActionPtr toAll(std::shared_ptr<net::NetworkMessageEvent> message, const MatchPtr& match) {
    return ActionDecorators::Send(std::move(message), match, true, false);
}

// Without a player the effect's `PlayerID` stays empty; the effect is played through the match
// either way.
ActionPtr camera(std::optional<std::string> key, std::optional<core::AccountID> player, const MatchPtr& match) {
    auto effect = std::make_shared<net::CameraTransitionEffect>();
    effect->CameraID = std::move(key);
    effect->PlayerID = player;
    return ActionDecorators::Play(std::move(effect), match);
}

// Turns a missing key into an exception that carries `which`, so a pop-up is never built with half
// its texts.
core::LocalizableTextPtr textOf(const std::optional<std::string>& key, const char* which) {
    if (!key) throw engine::ArgumentNullException(which);
    return std::make_shared<core::LocalizableText>(*key);
}

}  // namespace

Steps ShowCutSceneAction::execute() {
    ActionPtr show = toAll(std::make_shared<net::ShowCutScene>(CutSceneKey), Match());
    co_yield show;
}

Steps ShowCutSceneAction::undo(ContextPtr /*context*/) {
    ActionPtr none = toAll(std::make_shared<net::ShowCutScene>(), Match());
    co_yield none;
}

Steps ShowTutorialPopup::execute() {
    auto popup =
        std::make_shared<net::ShowPopup>(textOf(Message, "id"), textOf(Title, "id"), nullptr, handle, Blocking, false);
    ActionPtr show = toAll(std::move(popup), Match());
    co_yield show;
}

Steps ShowTutorialPopup::undo(ContextPtr /*context*/) {
    // The handle is made once per action object and sent by both execute and undo, which is how
    // the closing message, without any texts, names the pop-up to close.
    ActionPtr close = toAll(std::make_shared<net::ShowPopup>(nullptr, nullptr, nullptr, handle, true, false), Match());
    co_yield close;
}

Steps EmitTutorialEvent::execute() {
    auto tutorial = std::make_shared<net::TutorialEvent>();
    for (const auto& action : tutorialActions) tutorial->tutorialActions.push_back(action->SerializeAttributes());
    // The constructor that takes a list sets no player, so its events go to all.
    ActionPtr send =
        player ? ActionDecorators::SendTo(tutorial, Match(), player, true, false) : toAll(tutorial, Match());
    co_yield send;
}

ActionPtr CameraHelper::TransitionIn(const MatchPtr& match) const {
    return camera(cameraKey, playerID, match);
}

// The remembered player stays: after a transition for one player, a call with just a key still
// names that player.
ActionPtr CameraHelper::TransitionTo(const std::string& key, const MatchPtr& match) {
    cameraKey = key;
    return TransitionIn(match);
}

ActionPtr CameraHelper::TransitionTo(const std::string& key, const core::AccountID& player, const MatchPtr& match) {
    cameraKey = key;
    playerID = player;
    return TransitionIn(match);
}

ActionPtr CameraHelper::TransitionOut(const MatchPtr& match) const {
    return camera("EnvDrag", std::nullopt, match);
}

Steps ScenarioTurnSetup::execute() {
    rules::Match& owner = OwnMatch();
    const std::shared_ptr<PlayerEntity> player = owner.GetPlayerByIndex(playerNum);
    const ActionPtr chained = MakeAction<ChainedAction>(Match(), actions)->WithContext(EntityPtr(player));
    // The condition outlives this step, so it holds the player and the match weakly and keeps
    // neither alive; once either is gone it yields false.
    std::weak_ptr<PlayerEntity> turnPlayer = player;
    std::weak_ptr<rules::Match> weakMatch = Match();
    const auto starts = std::make_shared<Event>("PrePlayerTurn");
    starts->Where([turnPlayer, weakMatch, wanted = turn](const ContextPtr& fired) {
        // Without a source, nothing is owned by the player.
        const auto match = weakMatch.lock();
        if (!fired || !fired->Source || !match || !match->Playmat) return false;
        const auto owner = fired->Source->GetOwningPlayer();
        // The owner is tested for null first, since an unowned source would otherwise equal a
        // player that has expired. An unset `OnTurn` never equals the wanted turn, so a setup for
        // turn 3 waits until the attribute holds 3.
        return owner && owner == turnPlayer.lock() &&
               match->Playmat->GetAttributeValue(data::RVAttributes::OnTurn, std::nullopt) == wanted;
    });
    ActionPtr once = ActionDecorators::WhenOnce(chained, starts);
    co_yield once;
}

// Reads the tree at the moment of the call, so a later call can give a different snapshot. Without
// a match, `gameID` keeps its default.
std::shared_ptr<net::SerializedGameState> SerializeGameState::GetState() const {
    auto state = std::make_shared<net::SerializedGameState>();
    state->Entities = playmat->Serialize();
    state->PlayerAccounts = playerAccounts;
    if (const MatchPtr owner = Match()) state->gameID = owner->GameID;
    return state;
}

Steps SerializeGameState::execute() {
    ActionPtr send = toAll(GetState(), Match());
    co_yield send;
}

}  // namespace kvr::rules
