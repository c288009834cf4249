#include "match/online/live_match_join.h"

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "app/preferences/prefs.h"
#include "commands/runners/command_util.h"
#include "core/ids/guid.h"
#include "core/platform/client_version.h"
#include "core/services/finder.h"
#include "core/text/format.h"
#include "core/text/strings.h"
#include "data/rules/rv_game_options.h"
#include "engine/assets/scenes.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/time/time.h"
#include "match/model/match_model.h"
#include "match/model/match_provider.h"
#include "match/navigation/menu_navigation.h"
#include "match/online/quillan_online_match.h"
#include "match/roads/play_turn_commands.h"
#include "net/account/account_provider.h"
#include "net/http/web_request_command.h"
#include "net/json/json.h"
#include "net/session/session_provider.h"
#include "online/platform/online_tls.h"
#include "online/platform/platform_provider.h"
#include "ui/dialogs/spinner.h"

namespace kvr::match {

using namespace engine;

namespace {

constexpr int RequestSeconds = 30;
constexpr float BadRequestRetrySeconds = 5;
constexpr const char* JoinError = "JoinGameError";

using SocketError = std::shared_ptr<std::atomic<int>>;

/// How the wait for the server's first frame ended.
enum class FirstFrame { Failed, TimedOut, Arrived };
using FirstFrameOutcome = std::shared_ptr<FirstFrame>;

/// The finder's failure for a scene without a match model, whose settings name the match server's path.
core::ErrorInfo noMatchModel() {
    try {
        core::Finder::ThrowNotFound(typeid(MatchModel));
    } catch (...) {
        return core::ErrorInfo(std::current_exception());
    }
    return core::ErrorInfo(core::CoreErrors::UNEXPECTED_EXCEPTION);
}

/// A seat as the game session lists it: a seat that names no metadata differs from one that names an empty map.
struct SeatMetadata {
    static void Describe(Type<SeatMetadata>& type) {
        type.Field("accountID", &SeatMetadata::accountID).Field("metadata", &SeatMetadata::metadata);
    }

    core::AccountID accountID;
    std::optional<net::TextMap> metadata;
};

/// The game-session id as it stands, which the game service reads so, with only what would end the parameter or
/// the address (or could not stand in it) percent-encoded: a peer's id never adds a parameter of its own.
std::string asQueryValue(std::string_view id) {
    std::string value;
    for (const char c : id) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte >= 0x7F || std::string_view("&#%+=\"<>\\^`{|}").find(c) != std::string_view::npos)
            value += fmt::format("%{:02X}", byte);
        else
            value += c;
    }
    return value;
}

/// The close stores its code, an error stores 1; both may come on the socket's threads.
std::vector<Subscription> listenForFailure(net::KVRWebSocket& socket, const SocketError& error, bool logErrors) {
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(
        socket.OnClose().Subscribe([error](WebSocketCloseCode code) { *error = static_cast<int>(code); }));
    subscriptions.push_back(socket.OnError().Subscribe([error, logErrors](const std::string& message) {
        if (logErrors) Log::Error(core::Format("WebSocket error : {0}", message));
        *error = 1;
    }));
    return subscriptions;
}

/// Tells whether a frame came to wait in the socket's queue, the socket failed first, or it said nothing in time. A
/// close with code 0 is no failure.
Routine waitForFirstFrame(std::shared_ptr<net::KVRWebSocket> socket, SocketError error, FirstFrameOutcome outcome) {
    const std::int32_t start = Time::TickCount();
    while (true) {
        if (socket->MessageQueue().Count() > 0) {
            *outcome = FirstFrame::Arrived;
            co_return;
        }
        if (*error >= 1) {
            *outcome = FirstFrame::Failed;
            co_return;
        }
        const std::int32_t waited = Time::TicksBetween(start, Time::TickCount());
        if (waited >= JoinOnlineMatchCommand::FirstFrameMilliseconds) {
            Log::Warning("The live match said nothing after the join.");
            *outcome = FirstFrame::TimedOut;
            co_return;
        }
        Time::WakeIn(static_cast<float>(JoinOnlineMatchCommand::FirstFrameMilliseconds - waited) / 1000);
        co_yield NextFrame;
    }
}

/// Writes the join, which goes out once the socket opens, connects, and waits for the first frame; only the close and
/// the error are listened to meanwhile, so that frames stay queued.
Routine joinAndWait(std::shared_ptr<net::KVRWebSocket> socket, net::Payload join, bool logErrors,
                    FirstFrameOutcome outcome) {
    socket->Write(std::move(join));
    const SocketError error = std::make_shared<std::atomic<int>>(0);
    const std::vector<Subscription> listening = listenForFailure(*socket, error, logErrors);
    socket->Connect();
    co_yield waitForFirstFrame(socket, error, outcome);
}

/// Whether the join was answered. A socket that failed stays with its command; one that said nothing in time is let
/// go, as nobody would read what it says later.
bool answered(net::KVRWebSocket& socket, FirstFrame outcome) {
    if (outcome == FirstFrame::TimedOut) socket.Dispose();
    return outcome == FirstFrame::Arrived;
}

bool refused(net::KVRWebSocket& socket) {
    const std::optional<std::string> first = socket.MessageQueue().Peek();
    return first && first->find(JoinError) != std::string::npos;
}

core::ErrorInfo activationFailure() {
    return core::ErrorInfo(
        500, std::make_exception_ptr(InvalidOperationException(JoinOnlineMatchCommand::ActivationFailure)));
}

std::shared_ptr<net::JoinGameSession> joinMessage(bool rejoin) {
    if (!rejoin) return std::make_shared<net::JoinGameSession>();
    auto again = std::make_shared<net::ReJoinGameSession>();
    again->fastReconnect = false;
    return again;
}

void fillJoin(net::JoinGameSession& join, const net::KVRGameSession& session, const std::string& playerSessionID,
              net::TextMap metadata) {
    join.gameSessionID = session.GameSessionId;
    join.playerSessionID = playerSessionID;
    join.token = online::PlatformProvider::TokenString();
    join.metadata = std::move(metadata);
    join.ackClientMessages = true;
}

net::Payload asPayload(const std::shared_ptr<net::JoinGameSession>& join) {
    if (auto again = std::dynamic_pointer_cast<net::ReJoinGameSession>(join)) return again;
    return join;
}

/// The work with the blocking spinner, where the scene has one.
SequencePtr withSpinner(commands::FailableCommandPtr work) {
    if (!core::Finder::TryFind<ui::WuxSpinner>()) return work;
    return work | ui::WithSpinner(ui::WuxSpinner::Type::Blocking);
}

}  // namespace

bool LiveMatchAddress::Secure(const net::KVRGameSession& session) {
    return std::ranges::none_of(session.GameProperties, [](const net::KVRGameProperty& property) {
        return property.Key == "Secure" && property.Value == "false";
    });
}

std::string LiveMatchAddress::For(const net::KVRGameSession& session, const std::string& path) {
    if (!Secure(session)) return core::Format("ws://{0}:{1}/{2}", session.IpAddress, session.Port, path);
    const std::string& host = session.DnsName.empty() ? session.IpAddress : session.DnsName;
    return core::Format("wss://{0}:{1}/{2}", host, session.Port, path);
}

net::TextMap LiveMatchAddress::JoinMetadata() {
    // Without levels the level is -1, as the ranked lobby sends it.
    const int level = MenuNavigation::Progression().CurrentLevel().value_or(-1);
    return {{"AccountLevel", std::to_string(level)},
            {"clientVersion", core::ClientVersion::Version()},
            {"clientPlatform", Application::PlatformName()}};
}

WebSocketOptions JoinOnlineMatchCommand::SocketOptions() {
    return online::OnlineTls::SocketOptions(
        std::chrono::milliseconds(std::max(FirstFrameMilliseconds, QuillanOnlineMatch::MAX_RECONNECT_MILLISECONDS)));
}

JoinOnlineMatchCommand::JoinOnlineMatchCommand(std::shared_ptr<net::KVRGameSession> gameSession, bool isRejoin,
                                               std::string scenarioID, int retries)
    : GameSession(std::move(gameSession)),
      IsRejoin(isRejoin),
      ScenarioID(std::move(scenarioID)),
      retries(retries),
      matchModel(core::Finder::TryFind<MatchModel>()) {
    if (!GameSession) throw ArgumentNullException("gameSession");
}

Routine JoinOnlineMatchCommand::execute() {
    const std::string url =
        core::Format("{0}createplayersession?gameSessionID={1}", app::Prefs::Get().GameURL.Get().value_or(""),
                     asQueryValue(GameSession->GameSessionId));
    const auto request = std::make_shared<net::KvrWebRequestCommand>(
        url, "GET", online::OnlineTls::RequestOptions(online::OnlineTls::Token::With, {}, RequestSeconds));
    co_yield request;
    if (request->Status().Failed()) {
        status = request->Status();
        if (retries <= MaxRetries) co_yield retry(request->Response().Code == 400 ? BadRequestRetrySeconds : 0);
        co_return;
    }
    std::shared_ptr<net::KVRPlayerSession> playerSession;
    try {
        playerSession = net::JSON::Deserialize<net::KVRPlayerSession>(request->Response().Text().value_or(""));
    } catch (const std::exception& error) {
        Log::Warning(core::Format("The player session does not read: {0}", error.what()));
    }
    // An answer that names no player session is a failure, or no caller would tell the player; one whose id is empty
    // still goes to the match server, whose refusal leads to the retry.
    if (!playerSession) {
        status = activationFailure();
        co_return;
    }

    if (!matchModel) {
        status = noMatchModel();
        co_return;
    }
    socket = std::make_shared<net::KVRWebSocket>(LiveMatchAddress::For(*GameSession, matchModel->socketGameID),
                                                 JoinOnlineMatchCommand::SocketOptions());
    const auto join = joinMessage(IsRejoin);
    fillJoin(*join, *GameSession, playerSession->PlayerSessionId, LiveMatchAddress::JoinMetadata());
    const auto outcome = std::make_shared<FirstFrame>(FirstFrame::Failed);
    co_yield joinAndWait(socket, asPayload(join), true, outcome);
    if (!answered(*socket, *outcome)) {
        status = activationFailure();
        co_return;
    }
    if (refused(*socket)) {
        if (retries < MaxRetries + 1) {
            socket->Dispose();
            socket.reset();
            co_yield retry(0);
        } else {
            status = activationFailure();
        }
        co_return;
    }
    commands::CommandUtil::Execute(std::make_shared<StartOnlineLobbyMatch>(GameSession, playerSession->PlayerSessionId,
                                                                           std::move(socket), nullptr, ScenarioID));
}

Routine JoinOnlineMatchCommand::retry(float delaySeconds) {
    if (delaySeconds > 0) co_yield WaitForSeconds{delaySeconds};
    std::optional<core::GameID> gameID;
    try {
        gameID = GameSession->GameID();
    } catch (const std::exception& error) {
        Log::Warning(core::Format("The join cannot be tried again: {0}", error.what()));
        // A failed request keeps its own failure; a refused join fails with the read that found no game.
        if (status.Succeeded()) status = core::ErrorInfo(std::current_exception());
        co_return;
    }
    if (!matchModel) {
        status = noMatchModel();
        co_return;
    }
    const std::string client = core::Strings::ToLower(matchModel->socketGameID);
    const auto playTurn = std::make_shared<PlayAsyncTurnCommand>(*gameID, client, retries + 1);
    // The retry's failure stops nothing here; its status becomes this command's.
    co_yield withSpinner(playTurn);
    status = playTurn->Status();
}

ReconnectToLiveMatchCommand::ReconnectToLiveMatchCommand(std::shared_ptr<net::KVRPlayerSession> playerSession,
                                                         std::string scenarioID)
    : PlayerSession(std::move(playerSession)), ScenarioID(std::move(scenarioID)) {
    if (!PlayerSession || !PlayerSession->GameSession) throw ArgumentNullException("playerSession");
}

Routine ReconnectToLiveMatchCommand::execute() {
    const net::KVRGameSession& gameSession = *PlayerSession->GameSession;
    const Ref<MatchModel> model = core::Finder::TryFind<MatchModel>();
    if (!model) {
        status = noMatchModel();
        co_return;
    }
    std::string path;
    if (LiveMatchAddress::Secure(gameSession)) {
        // Over TLS the match server is reached at the path of the join.
        path = model->socketGameID;
    } else if (model->GameID) {
        path = model->GameID->ToString();
    } else {
        // After the model forgot its match, the seat still knows which match it is in.
        try {
            path = gameSession.GameID().ToString();
        } catch (const std::exception& error) {
            Log::Warning(core::Format("The live match has no game to reconnect to: {0}", error.what()));
            status = core::ErrorInfo(500, std::current_exception());
            co_return;
        }
    }
    socket = std::make_shared<net::KVRWebSocket>(LiveMatchAddress::For(gameSession, path),
                                                 JoinOnlineMatchCommand::SocketOptions());
    net::TextMap seat;
    try {
        seat = metadata();
    } catch (const std::exception& error) {
        Log::Warning(core::Format("The players of the live match do not read: {0}", error.what()));
        status = core::ErrorInfo(std::current_exception());
        co_return;
    }
    const auto join = joinMessage(true);
    fillJoin(*join, gameSession, PlayerSession->PlayerSessionId, std::move(seat));
    const auto outcome = std::make_shared<FirstFrame>(FirstFrame::Failed);
    co_yield joinAndWait(socket, asPayload(join), false, outcome);
    if (!answered(*socket, *outcome) || refused(*socket)) {
        status = activationFailure();
        co_return;
    }
    commands::CommandUtil::Execute(std::make_shared<StartOnlineLobbyMatch>(
        std::make_shared<net::KVRGameSession>(gameSession), PlayerSession->PlayerSessionId, std::move(socket), nullptr,
        ScenarioID));
}

net::TextMap ReconnectToLiveMatchCommand::metadata() const {
    // Text that is no JSON names no seats, and an object reads as a list without any; JSON of another shape, or a
    // seat that does not read, throws.
    const auto players =
        net::JSON::TryDeserialize<std::vector<SeatMetadata>>(PlayerSession->GameSession->GameSessionData);
    const Ref<net::AccountProvider> accounts = core::Finder::TryFind<net::AccountProvider>();
    const std::optional<core::AccountID> me = accounts ? accounts->SignedInAccountID() : std::nullopt;
    if (players && me) {
        // The seat's own map goes out as it stands, an empty one too.
        for (const SeatMetadata& player : *players)
            if (player.accountID == *me && player.metadata) return *player.metadata;
    }
    return LiveMatchAddress::JoinMetadata();
}

StartOnlineLobbyMatch::StartOnlineLobbyMatch(std::shared_ptr<net::KVRGameSession> gameSession,
                                             std::string playerSessionID, std::shared_ptr<net::KVRWebSocket> socket,
                                             std::shared_ptr<net::SerializedGameState> serializedGameState,
                                             std::string scenarioID)
    : GameSession(std::move(gameSession)),
      PlayerSessionID(std::move(playerSessionID)),
      socket(std::move(socket)),
      serializedGameState(std::move(serializedGameState)),
      scenarioID(std::move(scenarioID)) {
    if (!GameSession) throw ArgumentNullException("gameSession");
}

Routine StartOnlineLobbyMatch::execute() {
    std::string scene;
    // A match scene that is open already, as on a rejoin from the match, is loaded again by a match found that is
    // entered: the match belongs in the new scene, as the one about to go would take it and its socket along. One that
    // is passed over leaves the open scene as the match's.
    const std::string before = Scenes::ActiveName();
    const auto reloaded = std::make_shared<bool>(false);
    const Subscription loads =
        Scenes::Loaded().Subscribe([reloaded, before](const std::string& name, LoadSceneMode mode) {
            if (mode == LoadSceneMode::Single && name == before) *reloaded = true;
        });
    const Ref<MatchModel> model = core::Finder::TryFind<MatchModel>();
    const bool enteringBefore = model && model->EnteringMatch;
    try {
        core::Finder::FindOrThrow<net::SessionProvider>()->DispatchOfflineMessage(matchFound(scene), true);
    } catch (...) {
        // The socket is this command's until the match takes it.
        if (socket) socket->Dispose();
        throw;
    }
    // The match found takes its first step inside the dispatch: one that is entered marks the model at once.
    const bool entered = *reloaded || (!enteringBefore && model && model->EnteringMatch);
    const bool awaitReload = scene == before && entered;
    const std::int32_t start = Time::TickCount();
    while (Scenes::ActiveName() != scene || (awaitReload && !*reloaded)) {
        if (Time::TicksBetween(start, Time::TickCount()) >= SceneMilliseconds) {
            if (socket) socket->Dispose();
            throw TimeoutException(core::Format("The scene {0} of the live match did not come.", scene));
        }
        co_yield NextFrame;
    }
    const Ref<net::AccountProvider> accounts = core::Finder::TryFind<net::AccountProvider>();
    core::Finder::FindOrThrow<MatchProvider>()->CreateOnlineLobbyMatch(
        GameSession, PlayerSessionID, accounts ? accounts->SignedInAccountID() : std::nullopt, std::move(socket),
        std::move(serializedGameState));
}

std::shared_ptr<net::MatchFound> StartOnlineLobbyMatch::matchFound(std::string& scene) const {
    const int seats = GameSession->MaximumPlayerSessionCount;
    if (seats < 0 || seats > MaxPlayers)
        throw ArgumentOutOfRangeException(core::Format("The live match has {0} seats.", seats));
    auto found = std::make_shared<net::MatchFound>();
    found->GameID = GameSession->GameID();
    found->Players.assign(static_cast<std::size_t>(seats), std::nullopt);
    const Ref<MatchProvider> provider = core::Finder::FindOrThrow<MatchProvider>();
    // The lobby and the friend games name the scenario "Default", which is no id: the match-found message tells
    // the provider which scene then.
    scene = core::Guid::TryParse(scenarioID) ? provider->SceneFor(core::ScenarioID(std::string_view(scenarioID)))
                                             : provider->SceneFor(*found);
    found->GameOptions = provider->GetMatchOptions(scenarioID);
    found->GameOptions.insert_or_assign(data::RVGameOptions::SceneName, scene);
    return found;
}

}  // namespace kvr::match
