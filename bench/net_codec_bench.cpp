/*
 * Compares the JSON codec with bare Boost.JSON on the same kind of game state, in both directions.
 * Each benchmark first makes its text with gameStateText, which also registers the types the codec
 * needs, and then hands measure the one call to time. The bare runs show how much of the codec's
 * time goes to parsing or writing the text alone.
 */
#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include "data/attributes/core_attributes.h"
#include "data/attributes/rv_attributes.h"
#include "net/json/json.h"
#include "net/json/type_scan.h"
#include "net/records/serialized_game_state.h"
#include "support/net/session_test.h"

namespace kvr::net {
namespace {

// Reads only the parent's ID; the caller must add the card to the parent's children itself.
std::shared_ptr<SerializedEntity> newCard(const SerializedEntity& parent, int number) {
    const auto card = std::make_shared<SerializedEntity>();
    card->EntityID = core::EntityID::New();
    card->ParentID = parent.EntityID;
    card->OwningPlayerID = core::AccountID::New();
    card->EntityName = "Card " + std::to_string(number);
    card->Attributes = data::ReadOnlyAttributes({data::CoreAttributes::ArchID.Factory(core::ArchetypeID::New()),
                                                 data::RVAttributes::Level.Factory(number % 7),
                                                 data::RVAttributes::Points.Factory(number)});
    return card;
}

/// A game state of about as many kilobytes as the benchmark's argument.
std::string gameStateText(const benchmark::State& state) {
    kvr::testing::RegisterNetTypes();
    ReflectionTypeInitializer::Initialize();
    const auto game = std::make_shared<SerializedGameState>();
    game->Entities = std::make_shared<SerializedEntity>();
    // Encodes one sample card to learn its size, then divides, rounding down. If a card took 512
    // bytes, an argument of 256 would give 256 * 1024 / 512 = 512 cards.
    const std::int64_t cards = state.range(0) * 1024 / std::ssize(JSON::ToJSON(newCard(*game->Entities, 1000)));
    for (int i = 0; i < cards; ++i) game->Entities->Children.push_back(newCard(*game->Entities, i));
    return JSON::ToJSON(game);
}

void measure(benchmark::State& state, const std::string& text, auto work) {
    for (auto _ : state) benchmark::DoNotOptimize(work());
    // The rate counts the bytes of the text even when encoding, so that reading and writing speeds
    // can be compared.
    state.SetBytesProcessed(state.iterations() * std::ssize(text));
}

void DecodeGameState(benchmark::State& state) {
    const std::string text = gameStateText(state);
    measure(state, text, [&] { return JSON::Deserialize<SerializedGameState>(text); });
}
BENCHMARK(DecodeGameState)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

void BareParse(benchmark::State& state) {
    const std::string text = gameStateText(state);
    measure(state, text, [&] { return boost::json::parse(text); });
}
BENCHMARK(BareParse)->Arg(1024)->Unit(benchmark::kMillisecond);

void EncodeGameState(benchmark::State& state) {
    const std::string text = gameStateText(state);
    // Decoded once outside the loop, so only the encoding is timed.
    const auto game = JSON::Deserialize<SerializedGameState>(text);
    measure(state, text, [&] { return JSON::ToJSON(game); });
}
BENCHMARK(EncodeGameState)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

void BareSerialize(benchmark::State& state) {
    const std::string text = gameStateText(state);
    const boost::json::value parsed = boost::json::parse(text);
    measure(state, text, [&] { return boost::json::serialize(parsed); });
}
BENCHMARK(BareSerialize)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kvr::net
