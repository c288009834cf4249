#include "support/match/edition/edition_client.h"
#include "core/services/finder.h"
#include "engine/types/type_registry.h"
#include "match/entities/entities_provider.h"
#include "match/online/live_match_join.h"
#include "net/json/json.h"
#include "net/records/sequence_messages.h"
#include "support/engine/test_authority.h"
#include "support/logged.h"
#include "support/match/edition/edition_client_app.h"
#include "support/match/edition/edition_game_server.h"
#include "support/match/edition/edition_game_service.h"
#include "support/match/edition/edition_json.h"
#include "support/match/edition/edition_mirror_check.h"
#include "support/rules/edition/scripted_seat.h"

namespace kvr::testing {
namespace {

/// The product's client of the fixture edition, without views: the join, the online match, the consumer with the
/// edition's commands, against the edition's game service and game server over TLS.
class EditionClientTest : public EditionClientApp {
public:
    EditionClientTest() { LaunchClient(service.Url(), authority.Trusted(), ashToken); }
    ~EditionClientTest() override { ReleaseMatch(); }

    /// A started game of Ash against the computer, hosted by the game server.
    EditionGame startedGame(int turns) {
        const EditionGame game = EditionGame::AgainstTheComputer(ash, "Ash", turns);
        {
            const std::scoped_lock lock(directory.mutex);
            directory.games.push_back(game);
        }
        server.Host(game);
        return game;
    }

    std::shared_ptr<net::KVRGameSession> sessionOf(const EditionGame& game) const {
        return std::make_shared<net::KVRGameSession>(
            *net::JSON::TryDeserialize<net::KVRGameSession>(directory.SessionOf(game).Write()));
    }

    /// The seeded player of seat 0: it hears the offers that the server sends to Ash and answers each over the
    /// client's own connection once the client has its match, holding back answers past `answerLimit`.
    struct SeededPlayer {
        SeededPlayer(EditionClientTest& test, EditionGameHost& host, int seed)
            : seat(host.match, test.ash, seed), provider(test.provider) {
            seat.answerSink = [this](const net::Payload& answer) { waiting.push_back(answer); };
            test.server.onSent = [this](const core::AccountID& account, const std::string& body) {
                const auto message = net::JSON::Deserialize(body).As<net::SequenceMessage>();
                if (!message) return;
                if (auto state = std::dynamic_pointer_cast<net::SerializedGameState>(message->Msg);
                    state && !firstState)
                    firstState = state;
                seat.Hear(account, message);
            };
        }

        void Answer() {
            if (!provider->Match) return;
            while (!waiting.empty() && written < answerLimit) {
                provider->Match->Write(waiting.front());
                waiting.erase(waiting.begin());
                ++written;
            }
        }

        ScriptedSeat seat;
        engine::Ref<EditionMatchProvider> provider;
        std::vector<net::Payload> waiting;
        std::size_t written = 0;
        std::size_t answerLimit = SIZE_MAX;
        std::shared_ptr<net::SerializedGameState> firstState;
    };

    /// Joins as the product does: the seat from the game service, the socket, the match scene and its match.
    void join(const EditionGame& game) {
        const auto join = std::make_shared<match::JoinOnlineMatchCommand>(sessionOf(game), false,
                                                                          core::ScenarioID::New().ToString(), 0);
        ASSERT_TRUE(RunToEnd(join));
        ASSERT_TRUE(join->Status().Succeeded()) << join->Status().ToString();
        // The start changes to the match scene and then makes the match there.
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(provider->Match); }, 30));
        ASSERT_TRUE(StepUntil([&] { return match::EntitiesProvider::Find()->Initialized(); }, 30));
    }

    /// The mirror as lines, against those of a state.
    static std::pair<std::string, std::string> compared(const net::SerializedGameState& state) {
        const auto entities =
            std::dynamic_pointer_cast<match::SimpleEntities>(match::EntitiesProvider::Find()->Entities());
        return {MirrorText(entities ? entities->Playmat : nullptr), MirrorText(state)};
    }

    /// The match ended at `GameEnded`, kept by the model, with the server's scores.
    void expectEnded(EditionGameHost& host, const EditionGame& game) {
        ASSERT_TRUE(host.match->Ended());
        const match::GameEnded& ended = *model->MatchEnd->GameEndedMessage();
        const EditionResults& results = *host.match->Results;
        EXPECT_EQ(ended.winnerList, results.winners);
        EXPECT_EQ(ended.draw, results.scores[0].second == results.scores[1].second);
        EXPECT_EQ(ended.gameID, game.id);
        EXPECT_EQ(host.refused, 0);
    }

    TestAuthority authority;
    EditionDirectory directory;
    core::AccountID ash = core::AccountID::New();
    std::string ashToken = directory.IssueToken(ash, "Ash");
    EditionGameService service{directory, ServerTls{authority.Issue()}};
    EditionGameServer server{directory, ServerTls{authority.Issue()}, 31};
};

TEST_F(EditionClientTest, TheOnlineMatchJoinsOverTlsBuildsItsMirrorFromTheStateAndEndsWithTheServersScores) {
    const EditionGame game = startedGame(4);
    ASSERT_TRUE(StepUntil([&] { return server.HostOf(game.id) != nullptr; }, 10));
    EditionGameHost& host = *server.HostOf(game.id);
    SeededPlayer player(*this, host, 31);
    join(game);

    // The state that opens the match becomes the mirror, as the server holds it for the player.
    ASSERT_TRUE(player.firstState);
    const auto [mirrored, held] = compared(*player.firstState);
    EXPECT_EQ(mirrored, held);
    const auto entities = std::dynamic_pointer_cast<match::SimpleEntities>(match::EntitiesProvider::Find()->Entities());
    ASSERT_TRUE(entities);
    EXPECT_EQ(entities->PlayerAccounts, player.firstState->PlayerAccounts);
    // The edition's configurator saw the playmat once and each player by its seat.
    const auto configurator = core::Finder::FindOrThrow<EditionMessageConsumer>()->configurator;
    ASSERT_TRUE(configurator);
    EXPECT_EQ(configurator->playmats, 1);
    ASSERT_EQ(configurator->playersBySeat.size(), entities->Players.size());
    for (std::size_t index = 0; index < entities->Players.size(); ++index)
        EXPECT_EQ(configurator->playersBySeat[index], entities->Players[index]->EntityID) << index;
    ASSERT_TRUE(model->GetPlayer());
    EXPECT_EQ(model->GetPlayer()->OwningPlayerID, ash);

    // While the first offer waits, a numbered frame that is not JSON comes between two elements.
    ASSERT_TRUE(PlayUntil([&] { return !player.waiting.empty(); }, 60));
    server.Inject(game.id, ash, "{not json");
    // The next frame breaks off mid-way; after the second answer the link is cut again.
    server.CutAfter(7);
    bool outage = false;
    ASSERT_TRUE(PlayUntil(
        [&] {
            player.Answer();
            if (!outage && host.answers.size() == 2) {
                outage = true;
                server.CutNow();
            }
            return model->MatchEnd->Ready();
        },
        600))
        << host.answers.size() << " answers, ended " << host.match->Ended();
    expectEnded(host, game);
    EXPECT_GE(server.Connections().Rejoins(), 2) << "the client rejoined fast after each cut";
    // A write that meets a cut link says so; how often depends on when the cut comes.
    Logged::Take("Broken pipe");
    EXPECT_EQ(server.Connections().Joins(), 1);
    // Logged again only if a cut took its acknowledgement, and the server sent it again.
    EXPECT_GE(Logged::Take("The body is not JSON"), 1) << "logged, and passed over";
    EXPECT_EQ(host.answers.size(), player.seat.answers.size()) << "each answer reached the match once";
    EXPECT_EQ(host.answers.size(), 4U);
}

TEST_F(EditionClientTest, TheModelsRejoinReloadsTheMatchFromTheServersStateAndTheOfferThatWaits) {
    const EditionGame game = startedGame(4);
    ASSERT_TRUE(StepUntil([&] { return server.HostOf(game.id) != nullptr; }, 10));
    EditionGameHost& host = *server.HostOf(game.id);
    SeededPlayer player(*this, host, 37);
    player.answerLimit = 1;
    join(game);
    // The second answer waits: the match holds its offer open.
    ASSERT_TRUE(PlayUntil([&] { return player.Answer(), player.seat.answers.size() == 2; }, 60));
    ASSERT_TRUE(WaitFor([&] { return host.answers.size() == 1; }));
    const auto before = host.match->StateFor(ash);
    const engine::Ref<EditionOnlineMatch> first = provider->Match;
    const std::shared_ptr<match::Entities> firstMirror = match::EntitiesProvider::Find()->Entities();

    const auto rejoin = model->ReJoinOnlineMatch(sessionOf(game), 0);
    ASSERT_TRUE(RunToEnd(rejoin));
    ASSERT_TRUE(rejoin->Status().Succeeded()) << rejoin->Status().ToString();
    ASSERT_TRUE(PlayUntil(
        [&] {
            const auto entities = core::Finder::TryFind<match::EntitiesProvider>();
            return provider->Match && provider->Match != first && entities && entities->Initialized() &&
                   entities->Entities() != firstMirror;
        },
        30));
    const auto [mirrored, held] = compared(*before);
    EXPECT_EQ(mirrored, held) << "the reload's mirror is the state the server holds";
    // The reload rejoins; on a loaded machine a pong that comes late in engine time may add a fast rejoin of its own.
    EXPECT_GE(server.Connections().Rejoins(), 1);

    player.answerLimit = SIZE_MAX;
    ASSERT_TRUE(PlayUntil([&] { return player.Answer(), model->MatchEnd->Ready(); }, 600))
        << host.answers.size() << " answers, ended " << host.match->Ended() << " seat " << player.seat.answers.size()
        << " written " << player.written << " connections " << server.Connections().Connections() << " rejoins "
        << server.Connections().Rejoins() << " queued "
        << server.Connections().Queued(EditionGameServer::StreamOf(game.id, ash)) << " acked "
        << server.Connections().Acknowledged(EditionGameServer::StreamOf(game.id, ash));
    expectEnded(host, game);
    EXPECT_EQ(host.answers.size(), 4U) << "the waiting offer was answered over the new connection";
}

}  // namespace
}  // namespace kvr::testing
