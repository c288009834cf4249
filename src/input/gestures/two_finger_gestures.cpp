/*
 * Measures how two fingers moved between the last frame and this one. A routine waits for the
 * multitouch manager and takes the shared gesture from it; both deltas are then worked out on
 * demand from lastMove(), and read 0 while there is no gesture or it is not active.
 */
#include "input/gestures/two_finger_gestures.h"

#include "core/services/finder.h"
#include "engine/device/screen.h"
#include "input/gestures/multitouch_input_manager.h"

namespace kvr::input {

using namespace engine;

std::optional<TwoFingerBehaviour::Move> TwoFingerBehaviour::lastMove() const {
    if (!TwoFingerGesture || !TwoFingerGesture->Active()) return std::nullopt;
    Move move;
    for (int finger = 0; finger < 2; ++finger) {
        const TouchPressPtr touch = TwoFingerGesture->GetPress(finger);
        move.before[finger] = TwoFingerGesture->GetPreviousPositionLookup().at(touch);
        move.now[finger] = touch->Current().Position;
    }
    return move;
}

Routine TwoFingerBehaviour::awaitManager() {
    // Looked up anew each frame, since the manager may join the scene after this component.
    Ref<MultitouchInputManager> manager;
    while (!core::Finder::TryFind(manager) || !manager->Initialized()) co_yield NextFrame;
    TwoFingerGesture = manager->GetGesture(2);
}

float PinchGesture::Delta() const {
    const std::optional<Move> move = lastMove();
    if (!move) return 0;
    // Fingers 500 apart and then 400 apart on an 800 by 600 screen give (250000 - 160000) /
    // 1000000 = 0.09; spreading gives a negative value.
    const float closed = SqrMagnitude(move->before[0] - move->before[1]) - SqrMagnitude(move->now[0] - move->now[1]);
    return closed / SqrMagnitude(Vector2(Screen::Size()));
}

float RotateGesture::Delta() const {
    const std::optional<Move> move = lastMove();
    if (!move) return 0;
    return GestureUtil::GetAngle(move->before[0], move->before[1]) - GestureUtil::GetAngle(move->now[0], move->now[1]);
}

}  // namespace kvr::input
