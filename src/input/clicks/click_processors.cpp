/*
 * Turns the starts and ends of presses into down, up, click and long press events on one
 * transform. The processors filter presses by kind and pass them to a recogniser, one per mouse
 * button or a single one for touch. Starts and ends drive the clicks, while the frame update
 * drives long presses and tells when a processor is no longer needed.
 */
#include "input/clicks/click_processors.h"

#include "engine/time/time.h"
#include "input/clicks/click_events.h"

namespace kvr::input {

using namespace engine;

template <class E>
void ClickRecognizer::dispatch(const PressPtr& press, auto... details) const {
    core::EventExtensions::DispatchEvent(transform, E(press, transform, details...));
}

void ClickRecognizer::Start(PressPtr press) {
    const InputSample& down = press->Down();
    const bool isFar = ClickUtil::IsSloppy(lastClickPosition, down.Position, config->ClickConsecutiveSlop());
    // A run goes on only if the press starts near the last click and in time. With a time-out of
    // 0.25, a release at 10.0 lets a press at 10.2 continue it, while one at 10.3 starts again
    // from 0.
    if (isFar || RunEndTime() < down.UnscaledTime) consecutive = 0;
    activePress = std::move(press);
    dispatch<DownEvent>(activePress);
}

void ClickRecognizer::End() {
    // Cleared before anything is dispatched, so the recogniser already counts as up while
    // listeners run; the local pointer keeps the press for the events.
    const PressPtr press = std::exchange(activePress, nullptr);
    lastUpTimeUnscaled = press->Current().UnscaledTime;
    isLongPressSloppy = false;
    if (std::exchange(isLongPress, false)) dispatch<LongPressEndedEvent>(press);
    if (ClickUtil::IsClick(press, *config)) {
        lastClickPosition = press->Current().Position;
        // Incremented first, so a new run reports 1 and the next click 2. A clicked event is
        // itself an up event, hence no second one.
        dispatch<ClickedEvent>(press, ++consecutive);
    } else {
        consecutive = 0;
        dispatch<UpEvent>(press);
    }
}

void ClickRecognizer::UpdateLongPress(float unscaledTime) {
    // A press that strayed too far cannot become long by moving back; the flag holds until `End`
    // clears it.
    if (!activePress || isLongPressSloppy) return;
    if (ClickUtil::IsSloppy(activePress, config->LongPressSlop())) {
        isLongPressSloppy = true;
        // The end is announced only if the start was.
        if (std::exchange(isLongPress, false)) dispatch<LongPressEndedEvent>(activePress);
        return;
    }
    if (isLongPress) return;
    const float due = activePress->Down().UnscaledTime + config->LongPressTimeout();
    // A press from 5.0 with a time-out of 0.25 is due at 5.25, and turns long at the first update
    // later than that.
    if (!(unscaledTime > due)) return Time::WakeAtUnscaled(due);
    isLongPress = true;
    dispatch<LongPressStartedEvent>(activePress);
}

void MouseClickProcessor::Process(PressEvent& event) {
    const auto* press = dynamic_cast<const MousePress*>(event.Press.get());
    if (!press) return;
    checkBeganHere(*press);
    // Created at the button's first press and then kept, so that its click count lasts from one
    // press to the next.
    ClickRecognizer& button = buttons.try_emplace(press->Button, transform, config).first->second;
    if (IsStart(event)) {
        if (button.ActivePress()) throw InvalidOperationException("PressStarted received during Down state.");
        button.Start(event.Press);
    } else {
        if (!button.ActivePress()) throw InvalidOperationException("PressEnded received during Up state.");
        button.End();
    }
}

void MouseClickProcessor::Update(float unscaledTime) {
    readyForCleanup = true;
    for (auto& [name, button] : buttons) {
        button.UpdateLongPress(unscaledTime);
        // The processor must stay while a button is down or its run can still continue, or the
        // count would be lost.
        if (button.ActivePress() || unscaledTime < button.RunEndTime()) readyForCleanup = false;
    }
}

void SingleTouchClickProcessor::Process(PressEvent& event) {
    if (!dynamic_cast<const TouchPress*>(event.Press.get())) return;
    checkBeganHere(*event.Press);
    if (IsStart(event) && !finger.ActivePress()) finger.Start(event.Press);
    // Comparing the press keeps a second finger, whose start was passed over, from ending the
    // first one's press.
    if (!IsStart(event) && finger.ActivePress() == event.Press) finger.End();
}

void SingleTouchClickProcessor::Update(float unscaledTime) {
    finger.UpdateLongPress(unscaledTime);
    readyForCleanup = !finger.ActivePress() && finger.RunEndTime() < unscaledTime;
}

}  // namespace kvr::input
