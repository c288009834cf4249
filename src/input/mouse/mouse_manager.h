#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/picking/camera_hits.h"
#include "input/mouse/mouse_events.h"

namespace kvr::input {

/// The mouse-only input layer: it finds what lies under the mouse, tells that of each down, up, click and double
/// click, tells the transforms that the mouse comes over and leaves, and keeps a stack of cursor names. Apart from the
/// button queries, its operations need one in the scene.
class MouseManager : public engine::Component {
public:
    /// These are raised on the manager itself, whatever lies under the mouse.
    struct MouseButtonEvent : core::KVREvent {
        explicit MouseButtonEvent(core::MouseButton button) : Button(button) {}

        core::MouseButton Button;
    };
    struct MouseDown final : MouseButtonEvent {
        using MouseButtonEvent::MouseButtonEvent;
    };
    struct MouseUp final : MouseButtonEvent {
        using MouseButtonEvent::MouseButtonEvent;
    };
    /// After a frame in which the manager raised any of the hover events on transforms.
    struct MouseWithinChanged final : core::KVREvent {};

    static constexpr std::array Buttons{core::MouseButton::LEFT, core::MouseButton::RIGHT, core::MouseButton::MIDDLE};
    static constexpr float DoubleClickDuration = 0.3F;
    static constexpr float TapDuration = 0.3F;

    /// Throws when the scene has none.
    static engine::Ref<MouseManager> Instance();

    /// On macOS the left button counts as the right one while Control is held.
    static bool GetMouseButton(core::MouseButton button);
    static bool GetMouseButtonDown(core::MouseButton button);
    static bool GetMouseButtonUp(core::MouseButton button);
    static bool IsMacControlHeld();
    /// How often a button went down or up in this frame, by turns from the state in which it was last seen.
    static int CountButtonChanges(core::MouseButton button, bool wasDown);

    static bool IsMouseOnScreen();
    /// Through every camera, topmost first; none while the app lacks the focus.
    static const std::vector<core::CameraRaycastHit>& CurrentCollisions();
    static std::optional<core::CameraRaycastHit> FirstHit();
    static engine::Ref<engine::Transform> MouseTarget();
    /// The target and its visual ancestors.
    static std::vector<engine::Ref<engine::Transform>> VisualHierarchy() { return Instance()->hierarchy(); }
    static bool IsMouseOver(const engine::Ref<engine::Transform>& transform);

    /// The path is within the app's package. A failure is logged.
    static void LoadCursor(const std::string& id, const std::string& path);
    static void LoadCursors(const engine::OrderedMap<std::string, std::string>& pathsById);
    /// None of these changes the cursor that is shown.
    static void PushCursor(std::string name) { Instance()->cursorStack.push_back(std::move(name)); }
    static void PopCursor(const std::string& name);
    static void SetCursor(const std::string& /*name*/) {}

    void OnFrame() override;
    void OnApplicationFocus(bool focused) override { hasFocus = focused; }

private:
    struct ButtonHistory {
        bool isDown = false;
        engine::Ref<engine::Transform> downTarget;
        engine::Ref<engine::Transform> upTarget;
        float downTime = 0;
        /// Absent after a double click, so that a third click starts a new pair.
        std::optional<float> upTime;
    };

    const std::vector<core::CameraRaycastHit>& collisions();
    engine::Ref<engine::Transform> target();
    const std::vector<engine::Ref<engine::Transform>>& hierarchy();
    void press(core::MouseButton button, ButtonHistory& history);
    void dispatchWithin();
    void release(core::MouseButton button, ButtonHistory& history);

    bool hasFocus = true;
    float lastCollisionUpdate = -1;
    core::RaycastQueryData currentCollisions;
    float lastHierarchyUpdate = -1;
    std::vector<engine::Ref<engine::Transform>> visualHierarchy;
    std::vector<std::string> loadedCursors;
    std::vector<std::string> cursorStack;
    std::array<ButtonHistory, Buttons.size()> histories;
    /// The target and its visual ancestors in the frame before, and in this one.
    std::vector<engine::Ref<engine::Transform>> lastMouseWithin;
    std::vector<engine::Ref<engine::Transform>> mouseWithin;
};

}  // namespace kvr::input
