/*
 * Runs the edition's server as a separate program and drives it from outside: over its lobby and
 * game WebSockets, its HTTP services and its control commands. Addresses, tokens and account ids
 * come from what the started program printed, so a test starts it before anything else. A match is
 * reached by one path: register at the lobby, create a game, trade its session id for a player
 * session, then join with both ids. The last test runs a player program against the server and
 * watches its output. Each test stops the server itself and expects exit status 0.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>

#include <map>

#include "e2e/e2e_programs.h"
#include "engine/network/http/http_request.h"
#include "engine/network/http/http_response.h"
#include "engine/network/sockets/web_socket_client.h"
#include "support/engine/mailbox.h"
#include "support/engine_test.h"
#include "support/match/edition/edition_account_service.h"
#include "support/match/edition/edition_json.h"
#include "support/match/match_server.h"
#include "support/temporary_folder.h"

namespace kvr::testing {
namespace {

using namespace ::testing;

/// A WebSocket of the product's own, whose frames the test takes one by one.
class Connection {
public:
    // Handlers are set before Connect so that an early opening is not missed, and Take holds the
    // constructor until onOpen has run, so a test can send at once. The handlers capture this, so
    // the object has to stay where it was built.
    Connection(const std::string& url, const engine::TlsOptions& trusted) : client(url, {.tls = trusted}) {
        client.SetHandlers({.onOpen = [this] { opened.Put(true); },
                            .onMessage = [this](std::string frame) { frames.Put(std::move(frame)); },
                            .onClose = [this](engine::WebSocketCloseCode) { frames.Put("closed"); }});
        client.Connect();
        opened.Take();
    }

    /// The next frame whose envelope has that name, passing over the others.
    std::string Next(const std::string& name) {
        // Frames passed over are gone and a later call cannot find them, so a test asks for names
        // in the order in which they arrive.
        for (std::string frame = frames.Take();; frame = frames.Take()) {
            // The close shares the mailbox with the frames, so it is met after those that came
            // before it. Its marker has no brace, so without this line it would be passed over and
            // the loop would wait on.
            if (frame == "closed") throw std::runtime_error("Closed while waiting for " + name);
            // Text before the first brace is dropped: in 12{"a":1} the brace is at 2, and {"a":1}
            // is what is checked and returned, ready for JsonRead::Parse.
            const std::size_t body = frame.find('{');
            if (body != std::string::npos && EnvelopeName(frame.substr(body)) == name) return frame.substr(body);
        }
    }

    engine::WebSocketClient client;
    Mailbox<bool> opened;
    Mailbox<std::string> frames;
};

class EditionProgramsTest : public EngineTest {};

TEST_F(EditionProgramsTest,
       TheServerListsAStrangersGameStartsAGameAgainstTheComputerThatThePlayerJoinsAndEndsOnSigterm) {
    EditionServerProgram program("--account Ash Birch");
    ASSERT_EQ(program.tokens.size(), 2U) << program.output;
    // The lookups below use at(), which throws on a missing key; checking here names the key that
    // was not printed.
    for (const char* key : {"lobby", "service", "game", "root"}) ASSERT_TRUE(program.printed.contains(key)) << key;
    const engine::TlsOptions trusted = program.Trusted();
    const std::string& token = program.tokens.at("Ash");

    Connection lobby(program.printed.at("lobby"), trusted);
    // The token is itself JSON, as the sign-in test below shows by parsing one, so it goes in by
    // Raw; JoinGameSession takes it through Text instead.
    lobby.client.SendText(JsonObject().Raw("token", token).Envelope("RegisterLobbyUser"));
    lobby.Next("LobbyUserRegistered");
    lobby.client.SendText(JsonObject().Envelope("GetLobbyGames"));
    // The test has created nothing yet, so this game comes from the server's own list.
    EXPECT_THAT(lobby.Next("LobbyGameList"), HasSubstr("Rowan's Game"));

    lobby.client.SendText(JsonObject()
                              .Text("name", "Ash's Game")
                              .Int("numberOfAIPlayers", 1)
                              .Int("numberOfPlayers", 1)
                              .Object("options", JsonObject().Text("Turns", "2"))
                              .Envelope("CreateLobbyGame"));
    const std::optional<JsonRead> started = JsonRead::Parse(lobby.Next("LobbyGameStarted"));
    ASSERT_TRUE(started);
    // A missing id becomes an empty string, which the next assertion reports, where reading an
    // empty optional would throw.
    const std::string gameSession = (*started)["value"]["gameSession"]["GameSessionId"].Text().value_or("");
    ASSERT_FALSE(gameSession.empty()) << "the game against the computer starts at once";

    // The call's name is joined straight on to the printed address, so that address has to end
    // with its slash. With the auth address in the tests below it is the other way round: there
    // the path brings the slash.
    engine::HttpRequest request{
        .url = program.printed.at("service") + "createplayersession?gameSessionID=" + gameSession,
        .timeout = std::chrono::seconds(20),
        .tls = trusted};
    request.headers.Set("kvr_platform_token", token);
    engine::HttpResponse response = engine::HttpResponse::Fetch(std::move(request));
    // Read before the status is checked, so that a refusal prints the server's answer.
    const std::string admitted = response.ReadToEnd();
    ASSERT_EQ(response.Head().status, 200) << admitted;
    const std::string playerSession = JsonRead::Parse(admitted).value()["PlayerSessionId"].Text().value_or("");

    // The match runs on the program's main thread: its first state reaches the person who joins.
    Connection game(program.printed.at("game"), trusted);
    // The join carries the id from the lobby and the one that the service gave for it, which is
    // why the steps above run in this order.
    game.client.SendText(JsonObject()
                             .Text("gameSessionID", gameSession)
                             .Text("playerSessionID", playerSession)
                             .Text("token", token)
                             .Bool("ackClientMessages", true)
                             .Envelope("JoinGameSession"));
    game.Next("GameSessionJoined");
    EXPECT_THAT(game.Next("SequenceMessage"), HasSubstr("SerializedGameState"));

    // The test's controls: what the match holds for each person, and the cuts.
    ASSERT_TRUE(Eventually([&] {
        // One report has to meet both conditions: a report that names no person could also lack
        // the line "state 0", so its absence alone would prove little.
        const std::vector<std::string> report = program.Control("report");
        return std::find(report.begin(), report.end(), "state 0") == report.end() &&
               std::find(report.begin(), report.end(), "person " + program.accounts.at("Ash")) != report.end();
    })) << program.output;
    const std::vector<std::string> report = program.Control("report");
    // The report names the game by the last part of its session id: in "a/b/c" rfind gives 3 and
    // substr(4) leaves "c". Without a slash, npos + 1 wraps to 0 and the whole id is used. Ash
    // joined once, hence "joins 1".
    const std::vector<std::string> expected{"game " + gameSession.substr(gameSession.rfind('/') + 1), "answers 0",
                                            "numbered 0", "refused 0", "joins 1"};
    // Further lines, such as the person's, are allowed, and order does not count.
    EXPECT_THAT(report, IsSupersetOf(expected));
    EXPECT_THAT(report, Contains(StartsWith("| ")));
    program.Control("cut");
    // No envelope is expected under this name, so Next reads past the frames still waiting until
    // it meets the close and throws.
    EXPECT_THROW(game.Next("no frame after the cut"), std::runtime_error);
    // A command with something added is refused, not read as the command it starts with: "report
    // 2" is not "report".
    for (const char* unknown : {"cut everything", "hold", "cut-after -3", "report 2"})
        EXPECT_THROW(program.Control(unknown), std::runtime_error) << unknown;

    EXPECT_EQ(program.Stop(), 0) << program.output;
    // Both lines are matched as one string, so nothing may be printed between them.
    EXPECT_THAT(program.output, HasSubstr("lobby heard RegisterLobbyUser\nlobby heard GetLobbyGames\n"));
    EXPECT_THAT(program.output, HasSubstr("stopped"));
    EXPECT_THAT(program.output, Not(HasSubstr("[Error]")));
    EXPECT_THAT(program.output, Not(HasSubstr("[Exception]")));
}

TEST_F(EditionProgramsTest, TheLobbyCutsTheSessionThatASignInOpenedAndKeepsTheLobbyScreensConnection) {
    EditionServerProgram program("--account Ash");
    const engine::TlsOptions trusted = program.Trusted();
    const auto registered = [&](Connection& connection) {
        connection.client.SendText(JsonObject().Raw("token", program.tokens.at("Ash")).Envelope("RegisterLobbyUser"));
        connection.Next("LobbyUserRegistered");
    };
    // Both connections register with the same token, so what tells them apart is the order: the
    // first to register is the one to be cut.
    Connection session(program.printed.at("lobby"), trusted);
    registered(session);
    Connection screen(program.printed.at("lobby"), trusted);
    registered(screen);

    program.Control("cut-sessions");
    EXPECT_THROW(session.Next("no frame after the cut"), std::runtime_error);
    // A new request and its answer prove that the second connection is still served.
    screen.client.SendText(JsonObject().Envelope("GetLobbyGames"));
    EXPECT_THAT(screen.Next("LobbyGameList"), HasSubstr("Rowan's Game"));
    EXPECT_EQ(program.Stop(), 0) << program.output;
}

TEST_F(EditionProgramsTest, TheSignInAnswersATokenThatTheLobbyTakesAndRefusesAWrongPasswordAndAnOutdatedApp) {
    EditionServerProgram program("--account Ash --outdated-account Elder");
    const engine::TlsOptions trusted = program.Trusted();
    const auto post = [&](const std::string& email, const std::string& password) {
        engine::WebForm form;
        form.AddField("username", email);
        form.AddField("password", password);
        form.AddField("format", "json");
        engine::HttpRequest request{.url = program.printed.at("auth") + "/account/v2/userpassauth",
                                    .method = "POST",
                                    .uploadHandler = form.ToUpload(),
                                    .timeout = std::chrono::seconds(20),
                                    .tls = trusted};
        engine::HttpResponse response = engine::HttpResponse::Fetch(std::move(request));
        std::string body = response.ReadToEnd();
        return std::pair(response.Head().status, std::move(body));
    };
    // The first three rows get the same 403: a wrong password, an e-mail that the program was
    // given no account for, and a screen name in place of the e-mail. The last uses the password
    // that works for Ash, so its 426 comes from the account being an outdated one.
    const struct {
        const char* email;
        const char* password;
        int status;
        const char* error;
    } refusals[] = {{"ash@edition.invalid", "lantern2", 403, R"("error":403)"},
                    {"rowan@edition.invalid", "lantern1", 403, R"("error":403)"},
                    {"Ash", "lantern1", 403, R"("error":403)"},
                    {"elder@edition.invalid", "lantern1", 426, R"("error":1210000)"}};
    for (const auto& refused : refusals) {
        const auto [status, body] = post(refused.email, refused.password);
        EXPECT_EQ(status, refused.status) << refused.email << " " << body;
        EXPECT_THAT(body, HasSubstr(refused.error)) << refused.email;
    }

    // The form's e-mail is the account's name in lower case; its token names the account that the program printed.
    const auto [status, token] = post("ash@edition.invalid", "lantern1");
    ASSERT_EQ(status, 200) << token;
    EXPECT_EQ(JsonRead::Parse(token).value()["accountID"].Text(), program.accounts.at("Ash"));
    Connection lobby(program.printed.at("lobby"), trusted);
    // The whole body of the sign-in's answer is the token, and it is passed on unchanged.
    lobby.client.SendText(JsonObject().Raw("token", token).Envelope("RegisterLobbyUser"));
    lobby.Next("LobbyUserRegistered");
    EXPECT_EQ(program.Stop(), 0) << program.output;
}

TEST_F(EditionProgramsTest, ANewAccountSignsInWithItsOwnPasswordAndAHeldEmailOrScreenNameIsRefused) {
    EditionServerProgram program("--account Ash");
    const engine::TlsOptions trusted = program.Trusted();
    // Creating and signing in differ in path and body, JSON for the one and a form for the other,
    // so both are parameters.
    const auto post = [&](const std::string& path, engine::UploadHandler body) {
        engine::HttpRequest request{.url = program.printed.at("auth") + path,
                                    .method = "POST",
                                    .uploadHandler = std::move(body),
                                    .timeout = std::chrono::seconds(20),
                                    .tls = trusted};
        engine::HttpResponse response = engine::HttpResponse::Fetch(std::move(request));
        std::string text = response.ReadToEnd();
        return std::pair(response.Head().status, std::move(text));
    };
    const auto create = [&](const std::string& email, const std::string& name) {
        return post("/account/v2/createaccount?format=json", {.data = JsonObject()
                                                                          .Text("FullName", "")
                                                                          .Text("username", email)
                                                                          .Text("password", "quince7")
                                                                          .Text("ScreenName", name)
                                                                          .Text("Language", "en_US")
                                                                          .Write(),
                                                              .contentType = "application/json"});
    };
    // No format field is sent here, unlike in the test above, and the answer is still parsed as
    // JSON.
    const auto signIn = [&](const std::string& email, const std::string& password) {
        engine::WebForm form;
        form.AddField("username", email);
        form.AddField("password", password);
        return post("/account/v2/userpassauth", form.ToUpload());
    };

    const auto [created, token] = create("quill@edition.invalid", "Quill");
    ASSERT_EQ(created, 200) << token;
    // Creating already answers a token; its account id is kept to show that the later sign-in
    // reaches the same account.
    const std::optional<std::string> account = JsonRead::Parse(token).value()["accountID"].Text();
    ASSERT_TRUE(account);
    const auto [signedIn, again] = signIn("quill@edition.invalid", "quince7");
    ASSERT_EQ(signedIn, 200) << again;
    EXPECT_EQ(JsonRead::Parse(again).value()["accountID"].Text(), account);
    // The service's constant password does not open an account that was created with its own.
    EXPECT_EQ(signIn("quill@edition.invalid", EditionAccountService::Password).first, 403);

    const struct {
        const char* email;
        const char* name;
        const char* error;
    } refusals[] = {{"ash@edition.invalid", "Ashen", R"("error":303)"},
                    {"Quill@Edition.invalid", "Quentin", R"("error":303)"},
                    {"ashley@edition.invalid", "ASH", R"("loc":"That screen name is taken.")"},
                    {"quilt@edition.invalid", "quill", R"("loc":"That screen name is taken.")"}};
    for (const auto& refused : refusals) {
        const auto [status, body] = create(refused.email, refused.name);
        EXPECT_EQ(status, 409) << refused.email << " " << body;
        EXPECT_THAT(body, HasSubstr(refused.error)) << refused.email;
    }
    EXPECT_EQ(program.Stop(), 0) << program.output;
}

TEST_F(EditionProgramsTest, ThePlayerStartsOnTheEditionWithThePackagesAddressesAndTheAuthorityAndEndsOnSigterm) {
    EditionServerProgram server("--account Ash");
    // Declared before the player, so it outlives it: locals are destroyed in reverse order.
    const TemporaryFolder package;
    WriteEditionPackage(package.Path(), server);
    // The authority is the root that the server printed, so the player can trust its connections.
    // SDL's offscreen driver lets it run without a display.
    RunningProgram player("edition_player",
                          fmt::format("--package . --data-dir data --token '{}' --authority '{}'",
                                      server.LaunchToken("Ash"), server.printed.at("root")),
                          package.Path().string(), "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=none");
    player.ReadUntil("scene EditionMain");
    player.ReadUntil("scene Menus");
    player.ReadUntil("signed in " + server.accounts.at("Ash"));

    // The player stops first, while its server is still up, so the server's end does not show in
    // the output checked below.
    EXPECT_EQ(player.Stop(), 0) << player.output;
    EXPECT_THAT(player.output, Not(HasSubstr("[Exception]")));
    EXPECT_THAT(player.output, Not(HasSubstr("[Error]"))) << "a package of its configuration and its texts is sound";
    EXPECT_EQ(server.Stop(), 0) << server.output;
}

}  // namespace
}  // namespace kvr::testing
