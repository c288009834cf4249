/*
 * Measures how much processor time an open but silent session costs. The fixture's constructor
 * starts the server, connects the socket and wraps it in a session; the benchmark then sleeps and
 * compares the process's CPU clock before and after. The loopback server runs in the same process,
 * so its share is in the figure too.
 */
#include <benchmark/benchmark.h>

#include <ctime>
#include <thread>

#include "net/json/type_scan.h"
#include "net/socket/async_hesk_session.h"
#include "support/net/frame.h"
#include "support/net/session_test.h"

namespace kvr::testing {
namespace {

using namespace net;

/// A session over TLS to a loopback server that only listens.
struct IdleConnection : SessionTest {
    IdleConnection() {
        ReflectionTypeInitializer::Initialize();
        const auto socket = std::make_shared<HeskSocket>("127.0.0.1", server.Port());
        SocketOptions options;
        options.ServerCertificates = {{identity.certificate}};
        socket->Connect(options);
        connection.emplace(std::make_shared<HeskSession>(socket, GrantedSession(), std::vector<std::string>{"sha1"}));
    }
    void TestBody() override {}

    static void Listen(Peer& peer) {
        while (true) Frame::ReadFrom(peer);
    }

    const Identity identity = SelfSigned();
    LoopbackServer server{Listen, ServerTls{identity}};
    // Filled in the constructor's body, once the reflection types are initialized and the socket
    // is connected. Declared after `server`, so it is destroyed before it.
    std::optional<AsyncHeskSession> connection;
};

void IdleConnectionCpu(benchmark::State& state) {
    constexpr int Seconds = 3;
    const IdleConnection idle;
    const std::clock_t start = std::clock();
    for (auto _ : state) std::this_thread::sleep_for(std::chrono::seconds(Seconds));
    // 0.03 seconds of CPU over the 3 seconds slept gives 1 percent. Dividing by `Seconds` alone is
    // right because the benchmark is registered with one iteration.
    state.counters["percent of a core"] = 100.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / Seconds;
    if (!idle.connection->Active()) state.SkipWithError("The connection ended.");
}
BENCHMARK(IdleConnectionCpu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace kvr::testing
