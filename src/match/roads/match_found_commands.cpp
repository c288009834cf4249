/*
 * Takes the player from a server announcement into the match's scene. Both commands first rule out
 * announcements that need no action, then configure the match model, tell the menu progression and
 * change scene. `MatchFoundCommand` also fades out, holds `EnteringMatch` for the whole passage
 * and waits for the new scene's model; the play-by-mail command ends with the scene change.
 */
#include "match/roads/match_found_commands.h"

#include "app/scenes/change_scene.h"
#include "app/scenes/scene_change_model.h"
#include "app/scenes/scene_names.h"
#include "app/scenes/scene_transition.h"
#include "core/services/finder.h"
#include "data/rules/rv_game_options.h"
#include "engine/base/log.h"
#include "match/model/match_model.h"
#include "match/model/match_provider.h"
#include "match/navigation/menu_navigation.h"

namespace kvr::match {

using namespace engine;

namespace {

// Without a scene model nothing counts as loading, and `inMatch` likewise answers no.
bool sceneLoading(const Ref<app::SceneChangeModel>& scenes) {
    return scenes && scenes->LoadingScene.has_value();
}

bool inMatch(const Ref<app::SceneChangeModel>& scenes) {
    return scenes && scenes->IsInMatch();
}

// The pointer leads into the message's own map and is null when the key is absent.
const std::string* option(const net::TextMap& options, const std::string& key) {
    return options.TryGet(key);
}

}  // namespace

std::shared_ptr<MatchFoundCommand> MatchFoundCommand::FromMessage(const net::MatchFound& message) {
    return std::make_shared<MatchFoundCommand>(message);
}

Routine MatchFoundCommand::execute() {
    const Ref<app::SceneChangeModel> scenes = core::Finder::TryFind<app::SceneChangeModel>();
    const Ref<MatchModel> model = MatchModel::Find();
    // With game 7 in the model, a message for 7 is dropped in the menus but goes on from inside a
    // match, and one for 8 goes on from either. Two empty ids compare equal, so in the menus a
    // message without an id can end here, ahead of the warning.
    if (model->EnteringMatch || sceneLoading(scenes) || (message.GameID == model->GameID && !inMatch(scenes)))
        co_return;
    if (!message.GameID) {
        Log::Warning("A match was found without a game id; it is not entered.");
        co_return;
    }
    // Raised before the first yield, so another found match that arrives during the fade stops at
    // the check above.
    model->EnteringMatch = true;
    const std::string* gameType = option(message.GameOptions, "GameType");
    // A missing `GameType`, like any value other than this one, gives a PBM match.
    const bool friendly = gameType && *gameType == "FriendChallenge";
    model->ConfigureMatch(*message.GameID, friendly ? net::MatchType::Friend : net::MatchType::PBM);
    MenuNavigation::Progression().MatchStarted();
    if (!model->ExpectingRejoin && !app::TambleCameraFade::IsBlack()) co_yield app::TambleCameraFade::GetFadeToBlack();
    // The fade may have taken several frames, so the reference is tested again before use.
    if (model) model->ExpectingRejoin = false;
    const std::string* named = option(message.GameOptions, data::RVGameOptions::SceneName);
    // The provider is needed only when the options name no scene; in that case its absence throws.
    const std::string scene = named ? *named : core::Finder::FindOrThrow<MatchProvider>()->SceneFor(message);
    co_yield std::make_shared<app::ChangeScene>(scene);
    // The model configured above may have gone with the old scene; the one that counts is the current one.
    while (true) {
        // Looked up again each frame, and without a time limit: the command stays here until an
        // initialized model turns up.
        const Ref<MatchModel> current = core::Finder::TryFind<MatchModel>();
        if (current && current->Initialized()) break;
        co_yield NextFrame;
    }
    if (model) model->EnteringMatch = false;
}

std::shared_ptr<PBMMatchFoundCommand> PBMMatchFoundCommand::FromMessage(const net::PBMMatchFound& message) {
    return std::make_shared<PBMMatchFoundCommand>(message);
}

Routine PBMMatchFoundCommand::execute() {
    const Ref<app::SceneChangeModel> scenes = core::Finder::TryFind<app::SceneChangeModel>();
    const Ref<MatchModel> model = MatchModel::Find();
    // Inside match 7 an announcement of 7 is ignored and one of 8 is followed; from the menus both
    // are followed. `EnteringMatch` plays no part in this test.
    if (sceneLoading(scenes) || (inMatch(scenes) && model->GameID == message.GameID)) co_return;
    if (!message.GameID) {
        Log::Warning("A play-by-mail match was announced without a game id; it is not entered.");
        co_return;
    }
    model->ConfigureMatch(*message.GameID, net::MatchType::PBM);
    MenuNavigation::Progression().MatchStarted();
    const std::string* named = option(message.GameOptions, data::RVGameOptions::SceneName);
    co_yield std::make_shared<app::ChangeScene>(named ? *named : std::string(app::SceneNames::Playmat));
}

std::shared_ptr<MatchQueueEnteredCommand> MatchQueueEnteredCommand::FromMessage(const net::MatchQueueEntered&) {
    return std::make_shared<MatchQueueEnteredCommand>();
}

}  // namespace kvr::match
