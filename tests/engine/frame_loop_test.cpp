#include "engine/frame_loop.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/canvas/graphics/image.h"
#include "engine/device/application.h"
#include "engine/drawing/window.h"
#include "engine/files/files.h"
#include "engine/input/input.h"
#include "engine/routines/main_thread.h"
#include "engine/routines/routine.h"
#include "engine/routines/scheduler.h"
#include "engine/routines/worker.h"
#include "engine/time/time.h"
#include "support/engine/screenshots.h"
#include "support/engine_test.h"

namespace kvr::engine {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// How long after it came each thing was first seen by a frame, and how many frames a second of rest ran.
struct Seen {
    std::vector<std::pair<std::string, Clock::duration>> late;
    int framesInASecondOfRest = 0;
    /// The length of the frame that a touch started after a rest, and how far the clock went in the rest before it.
    float frameAfterRest = 0;
    float restBefore = 0;
};

/// When something happened, as another thread saw it.
struct Moment {
    void Note() { at = Clock::now(); }
    bool Came() const { return at.load() != Clock::time_point{}; }
    std::atomic<Clock::time_point> at{};
};

/// What another thread does, a while after the frame that starts it, so that it falls between two resting frames.
std::jthread later(std::function<void()> act, Clock::duration after = 30ms) {
    return std::jthread([act = std::move(act), after] {
        std::this_thread::sleep_for(after);
        act();
    });
}

Routine waitForEach(Seen* seen) {
    const auto note = [seen](std::string what, Clock::time_point came) {
        seen->late.emplace_back(std::move(what), Clock::now() - came);
    };
    // Nothing draws, so the loop rests from here on.
    co_yield WaitForRealSeconds{2.5F};
    const int before = Time::FrameCount();
    co_yield WaitForRealSeconds{1};
    seen->framesInASecondOfRest = Time::FrameCount() - before;

    Clock::time_point start = Clock::now();
    co_yield WaitForRealSeconds{0.05F};
    note("a routine's real-time wait", start + 50ms);

    start = Clock::now();
    co_yield WaitForSeconds{0.05F};
    note("a routine's scaled wait", start + 50ms);

    auto ran = std::make_shared<Moment>();
    start = Clock::now();
    PostAfter(0.05F, [ran] { ran->Note(); });
    co_yield WaitUntil([ran] { return ran->Came(); });
    note("work posted with a delay", start + 50ms);

    auto came = std::make_shared<Moment>();
    std::jthread poster = later([came] {
        came->Note();
        Post([] {});
    });
    co_yield WaitUntil([came] { return came->Came(); });
    note("work posted by another thread", came->at);

    auto ended = std::make_shared<Moment>();
    co_yield Worker::Start([ended](std::stop_token) {
        std::this_thread::sleep_for(30ms);
        ended->Note();
    });
    note("the end of a worker", ended->at);

    auto handed = std::make_shared<Moment>();
    std::jthread handing = later([handed] {
        handed->Note();
        WakeMainThread();
    });
    co_yield WaitUntil([handed] { return handed->Came(); });
    note("what another thread hands over", handed->at);

    // A deadline that a frame handler watches itself, on each of its clocks.
    start = Clock::now();
    for (const float end = Time::Now() + 0.05F; Time::Now() < end;) {
        Time::WakeAt(end);
        co_yield NextFrame;
    }
    note("a frame handler's scaled deadline", start + 50ms);

    start = Clock::now();
    for (const float end = Time::Unscaled() + 0.05F; Time::Unscaled() < end;) {
        Time::WakeAtUnscaled(end);
        co_yield NextFrame;
    }
    note("a frame handler's unscaled deadline", start + 50ms);

    start = Clock::now();
    for (const std::int32_t end = Time::TickCount() + 50; Time::TicksBetween(Time::TickCount(), end) > 0;) {
        Time::WakeIn(static_cast<float>(Time::TicksBetween(Time::TickCount(), end)) / 1000);
        co_yield NextFrame;
    }
    note("a frame handler's deadline on a running clock", start + 50ms);

    // Last, since a touch wakes the loop from its rest.
    auto moved = std::make_shared<Moment>();
    const Vector2 from = Input::MousePosition();
    const float restStart = Time::Unscaled();
    std::jthread mover = later(
        [moved] {
            SDL_Event event{};
            event.type = SDL_MOUSEMOTION;
            event.motion.windowID = SDL_GetWindowID(Window::Current()->Handle());
            event.motion.x = 7;
            event.motion.y = 9;
            moved->Note();
            SDL_PushEvent(&event);
        },
        150ms);
    co_yield WaitUntil([from] { return Input::MousePosition() != from; });
    note("a motion of the mouse", moved->at);
    seen->frameAfterRest = Time::UnscaledDelta();
    seen->restBefore = Time::Unscaled() - restStart;
    Application::Quit();
}

class FrameLoopTest : public kvr::testing::EngineTest {};

TEST_F(FrameLoopTest, AtRestFramesAreFewYetEachTimerHandOverAndInputIsSeenWithinAFrameOrTwo) {
    kvr::testing::OpenOffscreenWindow({64, 64});
    EventPump events(*Window::Current());
    FrameLoop loop(*runningEngine, *Window::Current(), events);
    Seen seen;
    Scheduler::Get().Start(std::make_shared<RunningRoutine>(waitForEach(&seen)));
    loop.RunUntilQuit();

    EXPECT_LE(seen.framesInASecondOfRest, 3);
    EXPECT_LT(seen.frameAfterRest, 0.034F) << "an animation that the touch starts would skip its first part";
    EXPECT_GT(seen.restBefore, 0.14F) << "the rest passed off the clock";
    // A resting frame comes 500 ms after the last; each of these came some 30 ms after one, and a resting loop that
    // did not wake for it would see it some 470 ms late.
    ASSERT_EQ(seen.late.size(), 10U);
    for (const auto& [what, late] : seen.late) EXPECT_LT(late, 200ms) << what;
}

/// What the loop said about its rest at each step, against the step before.
struct RestReports {
    std::filesystem::path file;
    std::vector<std::string> after;
    int rests = 0;
    int busy = 0;

    void Note(const std::string& step) {
        const std::string said = Files::ReadAll(file);
        const auto count = [&](std::string_view line) {
            int found = 0;
            for (auto at = said.find(line); at != std::string::npos; at = said.find(line, at + 1)) ++found;
            return found;
        };
        const int restsNow = count("[frame loop] at rest\n");
        const int busyNow = count("[frame loop] busy\n");
        const bool last = said.ends_with("[frame loop] at rest\n");
        after.push_back(step + ": " + std::to_string(restsNow - std::exchange(rests, restsNow)) + " more rests, " +
                        std::to_string(busyNow - std::exchange(busy, busyNow)) + " more busy, " +
                        (last ? "at rest" : "not at rest"));
    }
};

Routine stirEach(RestReports* reports, Ref<Image> image) {
    // The first frames draw, and the gamepads are looked for within a second.
    co_yield WaitForRealSeconds{1.5F};
    reports->Note("still");
    image->color = Color::Red;
    co_yield WaitForRealSeconds{0.3F};
    reports->Note("drawn again");
    std::jthread poster = later([] { Post([] {}); });
    co_yield WaitForRealSeconds{0.3F};
    reports->Note("posted to");
    std::jthread mover = later([] {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(Window::Current()->Handle());
        event.motion.x = 3;
        SDL_PushEvent(&event);
    });
    co_yield WaitForRealSeconds{0.3F};
    reports->Note("touched");
    // A timer that falls due is no stir by itself.
    co_yield WaitForRealSeconds{0.3F};
    reports->Note("waited");
    Application::Quit();
}

TEST_F(FrameLoopTest, AskedToItSaysWhenItComesToRestAndWhenADrawWorkOrInputStirsIt) {
    kvr::testing::OpenOffscreenWindow({64, 64});
    const Ref<Image> image =
        Build(R"({"RectTransform": {}, "Canvas": {}, "children": [{"RectTransform": {}, "Image": {"color": "#fff"}}]})")
            ->GetComponentInChildren<Image>();
    ASSERT_TRUE(image);
    RestReports reports{folder.Write("said", "")};
    std::fflush(stdout);
    const int standardOutput = dup(STDOUT_FILENO);
    const int said = open(reports.file.c_str(), O_WRONLY | O_APPEND);
    dup2(said, STDOUT_FILENO);
    close(said);
    setenv("NECTRA_REPORT_REST", "1", 1);
    {
        EventPump events(*Window::Current());
        FrameLoop loop(*runningEngine, *Window::Current(), events);
        Scheduler::Get().Start(std::make_shared<RunningRoutine>(stirEach(&reports, image)));
        loop.RunUntilQuit();
    }
    unsetenv("NECTRA_REPORT_REST");
    dup2(standardOutput, STDOUT_FILENO);
    close(standardOutput);

    ASSERT_FALSE(reports.after.empty());
    EXPECT_THAT(reports.after[0], ::testing::EndsWith(", at rest"));
    EXPECT_THAT(std::vector(reports.after.begin() + 1, reports.after.end()),
                ::testing::ElementsAre(
                    "drawn again: 1 more rests, 1 more busy, at rest", "posted to: 1 more rests, 1 more busy, at rest",
                    "touched: 1 more rests, 1 more busy, at rest", "waited: 0 more rests, 0 more busy, at rest"));
}

}  // namespace
}  // namespace kvr::engine
