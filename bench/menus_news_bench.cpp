#include <benchmark/benchmark.h>

#include "companion/register_types.h"
#include "engine/engine.h"
#include "menus/news/ostrel_bytes_provider.h"
#include "net/json/json.h"
#include "net/json/type_scan.h"

namespace kvr::menus {
namespace {

std::string bundle(const std::string& text) {
    return R"({"token":"","bundle":{"en_US":")" + text + R"("}})";
}

/// The tile service's answer with `count` news tiles.
std::string answerOf(int count) {
    std::string tiles;
    for (int i = 0; i < count; ++i) {
        const std::string id = "tile" + std::to_string(i);
        tiles += std::string(i ? "," : "") + R"({"id":")" + id + R"(","properties":{"internalName":")" + id +
                 R"(","layout":"large","priority":)" + std::to_string(i) +
                 R"(,"tileType":{"typeName":"news","endTime":1700000000000,"mainTitle":)" + bundle("Title") +
                 R"(,"mainDescription":)" + bundle("Text") + R"(,"mainImageVertical":)" + bundle(id + "/v.png") +
                 R"(,"mainImageHorizontal":)" + bundle(id + "/h.png") + R"(,"mainImageRectangle":)" +
                 bundle(id + "/r.png") + R"(,"subPageTitle":)" + bundle("Page") + R"(,"subPageDescription":)" +
                 bundle("More") + R"(,"subPageImage":)" + bundle(id + "/p.png") +
                 R"(,"urlButtonLink":"https://example.invalid"}}})";
    }
    return R"({"name":"OstrelBytesFound","value":{"tiles":[)" + tiles + "]}}";
}

/// The codec's reading of the whole answer, the measure that the building of the lists is held to.
void NewsTilesDecode(benchmark::State& state) {
    engine::Engine engine;
    companion::RegisterAllTypes();
    net::ReflectionTypeInitializer::Initialize();
    const std::string answer = answerOf(1000);
    if (!net::JSON::Deserialize<OstrelBytesFound>(answer)) state.SkipWithError("The answer does not decode.");
    for (auto _ : state) benchmark::DoNotOptimize(net::JSON::Deserialize<OstrelBytesFound>(answer));
}
BENCHMARK(NewsTilesDecode)->Unit(benchmark::kMillisecond);

/// The provider's reading of the same answer, tile by tile, so that one bad tile costs only itself.
void NewsTilesReadOneByOne(benchmark::State& state) {
    engine::Engine engine;
    companion::RegisterAllTypes();
    net::ReflectionTypeInitializer::Initialize();
    const std::string answer = answerOf(1000);
    for (auto _ : state) benchmark::DoNotOptimize(ReadOstrelBytesFound(answer));
}
BENCHMARK(NewsTilesReadOneByOne)->Unit(benchmark::kMillisecond);

/// The set-up's work on a decoded answer, which it does in one frame.
void NewsTilesBuildLists(benchmark::State& state) {
    engine::Engine engine;
    companion::RegisterAllTypes();
    net::ReflectionTypeInitializer::Initialize();
    const auto found = ReadOstrelBytesFound(answerOf(1000));
    if (!found || found->tiles.size() != 1000) state.SkipWithError("The tiles do not read.");
    for (auto _ : state) benchmark::DoNotOptimize(BuildOstrelBytesLists(*found));
}
BENCHMARK(NewsTilesBuildLists)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kvr::menus
