/*
 * Checks that shader programs linked by workers draw the same pixels as those compiled on the
 * test's own thread, and that their binaries are kept for later runs. One routine renders a fixed
 * scene with whichever link function it is given, so two pictures can differ only through their
 * programs. The tests look into the folder of kept entries to see what was written, and join the
 * workers before counting.
 */
#include "engine/drawing/gpu/program_warm_up.h"

#include <chrono>
#include <thread>

#include "engine/drawing/gpu/gpu.h"
#include "engine/routines/worker.h"
#include "support/engine/screenshots.h"
#include "support/engine_test.h"

namespace kvr::engine {
namespace {

namespace fs = std::filesystem;

constexpr Vector2Int Screen{64, 64};

class ProgramWarmUpTest : public testing::EngineTest {
protected:
    ProgramWarmUpTest() { testing::OpenOffscreenWindow(Screen); }

    /// A rounded panel with a border over a small picture, and a plain triangle beside it: every rule of both programs.
    static Picture draw(const Gpu::LinkProgram& link) {
        Gpu gpu(link);
        GpuTexture texture({3, 3}, /*repeats=*/false);
        Picture picture({3, 3}, {255, 255, 255, 255});
        picture.At(1, 1) = {40, 200, 90, 255};
        texture.Write({0, 0}, picture);
        DrawList list;
        // The corners' offsets from the centre are in pixels, as the shape's extents and radii are.
        const auto quad = [&](bool shaped, float left, float right, Color32 color) {
            // A quad from -0.9 to -0.1 takes 0.8 of the 2 units across the view, so half its width
            // is 0.8 / 4 * 64 = 12.8 pixels; from -0.8 to 0.8, half its height is 0.4 * 64 = 25.6.
            const Vector2 half{(right - left) / 4 * Screen.x, 0.4F * Screen.y};
            std::uint32_t base = 0;
            for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
                const Vector2 offset{(2 * x - 1) * half.x, (2 * y - 1) * half.y};
                const std::uint32_t index =
                    list.AddVertex({.position = {x ? right : left, y ? 0.8F : -0.8F, 0, 1},
                                    .uv = {static_cast<float>(x), static_cast<float>(y)},
                                    .color = color,
                                    .borderColor = {230, 20, 20, 200},
                                    .offsets = {offset.x, offset.y, offset.x, offset.y},
                                    .extents = {half.x - 2, half.y - 2, Vertex::Unbounded, Vertex::Unbounded},
                                    .style = {6, 0, 2, 0}});
                // The six corner numbers below count from the quad's first vertex, which for the
                // second quad is not the list's first.
                if (x == 0 && y == 0) base = index;
            }
            const std::uint32_t corners[] = {0, 1, 2, 0, 2, 3};
            list.AddTriangles({.texture = texture.Name()}, shaped, base, corners);
        };
        quad(true, -0.9F, -0.1F, {255, 255, 255, 255});
        quad(false, 0.1F, 0.9F, {120, 160, 255, 200});
        gpu.SetViewport({0, 0, Screen.x, Screen.y});
        gpu.ClearColor(Color::Black);
        gpu.Draw(list);
        return gpu.ReadPixels(Screen);
    }

    std::vector<fs::path> entries() const {
        // Workers may still be writing entries, so they end first. Before anything is kept the
        // folder may be absent, and iterating over it would then throw.
        Worker::JoinAll();
        return fs::is_directory(programs) ? std::vector<fs::path>(fs::directory_iterator(programs), {})
                                          : std::vector<fs::path>();
    }

    const fs::path programs = folder.Path() / "programs";
};

TEST_F(ProgramWarmUpTest, ProgramsLinkedOnWorkersDrawAsThoseCompiledOnTheMainThreadAndAreKept) {
    const ProgramLinker linker(programs);
    std::array<unsigned, 2> linked{};
    {
        // The warm-up ends with this block, before anything is drawn, so the programs taken from
        // it have to outlive it.
        ProgramWarmUp warmUp(linker);
        for (const bool shaped : {false, true}) {
            linked[shaped] = warmUp.Take(shaped);
            EXPECT_NE(linked[shaped], 0) << "a worker linked the " << (shaped ? "shaped" : "plain") << " program";
        }
    }
    // Each program is handed over once, with 0 left in its place, so the same name is never given
    // out twice.
    const Picture fromWorkers = draw([&](bool shaped) { return std::exchange(linked[shaped], 0); });
    const Picture compiledHere = draw([&](bool shaped) { return linker.Compile(shaped); });
    EXPECT_TRUE(std::ranges::equal(fromWorkers.Pixels(), compiledHere.Pixels()));
    // The shaped quad covers columns 3 to 28 or so and the plain one 35 to 60, so the two points
    // lie one in each.
    EXPECT_NE(testing::PixelAt(fromWorkers, {16, 32}), testing::PixelAt(fromWorkers, {48, 32})) << "both drew";
    EXPECT_EQ(entries().size(), 2) << "the workers kept both binaries";

    // The next launch takes both from what was kept.
    ProgramWarmUp kept(linker);
    const Picture fromKept = draw([&](bool shaped) { return kept.Take(shaped); });
    EXPECT_TRUE(std::ranges::equal(fromKept.Pixels(), compiledHere.Pixels()));
}

TEST_F(ProgramWarmUpTest, OnlyAProgramThatNoEarlierRunKeptIsWarmedAndWaitedFor) {
    const ProgramLinker linker(programs);
    // An earlier run that kept only the shaped program.
    linker.Link(/*shaped=*/true, ProgramLinker::Keeping::AtOnce);
    ASSERT_EQ(entries().size(), 1);

    ProgramWarmUp warmUp(linker);
    EXPECT_FALSE(warmUp.IsWarming(true)) << "a frame need not wait for the kept program";
    EXPECT_TRUE(warmUp.IsWarming(false)) << "from the start, before the worker has begun";
    EXPECT_NE(warmUp.Take(true), 0);
    EXPECT_NE(warmUp.Take(false), 0);
    // A program can be taken while it still counts as warming, so the end is polled for. The
    // deadline turns a worker that never finishes into a failed expectation instead of a hung run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (warmUp.IsWarming(false) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(warmUp.IsWarming(false)) << "once the worker has drawn with it";
    EXPECT_EQ(entries().size(), 2) << "the worker kept the other";
}

}  // namespace
}  // namespace kvr::engine
