// The app, started as `nectra` starts it and with the same options, playing by itself.
//
// Prints "landing" once the landing takes clicks, leaves it alone and prints "idle" and the percentage of a core that
// this costs. Then it sets up a solo game and prints "set up", draws a hundred cards, leaves the playmat alone, prints
// "still" and what that costs, and quits.

#include <cstdio>
#include <ctime>

#include "companion/register_types.h"
#include "companion/screens/nectra_screen_controller.h"
#include "engine/assets/scenes.h"
#include "engine/device/application.h"
#include "engine/drawing/rendering.h"
#include "engine/input/input.h"
#include "engine/launch.h"
#include "engine/routines/scheduler.h"
#include "engine/time/time.h"
#include "support/companion/companion_points.h"

namespace {

using namespace kvr::engine;
namespace points = kvr::testing::companion_points;

Routine untilClickable(std::string name) {
    while (Scenes::ActiveName() != "Nectra" || !points::PointOf(name)) co_yield NextFrame;
}

Routine click(std::string name) {
    co_yield untilClickable(name);
    Input::Submit(input_event::MouseMoved{*points::PointOf(name)});
    for (const bool down : {true, false}) {
        co_yield NextFrame;
        Input::Submit(input_event::MouseButton{0, down});
    }
    co_yield WaitForSeconds{0.5F};
    co_yield WaitUntil([] { return points::Screen().readyForAction; });
}

/// What the screen costs while nobody touches it, once its animations have ended: the process's time over ten
/// seconds, since a resting frame comes only twice a second and the cost is a few milliseconds a second.
Routine reportRest(std::string label) {
    constexpr float SecondsToRest = 3;
    constexpr float SecondsMeasured = 10;
    co_yield WaitForRealSeconds{SecondsToRest};
    const float start = Time::RealSinceStart();
    const std::clock_t cpuAtStart = std::clock();
    co_yield WaitForRealSeconds{SecondsMeasured};
    const double cpuSeconds = static_cast<double>(std::clock() - cpuAtStart) / CLOCKS_PER_SEC;
    std::printf("%s %.2f\n", label.c_str(), 100 * cpuSeconds / (Time::RealSinceStart() - start));
    std::fflush(stdout);
}

/// Looked for once each frame has been laid out and drawn, so that the mark comes with the first frame that shows it,
/// and not a frame later. A first launch's frame may wait for the graphics driver's workers.
Routine untilShown(std::string name) {
    while (Scenes::ActiveName() != "Nectra" || !points::PointOf(name) || Rendering::IsBehind()) {
        co_yield EndOfFrame;
    }
}

Routine play() {
    co_yield untilShown("Solo");
    std::puts("landing");
    std::fflush(stdout);

    co_yield reportRest("idle");

    constexpr int Draws = 100;
    for (const std::string_view name : points::SoloSetUp) co_yield click(std::string(name));
    std::puts("set up");
    std::fflush(stdout);
    for (int card = 0; card < Draws; ++card) co_yield click("Draw");
    co_yield reportRest("still");
    Application::Quit();
}

void registerTypesAndPlay() {
    kvr::companion::RegisterAllTypes();
    Scheduler::Get().Start(std::make_shared<RunningRoutine>(play()));
}

}  // namespace

int main(int argc, char** argv) {
    return Launch({.firstScene = "Main", .registerTypes = registerTypesAndPlay}, {argv, argv + argc});
}
