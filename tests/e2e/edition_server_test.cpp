/*
 * Starts the edition server as a child process and takes one account through it, from the lobby to
 * the first state of a match. EditionServerProgram sorts the child's first lines into addresses
 * and tokens, which the test then uses for its connections and its HTTP request. Connection turns
 * socket callbacks into mailboxes, so the test can wait for one named envelope after another. Both
 * constructors block until the other side is ready, so each step can rely on the one before.
 */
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

namespace kvr::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

/// The test edition's server program, started beside this one; it reads what the program prints up to "ready".
class EditionServerProgram {
public:
    explicit EditionServerProgram(const std::string& options) {
        // /proc/self/exe is the running test binary, so the server has to lie in the same folder;
        // the working directory does not matter.
        const auto program = std::filesystem::read_symlink("/proc/self/exe").replace_filename("edition_server");
        // The shell prints its own process id and exec keeps that id for the server, so the first
        // number read is where SIGTERM has to go. Without exec the signal could end the shell and
        // leave the server running.
        const std::string command = fmt::format("echo $$; exec '{}' {} 2>&1", program.string(), options);
        pipe = popen(command.c_str(), "r");
        if (!pipe || std::fscanf(pipe, "%d\n", &process) != 1) throw std::runtime_error("The program did not start.");
        for (std::string line = readLine(); line != "ready"; line = readLine()) {
            if (line.empty() && std::feof(pipe)) throw std::runtime_error("The program ended early:\n" + output);
            // "lobby X" sets printed["lobby"] to "X". An account line has two more words: "account
            // Ash 7 T" sets tokens["Ash"] to "T" and drops the 7. Words end at white space, so a
            // token must contain none.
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

    ~EditionServerProgram() {
        // Stop leaves pipe null, so a program that the test has already stopped is not signalled
        // again.
        if (pipe) Stop();
    }

    /// Sends SIGTERM and answers the exit status; -1 when a signal ended it.
    int Stop() {
        kill(process, SIGTERM);
        // Reading to the end keeps what the program prints while it shuts down, and spares it from
        // blocking on a full pipe while pclose waits for it.
        for (std::string line = readLine(); !line.empty() || !std::feof(pipe); line = readLine()) {
        }
        const int status = pclose(std::exchange(pipe, nullptr));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    /// The trust of a client of the program's servers.
    engine::TlsOptions Trusted() const {
        return {.trustedRoots = {engine::Certificate::Parse(engine::Files::ReadAll(printed.at("root")))}};
    }

    std::map<std::string, std::string> printed;
    std::map<std::string, std::string> tokens;
    std::string output;

private:
    std::string readLine() {
        std::string line;
        // An int holds EOF apart from the byte 0xFF. A blank line and the end of the output both
        // give an empty string, so callers also ask feof.
        for (int letter = 0; (letter = std::fgetc(pipe)) != EOF && letter != '\n';) line += static_cast<char>(letter);
        output += line + "\n";
        return line;
    }

    std::FILE* pipe = nullptr;
    pid_t process = 0;
};

/// A WebSocket of the product's own, whose frames the test takes one by one.
class Connection {
public:
    Connection(const std::string& url, const engine::TlsOptions& trusted) : client(url, {.tls = trusted}) {
        // A close is queued behind the frames that came before it, so Next still finds those
        // first.
        client.SetHandlers({.onOpen = [this] { opened.Put(true); },
                            .onMessage = [this](std::string frame) { frames.Put(std::move(frame)); },
                            .onClose = [this](engine::WebSocketCloseCode) { frames.Put("closed"); }});
        client.Connect();
        opened.Take();
    }

    /// The next frame whose envelope has that name, passing over the others.
    std::string Next(const std::string& name) {
        // Frames passed over are not kept, so names have to be asked for in the order of their
        // arrival.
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

class EditionServerProgramTest : public EngineTest {};

TEST_F(EditionServerProgramTest, ListsAStrangersGameStartsAGameAgainstTheComputerThatThePlayerJoinsAndEndsOnSigterm) {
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

    // The service turns the lobby's game session into a player session, and the join below needs
    // the ids of both.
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

    // Stop comes before the searches, since output is complete only once it has drained the pipe.
    EXPECT_EQ(program.Stop(), 0) << program.output;
    EXPECT_THAT(program.output, HasSubstr("stopped"));
    EXPECT_THAT(program.output, Not(HasSubstr("[Error]")));
    EXPECT_THAT(program.output, Not(HasSubstr("[Exception]")));
}

}  // namespace
}  // namespace kvr::testing
