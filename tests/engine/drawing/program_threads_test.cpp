#include <filesystem>

#include "engine/device/application.h"
#include "engine/drawing/rendering.h"
#include "engine/routines/worker.h"
#include "engine/time/time.h"
#include "support/engine/screenshots.h"
#include "support/engine_test.h"

namespace kvr::engine {
namespace {

using namespace kvr::testing;

/// The shader programs as a launch links them: on a worker, in a context of its own, while the main thread goes
/// on to draw its first frames.
class ProgramThreads : public EngineTest {
protected:
    Picture launch() {
        OpenOffscreenWindow({200, 200});
        Rendering::Prepare();
        Build(R"({"RectTransform": {}, "Canvas": {}, "children": [
                   {"RectTransform": {"inset": [20, 20, 20, 20]},
                    "Image": {"color": "#fff", "cornerRadius": 30, "borderWidth": 4, "borderColor": "#f00"}},
                   {"RectTransform": {}, "Label": {"text": "Nectra", "color": "#08f"}}]})");
        // Frames that free the workers' contexts as each is done.
        for (int frame = 0; frame < 3; ++frame) {
            Step();
            Rendering::ClearScreen(Color::Black);
        }
        return TakeScreenshot();
    }
};

TEST_F(ProgramThreads, ProgramsLinkedOnWorkersWhileTheMainThreadDrawsAreShownAndKept) {
    const Picture first = launch();
    EXPECT_EQ(PixelAt(first, {100, 178}), (Color32{255, 0, 0, 255})) << "the border";

    // An engine that ends while its workers still compile and draw. The first engine's worker may still be keeping the
    // program that the panel did not draw with.
    Worker::JoinAll();
    std::filesystem::remove_all(Application::TemporaryCachePath() / "programs");
    Restart();
    OpenOffscreenWindow({200, 200});
    Rendering::Prepare();
    Restart();

    EXPECT_TRUE(std::ranges::equal(launch().Pixels(), first.Pixels()));
}

// The window's thread would compile again what a worker is about to leave in the driver's cache; meanwhile the scene
// goes on, and the frame is drawn as it then is. A worker compiles for tens of milliseconds, far longer than a step.
TEST_F(ProgramThreads, AFirstFrameIsDrawnOnceTheWorkersHaveCompiledForItsStates) {
    OpenOffscreenWindow({200, 200});
    Rendering::Prepare();
    Build(R"({"RectTransform": {}, "Canvas": {}, "children": [
               {"RectTransform": {"inset": [20, 20, 20, 20]}, "Image": {"color": "#fff", "cornerRadius": 30}}]})");
    Step();
    EXPECT_TRUE(Rendering::IsBehind());
    EXPECT_EQ(Rendering::Totals().framesDrawn, 0);

    Worker::JoinAll();
    Step();
    EXPECT_FALSE(Rendering::IsBehind());
    EXPECT_EQ(Rendering::Totals().framesDrawn, 1);
    EXPECT_EQ(PixelAt(TakeScreenshot(), {100, 100}), (Color32{255, 255, 255, 255}));
}

// Workers that stall, or a driver slower than that, do not keep the window empty.
TEST_F(ProgramThreads, AFirstFrameWaitsForTheWorkersForTwoSecondsAtMost) {
    OpenOffscreenWindow({200, 200});
    Rendering::Prepare();
    Build(R"({"RectTransform": {}, "Canvas": {}, "Image": {"color": "#fff", "cornerRadius": 30}})");
    Time::AdvanceHandClock(std::chrono::milliseconds(2100));
    Step();
    EXPECT_FALSE(Rendering::IsBehind());
    EXPECT_EQ(Rendering::Totals().framesDrawn, 1);
}

}  // namespace
}  // namespace kvr::engine
