#include "support/playmat/edition/edition_replay.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>

#include "app/register_types.h"
#include "boardview/views/view_manager.h"
#include "core/services/finder.h"
#include "engine/assets/resources.h"
#include "match/consumer/game_message_queue.h"
#include "match/consumer/match_command_queue.h"
#include "match/entities/entities_provider.h"
#include "match/online/live_match_join.h"
#include "match/selection/selection.h"
#include "net/json/json.h"
#include "net/records/sequence_messages.h"
#include "playmat/register_types.h"
#include "support/boardview/edition/edition_board.h"
#include "support/match/edition/edition_client_app.h"
#include "support/match/edition/edition_game_host.h"
#include "support/match/edition/edition_game_service.h"
#include "support/match/edition/edition_json.h"
#include "support/match/edition/edition_mirror_check.h"
#include "support/match/match_server.h"
#include "support/playmat/edition/edition_results.h"
#include "support/playmat/edition/register_types.h"
#include "support/rules/edition/scripted_seat.h"
#include "support/source_folder.h"

namespace kvr::testing {
namespace {

using namespace std::chrono_literals;

constexpr float FrameSeconds = 1.0F / 60;

double seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// The person's client, and the game service that admits it to its seat.
class EditionApp : public EditionClientApp {
public:
    /// On the edition's board, every animation plays; without it the match scene holds no views.
    EditionApp(EditionDirectory& directory, const TestAuthority& authority, const std::string& token, bool board)
        : service(directory, ServerTls{authority.Issue()}) {
        if (!board) {
            LaunchClient(service.Url(), authority.Trusted(), token);
            return;
        }
        LaunchClient(service.Url(), authority.Trusted(), token, [] {
            // The match screen's shared templates, such as the prompt bar, come from the playmat's test assets.
            engine::Resources::AddFolder(SourceFolder() / "tests/support/playmat/assets");
            engine::Resources::AddFolder(SourceFolder() / "tests/support/edition/assets");
            RegisterEditionBoardTypes();
            app::RegisterTypes();
            playmat::RegisterTypes();
            RegisterEditionPlaymatTypes();
        });
    }
    ~EditionApp() override { ReleaseMatch(); }

    void TestBody() override {}

    EditionGameService service;
};

/// The peer of a replay: a loopback game server over TLS that opens the person's stream on its join, sends the
/// recorded bodies up to the first answer once told to begin, and each later part once the answer before it has come.
/// Its connections' threads are the peer's work.
class ReplayPeer {
public:
    ReplayPeer(const EditionRecording& recording, ServerTls tls)
        : recording(recording),
          connections(LoopbackMatchServer::Options{
              .tls = std::move(tls),
              .repeatChance = 0,
              .admit = [this](const std::string& join) { return admit(join); },
              .onNumbered = [this](const std::string&, const std::string& body) { answered(body); }}) {}

    int Port() const { return connections.Port(); }
    /// Bodies queued so far, the join's own first.
    std::size_t Queued() const { return connections.Queued(""); }
    /// Of those, the ones that the recording does not hold: the answers to the client's chat requests.
    std::size_t Unrecorded() const { return unrecorded; }
    const LoopbackMatchServer& Connections() const { return connections; }
    /// Numbered frames of the client that were not the answer that the replay waited for.
    int Unexpected() const { return unexpected; }
    /// The first of them, by its envelope and place among the answers, or empty.
    std::string Astray() const {
        const std::scoped_lock lock(astrayMutex);
        return astray;
    }

    /// Sends the bodies up to the first answer.
    void Begin() { queueSegment(0); }

    /// The processor time of its connections' threads so far.
    double PeerSeconds() { return connections.ThreadSeconds(); }

private:
    std::optional<std::string> admit(const std::string& join) {
        if (joined.exchange(true)) return "";
        const std::optional<JsonRead> read = JsonRead::Parse(join);
        const std::string session = read ? (*read)["value"]["gameSessionID"].Text().value_or("") : "";
        connections.Queue(JsonObject()
                              .Text("gameSessionID", session)
                              .Text("playerAccountID", recording.account.ToString())
                              .Text("playerScreenName", recording.screenName)
                              .Envelope("GameSessionJoined"));
        return "";
    }

    void answered(const std::string& body) {
        // The match screen asks for the game's chat as it opens, as the recording's client without a board did not;
        // the game server answers with its lines, of which this game has none.
        if (EnvelopeName(body) == "GetGameChat") {
            ++unrecorded;
            connections.Queue(JsonObject().Raw("messages", "[]").Envelope("GameChatMessages"));
            return;
        }
        const int answer = answers.fetch_add(1);
        if (answer >= std::ssize(recording.answers) ||
            EnvelopeName(body) != EnvelopeName(recording.answers[static_cast<std::size_t>(answer)])) {
            if (++unexpected == 1) {
                const std::scoped_lock lock(astrayMutex);
                astray = "Answer " + std::to_string(answer) + " was " + EnvelopeName(body) + ", recorded " +
                         (answer < std::ssize(recording.answers)
                              ? EnvelopeName(recording.answers[static_cast<std::size_t>(answer)])
                              : std::string("none")) +
                         ".";
            }
            return;
        }
        queueSegment(static_cast<std::size_t>(answer) + 1);
    }

    void queueSegment(std::size_t segment) {
        for (const std::string& body : recording.segments.at(segment)) connections.Queue(body);
    }

    const EditionRecording& recording;
    std::atomic<bool> joined = false;
    std::atomic<int> answers = 0;
    std::atomic<int> unexpected = 0;
    std::atomic<std::size_t> unrecorded = 0;
    mutable std::mutex astrayMutex;
    std::string astray;
    /// Declared last: its threads use all of the above.
    LoopbackMatchServer connections;
};

}  // namespace

std::vector<std::string> EditionRecording::Bodies() const {
    std::vector<std::string> all;
    for (const auto& segment : segments) all.insert(all.end(), segment.begin(), segment.end());
    return all;
}

EditionReplayTable::EditionReplayTable(int turns) : game(EditionGame::AgainstTheComputer(person, "Ash", turns)) {
    const std::scoped_lock lock(directory.mutex);
    directory.games.push_back(game);
}

EditionRecording RecordEditionMatch(EditionReplayTable& table, int seed) {
    EditionApp app(table.directory, table.authority, table.token, false);
    EditionRecording recording;
    recording.account = table.person;
    recording.screenName = "Ash";
    std::unique_ptr<ScriptedSeat> seat;
    EditionGameHost host(table.game, seed, [&](const core::AccountID& account, std::string body) {
        const auto message = net::JSON::Deserialize(body).As<net::SequenceMessage>();
        recording.segments.back().push_back(std::move(body));
        if (message) seat->Hear(account, message);
    });
    seat = std::make_unique<ScriptedSeat>(host.match, table.person, seed);
    seat->answerSink = [&](const net::Payload& answer) {
        recording.answers.push_back(net::JSON::ToJSON(answer));
        recording.segments.emplace_back();
        host.Answer(table.person, net::JSON::ToJSON(*answer.Get().type, answer.Get().object, false));
    };
    host.Start();
    if (!app.StepUntil([&] { return host.match->Ended(); }, 36000)) throw std::runtime_error("The match never ended.");
    // Each answer brings something: a replay that waits for answers never stalls.
    for (std::size_t segment = 1; segment < recording.segments.size(); ++segment) {
        if (recording.segments[segment].empty()) throw std::runtime_error("An answer brought nothing.");
    }
    recording.finalState = MirrorText(*host.ElementsOf(table.person).back().state);
    return recording;
}

EditionReplay ReplayEditionMatch(EditionReplayTable& table, const EditionRecording& recording, bool board,
                                 const std::function<std::int64_t()>& allocations) {
    const auto allocationsNow = [&]() -> std::int64_t { return allocations ? allocations() : 0; };
    EditionApp app(table.directory, table.authority, table.token, board);
    ReplayPeer peer(recording, ServerTls{table.authority.Issue()});
    {
        const std::scoped_lock lock(table.directory.mutex);
        table.directory.gameServerPort = peer.Port();
    }
    const auto session = std::make_shared<net::KVRGameSession>(
        *net::JSON::TryDeserialize<net::KVRGameSession>(table.directory.SessionOf(table.game).Write()));
    const auto join =
        std::make_shared<match::JoinOnlineMatchCommand>(session, false, core::ScenarioID::New().ToString(), 0);
    if (!app.RunToEnd(join) || !join->Status().Succeeded()) {
        return {.error = "The join failed."};
    }
    if (!app.WaitFor([&] { return app.provider->Match && app.provider->Match->CurrentCounter() == 1; })) {
        return {.error = "The match never opened."};
    }
    const engine::Ref<EditionOnlineMatch> match = app.provider->Match;
    const auto messages = core::Finder::FindOrThrow<match::SimpleGameMessageQueue>();
    const auto commands = core::Finder::FindOrThrow<match::MatchCommandQueue>();
    // The results wait for the player on the match's queue, so a board that shows them is still.
    const auto still = [&] {
        const auto results = board ? core::Finder::TryFind<EditionResultsDialog>() : nullptr;
        const bool waitsForThePlayer = results && results->Visible();
        return messages->Count() == 0 && (!commands->Active() || waitsForThePlayer) &&
               boardview::ViewManager::IsStill();
    };
    // Every frame that reaches the client's socket, from the peer's thread; the replay sleeps until the next one.
    std::mutex arrivalMutex;
    std::condition_variable arrived;
    std::int64_t arrivals = 0;
    const engine::Subscription counting = match->Socket()->OnMessage().Subscribe([&](const std::string&) {
        {
            const std::scoped_lock lock(arrivalMutex);
            ++arrivals;
        }
        arrived.notify_all();
    });
    const auto arrivalsNow = [&] {
        const std::scoped_lock lock(arrivalMutex);
        return arrivals;
    };

    EditionReplay replayed;
    const std::vector<std::string> bodies = recording.Bodies();
    replayed.messages = std::ssize(bodies);
    const double processBefore = seconds(CLOCK_PROCESS_CPUTIME_ID);
    // The game service is a peer too, should the client ask it anything meanwhile.
    const auto peersSeconds = [&] { return peer.PeerSeconds() + app.service.ThreadSeconds(); };
    const double peerBefore = peersSeconds();
    const std::int64_t allocationsBefore = allocationsNow();
    std::size_t written = 0;
    std::shared_ptr<net::SelectionMessage> answered;
    const double mainBefore = seconds(CLOCK_THREAD_CPUTIME_ID);
    std::int64_t seen = arrivalsNow();
    peer.Begin();
    const auto deadline = std::chrono::steady_clock::now() + 300s;
    while (!app.model->MatchEnd->Ready() || !still()) {
        if (std::chrono::steady_clock::now() > deadline || match->Reconnecting()) {
            return {.error = "The replay stalled or lost its link."};
        }
        // The peer has yet to hear the last answer, or the client has yet to hear what the peer sent.
        const bool awaitingPeer = peer.Queued() - peer.Unrecorded() < 1 + [&] {
            std::size_t due = 0;
            for (std::size_t segment = 0; segment <= written && segment < recording.segments.size(); ++segment)
                due += recording.segments[segment].size();
            return due;
        }();
        const bool undelivered = static_cast<std::size_t>(match->CurrentCounter()) < peer.Queued();
        if ((awaitingPeer || undelivered) && still()) {
            std::unique_lock lock(arrivalMutex);
            if (!arrived.wait_for(lock, 1s, [&] { return arrivals != seen; })) continue;
        }
        seen = arrivalsNow();
        app.runningEngine->Step(FrameSeconds);
        ++replayed.frames;
        const engine::Ref<match::Selection> selection = match::Selection::Get();
        const auto& offer = selection->OfferMessage();
        if (offer && offer != answered && written < recording.answers.size()) {
            answered = offer;
            match->Write(net::JSON::Deserialize(recording.answers[written++]));
        }
    }
    replayed.allocations = allocationsNow() - allocationsBefore;
    replayed.mainSeconds = seconds(CLOCK_THREAD_CPUTIME_ID) - mainBefore;
    replayed.clientSeconds = (seconds(CLOCK_PROCESS_CPUTIME_ID) - processBefore) - (peersSeconds() - peerBefore);
    if (peer.Unexpected() > 0 || peer.Connections().Connections() != 1) {
        replayed.error = "The replay went astray. " + peer.Astray() +
                         " Connections: " + std::to_string(peer.Connections().Connections()) + ".";
    }
    // A figure counts only for a client that ended where the server did. Without the board nothing plays the moves,
    // and the mirror stays as the first state made it.
    const auto entities = std::dynamic_pointer_cast<match::SimpleEntities>(match::EntitiesProvider::Find()->Entities());
    if (board && (!entities || MirrorText(entities->Playmat) != recording.finalState)) {
        replayed.error = "The client's mirror differs from the server's last state.";
    }

    // The codec alone, on the same bodies, in the same engine.
    const std::int64_t codecAllocationsBefore = allocationsNow();
    const double codecBefore = seconds(CLOCK_THREAD_CPUTIME_ID);
    for (const std::string& body : bodies) (void)net::JSON::Deserialize(body);
    replayed.codecSeconds = seconds(CLOCK_THREAD_CPUTIME_ID) - codecBefore;
    replayed.codecAllocations = allocationsNow() - codecAllocationsBefore;
    return replayed;
}

}  // namespace kvr::testing
