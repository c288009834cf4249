#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "allocations.h"
#include "data/attributes/core_attributes.h"
#include "data/attributes/rv_attributes.h"
#include "match/entities/entities.h"
#include "match/online/online_frames.h"
#include "net/json/json.h"
#include "net/records/serialized_game_state.h"
#include "net/session/session_provider.h"
#include "support/match/match_test.h"
#include "support/match/online_match_test.h"

namespace kvr::match {
namespace {

using namespace kvr::testing;

/// The app with a loopback match server, whose session provider hears the match's messages.
struct MatchApp : OnlineMatchTest {
    void TestBody() override {}
};

/// Bodies of about a kilobyte, each a message that the session provider hands to its listeners.
std::vector<std::string> bodies(int count) {
    std::vector<std::string> texts;
    const std::string padding(960, 'x');
    for (int i = 0; i < count; ++i)
        texts.push_back(R"({"name":"GameSessionJoined","value":{"gameSessionID":")" + padding +
                        R"(","playerScreenName":")" + std::to_string(i) + R"("}})");
    return texts;
}

/// What the codec alone takes for the bodies: the measure the frame handling is held to.
void DecodeTenThousandBodies(benchmark::State& state) {
    MatchApp app;
    const std::vector<std::string> texts = bodies(10000);
    for (auto _ : state)
        for (const std::string& text : texts) benchmark::DoNotOptimize(net::JSON::Deserialize(text));
}
BENCHMARK(DecodeTenThousandBodies)->Unit(benchmark::kMillisecond);

/// The same bodies as numbered frames, a tenth of them early: read, put in order and dispatched.
void HandleTenThousandNumberedFrames(benchmark::State& state) {
    MatchApp app;
    const engine::Ref<net::SessionProvider> session = net::SessionProvider::Find();
    const std::vector<std::string> texts = bodies(10000);
    std::vector<std::string> frames;
    for (int i = 0; i < std::ssize(texts); ++i) frames.push_back(OnlineFrames::FormatCounter(i) + texts[i]);
    for (int i = 0; i + 1 < std::ssize(frames); i += 10) std::swap(frames[i], frames[i + 1]);
    for (auto _ : state) {
        app.heard.names.clear();
        ReceiveOrder order;
        std::vector<net::Payload> released;
        for (const std::string& text : frames) {
            const OnlineFrames::Frame frame = OnlineFrames::Read(text);
            released.clear();
            order.Accept(frame.counter, frame.message, released);
            for (const net::Payload& message : released) session->DispatchOfflineMessage(message.As<core::KVREvent>());
        }
        if (app.heard.names.size() != texts.size()) state.SkipWithError("Messages were lost.");
    }
}
BENCHMARK(HandleTenThousandNumberedFrames)->Unit(benchmark::kMillisecond);

struct MirrorApp : MatchTest {
    MirrorApp() { Scan(); }
    void TestBody() override {}
};

/// A playmat with two seats and that many cards in their piles, as the codec's text.
std::string stateText(std::int64_t cards) {
    const auto named = [](const std::string& name, int level) {
        data::MutableAttributes attributes;
        attributes.GetAttribute(data::RVAttributes::Name)->SetValue(std::make_shared<core::LocalizableText>(name));
        attributes.GetAttribute(data::RVAttributes::Level)->SetValue(level);
        return data::ReadOnlyAttributes(attributes);
    };
    const auto entity = [&](const std::optional<core::EntityID>& parent, const std::optional<core::AccountID>& owner,
                            const std::string& name, int level) {
        auto made = std::make_shared<net::SerializedEntity>();
        made->EntityID = core::EntityID::New();
        made->ParentID = parent;
        made->OwningPlayerID = owner;
        made->EntityName = name;
        made->Attributes = named(name, level);
        return made;
    };
    const auto playmat = entity(std::nullopt, std::nullopt, "Playmat", 0);
    for (int seat = 0; seat < 2; ++seat) {
        const core::AccountID account = core::AccountID::New();
        auto player = entity(playmat->EntityID, account, "Player", 0);
        auto pile = entity(player->EntityID, account, "DeckPile", 0);
        for (std::int64_t card = 0; card < cards / 2; ++card)
            pile->Children.push_back(entity(pile->EntityID, account, "Card " + std::to_string(card), card % 7));
        player->Children.push_back(pile);
        playmat->Children.push_back(player);
    }
    return net::JSON::ToJSON(playmat);
}

void DecodeAGameState(benchmark::State& state) {
    MirrorApp app;
    const std::string text = stateText(state.range(0));
    const bench::AllocationCounter allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(net::JSON::Deserialize<net::SerializedEntity>(text));
    state.SetBytesProcessed(state.iterations() * std::ssize(text));
}
BENCHMARK(DecodeAGameState)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BuildTheMirrorOfAGameState(benchmark::State& state) {
    MirrorApp app;
    const std::string text = stateText(state.range(0));
    const auto playmat = net::JSON::Deserialize<net::SerializedEntity>(text);
    const bench::AllocationCounter allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(SimpleEntities::Create({}, *playmat, nullptr));
    state.SetBytesProcessed(state.iterations() * std::ssize(text));
}
BENCHMARK(BuildTheMirrorOfAGameState)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

/// Idle frames at 60 a second in real time, so that the pings go every two seconds; the counter is the share of a
/// processor that the whole process took meanwhile, server threads too, and the client's share without them.
void idleFrames(benchmark::State& state, bool online) {
    MatchApp app;
    app.Serve();
    engine::Ref<TestOnlineMatch> match;
    if (online) {
        app.QueueJoined(1);
        match = app.Play();
        if (!app.WaitFor([&] { return app.heard.names.size() == 1; })) return state.SkipWithError("No match.");
    }
    const std::clock_t before = std::clock();
    const double serverBefore = app.server->ThreadSeconds();
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        app.Step();
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double process = static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;
    const double server = app.server->ThreadSeconds() - serverBefore;
    state.counters["cpu_share"] = process / seconds;
    // The test server polls its connection every 2 ms; what the client takes is the rest.
    state.counters["client_share"] = (process - server) / seconds;
    state.counters["pings"] = app.server->Pings();
    if (match && match->Reconnecting()) state.SkipWithError("The match lost its link.");
}

void IdleFrameWithoutAMatch(benchmark::State& state) {
    idleFrames(state, false);
}
BENCHMARK(IdleFrameWithoutAMatch)->Iterations(600)->Unit(benchmark::kMicrosecond);

void IdleFrameWithAnOnlineMatch(benchmark::State& state) {
    idleFrames(state, true);
}
BENCHMARK(IdleFrameWithAnOnlineMatch)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kvr::match
