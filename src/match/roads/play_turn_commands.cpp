/*
 * Takes the player back to an asynchronous game, in two ways. `PlayAsyncTurnCommand` asks the
 * server for a session, lets the match model rejoin with it and reports the outcome as its status.
 * `PlayPBMTurnCommand` does the whole passage itself: it fades out, fetches the game's state,
 * changes scene, waits for the new model and then creates the match from that state. Both send
 * their requests with the same token and time options.
 */
#include "match/roads/play_turn_commands.h"

#include "app/preferences/prefs.h"
#include "app/saves/match_init_data.h"
#include "app/scenes/change_scene.h"
#include "app/scenes/scene_change_model.h"
#include "app/scenes/scene_names.h"
#include "app/scenes/scene_transition.h"
#include "core/platform/client_version.h"
#include "core/services/finder.h"
#include "core/text/format.h"
#include "data/rules/rv_game_options.h"
#include "engine/assets/scenes.h"
#include "engine/base/exceptions.h"
#include "engine/base/log.h"
#include "match/consumer/game_message_queue.h"
#include "match/model/match_model.h"
#include "match/model/match_provider.h"
#include "match/navigation/menu_navigation.h"
#include "net/account/account_provider.h"
#include "net/http/web_request_command.h"
#include "net/json/json.h"
#include "online/matchmaking/matchmaking_messages.h"
#include "online/platform/online_tls.h"

namespace kvr::match {

using namespace engine;

namespace {

constexpr int RequestSeconds = 30;

/// None for a body that is empty, not JSON, or of another shape.
std::shared_ptr<net::KVRGameSession> readSession(const std::string& body) {
    // An unreadable answer is logged and becomes null here, so the routines test a pointer and
    // need no handler of their own.
    try {
        return net::JSON::Deserialize<net::KVRGameSession>(body);
    } catch (const std::exception& error) {
        Log::Warning(core::Format("The play-turn answer does not read: {0}", error.what()));
    }
    return nullptr;
}

/// None for a body that is empty, not JSON, or of another shape.
std::shared_ptr<online::ActiveGameState> readGameState(const std::string& body) {
    try {
        return net::JSON::Deserialize<online::ActiveGameState>(body);
    } catch (const std::exception& error) {
        Log::Warning(core::Format("The game state does not read: {0}", error.what()));
    }
    return nullptr;
}

}  // namespace

// An empty client name stands for this client's own.
PlayAsyncTurnCommand::PlayAsyncTurnCommand(std::optional<core::GameID> gameID, std::string client, int retries)
    : Client(client.empty() ? core::ClientVersion::Client() : std::move(client)), gameID(gameID), retries(retries) {}

// The steps depend on one another: the session comes from the request's answer, and the rejoin
// needs the session. A step that fails sets `status` and ends the routine.
Routine PlayAsyncTurnCommand::execute() {
    if (!gameID) {
        status = core::ErrorInfo(engine::ArgumentNullException("gameID", "There is no game to play a turn of."));
        co_return;
    }
    // The path is joined to `GameURL` without a separator, so the preference has to end in its own
    // slash.
    const std::string url = core::Format("{0}playturn?gameID={1}&client={2}",
                                         app::Prefs::Get().GameURL.Get().value_or(""), gameID->ToString(), Client);
    const auto request = std::make_shared<net::KvrWebRequestCommand>(
        url, "GET", online::OnlineTls::RequestOptions(online::OnlineTls::Token::With, {}, RequestSeconds));
    co_yield request;
    if (request->Status().Failed()) {
        status = request->Status();
        co_return;
    }
    // An answer without text is read as an empty string, which gives no session.
    GameSession = readSession(request->Response().Text().value_or(""));
    if (!GameSession) {
        status = core::ErrorInfo(-1);
        co_return;
    }
    const commands::FailableCommandPtr rejoin = MatchModel::Find()->ReJoinOnlineMatch(GameSession, retries);
    // With no rejoin command there is nothing to wait for, and `status` keeps the value it had.
    if (!rejoin) co_return;
    co_yield rejoin;
    // From here the rejoin's outcome, good or bad, is this command's outcome.
    status = rejoin->Status();
}

PlayPBMTurnCommand::PlayPBMTurnCommand(core::GameID gameID) : gameID(gameID) {}

// Null game data gives an empty id, and `execute` then ends at its first check. The id is read
// from the parameter before the parameter is moved from, which requires `gameID` to be declared
// ahead of `gameData` in the class, since members are initialized in declaration order.
PlayPBMTurnCommand::PlayPBMTurnCommand(std::shared_ptr<app::SaveData> gameData)
    : gameID(gameData ? std::optional(gameData->gameID) : std::nullopt), gameData(std::move(gameData)) {}

PlayPBMTurnCommand::PlayPBMTurnCommand(const net::PBMTurnReady& turn) : gameID(turn.GameID) {}

// Without a match model there is no other game to conflict with, so the answer is yes.
bool PlayPBMTurnCommand::GameIDMatchesCurrentGame() const {
    const Ref<MatchModel> model = core::Finder::TryFind<MatchModel>();
    return !model || model->GameID == gameID;
}

Routine PlayPBMTurnCommand::execute() {
    const Ref<app::SceneChangeModel> scenes = core::Finder::TryFind<app::SceneChangeModel>();
    const Ref<MatchModel> model = MatchModel::Find();
    const bool loading = scenes && scenes->LoadingScene;
    const bool inThisMatch = scenes && scenes->IsInMatch() && model->GameID == gameID;
    // These cases end without a message. Inside match 7, a turn of 7 stops here and a turn of 8
    // goes on; from the menus a turn of 7 goes on even when the model still holds game 7.
    if (!gameID || model->EnteringMatch || loading || inThisMatch) co_return;
    // Raised before the first yield to keep other entries out while this one waits. Both the
    // failure branch and the end of the wait for the new model lower it again, and a new early
    // exit between them would have to do the same.
    model->EnteringMatch = true;
    model->ConfigureMatch(*gameID, net::MatchType::PBM);
    MenuNavigation::Progression().MatchStarted();
    if (!model->ExpectingRejoin) co_yield app::TambleCameraFade::GetFadeToBlack();
    // The model may have gone during the fade, so it is tested after each wait from here on.
    if (model) model->ExpectingRejoin = false;

    const std::string url = app::Prefs::Get().GameURL.Get().value_or("") + "gamestate?gameID=" + gameID->ToString();
    const auto request = std::make_shared<net::KvrWebRequestCommand>(
        url, "GET", online::OnlineTls::RequestOptions(online::OnlineTls::Token::With, {}, RequestSeconds));
    co_yield request;
    // A failed request skips the reading and an unreadable body gives null, so the one test below
    // covers both.
    if (request->Status().Succeeded()) activeGameState = readGameState(request->Response().Text().value_or(""));
    if (!activeGameState) {
        // Without the state there is no match to enter: the model forgets it and the menus come back.
        Log::Warning(core::Format("The state of game {0} could not be had.", gameID->ToString()));
        if (model) {
            model->EnteringMatch = false;
            model->Uninitialize();
        }
        // The screen may be black from the fade above, so it has to be brought back before
        // leaving.
        co_yield app::TambleCameraFade::GetFadeFromBlack();
        co_return;
    }
    co_yield NextFrame;

    const std::string* named = activeGameState->options.TryGet(data::RVGameOptions::SceneName);
    // The scene named in the game's options wins, and the playmat is the fallback. The name is
    // kept because the wait further down compares the active scene with it.
    const std::string scene = named ? *named : std::string(app::SceneNames::Playmat);
    co_yield std::make_shared<app::ChangeScene>(scene);
    app::TambleCameraFade::JumpToBlack();
    while (true) {
        // Searched for anew each frame, because the model configured above belongs to the time
        // before the scene change and may not be the one now in use.
        const Ref<MatchModel> current = core::Finder::TryFind<MatchModel>();
        if (current && current->Initialized()) break;
        co_yield NextFrame;
    }
    if (model) model->EnteringMatch = false;
    while (Scenes::ActiveName() != scene) co_yield NextFrame;

    // By now a model is initialized and the chosen scene is the active one, which the match
    // created below can count on.
    auto start = std::make_shared<app::MatchInitData>(*gameID);
    for (const net::AccountIDUsername& player : activeGameState->players)
        start->AddPlayer(app::PlayerMatchInitData(player.username, player.accountID));
    start->AddOption(data::RVGameOptions::IsTutorial, "False");
    start->AddOption(data::RVGameOptions::GameType, data::RVGameOptions::PBM);
    // With a saved state the match resumes from it, and the signed-in account is the one to move;
    // without an account provider the turn player is left empty. With no saved state, only the
    // players and options are passed on.
    if (activeGameState->gameState) {
        start->gameState = activeGameState->gameState;
        const Ref<net::AccountProvider> accounts = core::Finder::TryFind<net::AccountProvider>();
        start->currentTurnPlayer = accounts ? accounts->SignedInAccountID() : std::nullopt;
    }
    // Done ahead of `CreateMatch`, so the queue is already observing this game when the match
    // comes into being. A scene without a queue skips the step.
    if (const Ref<GameMessageQueueBase> queue = core::Finder::TryFind<GameMessageQueueBase>()) queue->Observe(*gameID);
    // The provider is required: if it is not found this throws, with the scene already changed and
    // `EnteringMatch` already lowered.
    core::Finder::FindOrThrow<WuxOfflineMatchProvider>()->CreateMatch(start);
}

}  // namespace kvr::match
