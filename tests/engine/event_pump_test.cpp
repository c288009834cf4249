#include "engine/event_pump.h"

#include <SDL.h>
#include <chrono>
#include <thread>

#include "engine/drawing/window.h"
#include "engine/routines/main_thread.h"
#include "support/engine/screenshots.h"
#include "support/engine_test.h"

namespace kvr::engine {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class EventPumpTest : public kvr::testing::EngineTest {
public:
    EventPumpTest() {
        kvr::testing::OpenOffscreenWindow({64, 64});
        events.emplace(*Window::Current());
        // Whatever opening the window queued.
        events->Pump();
    }

    /// How long a pump that may sleep that long sleeps.
    Clock::duration pumpFor(std::chrono::milliseconds most) {
        const Clock::time_point start = Clock::now();
        events->Pump(most);
        return Clock::now() - start;
    }

    std::optional<EventPump> events;
};

TEST_F(EventPumpTest, WorkPostedFromAnotherThreadEndsASleepingPumpOnce) {
    events->WakeOnPost();
    std::jthread poster([] {
        std::this_thread::sleep_for(100ms);
        Post([] {});
    });
    EXPECT_LT(pumpFor(5s), 2500ms);
    EXPECT_TRUE(events->TakePosted());
    EXPECT_FALSE(events->TakePosted());
    poster.join();

    // However many posts come while the pump is busy, they queue one event, and the next pump tells of them once.
    std::jthread([] {
        for (int each = 0; each < 3; ++each) Post([] {});
    }).join();
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_USEREVENT, SDL_LASTEVENT), 1);
    events->Pump();
    EXPECT_TRUE(events->TakePosted());
    events->Pump();
    EXPECT_FALSE(events->TakePosted());
}

TEST_F(EventPumpTest, TheMainThreadsOwnWorkAndAPumpThatIsNotAskedWakeNothing) {
    Post([] {});
    EXPECT_GE(pumpFor(600ms), 500ms);
    events->WakeOnPost();
    Post([] {});
    EXPECT_GE(pumpFor(600ms), 500ms);
    EXPECT_FALSE(events->TakePosted());

    // Once the pump is gone, posting calls nothing of it.
    events.reset();
    std::jthread([] { Post([] {}); }).join();
}

}  // namespace
}  // namespace kvr::engine
