/*
 * Compares the input manager's presses with the touches known so far and passes the differences to
 * each gesture. The work is done once a frame, by OnFrame or by whichever gesture is read first.
 * Lifted fingers leave before new ones join, so a gesture can end and start again within one
 * update.
 */
#include "input/gestures/multitouch_input_manager.h"

#include "core/services/finder.h"
#include "engine/time/time.h"

namespace kvr::input {

using namespace engine;

Ref<MultitouchInputManager> MultitouchInputManager::Find() {
    return core::Finder::FindOrThrow<MultitouchInputManager>();
}

std::shared_ptr<Gesture> MultitouchInputManager::GetGesture(int fingers) {
    if (!initialized) throw InvalidOperationException("Multitouch not Initialized!");
    update();
    const auto known = std::ranges::find(gestures, fingers, &Gesture::RequiredFingers);
    // Callers that ask for the same count share one gesture.
    if (known != gestures.end()) return *known;
    // A caller may hold the gesture longer than this component lives, so the callback checks for
    // it first.
    const auto gesture = std::make_shared<Gesture>(fingers, [self = Ref(this)] {
        if (self) self->update();
    });
    // Listed before the touches join, so a listener that asks for this count during the start
    // event gets the same gesture.
    gestures.push_back(gesture);
    for (const TouchPressPtr& touch : activeTouches) gesture->addTouch(touch);
    return gesture;
}

void MultitouchInputManager::OnStart() {
    inputManager = InputManager::Find();
    initialized = true;
}

void MultitouchInputManager::update() {
    // The frame is recorded before any work, so listeners and gestures that call back during the
    // update return here instead of recursing.
    if (!inputManager || std::exchange(gestureUpdateFrame, Time::FrameCount()) == Time::FrameCount()) return;
    const std::vector<PressPtr>& presses = inputManager->Presses();
    dropStaleTouches(presses);
    takeNewTouches(presses);
    for (const std::shared_ptr<Gesture>& gesture : gestures) gesture->updatePositions();
}

void MultitouchInputManager::dropStaleTouches(const std::vector<PressPtr>& presses) {
    const auto isStale = [&](const TouchPressPtr& touch) { return std::ranges::count(presses, touch) == 0; };
    std::vector<TouchPressPtr> staleTouches;
    std::ranges::copy_if(activeTouches, std::back_inserter(staleTouches), isStale);
    // Lifted touches go before the gestures are told, so a gesture that a listener requests
    // meanwhile does not pick them up.
    std::erase_if(activeTouches, isStale);
    for (const TouchPressPtr& touch : staleTouches) {
        for (std::size_t i = 0; i < gestures.size(); ++i) gestures[i]->removeTouch(touch);
    }
}

void MultitouchInputManager::takeNewTouches(const std::vector<PressPtr>& presses) {
    for (const PressPtr& press : presses) {
        const TouchPressPtr touch = std::dynamic_pointer_cast<const TouchPress>(press);
        // The cast is null for presses that are not touches, such as the mouse.
        if (!touch || std::ranges::count(activeTouches, touch) > 0) continue;
        activeTouches.push_back(touch);
        // A gesture created during this loop may already hold the touch; addTouch ignores the
        // repeat.
        for (std::size_t i = 0; i < gestures.size(); ++i) gestures[i]->addTouch(touch);
    }
    // The input manager lists presses oldest first, but a new gesture must not depend on that.
    std::ranges::stable_sort(activeTouches, {}, [](const TouchPressPtr& touch) { return touch->Down().UnscaledTime; });
}

}  // namespace kvr::input
