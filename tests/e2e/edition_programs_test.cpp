#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/files/files.h"
#include "engine/network/http/http_response.h"
#include "engine/network/sockets/web_socket_client.h"
#include "engine/network/tls/certificate.h"
#include "support/engine/mailbox.h"
#include "support/engine_test.h"
#include "support/match/edition/edition_json.h"
#include "support/match/match_server.h"
#include "support/source_folder.h"
#include "support/temporary_folder.h"

namespace kvr::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

/// A program built beside this one, run through the shell with its output read line by line.
class RunningProgram {
public:
    /// Runs it in that folder, with these variables of the environment ("NAME=value ...") set.
    RunningProgram(const std::string& name, const std::string& arguments, const std::string& folder = ".",
                   const std::string& environment = "") {
        const auto program = std::filesystem::read_symlink("/proc/self/exe").replace_filename(name);
        const std::string command = fmt::format("echo $$; cd '{}' && exec env {} '{}' {} 2>&1", folder, environment,
                                                program.string(), arguments);
        pipe = popen(command.c_str(), "r");
        if (!pipe || std::fscanf(pipe, "%d\n", &process) != 1) throw std::runtime_error("The program did not start.");
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    ~RunningProgram() {
        if (pipe) Stop();
    }

    /// The next line; throws once the program has ended.
    std::string ReadLine() {
        std::string line;
        int letter = 0;
        while ((letter = std::fgetc(pipe)) != EOF && letter != '\n') line += static_cast<char>(letter);
        if (letter == EOF && line.empty()) throw std::runtime_error("The program ended:\n" + output);
        output += line + "\n";
        return line;
    }
    void ReadUntil(const std::string& wanted) {
        while (ReadLine() != wanted) {
        }
    }

    /// Sends SIGTERM and answers the exit status; -1 when a signal ended it.
    int Stop() {
        kill(process, SIGTERM);
        for (int letter = 0; (letter = std::fgetc(pipe)) != EOF;) output += static_cast<char>(letter);
        const int status = pclose(std::exchange(pipe, nullptr));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string output;

private:
    std::FILE* pipe = nullptr;
    pid_t process = 0;
};

/// The test edition's server program, and what it printed up to "ready".
class EditionServerProgram : public RunningProgram {
public:
    explicit EditionServerProgram(const std::string& options) : RunningProgram("edition_server", options) {
        for (std::string line = ReadLine(); line != "ready"; line = ReadLine()) {
            std::istringstream words(line);
            std::string key, value;
            words >> key >> value;
            if (key == "account") {
                std::string account, token;
                words >> account >> token;
                tokens[value] = token;
            } else {
                printed[key] = value;
            }
        }
    }

    /// The trust of a client of the program's servers.
    engine::TlsOptions Trusted() const {
        return {.trustedRoots = {engine::Certificate::Parse(engine::Files::ReadAll(printed.at("root")))}};
    }

    std::map<std::string, std::string> printed;
    std::map<std::string, std::string> tokens;
};

/// A WebSocket of the product's own, whose frames the test takes one by one.
class Connection {
public:
    Connection(const std::string& url, const engine::TlsOptions& trusted) : client(url, {.tls = trusted}) {
        client.SetHandlers({.onOpen = [this] { opened.Put(true); },
                            .onMessage = [this](std::string frame) { frames.Put(std::move(frame)); },
                            .onClose = [this](engine::WebSocketCloseCode) { frames.Put("closed"); }});
        client.Connect();
        opened.Take();
    }

    /// The next frame whose envelope has that name, passing over the others.
    std::string Next(const std::string& name) {
        for (std::string frame = frames.Take();; frame = frames.Take()) {
            if (frame == "closed") throw std::runtime_error("Closed while waiting for " + name);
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
    for (const char* key : {"lobby", "service", "game", "root"}) ASSERT_TRUE(program.printed.contains(key)) << key;
    const engine::TlsOptions trusted = program.Trusted();
    const std::string& token = program.tokens.at("Ash");

    Connection lobby(program.printed.at("lobby"), trusted);
    lobby.client.SendText(JsonObject().Raw("token", token).Envelope("RegisterLobbyUser"));
    lobby.Next("LobbyUserRegistered");
    lobby.client.SendText(JsonObject().Envelope("GetLobbyGames"));
    EXPECT_THAT(lobby.Next("LobbyGameList"), HasSubstr("Rowan's Game"));

    lobby.client.SendText(JsonObject()
                              .Text("name", "Ash's Game")
                              .Int("numberOfAIPlayers", 1)
                              .Int("numberOfPlayers", 2)
                              .Object("options", JsonObject().Text("Turns", "2"))
                              .Envelope("CreateLobbyGame"));
    const std::optional<JsonRead> started = JsonRead::Parse(lobby.Next("LobbyGameStarted"));
    ASSERT_TRUE(started);
    const std::string gameSession = (*started)["value"]["gameSession"]["GameSessionId"].Text().value_or("");
    ASSERT_FALSE(gameSession.empty()) << "the game against the computer starts at once";

    engine::HttpRequest request{
        .url = program.printed.at("service") + "createplayersession?gameSessionID=" + gameSession,
        .timeout = std::chrono::seconds(20),
        .tls = trusted};
    request.headers.Set("kvr_platform_token", token);
    engine::HttpResponse response = engine::HttpResponse::Fetch(std::move(request));
    const std::string admitted = response.ReadToEnd();
    ASSERT_EQ(response.Head().status, 200) << admitted;
    const std::string playerSession = JsonRead::Parse(admitted).value()["PlayerSessionId"].Text().value_or("");

    // The match runs on the program's main thread: its first state reaches the person who joins.
    Connection game(program.printed.at("game"), trusted);
    game.client.SendText(JsonObject()
                             .Text("gameSessionID", gameSession)
                             .Text("playerSessionID", playerSession)
                             .Text("token", token)
                             .Bool("ackClientMessages", true)
                             .Envelope("JoinGameSession"));
    game.Next("GameSessionJoined");
    EXPECT_THAT(game.Next("SequenceMessage"), HasSubstr("SerializedGameState"));

    EXPECT_EQ(program.Stop(), 0) << program.output;
    EXPECT_THAT(program.output, HasSubstr("lobby heard RegisterLobbyUser\nlobby heard GetLobbyGames\n"));
    EXPECT_THAT(program.output, HasSubstr("stopped"));
    EXPECT_THAT(program.output, Not(HasSubstr("[Error]")));
    EXPECT_THAT(program.output, Not(HasSubstr("[Exception]")));
}

TEST_F(EditionProgramsTest, ThePlayerStartsOnTheEditionWithThePackagesAddressesAndTheAuthorityAndEndsOnSigterm) {
    EditionServerProgram server("--account Ash");
    const TemporaryFolder package;
    std::string config = engine::Files::ReadAll(SourceFolder() / "assets/game.cfg");
    for (const auto& [key, printed] : {std::pair{"LobbyURL", "lobby"}, std::pair{"GameURL", "service"}}) {
        const std::size_t line = config.find(std::string("\n") + key + " = ");
        ASSERT_NE(line, std::string::npos) << key;
        config.replace(line + 1, config.find('\n', line + 1) - line - 1,
                       std::string(key) + " = " + server.printed.at(printed));
    }
    package.Write("assets/game.cfg", config);
    RunningProgram player("edition_player",
                          fmt::format("--package . --data-dir data --token '{}' --authority '{}'",
                                      server.tokens.at("Ash"), server.printed.at("root")),
                          package.Path().string(), "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=none");
    player.ReadUntil("scene EditionMain");
    player.ReadUntil("scene Menus");

    EXPECT_EQ(player.Stop(), 0) << player.output;
    EXPECT_THAT(player.output, Not(HasSubstr("[Exception]")));
    EXPECT_THAT(player.output, Not(HasSubstr("[Error]"))) << "a package of nothing but its configuration is sound";
    EXPECT_EQ(server.Stop(), 0) << server.output;
}

}  // namespace
}  // namespace kvr::testing
