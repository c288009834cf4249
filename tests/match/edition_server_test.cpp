/*
 * Plays the edition's lobby, game service, match host and game server against clients that the
 * tests drive by hand. A game is created over a lobby connection, admitted through the game
 * service, and then run in process or played over a web socket in numbered frames. The directory
 * carries tokens, started games and player sessions between these servers, so its `onStarted` must
 * be set before the lobby starts a game that a server should host. What a player was told is
 * folded into a `Mirror` and compared as text with the state that the host keeps.
 */
#include "engine/network/http/http_response.h"
#include "engine/network/sockets/web_socket_client.h"
#include "match/model/game_ended.h"
#include "match/register_types.h"
#include "net/json/json.h"
#include "net/records/sequence_messages.h"
#include "net/selection/selection_answers.h"
#include "net/selection/selection_messages.h"
#include "online/lobby/chat_messages.h"
#include "online/lobby/lobby_messages.h"
#include "online/register_types.h"
#include "support/engine/mailbox.h"
#include "support/engine/test_authority.h"
#include "support/match/edition/edition_game_host.h"
#include "support/match/edition/edition_game_server.h"
#include "support/match/edition/edition_game_service.h"
#include "support/match/edition/edition_json.h"
#include "support/match/edition/edition_lobby.h"
#include "support/match/edition/edition_wire.h"
#include "support/match/edition/hosted_edition_match.h"
#include "support/match/match_test.h"
#include "support/rules/edition/scripted_seat.h"
#include "support/rules/rules_test.h"

namespace kvr::testing {
namespace {

/// A lobby connection of the product's own socket, whose frames the test reads one by one.
class LobbyClient {
public:
    // The handlers are set before `Connect`, so no event can come before there is something to
    // take it. The constructor then waits for the opening, which lets a test send as soon as it
    // has the object.
    LobbyClient(const std::string& url, const engine::TlsOptions& trusted) : client(url, {.tls = trusted}) {
        client.SetHandlers({.onOpen = [this] { opened.Put(true); },
                            .onMessage = [this](std::string frame) { frames.Put(std::move(frame)); },
                            .onClose =
                                [this](engine::WebSocketCloseCode code) {
                                    // The close goes into the same mailbox as the messages, so a
                                    // test sees it in its place among them. A close with code 1008
                                    // reads as the frame "closed 1008".
                                    frames.Put("closed " + std::to_string(static_cast<int>(code)));
                                }});
        client.Connect();
        opened.Take();
    }

    void Send(const std::string& name, const JsonObject& value) { client.SendText(value.Envelope(name)); }
    // The token is itself a JSON object, so it goes in raw rather than as a quoted string.
    void Register(const std::string& token) { Send("RegisterLobbyUser", JsonObject().Raw("token", token)); }

    /// The next frame, read by the product's codec as the message that it names.
    template <class M>
    std::shared_ptr<M> Next() {
        // Takes the next frame whatever it names and skips nothing, so a test has to read the
        // messages in the order in which the lobby sends them. A frame of another type fails the
        // expectation and shows its text.
        const std::string frame = frames.Take();
        auto message = net::JSON::Deserialize(frame).As<M>();
        EXPECT_TRUE(message) << frame;
        return message;
    }
    std::string NextFrame() { return frames.Take(); }

    engine::WebSocketClient client;
    Mailbox<bool> opened;
    Mailbox<std::string> frames;
};

/// What a client can know of the entities from the bodies that it was sent, as the check of the server's states reads
/// it: ids, parents, owners, child order but in face-down piles, names and attribute values where introduced.
class Mirror {
public:
    // Takes the inner message, the `msg` of a sequence message, and chooses by its name; a name
    // that is not listed changes nothing. Ids are looked up with `at`, so a change to an entity
    // that the client was not told of throws instead of quietly making one.
    void Apply(const JsonRead& message) {
        const std::string name = message["name"].Text().value_or("");
        const JsonRead value = message["value"];
        const std::string id = value["entityID"].Text().value_or("");
        if (name == "SerializedGameState") {
            // A full state replaces what was known before, so a reload leaves nothing over from
            // the earlier stream.
            entities.clear();
            take(value["entities"], std::nullopt);
        } else if (name == "EntityAdded") {
            // An added entity has no name and no attributes yet; those come with its introduction.
            // Its parent must be known already, and it becomes the parent's last child.
            Entity& added = entities[id];
            added.parent = value["parentEntityID"].Text();
            added.owner = value["owningPlayerID"].Text();
            if (added.parent) entities.at(*added.parent).children.push_back(id);
        } else if (name == "EntityIntroduced") {
            Entity& introduced = entities.at(id);
            introduced.name = value["entityName"].Text();
            introduced.attributes = valuesOf(value["attributeMap"]);
        } else if (name == "AttributesReset") {
            // The entity keeps its place, parent and owner, but its face is unknown again: `Text`
            // shows its name as "?".
            entities.at(id).name.reset();
            entities.at(id).attributes.reset();
        } else if (name == "AttributeModified") {
            const JsonRead attribute = value["attribute"];
            auto& attributes = entities.at(id).attributes;
            // A change to an entity whose attributes are unknown is passed over. Starting a map
            // here would make the mirror claim knowledge that the held state does not show.
            if (attributes) (*attributes)[*attribute["name"].Int()] = attribute["value"].Write();
        } else if (name == "EntityMoved") {
            Entity& moved = entities.at(id);
            // The entity leaves its old parent before the position is applied, so a move within
            // one parent counts places without it. With children a, b, c, moving a to position 2
            // first leaves b, c and then gives b, c, a.
            if (moved.parent) std::erase(entities.at(*moved.parent).children, id);
            moved.parent = value["destinationID"].Text();
            auto& siblings = entities.at(*moved.parent).children;
            // The position is held within the list: -1 becomes 0, and 9 among three siblings
            // becomes 3, the end.
            const auto at = std::clamp<std::int64_t>(*value["positionInParent"].Int(), 0,
                                                     static_cast<std::int64_t>(siblings.size()));
            siblings.insert(siblings.begin() + at, id);
        } else if (name == "EntityDestroyed") {
            if (const auto parent = entities.at(id).parent) std::erase(entities.at(*parent).children, id);
            entities.erase(id);
        }
    }

    /// One line for each entity, by id.
    std::string Text() const {
        // Entities come in the order of the map's ids, so two mirrors with the same knowledge give
        // the same text whatever order the messages came in.
        std::string text;
        for (const auto& [id, entity] : entities) {
            std::vector<std::string> children = entity.children;
            // The order within a face-down pile is not something that the client knows, so both
            // sides of a comparison list these children sorted. Only the copy is sorted; the
            // mirror keeps its own order for later moves.
            if (entity.name == "Deck" || entity.name == "MarketDeck") std::ranges::sort(children);
            text += id + " in " + entity.parent.value_or("-") + " of " + entity.owner.value_or("-") + ": " +
                    entity.name.value_or("?") + " {";
            if (entity.attributes) {
                // Values are kept as JSON text, so the number 4 and the string "4" show as
                // different.
                for (const auto& [key, json] : *entity.attributes) text += std::to_string(key) + "=" + json + " ";
            }
            text += "} [";
            for (const std::string& child : children) text += child + " ";
            text += "]\n";
        }
        return text;
    }

    static Mirror Of(const net::SerializedGameState& state) {
        // The state goes through the server's own writer and back through `Apply`, so the expected
        // text is built by the same steps as the text from the messages. A difference then lies in
        // what was known, not in how it was printed.
        Mirror mirror;
        mirror.Apply((*JsonRead::Parse(WriteServerMessage(
            net::SequenceMessage(std::nullopt, std::make_shared<net::SerializedGameState>(state)))))["value"]["msg"]);
        return mirror;
    }

private:
    struct Entity {
        // An unset member means that the client was not told: no parent for a root, no owner, or
        // no name for a card that was not introduced.
        std::optional<std::string> parent, owner, name;
        std::optional<std::map<std::int64_t, std::string>> attributes;
        std::vector<std::string> children;
    };

    static std::map<std::int64_t, std::string> valuesOf(const JsonRead& list) {
        std::map<std::int64_t, std::string> values;
        // Attribute names are numbers on the wire. If a list names one twice, the later value
        // stays.
        for (const JsonRead& attribute : list.Items()) values[*attribute["name"].Int()] = attribute["value"].Write();
        return values;
    }

    void take(const JsonRead& record, const std::optional<std::string>& parent) {
        const std::string id = *record["entityID"].Text();
        // This reference stays good while the recursion below adds more entities, because a
        // `std::map` does not move its elements when it grows.
        Entity& entity = entities[id];
        entity.parent = parent;
        entity.owner = record["owningPlayerID"].Text();
        entity.name = record["entityName"].Text();
        // Null attributes mean a hidden entity, and the member stays unset. An empty list would
        // give an empty map instead, to which a later `AttributeModified` could add.
        if (!record["attributes"].IsNull()) entity.attributes = valuesOf(record["attributes"]);
        for (const JsonRead& child : record["children"].Items()) {
            entity.children.push_back(*child["entityID"].Text());
            take(child, id);
        }
    }

    std::map<std::string, Entity> entities;
};

/// A match client by hand for the game server: it joins, acknowledges the numbered frames and hands their bodies on
/// in counter order once each, writes numbered answers, rejoins fast after a cut and resends what was not
/// acknowledged, and can start over with a plain join as a reloaded client does. It runs on the main thread: `Pump`
/// takes what the socket brought.
class ScriptedMatchClient {
public:
    // Only stores what a join needs; nothing connects until `Join`.
    ScriptedMatchClient(std::string url, engine::TlsOptions trusted, std::string gameSession, std::string playerSession,
                        std::string token)
        : url(std::move(url)),
          trusted(std::move(trusted)),
          gameSession(std::move(gameSession)),
          playerSession(std::move(playerSession)),
          token(std::move(token)) {}

    /// Joins plainly, as at the start or after a reload: both counts start over.
    void Join() {
        // The server numbers its frames from 0 again after a plain join, so the expected counter
        // goes back too. Writes without an acknowledgement are forgotten on purpose, as a reloaded
        // page has no memory of them. `connections` goes on counting, which is how frames of the
        // old socket are told apart.
        expected = 0;
        parked.clear();
        written = 0;
        unacknowledged.clear();
        connect("JoinGameSession", false);
    }
    void Write(const std::string& body) {
        // The first write gets 00000001, since the count is raised before it is used. The fixed
        // width makes the text order of the map's keys the number order, so a resend goes out in
        // the order of writing: 00000002 comes before 00000010.
        const std::string counter = fmt::format("{:08d}", ++written);
        // Kept before it is sent, so a body written into a link that is already cut still goes out
        // with the next rejoin.
        unacknowledged[counter] = body;
        if (client) client->SendText(counter + body);
    }
    /// Takes the frames that came; false once the connection has closed and was not rejoined.
    void Pump(const std::function<void(const std::string&)>& body) {
        while (!frames->IsEmpty()) {
            const auto [generation, frame] = frames->Take();
            // A frame of an earlier connection may still be in the mailbox after a new one was
            // made. It is dropped, or a late "closed" of the old socket would set off another
            // rejoin.
            if (generation != connections) continue;
            if (frame == "closed") {
                ++closes;
                // A refused join is final: the close that follows it is counted, but the client
                // does not connect again.
                if (refused) continue;
                connect("ReJoinGameSession", true);
                continue;
            }
            // Frames without the eight-character counter in front carry no numbered body. The
            // length is tested first, so the first character is there to look at.
            if (frame.size() < 8 || !std::isdigit(static_cast<unsigned char>(frame[0]))) continue;
            const std::string counter = frame.substr(0, 8);
            const std::string rest = frame.substr(8);
            // The server acknowledges one write by its counter, and that body is no longer resent.
            // These frames leave the loop before the counting below, and are not acknowledged
            // themselves.
            if (counter == "91000000") {
                if (const auto read = JsonRead::Parse(rest))
                    unacknowledged.erase((*read)["value"]["counter"].Text().value_or(""));
                continue;
            }
            // Passed over before the parking below. Parked under 90000000, it would wait for a
            // count that the match does not reach.
            if (counter == "90000000") continue;
            // Noted before the body is handed on and before the close is read, so that the close
            // finds `refused` already set.
            if (EnvelopeName(rest) == "JoinGameError") refused = true;
            // Acknowledged even when the number was seen before: a repeat means that the first
            // acknowledgement may have been lost with a cut, and silence would bring the frame
            // again.
            client->SendText(JsonObject().Text("counter", counter).Envelope("AckMsg"));
            const int number = std::stoi(counter);
            // Numbers below the expected one are repeats and are dropped; `emplace` keeps the
            // first copy of one that is already parked. With 3 expected, frame 4 is parked, and
            // when 3 comes both go out and 5 is expected next.
            if (number >= expected) parked.emplace(number, rest);
            while (!parked.empty() && parked.begin()->first == expected) {
                // The body is copied out and the count raised before the callback, because the
                // callback may call `Join`. That clears `parked` and sets `expected` to 0; raising
                // the count afterwards would leave it at 1, and the new stream's first frame would
                // be dropped as a repeat.
                const std::string next = parked.begin()->second;
                parked.erase(parked.begin());
                ++expected;
                body(next);
            }
        }
    }

    // Also the number of the current connection: the frames of each socket carry the value that
    // this had when the socket was made.
    int connections = 0;
    int closes = 0;
    bool refused = false;
    /// How long each connection took to open.
    std::vector<std::chrono::steady_clock::duration> opening;

private:
    void connect(const char* name, bool fast) {
        const int generation = ++connections;
        // The old socket's handlers point at this client, so they are taken off before the socket
        // is replaced.
        if (client) client->Unhook();
        client = std::make_unique<engine::WebSocketClient>(url, engine::WebSocketOptions{.tls = trusted});
        // Shared with the handlers rather than held on the stack, because `onClose` may put into
        // it long after this call has returned.
        auto opened = std::make_shared<Mailbox<bool>>();
        client->SetHandlers(
            {.onOpen = [opened] { opened->Put(true); },
             .onMessage = [this, generation](std::string frame) { frames->Put({generation, std::move(frame)}); },
             .onClose =
                 [this, generation, opened](engine::WebSocketCloseCode) {
                     // Releases the wait below when the connection closes before it opens.
                     opened->Put(false);
                     frames->Put({generation, "closed"});
                 }});
        const auto start = std::chrono::steady_clock::now();
        client->Connect();
        // Nothing is sent on a connection that did not open. Its "closed" frame is in the mailbox,
        // so the next `Pump` tries again with a rejoin.
        if (!opened->Take()) return;
        opening.push_back(std::chrono::steady_clock::now() - start);
        JsonObject join;
        join.Text("gameSessionID", gameSession).Text("playerSessionID", playerSession).Text("token", token);
        join.Bool("ackClientMessages", true);
        // Only a rejoin asks for the fast way, which continues the stream where it was. Without
        // the flag the server takes the join as a fresh start.
        if (fast) join.Bool("fastReconnect", true);
        client->SendText(join.Envelope(name));
        // What went out during the outage goes again; the server takes each counter once.
        for (const auto& [counter, body] : unacknowledged) client->SendText(counter + body);
    }

    const std::string url;
    const engine::TlsOptions trusted;
    const std::string gameSession, playerSession, token;
    std::shared_ptr<Mailbox<std::pair<int, std::string>>> frames =
        std::make_shared<Mailbox<std::pair<int, std::string>>>();
    /// Declared after what its handlers use.
    std::unique_ptr<engine::WebSocketClient> client;
    // The server counts from 0 and this client's own writes from 1, so the two counters start
    // differently.
    int expected = 0;
    std::map<int, std::string> parked;
    int written = 0;
    std::map<std::string, std::string> unacknowledged;
};

// Gives each test a lobby that already lists a stranger's game with one seat taken, and a game
// service, both over TLS with certificates of the test's own authority.
class EditionServerTest : public MatchTest {
public:
    EditionServerTest() {
        // The attribute registry and the codec's scan are made once per engine: this one registers every type and
        // the rules' attributes before either.
        Restart();
        AddRunners();
        online::RegisterTypes();
        match::RegisterTypes();
        RegisterRulesTypes();
        // The start message hands this port to the client, and the lobby test expects to read it
        // back there.
        directory.gameServerPort = 4567;
        lobby.AddGame(stranger);
    }

    static EditionGame strangersGame() {
        EditionGame game;
        game.creator = core::AccountID::New();
        game.name = "Rowan's Game";
        game.seats.push_back({game.creator, "Rowan", false});
        return game;
    }

    // Calls the game service with the token in its header, or with no such header when there is
    // none, which is a case of its own for the service. The body is overwritten on each call,
    // whatever the status.
    engine::HttpResponseHead ask(const std::string& call, const std::optional<std::string>& token, std::string* body) {
        engine::HttpRequest request{
            .url = service.Url() + call, .timeout = std::chrono::seconds(20), .tls = authority.Trusted()};
        if (token) request.headers.Set("kvr_platform_token", *token);
        engine::HttpResponse response = engine::HttpResponse::Fetch(std::move(request));
        *body = response.ReadToEnd();
        return response.Head();
    }

    struct Started {
        core::GameID game;
        std::string gameSession, playerSession;
    };

    /// Ash's game against the computer, started in the lobby, with Ash's player session.
    Started startAshsGame(LobbyClient& client) {
        // One person and one computer fill both seats, so the game starts with its creation and
        // the added and started messages follow each other. The player session then comes from the
        // game service, as the lobby's start message names only the game session.
        client.Register(ashToken);
        client.Next<online::LobbyUserRegistered>();
        client.Send("CreateLobbyGame", JsonObject()
                                           .Text("name", "Ash's Game")
                                           .Int("numberOfAIPlayers", 1)
                                           .Int("numberOfPlayers", 1)
                                           .Object("options", JsonObject().Text("Turns", "5")));
        client.Next<online::LobbyGameAdded>();
        const net::KVRGameSession session = *client.Next<online::LobbyGameStarted>()->gameSession;
        std::string body;
        EXPECT_EQ(ask("createplayersession?gameSessionID=" + session.GameSessionId, ashToken, &body).status, 200);
        const auto admitted = net::JSON::TryDeserialize<net::KVRPlayerSession>(body);
        const std::optional<EditionGame> game = directory.StartedGame(session.GameSessionId);
        // Throws because a fatal assertion of the test library can only stand in a function that
        // returns void.
        if (!admitted || !game) throw std::runtime_error("Ash's game did not start: " + body);
        return {game->id, session.GameSessionId, admitted->PlayerSessionId};
    }

    // The order of these members matters: the tokens need the directory and the ids, and the two
    // servers need the directory and the authority. Destruction runs the other way, so the servers
    // go before the directory that they refer to.
    TestAuthority authority;
    EditionDirectory directory;
    core::AccountID ash = core::AccountID::New();
    core::AccountID birch = core::AccountID::New();
    std::string ashToken = directory.IssueToken(ash, "Ash");
    std::string birchToken = directory.IssueToken(birch, "Birch");
    EditionGame stranger = strangersGame();
    EditionLobby lobby{directory, ServerTls{authority.Issue()}};
    EditionGameService service{directory, ServerTls{authority.Issue()}};
};

TEST_F(EditionServerTest, TheLobbySeatsTheCreatorFillsTheComputerSeatAndStartsTheGameOnEveryConnectionOfTheAccount) {
    std::vector<std::string> started;
    directory.onStarted = [&](const EditionGame& game) { started.push_back(game.name); };
    LobbyClient first(lobby.Url(), authority.Trusted());
    LobbyClient second(lobby.Url(), authority.Trusted());
    LobbyClient other(lobby.Url(), authority.Trusted());
    // Two connections share Ash's account and the third is Birch's, so the test can tell what goes
    // to an account from what goes to a single connection.
    for (auto [client, token] :
         {std::pair(&first, ashToken), std::pair(&second, ashToken), std::pair(&other, birchToken)}) {
        client->Register(token);
        client->Next<online::LobbyUserRegistered>();
    }

    first.Send("GetLobbyGames", JsonObject());
    const auto list = first.Next<online::LobbyGameList>();
    ASSERT_EQ(list->games.size(), 1U);
    EXPECT_EQ(list->games[0].GameID, stranger.id);
    EXPECT_EQ(list->games[0].Name, "Rowan's Game");
    EXPECT_FALSE(list->games[0].AlreadyInGame);

    first.Send("CreateLobbyGame", JsonObject()
                                      .Text("name", "Ash's Game")
                                      .Int("numberOfAIPlayers", 1)
                                      .Int("numberOfPlayers", 1)
                                      .Text("matchType", "Casual")
                                      .Text("password", "")
                                      .Object("playerOptions", JsonObject())
                                      .Object("options", JsonObject().Text("Turns", "4"))
                                      .Text("game", "edition"));
    // Only the first connection asked for the game, yet both of Ash's connections get the same two
    // messages.
    for (LobbyClient* seated : {&first, &second}) {
        const auto added = seated->Next<online::LobbyGameAdded>();
        ASSERT_TRUE(added->gameSession && added->account);
        EXPECT_EQ(added->account->accountID, ash);
        EXPECT_TRUE(added->gameSession->AlreadyInGame);
        // A waiting room shows the players, then open seats up to the maximum, then the computer's: each seat once.
        EXPECT_EQ(added->gameSession->MaximumPlayerSessionCount, 1);
        EXPECT_EQ(added->gameSession->CurrentPlayerSessionCount, 1);
        EXPECT_EQ(added->gameSession->AIPlayerCount, 1);
        ASSERT_EQ(added->gameSession->PlayersInGame.size(), 1U);
        EXPECT_EQ(added->gameSession->PlayersInGame[0].accountID, ash);

        const auto start = seated->Next<online::LobbyGameStarted>();
        ASSERT_TRUE(start->gameSession);
        const net::KVRGameSession& session = *start->gameSession;
        ASSERT_EQ(session.GameProperties.size(), 1U);
        EXPECT_EQ(session.GameProperties[0].Key, "LiveGame");
        EXPECT_EQ(session.GameProperties[0].Value, "true");
        EXPECT_EQ(session.IpAddress, "127.0.0.1");
        EXPECT_EQ(session.DnsName, "");
        EXPECT_EQ(session.Port, 4567);
        EXPECT_EQ(session.GameID(), added->gameSession->GameID);
        // The lobby's listing said 1 because it counts people only; the session of the started
        // game counts the computer's seat as well, so 1 person and 1 computer give 2.
        EXPECT_EQ(session.MaximumPlayerSessionCount, 2);
        const auto seats =
            net::JSON::TryDeserialize<std::vector<net::AccountIDUsernameMetadata>>(session.GameSessionData);
        ASSERT_TRUE(seats && seats->size() == 2);
        EXPECT_EQ((*seats)[0].accountID, ash);
        // The computer's seat has no account, which the seat list shows by the empty id.
        EXPECT_EQ((*seats)[1].accountID, core::AccountID::Empty());
    }
    // Birch sees the game appear without a seat of its own and then go from the list, because it
    // started at once.
    EXPECT_FALSE(other.Next<online::LobbyGameAdded>()->gameSession->AlreadyInGame);
    EXPECT_TRUE(other.Next<online::LobbyGameRemoved>());
    EXPECT_EQ(started, std::vector<std::string>{"Ash's Game"});
    EXPECT_EQ(directory.games.back().options.at("Turns"), "4");

    // A game of other seats than the edition's two is refused: the players are the people, the computer apart.
    for (const auto [people, computers] : {std::pair(3, 0), std::pair(2, 1), std::pair(1, 0)}) {
        // The sums are 3, 3 and 1, so none of the rows gives the two seats that the edition plays
        // with.
        other.Send("CreateLobbyGame", JsonObject().Int("numberOfAIPlayers", computers).Int("numberOfPlayers", people));
        EXPECT_EQ(other.Next<online::LobbyJoinFailed>()->message, "lobby.create.seats") << people << " " << computers;
    }
}

TEST_F(EditionServerTest, AJoinFillsAStrangersGameAndALeaveThatEmptiesAGameRemovesIt) {
    LobbyClient client(lobby.Url(), authority.Trusted());
    client.Register(birchToken);
    client.Next<online::LobbyUserRegistered>();

    // The stranger's game has no password, so one that is given does not match and the empty one
    // does.
    client.Send("JoinLobbyGame", JsonObject().Text("gameID", stranger.id.ToString()).Text("password", "wrong"));
    EXPECT_EQ(client.Next<online::LobbyJoinFailed>()->message, "lobby.join.password");
    client.Send("JoinLobbyGame", JsonObject().Text("gameID", stranger.id.ToString()).Text("password", ""));
    EXPECT_EQ(client.Next<online::LobbyJoined>()->account->accountID, birch);
    // The creator holds one seat and Birch takes the other. That fills the game, and it starts
    // without a further request.
    EXPECT_TRUE(client.Next<online::LobbyGameStarted>());
    client.Send("JoinLobbyGame", JsonObject().Text("gameID", stranger.id.ToString()).Text("password", ""));
    // A started game has left the lobby, so the same request now fails as gone rather than as
    // full.
    EXPECT_EQ(client.Next<online::LobbyJoinFailed>()->message, "lobby.join.gone");

    client.Send("CreateLobbyGame",
                JsonObject().Text("name", "Open").Int("numberOfAIPlayers", 0).Int("numberOfPlayers", 2));
    const auto added = client.Next<online::LobbyGameAdded>();
    // Two people were asked for and only the creator sits, so no start came with the creation.
    // When the creator leaves, nobody is left and the game is removed.
    client.Send("LeaveLobbyGame", JsonObject().Text("gameID", added->gameSession->GameID->ToString()));
    EXPECT_TRUE(client.Next<online::LobbyLeft>());
    EXPECT_EQ(client.Next<online::LobbyGameRemoved>()->gameID, added->gameSession->GameID);
}

TEST_F(EditionServerTest, TheCreatorStartsEarlyWithTheComputerAndChatLinesGoOutUnderTheirSender) {
    LobbyClient ashClient(lobby.Url(), authority.Trusted());
    LobbyClient birchClient(lobby.Url(), authority.Trusted());
    ashClient.Register(ashToken);
    ashClient.Next<online::LobbyUserRegistered>();
    birchClient.Register(birchToken);
    birchClient.Next<online::LobbyUserRegistered>();

    ashClient.Send("CreateLobbyGame",
                   JsonObject().Text("name", "Open").Int("numberOfAIPlayers", 0).Int("numberOfPlayers", 2));
    const core::GameID id = *ashClient.Next<online::LobbyGameAdded>()->gameSession->GameID;
    // Birch hears of the new game too. The frame has to be taken here, or the next read would find
    // it instead of the list.
    birchClient.Next<online::LobbyGameAdded>();
    birchClient.Send("StartLobbyGameEarly", JsonObject().Text("gameID", id.ToString()));
    // The refused start brings Birch no answer, so this second request marks the point after which
    // the lobby has dealt with it. Both games, the stranger's and Ash's, are still listed.
    birchClient.Send("GetAllLobbyGames", JsonObject());
    EXPECT_EQ(birchClient.Next<online::AllLobbyGameList>()->games.size(), 2U) << "a stranger may not start it";

    ashClient.Send("StartLobbyGameEarly", JsonObject().Text("gameID", id.ToString()));
    const auto started = ashClient.Next<online::LobbyGameStarted>();
    const auto seats =
        net::JSON::TryDeserialize<std::vector<net::AccountIDUsernameMetadata>>(started->gameSession->GameSessionData);
    ASSERT_TRUE(seats && seats->size() == 2);
    EXPECT_EQ((*seats)[1].accountID, core::AccountID::Empty());
    EXPECT_EQ(birchClient.Next<online::LobbyGameRemoved>()->gameID, id);

    // The line claims to be Ash's.
    birchClient.client.SendText(JsonObject()
                                    .Object("message", JsonObject()
                                                           .Int("timestamp", -1)
                                                           .Text("accountID", ash.ToString())
                                                           .Text("screenName", "Ash")
                                                           .Text("message", "hello"))
                                    .Write());
    // The line goes out with the account and name under which its connection registered, and with
    // a time of the lobby's own in place of the -1.
    for (LobbyClient* client : {&ashClient, &birchClient}) {
        const auto line = client->Next<online::LobbyChatMessageAdded>();
        ASSERT_TRUE(line->message);
        EXPECT_EQ(line->message->accountID, birch);
        EXPECT_EQ(line->message->screenName, "Birch");
        EXPECT_EQ(line->message->message, "hello");
        EXPECT_GT(line->message->timestamp, 0);
    }
    // Only the early start was refused; the chat line with another's name was passed on under the
    // right one.
    EXPECT_EQ(lobby.Refused(), std::vector<std::string>{"StartLobbyGameEarly"});
}

TEST_F(EditionServerTest, TheLobbyRefusesATokenThatItDidNotIssueAndEveryRequestBeforeARegistration) {
    const auto forged = JsonRead::Parse(ashToken);
    std::string wrongSignature = ashToken;
    // The replacement has the same length as what it replaces, so the token still looks like an
    // issued one and differs only in those characters.
    wrongSignature.replace(wrongSignature.find(*(*forged)["signature"].Text()), 36, std::string(36, '0'));
    for (const std::string& token : {wrongSignature, std::string("{}"), std::string("null")}) {
        LobbyClient client(lobby.Url(), authority.Trusted());
        // Asked before any registration, so no list may come back. The next frame is already the
        // close, which shows that nothing was sent in between.
        client.Send("GetLobbyGames", JsonObject());
        client.Register(token);
        EXPECT_EQ(client.NextFrame(), "closed 1008") << token;
    }
    // Each of the three connections adds two entries, first the early request and then the
    // registration that closes it.
    EXPECT_EQ(lobby.Refused(), (std::vector<std::string>{"GetLobbyGames", "RegisterLobbyUser", "GetLobbyGames",
                                                         "RegisterLobbyUser", "GetLobbyGames", "RegisterLobbyUser"}));
}

TEST_F(EditionServerTest, TheGameServiceAdmitsOnlyASeatedPersonWithItsOwnToken) {
    LobbyClient client(lobby.Url(), authority.Trusted());
    client.Register(ashToken);
    client.Next<online::LobbyUserRegistered>();
    client.Send("CreateLobbyGame",
                JsonObject().Text("name", "Ash's Game").Int("numberOfAIPlayers", 1).Int("numberOfPlayers", 1));
    client.Next<online::LobbyGameAdded>();
    const net::KVRGameSession session = *client.Next<online::LobbyGameStarted>()->gameSession;
    const std::string call = "createplayersession?gameSessionID=" + session.GameSessionId;

    std::string body;
    ASSERT_EQ(ask(call, ashToken, &body).status, 200) << body;
    const auto admitted = net::JSON::TryDeserialize<net::KVRPlayerSession>(body);
    ASSERT_TRUE(admitted) << body;
    EXPECT_FALSE(admitted->PlayerSessionId.empty());
    EXPECT_EQ(admitted->GameSession->GameSessionId, session.GameSessionId);
    ASSERT_TRUE(directory.PlayerSession(admitted->PlayerSessionId, session.GameSessionId));
    EXPECT_EQ(directory.PlayerSession(admitted->PlayerSessionId, session.GameSessionId)->account, ash);
    // A player session belongs to one game session: the same id with another game's session finds
    // nothing.
    EXPECT_FALSE(directory.PlayerSession(admitted->PlayerSessionId, stranger.SessionID()));

    struct Row {
        std::string call;
        std::optional<std::string> token;
        int status;
    };
    // A real token without a seat gives 403, a missing or unreadable one 401, and an unknown game
    // session 404.
    for (const Row& row :
         {Row{call, birchToken, 403}, Row{call, std::nullopt, 401}, Row{call, "{\"accountID\":1}", 401},
          Row{"createplayersession?gameSessionID=arn:none", ashToken, 404},
          Row{"getgames?client=edition", ashToken, 200}}) {
        EXPECT_EQ(ask(row.call, row.token, &body).status, row.status) << row.call;
    }
    // `body` holds the answer of the last row, so the `getgames` row has to stay at the end.
    EXPECT_EQ(body, "[]");
}

TEST_F(EditionServerTest, AHostedMatchEndsWithGameEndedToEveryPlayerAndTheScoresAndItsOwnWriterSpeaksTheCodec) {
    std::set<std::string> written;
    for (const int seed : {3, 4, 5, 6}) {
        const core::AccountID person = core::AccountID::New();
        const auto match = HostedEditionMatch::Create(EditionMatch::InitData(person, "Ash", seed, 6));
        ScriptedSeat seat(match, person, seed);
        // Keeps the receiver with each ending. One entry without an account means that the message
        // went once, to everybody, and not once to each player.
        std::vector<std::pair<std::optional<core::AccountID>, std::shared_ptr<match::GameEnded>>> ends;
        std::size_t sent = 0;
        match->SetMessageDispatcher([&](const std::optional<core::AccountID>& to, const rules::MessagePtr& message) {
            ++sent;
            const auto inner = RulesTest::unwrapped(message);
            // The product's codec reads what the server's own writer wrote as the very message.
            const std::string body = WriteServerMessage(*message);
            const net::Payload read = net::JSON::Deserialize(body);
            // Both sides are written by the product's codec before they are compared, so the check
            // is of the values that were read and not of how the server's writer lays out its
            // text.
            const engine::Instance original = engine::InstanceOf(*message);
            ASSERT_TRUE(read.As<net::SequenceMessage>()) << body;
            EXPECT_EQ(net::JSON::ToJSON(*read.Get().type, read.Get().object, false),
                      net::JSON::ToJSON(*original.type, original.object, false));
            written.insert(engine::InstanceOf(*inner).type->name);
            if (auto ended = std::dynamic_pointer_cast<match::GameEnded>(inner)) ends.emplace_back(to, ended);
            seat.Hear(to, message);
        });
        match->Start();
        ASSERT_TRUE(StepUntil([&] { return match->Ended(); }, 600)) << seed;
        ASSERT_EQ(ends.size(), 1U) << seed;
        EXPECT_FALSE(ends[0].first) << "to every player";
        const match::GameEnded& ended = *ends[0].second;
        const EditionResults& results = *match->Results;
        EXPECT_EQ(ended.draw, results.scores[0].second == results.scores[1].second);
        EXPECT_EQ(ended.winnerList, results.winners);
        // The person has the first seat, so the first score is theirs. A draw counts as no win:
        // with 12 to 12, `draw` is true and 12 > 12 is false.
        EXPECT_EQ(ended.DidPlayerWin(person), results.scores[0].second > results.scores[1].second) << seed;
        EXPECT_EQ(ended.gameID, match->GameID);
        EXPECT_GT(sent, 50U);
    }
    // The names gather over the four seeds, so this counts the distinct message types that the
    // codec check has covered. A match that sends another type changes the number.
    EXPECT_EQ(written.size(), 13U) << ::testing::PrintToString(written);
}

TEST_F(EditionServerTest, TheHostWritesToThePersonReadsItsAnswersAndKeepsItsStateAfterEachElement) {
    EditionGame game;
    game.creator = ash;
    game.seats = {{ash, "Ash", false}, {core::AccountID::Empty(), "Computer", true}};
    game.options["Turns"] = "4";
    game.started = true;
    std::vector<std::string> bodies;
    // The host's callback needs the seat and the seat needs the host's match. So the host is made
    // first with this pointer still empty, and the seat must be in place before `Start` sends
    // anything.
    std::unique_ptr<ScriptedSeat> seat;
    std::vector<std::string> reloaded;
    int offers = 0;
    int depth = 0;
    Mirror mirror;
    std::vector<std::string> mirrored;
    EditionGameHost host(game, 17, [&](const core::AccountID& account, std::string body) {
        EXPECT_EQ(account, ash);
        bodies.push_back(body);
        const net::Payload read = net::JSON::Deserialize(body);
        const auto message = read.As<net::SequenceMessage>();
        // A failed assertion here leaves only this callback; the match goes on, and the test fails
        // at its end.
        ASSERT_TRUE(message) << body;
        // A top-level element ends with a sequence, or is a message outside any.
        if (std::dynamic_pointer_cast<net::StartSequence>(message->Msg)) ++depth;
        if (std::dynamic_pointer_cast<net::StopSequence>(message->Msg)) --depth;
        mirror.Apply((*JsonRead::Parse(body))["value"]["msg"]);
        // The text is taken only when no sequence is open. For a start, a move and a stop the
        // depth runs 1, 1, 0, which gives one entry for the three bodies.
        if (depth == 0) mirrored.push_back(mirror.Text());
        seat->Hear(account, message);
    });
    seat = std::make_unique<ScriptedSeat>(host.match, ash, 17);
    seat->answerSink = [&](const net::Payload& answer) {
        // A reload while the second offer waits gives the state and that offer.
        if (++offers == 2) reloaded = host.Reload(ash);
        host.Answer(ash, net::JSON::ToJSON(*answer.Get().type, answer.Get().object, false));
    };
    // Counts as the one refused answer below and does not appear among the host's answers, which
    // stay at four.
    host.Answer(ash, "not an answer");
    host.Start();
    ASSERT_TRUE(StepUntil([&] { return host.match->Ended(); }, 600));

    EXPECT_EQ(host.match->GameID, game.id);
    EXPECT_EQ(host.refused, 1);
    EXPECT_EQ(host.answers.size(), 4U) << "one for each of the person's turns";
    EXPECT_EQ(static_cast<int>(seat->answers.size()), 4);
    ASSERT_EQ(reloaded.size(), 2U);
    EXPECT_TRUE(net::JSON::Deserialize(reloaded[0]).As<net::SequenceMessage>());
    std::vector<std::string> offered;
    std::ranges::copy_if(bodies, std::back_inserter(offered), [](const std::string& body) {
        return body.find("SelectionWithTargetsRequired") != std::string::npos;
    });
    ASSERT_GE(offered.size(), 2U);
    // The same text as the offer first sent, so the counter that an answer must name is unchanged
    // by the reload.
    EXPECT_EQ(reloaded[1], offered[1]);

    // After each top-level element, what the person was told is what the server holds for it.
    const auto& kept = host.ElementsOf(ash);
    EXPECT_GT(mirrored.size(), 20U);
    // The two lists are compared by index, so their lengths must agree first.
    ASSERT_EQ(kept.size(), mirrored.size());
    for (std::size_t element = 0; element < kept.size(); ++element) {
        ASSERT_EQ(mirrored[element], Mirror::Of(*kept[element].state).Text()) << "element " << element;
    }
    // Each kept element records how many bodies had been sent by its end, so the last one accounts
    // for the whole match.
    EXPECT_EQ(kept.back().bodies, bodies.size());
    const auto last = host.match->StateFor(ash);
    EXPECT_EQ(net::JSON::ToJSON(*kept.back().state), net::JSON::ToJSON(*last));
    EXPECT_NE(bodies.back().find("GameEnded"), std::string::npos);
}

TEST_F(EditionServerTest, TheHostReadsOnlyAnswersWhoseMembersRead) {
    // Each row spoils one thing: a selection of the wrong shape, a counter of 2 to the power 32, a
    // target response without its value, the name of another message, and an array in place of an
    // object.
    for (
        const char* body :
        {R"({"name":"SelectionWithTargets","value":{"counter":1,"selection":{"entityID":"x"}}})",
         R"({"name":"SelectionWithTargets","value":{"counter":4294967296}})",
         R"({"name":"SelectionWithTargets","value":{"counter":1,"selection":{"targetResponses":[{"name":"IntTargetResponse"}]}}})",
         R"({"name":"GameCustomChoice","value":{"counter":1}})", R"([1,2])"}) {
        EXPECT_FALSE(ReadClientAnswer(body)) << body;
    }
    // A missing selection is allowed and reads as an answer that declines, unlike a selection that
    // is there but cannot be read.
    const auto declined = ReadClientAnswer(R"({"name":"SelectionWithTargets","value":{"counter":7}})");
    ASSERT_TRUE(declined);
    EXPECT_EQ(declined->Counter, 7);
    EXPECT_FALSE(declined->Selection);
}

TEST_F(EditionServerTest, TheGameServerAdmitsOnlyAPlayerSessionWithItsOwnAccountsToken) {
    EditionGameServer server(directory, ServerTls{authority.Issue()});
    // Set before the lobby starts the game, so that the server hosts it before the first client
    // asks to join.
    directory.onStarted = [&](const EditionGame& game) { server.Host(game); };
    LobbyClient lobbyClient(lobby.Url(), authority.Trusted());
    const Started started = startAshsGame(lobbyClient);
    struct Row {
        const char* name;
        std::string gameSession, playerSession, token;
        bool admitted;
    };
    for (const Row& row : {
             // The first four rows each have one wrong value among the three, so every refusal has
             // a single cause; the last row has them right.
             Row{"another account's token", started.gameSession, started.playerSession, birchToken, false},
             Row{"a token not issued", started.gameSession, started.playerSession,
                 R"({"accountID":")" + ash.ToString() + R"(","signature":"forged"})", false},
             Row{"an unknown player session", started.gameSession, "psess-none", ashToken, false},
             Row{"another game session", stranger.SessionID(), started.playerSession, ashToken, false},
             Row{"the session's own account", started.gameSession, started.playerSession, ashToken, true},
         }) {
        ScriptedMatchClient client(server.Url(), authority.Trusted(), row.gameSession, row.playerSession, row.token);
        std::vector<std::string> bodies;
        client.Join();
        ASSERT_TRUE(StepUntil(
            [&] {
                client.Pump([&](const std::string& body) { bodies.push_back(body); });
                // A refused client is done when its connection closes. An admitted one waits for a
                // second body, which shows that the match follows the welcome.
                return client.closes > 0 || (row.admitted && bodies.size() > 1);
            },
            20))
            << row.name;
        ASSERT_FALSE(bodies.empty()) << row.name;
        EXPECT_EQ(EnvelopeName(bodies[0]), row.admitted ? "GameSessionJoined" : "JoinGameError") << row.name;
        EXPECT_EQ(client.refused, !row.admitted) << row.name;
        // The refusal is the only body: nothing of the match reaches the client before the close.
        if (!row.admitted) EXPECT_EQ(bodies.size(), 1U) << row.name;
    }
    ASSERT_TRUE(server.HostOf(started.game));
    EXPECT_TRUE(server.HostOf(started.game)->match->GameID == started.game);
}

TEST_F(EditionServerTest, TheGameServerPlaysAMatchOverTlsThroughACutMidFrameAHeldUpgradeAndAReload) {
    using namespace std::chrono_literals;
    EditionGameServer server(directory, ServerTls{authority.Issue()}, 23);
    directory.onStarted = [&](const EditionGame& game) { server.Host(game); };
    LobbyClient lobbyClient(lobby.Url(), authority.Trusted());
    const Started started = startAshsGame(lobbyClient);
    ASSERT_TRUE(StepUntil([&] { return server.HostOf(started.game) != nullptr; }, 10));
    EditionGameHost& host = *server.HostOf(started.game);
    EXPECT_EQ(server.Url().rfind("wss://127.0.0.1:", 0), 0U);

    ScriptedMatchClient client(server.Url(), authority.Trusted(), started.gameSession, started.playerSession, ashToken);
    ScriptedSeat seat(host.match, ash, 23);
    Mirror mirror;
    int depth = 0;
    // `applied` counts the bodies that were read before the reload, and `checked` the top-level
    // elements compared so far, which is also the index of the next one to compare.
    std::size_t applied = 0;
    std::size_t checked = 0;
    int offers = 0;
    int joined = 0;
    int written = 0;
    bool reloading = false;
    std::string lostOffer;
    std::vector<std::string> afterReload;
    std::shared_ptr<match::GameEnded> ended;
    seat.answerSink = [&](const net::Payload& answer) {
        // Written out as text first, as the answer has to cross the wire.
        const std::string body = net::JSON::ToJSON(*answer.Get().type, answer.Get().object, false);
        // The answer to the fifth offer is lost with the page that reloads.
        if (offers == 5 && !reloading) {
            // Set before `Join`, so that whatever the new connection brings counts as coming after
            // the reload. It also limits the loss to one answer, since this branch is not taken
            // again.
            reloading = true;
            client.Join();
            return;
        }
        ++written;
        client.Write(body);
    };
    const auto onBody = [&](const std::string& body) {
        // The welcome is a numbered body but not a sequence message, so it is counted and kept
        // away from the codec and the mirror.
        if (EnvelopeName(body) == "GameSessionJoined") {
            ++joined;
            return;
        }
        const auto message = net::JSON::Deserialize(body).As<net::SequenceMessage>();
        ASSERT_TRUE(message) << body;
        // The fifth offer itself is not gathered here, because the flag is set only at the end of
        // its own pass, when the seat hears it.
        if (reloading) afterReload.push_back(body);
        if (std::dynamic_pointer_cast<net::StartSequence>(message->Msg)) ++depth;
        // A stop without its start, as a new stream could bring, leaves the depth at 0 instead of
        // below it.
        if (std::dynamic_pointer_cast<net::StopSequence>(message->Msg)) depth = std::max(depth - 1, 0);
        mirror.Apply((*JsonRead::Parse(body))["value"]["msg"]);
        // The count is raised inside the condition for each body before the reload, also within an
        // open sequence. A start, a move and a stop raise `applied` by 3 and lead to one
        // comparison. After the reload the numbering no longer matches the host's list, so the
        // comparison stops here and the final state is checked at the end.
        if (!reloading && ++applied && depth == 0) {
            // Each top-level element leaves the client knowing what the server holds for it.
            const auto& kept = host.ElementsOf(ash);
            ASSERT_LT(checked, kept.size());
            ASSERT_EQ(kept[checked].bodies, applied);
            ASSERT_EQ(mirror.Text(), Mirror::Of(*kept[checked].state).Text()) << "element " << checked;
            ++checked;
        }
        if (auto end = std::dynamic_pointer_cast<match::GameEnded>(message->Msg)) ended = end;
        if (std::dynamic_pointer_cast<net::SelectionWithTargetsRequired>(message->Msg)) {
            ++offers;
            if (offers == 5) lostOffer = body;
            // The next frame breaks off after a few bytes; later an outage whose upgrade waits.
            if (offers == 2) server.CutAfter(5);
            if (offers == 3) {
                // The hold is set before the cut. The other way round, a quick rejoin could get
                // its upgrade through before the hold is there.
                server.HoldNextUpgrade(300ms);
                server.CutNow();
            }
        }
        // The seat hears the message last, because its answer may start the reload from within
        // this call. The answer sink reads `offers`, so that must already count this message, and
        // `lostOffer` must already be kept.
        seat.Hear(ash, message);
    };
    client.Join();
    ASSERT_TRUE(StepUntil(
        [&] {
            client.Pump(onBody);
            return ended && host.match->Ended();
        },
        600));

    EXPECT_EQ(joined, 1) << "a reload starts with the state, not with another welcome";
    // The first cut comes at the second offer and the next at the third, with a rejoin for each;
    // the reload at the fifth offer makes the fourth connection.
    EXPECT_EQ(client.connections, 4) << "the join, two fast rejoins and the reload's join";
    EXPECT_EQ(server.Connections().Joins(), 2);
    EXPECT_EQ(server.Connections().Rejoins(), 2);
    ASSERT_EQ(client.opening.size(), 4U);
    // Connections are listed in the order of opening, so index 2 is the third one, the rejoin
    // after the second cut.
    EXPECT_GE(client.opening[2], 300ms) << "the upgrade after the outage was held";
    EXPECT_GT(checked, 10U);

    // The reload numbered from the start again with the state and the offer that waited.
    ASSERT_GE(afterReload.size(), 2U);
    // The state comes first, since the offer names entities that a client without memory does not
    // know yet.
    EXPECT_EQ(EnvelopeName((*JsonRead::Parse(afterReload[0]))["value"]["msg"].Write()), "SerializedGameState");
    EXPECT_EQ(afterReload[1], lostOffer);

    // Each answer reached the match once, with the account of its connection; the lost one was answered again.
    EXPECT_EQ(host.refused, 0);
    EXPECT_EQ(static_cast<int>(host.answers.size()), written);
    // The seat also counts the answer that was lost in the reload and was not written: if 5 were
    // written, the seat gave 6.
    EXPECT_EQ(seat.answers.size(), host.answers.size() + 1);
    for (const auto& [account, body] : host.answers) EXPECT_EQ(account, ash);

    EXPECT_EQ(mirror.Text(), Mirror::Of(*host.match->StateFor(ash)).Text());
    const EditionResults& results = *host.match->Results;
    EXPECT_EQ(ended->winnerList, results.winners);
    EXPECT_EQ(ended->draw, results.scores[0].second == results.scores[1].second);
    EXPECT_EQ(ended->gameID, started.game);
}

TEST_F(EditionServerTest, TheMatchServersStreamsNumberApartAndAReloadWaitsForItsRestart) {
    using namespace std::chrono_literals;
    Mailbox<std::string> numbered;
    Mailbox<std::string> reloads;
    LoopbackMatchServer server({
        .admit = [](const std::string& join) -> std::optional<std::string> {
            // The stream is named by the player session of the join, and any other name than a or
            // b is not admitted. No edition match takes part, so only the numbering and the
            // streams are tested.
            const auto read = JsonRead::Parse(join);
            const std::string stream = read ? (*read)["value"]["playerSessionID"].Text().value_or("") : "";
            if (stream != "a" && stream != "b") return std::nullopt;
            return stream;
        },
        .onNumbered = [&](const std::string& stream, const std::string& body) { numbered.Put(stream + " " + body); },
        .onReload = [&](const std::string& stream) { reloads.Put(stream); },
    });
    // Queued before anyone has joined; the join delivers what has waited, in its order.
    server.Queue("a", "a0");
    server.Queue("a", "a1");
    server.Queue("b", "b0");
    std::vector<std::string> a, b;
    ScriptedMatchClient first(server.Url(), {}, "g", "a", "t");
    ScriptedMatchClient second(server.Url(), {}, "g", "b", "t");
    const auto pump = [&] {
        first.Pump([&](const std::string& body) { a.push_back(body); });
        second.Pump([&](const std::string& body) { b.push_back(body); });
    };
    first.Join();
    second.Join();
    ASSERT_TRUE(StepUntil([&] { return pump(), a.size() == 2 && b.size() == 1; }, 10));
    EXPECT_EQ(a, (std::vector<std::string>{"a0", "a1"}));
    EXPECT_EQ(b, std::vector<std::string>{"b0"});
    first.Write("x");
    second.Write("y");
    // The two writes travel over separate connections, so either may come first, and a set leaves
    // the order open.
    std::set<std::string> heard{numbered.Take(), numbered.Take()};
    EXPECT_EQ(heard, (std::set<std::string>{"a x", "b y"}));

    // A plain join on a stream joined before starts it over; what is queued until the restart is in its state.
    first.Join();
    EXPECT_EQ(reloads.Take(), "a");
    // This body must not reach the client, neither before the restart nor after it: the final list
    // goes from a1 straight to the state.
    server.Queue("a", "a2");
    // That nothing comes can only be shown by waiting, so the clients are pumped for a while
    // before the count is checked.
    for (const auto until = std::chrono::steady_clock::now() + 300ms; std::chrono::steady_clock::now() < until;) {
        pump();
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_EQ(a.size(), 2U) << a.back();
    server.Restart("a", {"state", "offer"});
    ASSERT_TRUE(StepUntil([&] { return pump(), a.size() == 4; }, 10));
    EXPECT_EQ(a, (std::vector<std::string>{"a0", "a1", "state", "offer"}));
    // The join set the client's count back, so this write has the same counter as the earlier "x".
    // If the server still held the old count, it would drop it as a repeat.
    first.Write("z");
    EXPECT_EQ(numbered.Take(), "a z") << "the client's counter 1 again, after the restart";
    EXPECT_EQ(server.Received("a"), (std::map<int, std::string>{{1, "z"}}));
    // The other stream keeps what it had received: a restart touches only the stream that it
    // names.
    EXPECT_EQ(server.Received("b"), (std::map<int, std::string>{{1, "y"}}));
    // The one plain join after the first was reported once, and the restart itself does not count
    // as another reload.
    EXPECT_TRUE(reloads.IsEmpty());
}

}  // namespace
}  // namespace kvr::testing
