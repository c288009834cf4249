#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "core/services/finder.h"
#include "data/attributes/core_attributes.h"
#include "data/attributes/rv_attributes.h"
#include "engine/base/log.h"
#include "engine/types/type_registry.h"
#include "match/online/quillan_online_match.h"
#include "net/json/json.h"
#include "net/json/type_scan.h"
#include "net/records/serialized_game_state.h"
#include "net/session/session_provider.h"
#include "support/match/online_match_test.h"
#include "support/net/session_test.h"

namespace kvr::match {
namespace {

using namespace kvr::testing;

/// The online match with its frame handler in reach.
class MeasuredMatch : public TestOnlineMatch {
public:
    static void Describe(engine::Type<MeasuredMatch>& type) { type.Base<TestOnlineMatch>(); }

    void Hear(std::string_view text) { handleMessage(OnlineFrames::Read(text)); }
};

/// A match joined over plain WebSocket to a loopback server that acknowledges, answers pings and sends nothing.
struct Joined : OnlineMatchTest {
    Joined() {
        engine::Types::Register<MeasuredMatch>();
        // The cards of the measured states carry attributes of the framework.
        RegisterNetTypes();
        net::ReflectionTypeInitializer::Initialize();
        Serve();
        QueueJoined(1);
        const auto socket = Join();
        match = Add<MeasuredMatch>();
        match->Configure(gameSession, "player-session", std::nullopt, socket, nullptr);
        ready = WaitFor([&] { return heard.names.size() == 1; });
        core::Finder::FindOrThrow<net::SessionProvider>()->AddListener<net::SerializedGameState>(&states,
                                                                                                 &States::OnState);
        engine::Log::SetPrinting(false);
    }
    void TestBody() override {}

    /// Stands for the game message queue, which takes every state.
    struct States : engine::Tracked {
        void OnState(net::SerializedGameState&) { ++count; }
        int count = 0;
    };

    engine::Ref<MeasuredMatch> match;
    States states;
    bool ready = false;
};

std::shared_ptr<net::SerializedEntity> card(const net::SerializedEntity& parent, int number) {
    const auto entity = std::make_shared<net::SerializedEntity>();
    entity->EntityID = core::EntityID::New();
    entity->ParentID = parent.EntityID;
    entity->OwningPlayerID = core::AccountID::New();
    entity->EntityName = "Card " + std::to_string(number);
    entity->Attributes = data::ReadOnlyAttributes({data::CoreAttributes::ArchID.Factory(core::ArchetypeID::New()),
                                                   data::RVAttributes::Level.Factory(number % 7),
                                                   data::RVAttributes::Points.Factory(number)});
    return entity;
}

/// A game state whose playmat holds that many cards.
std::shared_ptr<net::SerializedGameState> gameState(int cards) {
    const auto state = std::make_shared<net::SerializedGameState>();
    state->Entities = std::make_shared<net::SerializedEntity>();
    state->Entities->EntityID = core::EntityID::New();
    state->Entities->EntityName = "Playmat";
    state->Entities->Attributes = data::ReadOnlyAttributes();
    for (int i = 0; i < cards; ++i) state->Entities->Children.push_back(card(*state->Entities, i));
    return state;
}

constexpr int Frames = 10'000;

/// About 1 KB: a game state of three cards.
std::string frameBody() {
    return net::JSON::ToJSON(gameState(3));
}

void DecodeFrameBodies(benchmark::State& state) {
    const Joined app;
    const std::string body = frameBody();
    for (auto _ : state) {
        for (int i = 0; i < Frames; ++i) benchmark::DoNotOptimize(net::JSON::Deserialize(body));
    }
    state.counters["body bytes"] = static_cast<double>(body.size());
}
BENCHMARK(DecodeFrameBodies)->Unit(benchmark::kMillisecond);

/// Split, decode, acknowledge through the socket, order and hand to the session provider, as the match component does
/// it. The processor time is the main thread's; the time includes the socket's threads and the server's.
void HandleNumberedFrames(benchmark::State& state) {
    Joined app;
    if (!app.ready) return state.SkipWithError("The match did not join.");
    const std::string body = frameBody();
    std::vector<std::string> frames(Frames);
    for (auto _ : state) {
        state.PauseTiming();
        const int first = app.match->CurrentCounter();
        for (int i = 0; i < Frames; ++i) frames[i] = OnlineFrames::FormatCounter(first + i) + body;
        state.ResumeTiming();
        for (const std::string& frame : frames) app.match->Hear(frame);
        app.Step();
    }
    if (app.states.count != Frames * static_cast<int>(state.iterations())) state.SkipWithError("Frames were lost.");
}
BENCHMARK(HandleNumberedFrames)->Unit(benchmark::kMillisecond);

/// The process's processor time over three real seconds in which the engine runs 64 frames a second, with an idle
/// match that pings every two seconds of engine time, and with only an idle socket to the same server instead: the
/// loopback server polls each of its connections, and that is the same in both.
void IdleMatchCpu(benchmark::State& state, bool withMatch) {
    constexpr int Seconds = 3;
    Joined app;
    if (!app.ready) return state.SkipWithError("The match did not join.");
    std::shared_ptr<net::KVRWebSocket> idleSocket;
    if (!withMatch) {
        engine::DestroyImmediate(app.match->sceneObject());
        app.QueueJoined(1);
        idleSocket = app.Join();
    }
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        for (int frame = 0; frame < Seconds * 64; ++frame) {
            app.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(15'625));
        }
    }
    state.counters["percent of a core"] = 100.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / Seconds;
    if (withMatch && (app.match->Reconnecting() || app.match->LatencyAverage() >= QuillanOnlineMatch::PING_DELAY))
        state.SkipWithError("The match lost its pongs.");
    if (withMatch && app.server->Pings() == 0) state.SkipWithError("The match did not ping.");
}
BENCHMARK_CAPTURE(IdleMatchCpu, socket, false)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(IdleMatchCpu, match, true)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace kvr::match
