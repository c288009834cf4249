/*
 * Turns button states and touches into press objects, with a list of the starts and ends of the
 * frame. Each Sample begins with beginSample, which marks the frame and clears the old actions;
 * the getters check that mark. Presses still held are appended to the caller's list, while those
 * that ended are left only in the actions.
 */
#include "input/presses/press_interpreters.h"

#include "engine/input/input.h"
#include "engine/time/time.h"
#include "input/mouse/mouse_manager.h"

namespace kvr::input {

using namespace engine;

namespace {

void followButton(std::vector<PressAction>& actions, int button, const InputSample& sample,
                  const UpdatePresses& updatePresses, std::shared_ptr<MousePress>& active) {
    const auto named = static_cast<core::MouseButton>(button);
    // Each change flips the state, so two changes on a free button give a start and an end with
    // the same sample, and two on a held one end it and start a new press.
    for (int changes = MouseManager::CountButtonChanges(named, active != nullptr); changes > 0; --changes) {
        if (active) {
            active->SetUp(sample);
            actions.push_back({false, std::exchange(active, nullptr)});
        } else {
            active = std::make_shared<MousePress>(named, sample, updatePresses);
            actions.push_back({true, active});
        }
    }
}

}  // namespace

const std::vector<PressAction>& PressInterpreter::Actions() const {
    throwUnlessSampled();
    return actions;
}

void PressInterpreter::beginSample() {
    if (lastSampleFrame == Time::FrameCount()) throw InvalidOperationException("Already sampled this frame!");
    lastSampleFrame = Time::FrameCount();
    actions.clear();
}

void PressInterpreter::throwUnlessSampled() const {
    if (lastSampleFrame != Time::FrameCount()) throw InvalidOperationException("You have not sampled this frame!");
}

MousePressInterpreter::MousePressInterpreter(UpdatePresses updatePresses, GetMouseActionsDelegate rule)
    : PressInterpreter(std::move(updatePresses)), getMouseActions(rule ? std::move(rule) : followButton) {}

void MousePressInterpreter::Sample(std::vector<PressPtr>& presses) {
    beginSample();
    InputUtil::Resample(current, Input::MousePosition());
    for (const core::MouseButton button : MouseManager::Buttons) {
        std::shared_ptr<MousePress>& active = activePresses.at(static_cast<std::size_t>(button));
        getMouseActions(actions, static_cast<int>(button), current, updatePressesCallback, active);
        // The entry is renewed each time, because the rule may have ended one press and started
        // another within the frame.
        readOnlyActivePresses.erase(button);
        // A press that has ended must not reach SetCurrent, which would throw.
        if (!active) continue;
        active->SetCurrent(current);
        readOnlyActivePresses.Add(button, active);
        presses.push_back(active);
    }
}

const OrderedMap<core::MouseButton, MousePressPtr>& MousePressInterpreter::ActivePresses() const {
    throwUnlessSampled();
    return readOnlyActivePresses;
}

const InputSample& MousePressInterpreter::Current() const {
    throwUnlessSampled();
    return current;
}

void TouchPressInterpreter::Sample(std::vector<PressPtr>& presses) {
    beginSample();
    for (const Touch& touch : Input::Touches()) {
        // The id of a cancelled touch may go to a new finger in the very next frame.
        if (const auto* old = activePresses.TryGet(touch.fingerId); old && touch.phase == TouchPhase::Began) {
            // Closes the old press with its own last sample, since the touch's position already
            // belongs to the new finger.
            end(touch.fingerId, (*old)->Current());
        }
        InputUtil::Resample(sample, touch.position);
        // Any unknown finger starts a press, whatever its phase. One first seen as ended thus gets
        // both a start and an end in this frame and never joins the held presses.
        if (!activePresses.contains(touch.fingerId)) start(touch.fingerId);
        activePresses.at(touch.fingerId)->SetCurrent(sample);
        if (touch.phase == TouchPhase::Ended) end(touch.fingerId, sample);
    }
    for (const auto& [fingerID, press] : activePresses) {
        if (std::ranges::count(Input::Touches(), fingerID, &Touch::fingerId) > 0) {
            presses.push_back(press);
        } else {
            // The finger is no longer reported and has no new position, so its last known sample
            // becomes its end.
            end(fingerID, press->Current());
        }
    }
}

const OrderedMap<int, TouchPressPtr>& TouchPressInterpreter::ActivePresses() const {
    throwUnlessSampled();
    return readOnlyActivePresses;
}

void TouchPressInterpreter::start(int fingerID) {
    // Uses the member sample, which must therefore be refreshed before this call. Both maps share
    // the one press object.
    const auto press = std::make_shared<TouchPress>(fingerID, sample, updatePressesCallback);
    activePresses.Add(fingerID, press);
    readOnlyActivePresses.Add(fingerID, press);
    actions.push_back({true, press});
}

void TouchPressInterpreter::end(int fingerID, const InputSample& last) {
    const std::shared_ptr<TouchPress> press = activePresses.at(fingerID);
    press->SetUp(last);
    actions.push_back({false, press});
    activePresses.erase(fingerID);
    readOnlyActivePresses.erase(fingerID);
}

}  // namespace kvr::input
