/*
 * Drains SDL's event queue and reports the most pressing activity found. Window and application
 * events go to Application or mark the window invalid, and the rest are translated and submitted
 * to Input. Once WakeOnPost has run, a post to the main thread also arrives as an event; it counts
 * as no activity and is reported through TakePosted instead.
 */
#include "engine/event_pump.h"

#include <SDL.h>
#include <algorithm>

#include "engine/audio/speakers.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/device/device.h"
#include "engine/drawing/window.h"
#include "engine/input/input.h"
#include "engine/input_translation.h"
#include "engine/routines/main_thread.h"

namespace kvr::engine {
namespace {

// Gives the window's size in both pixels and SDL's units, for example 2560 by 1440 over 1280 by
// 720 on a dense display.
WindowScale scaleOf(const Window& window) {
    WindowScale scale{.pixels = window.PixelSize()};
    SDL_GetWindowSize(window.Handle(), &scale.units.x, &scale.units.y);
    return scale;
}

bool isMotion(const SDL_Event& event) {
    return event.type == SDL_MOUSEMOTION || event.type == SDL_FINGERMOTION || event.type == SDL_CONTROLLERAXISMOTION;
}

bool beginsPress(const SDL_Event& event) {
    return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN || event.type == SDL_KEYDOWN ||
           event.type == SDL_CONTROLLERBUTTONDOWN;
}

}  // namespace

EventPump::~EventPump() {
    // The waker holds a pointer to this pump, so it must be withdrawn before the pump is gone.
    if (postedEvent != 0) MainThread::SetWaker(nullptr);
    if (gamepadsOpen) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void EventPump::OpenGamepads() {
    // A failure is no error: the pump goes on without gamepads, and the destructor leaves the
    // subsystem alone.
    gamepadsOpen = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

Activity EventPump::Pump(std::chrono::milliseconds wait) {
    Activity activity = Activity::None;
    SDL_Event event;
    // Only the first call may sleep. The polls after it take what is already queued and end the
    // loop when nothing is left.
    for (bool any = SDL_WaitEventTimeout(&event, static_cast<int>(wait.count())); any; any = SDL_PollEvent(&event)) {
        // Relies on the order of the enumerators: Motion, Action, then None leaves Action.
        activity = std::max(activity, handle(event));
    }
    return activity;
}

void EventPump::WakeOnPost() {
    const std::uint32_t first = SDL_RegisterEvents(1);
    // SDL has no event number left. The field stays zero and no waker is set, so posts do not end
    // a sleep.
    if (first == static_cast<std::uint32_t>(-1)) return;
    postedEvent = first;
    MainThread::SetWaker([this] {
        // The exchange tests and sets in one step, so of ten posts before the next pump, from
        // whichever threads, one pushes an event and nine return here.
        if (wakeQueued.exchange(true)) return;
        SDL_Event event{};
        event.type = postedEvent;
        // A full queue is woken by what fills it.
        if (SDL_PushEvent(&event) != 1) wakeQueued = false;
    });
}

Activity EventPump::handle(const SDL_Event& event) {
    if (postedEvent != 0 && event.type == postedEvent) {
        // Cleared as the event is taken, so that a post from here on queues a new one.
        wakeQueued = false;
        posted = true;
        return Activity::None;
    }
    switch (event.type) {
        case SDL_QUIT:
            Application::Quit();
            return Activity::Action;
        case SDL_APP_LOWMEMORY:
            Application::LowMemory().RaiseGuarded(Log::CurrentException);
            return Activity::Action;
        case SDL_WINDOWEVENT:
            return handleWindow(event.window);
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, but on removal it is an instance id, hence the
            // lookup there.
            SDL_GameControllerOpen(event.cdevice.which);
            return Activity::None;
        case SDL_CONTROLLERDEVICEREMOVED:
            SDL_GameControllerClose(SDL_GameControllerFromInstanceID(event.cdevice.which));
            break;
    }
    const std::vector<InputEvent> inputs = TranslateInput(event, scaleOf(window));
    for (const InputEvent& input : inputs) Input::Submit(input);
    // An event that translates to no input does not count as activity.
    if (inputs.empty()) return Activity::None;
    // What a press does often sounds, and a sound device that closed in a silence takes a while to open again.
    if (beginsPress(event)) Device::Current().GetSpeakers().Prepare();
    return isMotion(event) ? Activity::Motion : Activity::Action;
}

Activity EventPump::handleWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The scene may be unchanged, and without this mark DrawIfChanged would then skip the
            // frame.
            window.Invalidate();
            return Activity::Action;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Application::NotifyFocus(event.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            return Activity::Action;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            // Maximized and restored both report false, that is, not paused.
            Application::NotifyPause(event.event == SDL_WINDOWEVENT_MINIMIZED);
            return Activity::Action;
        default:
            return Activity::None;
    }
}

}  // namespace kvr::engine
