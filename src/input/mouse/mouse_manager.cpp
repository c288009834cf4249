/*
 * Tracks what lies under the mouse and turns raw button and pointer state into events. Each frame
 * the button changes are replayed first, as presses and releases on the transform under the mouse,
 * and then the enter, exit and child events are sent. All of it rests on one list of hits and one
 * chain of transforms, each worked out at most once per time stamp and shared with the static
 * queries. A history per button links a release to its press and to the release before.
 */
#include "input/mouse/mouse_manager.h"

#include "core/events/event_dispatcher.h"
#include "core/logging/debug.h"
#include "core/picking/ray_util.h"
#include "core/platform/os_utils.h"
#include "core/scene/component_lookup.h"
#include "core/services/finder.h"
#include "engine/device/application.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/time/time.h"

namespace kvr::input {

using namespace engine;

using core::MouseButton;
using core::EventExtensions::DispatchEvent;

namespace {

// On a Mac, Control with the left button stands for the right one: while Control is held, LEFT
// reads as false and RIGHT is true for either button. MIDDLE is not affected.
bool read(bool (*query)(int), MouseButton button) {
    const auto ask = [&](MouseButton asked) { return query(static_cast<int>(asked)); };
    if (button == MouseButton::MIDDLE || !MouseManager::IsMacControlHeld()) return ask(button);
    return button == MouseButton::RIGHT && (ask(MouseButton::RIGHT) || ask(MouseButton::LEFT));
}

/// The first frame past the limit still counts.
bool isWithin(float duration, float since) {
    // With a duration of 0.3 from 10.0, a frame at 10.35 that took 0.1 counts, as 10.25 < 10.3;
    // the next, at 10.45, does not, as 10.35 is past it.
    return Time::Unscaled() - Time::UnscaledDelta() < since + duration;
}

}  // namespace

Ref<MouseManager> MouseManager::Instance() {
    return core::Finder::FindOrThrow<MouseManager>();
}

bool MouseManager::GetMouseButton(MouseButton button) {
    return read(Input::MouseHeld, button);
}

bool MouseManager::GetMouseButtonDown(MouseButton button) {
    return read(Input::MouseWentDown, button);
}

bool MouseManager::GetMouseButtonUp(MouseButton button) {
    return read(Input::MouseWentUp, button);
}

bool MouseManager::IsMacControlHeld() {
    const RuntimePlatform platform = Application::Platform();
    return (platform == RuntimePlatform::Mac || platform == RuntimePlatform::MacEditor) &&
           (Input::KeyHeld(KeyCode::LeftControl) || Input::KeyHeld(KeyCode::RightControl));
}

// Counts how often the button flipped since the last frame, so that fast clicks are not lost at a
// low frame rate. Up before and now, but pressed in between, gives 2; up before, held now and also
// released in between gives 3: press, release, press.
int MouseManager::CountButtonChanges(MouseButton button, bool wasDown) {
    const bool held = GetMouseButton(button);
    // Comparing held states also catches a flip without a press of its own: when Control goes down
    // on a Mac while the left button is held, LEFT counts one release and RIGHT one press.
    if (held == wasDown) return GetMouseButtonDown(button) || GetMouseButtonUp(button) ? 2 : 0;
    const bool wentTheOtherWayToo = held ? GetMouseButtonUp(button) : GetMouseButtonDown(button);
    return wentTheOtherWayToo ? 3 : 1;
}

bool MouseManager::IsMouseOnScreen() {
    const Vector2 at = Input::MousePosition();
    const Vector2 size = Screen::Size();
    // The borders themselves count as off the screen.
    return at.x > 0 && at.y > 0 && at.x < size.x && at.y < size.y;
}

const std::vector<core::CameraRaycastHit>& MouseManager::CurrentCollisions() {
    return Instance()->collisions();
}

std::optional<core::CameraRaycastHit> MouseManager::FirstHit() {
    return CurrentCollisions().empty() ? std::nullopt : std::optional(CurrentCollisions().front());
}

Ref<Transform> MouseManager::MouseTarget() {
    return Instance()->target();
}

bool MouseManager::IsMouseOver(const Ref<Transform>& transform) {
    return std::ranges::count(Instance()->hierarchy(), transform) > 0;
}

void MouseManager::LoadCursor(const std::string& id, const std::string& path) {
    const std::string file = core::Format("{0}/{1}", Application::PackagePath().string(), path);
    // The id is recorded only after a successful load.
    if (!core::OSUtils::LoadCursor(file, id)) return core::Debug::LogErrorFormat("Failed to load cursor: {0}", file);
    Instance()->loadedCursors.push_back(id);
}

void MouseManager::LoadCursors(const OrderedMap<std::string, std::string>& pathsById) {
    for (const auto& [id, path] : pathsById) LoadCursor(id, path);
}

void MouseManager::PopCursor(const std::string& name) {
    std::vector<std::string>& stack = Instance()->cursorStack;
    if (const auto last = std::find(stack.rbegin(), stack.rend(), name); last != stack.rend()) {
        // base() points one past the element found, hence the step back. The search runs from the
        // top, so with the stack a, b, a, popping a removes the last one and leaves a, b.
        stack.erase(std::prev(last.base()));
    } else {
        core::Debug::LogWarning("Tried to remove a cursor that was not in the stack!");
    }
    if (stack.empty()) core::Debug::LogWarning("All Cursors removed from the stack!");
}

void MouseManager::OnFrame() {
    for (const MouseButton button : Buttons) {
        ButtonHistory& history = histories.at(static_cast<std::size_t>(button));
        // Each change flips the state and is sent as its own press or release, so the two always
        // alternate.
        for (int changes = CountButtonChanges(button, history.isDown); changes > 0; --changes) {
            history.isDown = !history.isDown;
            history.isDown ? press(button, history) : release(button, history);
        }
    }
    dispatchWithin();
}

void MouseManager::dispatchWithin() {
    // hierarchy() hands out its cached list by reference; assigning it copies it, so the next
    // rebuild cannot alter what is kept here for comparison.
    lastMouseWithin = std::exchange(mouseWithin, hierarchy());
    const Ref<Transform> mouseTarget = target();
    const auto holds = [](const std::vector<Ref<Transform>>& transforms, const Ref<Transform>& transform) {
        return std::ranges::find(transforms, transform) != transforms.end();
    };
    bool raised = false;
    for (const Ref<Transform>& left : lastMouseWithin) {
        // Entries from the last frame may be null by now and get no event.
        if (!left || holds(mouseWithin, left)) continue;
        DispatchEvent(left, MouseExitedEvent(mouseTarget));
        raised = true;
    }
    for (const Ref<Transform>& joined : mouseWithin) {
        if (holds(lastMouseWithin, joined)) continue;
        DispatchEvent(joined, MouseEnteredEvent(mouseTarget));
        raised = true;
    }
    // Counted from the target up: above the highest place at which the two differ, each has a new child beneath the
    // mouse.
    std::optional<std::size_t> highestChange;
    // If the chain A, P, R becomes B, P, R, the highest difference is at 0: A is left, B is
    // entered, and P and R get the child event.
    for (std::size_t at = 0; at < mouseWithin.size(); ++at) {
        if (at >= lastMouseWithin.size() || mouseWithin[at] != lastMouseWithin[at]) highestChange = at;
    }
    for (std::size_t at = highestChange ? *highestChange + 1 : mouseWithin.size(); at < mouseWithin.size(); ++at) {
        DispatchEvent(mouseWithin[at], MouseChildChanged(mouseTarget));
        raised = true;
    }
    // Sent on the manager itself, once per frame at most and after the events on the transforms.
    if (raised) DispatchEvent(this, MouseWithinChanged());
}

const std::vector<core::CameraRaycastHit>& MouseManager::collisions() {
    std::vector<core::CameraRaycastHit>& hits = currentCollisions.Data;
    // The unscaled time serves as the stamp of a frame: the exchange stores it and compares the
    // old one, so later calls in the frame reuse the hits and cast no more rays.
    if (std::exchange(lastCollisionUpdate, Time::Unscaled()) == Time::Unscaled()) return hits;
    // Emptied before the focus test, so that without focus nothing is under the mouse. Passing the
    // list on by move lets its memory be reused.
    hits.clear();
    if (hasFocus)
        currentCollisions = core::RayUtil::RacastQueryInAllCameras(Input::MousePosition(), true, std::move(hits));
    return hits;
}

Ref<Transform> MouseManager::target() {
    const Ref<BoxCollider> first = collisions().empty() ? nullptr : collisions().front().Hit.collider;
    // Null when nothing is hit, or when the hit has no collider.
    return first ? &first->transform() : nullptr;
}

const std::vector<Ref<Transform>>& MouseManager::hierarchy() {
    if (std::exchange(lastHierarchyUpdate, Time::Unscaled()) == Time::Unscaled()) return visualHierarchy;
    visualHierarchy.clear();
    if (target()) core::SceneObjectUtil::GetVisualHierarchy(target(), visualHierarchy);
    return visualHierarchy;
}

// Notes the target and time before any event goes out, so that handlers run with the history
// complete. A press over nothing stores null, and its release then cannot be a click.
void MouseManager::press(MouseButton button, ButtonHistory& history) {
    history.downTarget = target();
    history.downTime = Time::Unscaled();
    if (history.downTarget) DispatchEvent(history.downTarget, MouseDownEvent(history.downTarget, button));
    DispatchEvent(this, MouseDown(button));
}

void MouseManager::release(MouseButton button, ButtonHistory& history) {
    const Ref<Transform> pressed = history.downTarget;
    // A click needs the release on the transform that was pressed, and soon enough; dragging off
    // it makes a plain release.
    const bool isClick = pressed && target() == pressed && isWithin(TapDuration, history.downTime);
    const bool isDouble =
        isClick && history.upTime && pressed == history.upTarget && isWithin(DoubleClickDuration, *history.upTime);
    // A double click clears the time, so a third quick click counts as single again and a fourth
    // can make the next double.
    history.upTime = isDouble ? std::nullopt : std::optional(Time::Unscaled());
    history.upTarget = target();
    // Exactly one of the three is sent, the most specific that applies; by inheritance a double
    // click is also a click, and a click also an up event. It goes to the pressed transform, even
    // if the mouse has since moved elsewhere.
    if (isDouble) {
        DispatchEvent(pressed, DoubleClickEvent(pressed, button));
    } else if (isClick) {
        DispatchEvent(pressed, MouseClickEvent(pressed, button));
    } else if (pressed) {
        DispatchEvent(pressed, MouseUpEvent(pressed, button));
    }
    // Sent for each release, including those that began over nothing.
    DispatchEvent(this, MouseUp(button));
}

}  // namespace kvr::input
