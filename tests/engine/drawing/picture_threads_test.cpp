#include <fmt/core.h>

#include <array>

#include "engine/device/application.h"
#include "engine/routines/worker.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "support/engine/screenshots.h"
#include "support/engine_test.h"

#if __has_feature(thread_sanitizer)
// For the whole test program. SDL is not built for the race detector, which so cannot see the lock under which SDL
// shares one description of each pixel format between threads, and yet sees the memset with which SDL fills in a new
// one. Nor is the graphics driver, which compiles on several threads at once when contexts on several threads first
// draw: its compiler makes shared tables on first use, and registers the code it makes with the unwinder, under locks
// that the detector cannot follow; its rasterising threads hand each finished frame back through a wait that the
// detector cannot follow either; and the detector loses track of the driver's mutexes as it reuses their memory.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libSDL2-2.0.so.0\ncalled_from_lib:libLLVM\ncalled_from_lib:swrast_dri.so\n"
           "mutex:swrast_dri.so\nmutex:libgcc_s.so.1\n";
}
#endif

namespace kvr::engine {
namespace {

using namespace kvr::testing;

constexpr Vector2Int Screen{1280, 720};
constexpr std::array<std::string_view, 8> TileColors{"#ff8000", "#00ff00", "#ffff00", "#00ffff",
                                                     "#ff00ff", "#ffffff", "#808000", "#008080"};
constexpr int Tiles = TileColors.size();

/// Vector art as a launch draws it: a backdrop that fills the screen, drawn in bands on threads of their own, and
/// tiles for the atlas, each on a worker, whose entries are written while others are read.
class PictureThreads : public EngineTest {
protected:
    PictureThreads() {
        WriteAsset(
            "halves.svg",
            R"(<svg width="1280" height="720" viewBox="0 0 1280 720"><rect width="1280" height="360" fill="#f00"/>
                                    <rect y="360" width="1280" height="360" fill="#00f"/></svg>)");
        for (int i = 0; i < Tiles; ++i) {
            WriteAsset(fmt::format("tile{}.svg", i),
                       fmt::format(R"(<svg width="10" height="10"><rect width="10" height="10" fill="{}"/></svg>)",
                                   TileColors[i]));
        }
        launch();
    }

    void launch() {
        OpenOffscreenWindow(Screen);
        std::string children = R"({"RectTransform": {"inset": [0, 0, 0, 0]}, "Image": {"sprite": "halves"}})";
        for (int i = 0; i < Tiles; ++i) {
            children += fmt::format(
                R"(, {{"name": "{0}", "RectTransform": {{"anchorMin": [{1}, 0.2], "anchorMax": [{1}, 0.2],
                    "sizeDelta": [60, 60]}}, "Image": {{"sprite": "tile{0}"}}}})",
                i, (i + 0.5) / Tiles);
        }
        root = Build(R"({"RectTransform": {}, "Canvas": {}, "children": [)" + children + "]}");
    }

    static Color32 tileColor(int i) {
        const auto channel = [i](int at) {
            return static_cast<std::uint8_t>(std::stoi(std::string(TileColors[i].substr(at, 2)), nullptr, 16));
        };
        return {channel(1), channel(3), channel(5), 255};
    }

    /// Each row of bands and each tile in its own colour.
    void expectAllShown(const std::string& when) {
        const Picture screen = TakeScreenshot();
        // The rows on either side of each band's edge, and of the halves' edge.
        for (const int row : {0, 239, 240, 359, 360, 479, 480, 719}) {
            const Color32 expected = row < 360 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255};
            EXPECT_EQ(PixelAt(screen, {8, static_cast<float>(Screen.y - 1 - row)}), expected) << when << " row " << row;
        }
        for (int i = 0; i < Tiles; ++i) {
            EXPECT_EQ(PixelAt(screen, {(i + 0.5F) / Tiles * Screen.x, 0.2F * Screen.y}), tileColor(i))
                << when << " tile " << i;
        }
    }

    Ref<SceneObject> root;
};

TEST_F(PictureThreads, VectorArtDrawnSideBySideIsShownWholeAndKept) {
    expectAllShown("drawn");
    // Larger tiles need pictures of their own, drawn while the first ones are still being written.
    for (int i = 0; i < Tiles; ++i) root->transform().Find(std::to_string(i))->rectTransform().SetSizeDelta({120, 120});
    expectAllShown("grown");

    Restart();
    launch();
    expectAllShown("read from the cache");
    Worker::JoinAll();
    const auto pictures = Application::TemporaryCachePath() / "pictures";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pictures), {}), 1 + 2 * Tiles);
}

}  // namespace
}  // namespace kvr::engine
