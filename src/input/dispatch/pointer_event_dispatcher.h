#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "input/dispatch/ui_event_dispatcher.h"

namespace kvr::input {

/// Sends the pointer events of the first finger or, without one, of the mouse. A touch consumes the frame.
class PointerEventDispatcher final : public UIEventDispatcher {
public:
    static void Describe(engine::Type<PointerEventDispatcher>& type);

    bool DispatchEvents(const InputDetector& detector, engine::EventSystem& eventSystem) override;
    /// A finger that is down is cast again where it is now, and gets a record if it had none. Null for any other
    /// pointer that is not known. Valid until the next frame.
    const engine::PointerEventData* PointerForIndex(int pointerId);
    bool IsPointerOverSceneObject(int pointerId);
    /// Ends every highlight and forgets all pointers.
    void ClearPointerData();
    std::string ToString();

    bool checkTouch = true;
    bool checkMouse = true;

private:
    using Record = std::shared_ptr<engine::PointerEventData>;

    void dispatchTouch(const engine::Touch& touch, float dragThreshold);
    void dispatchMouse(const InputDetector& detector, int button, const engine::RaycastResult& hit,
                       float dragThreshold);
    /// The pointer's record, made if need be, moved to `position`. Handlers may clear the map while it is in use.
    Record moveTo(int pointerId, engine::Vector2 position, const engine::RaycastResult& hit);
    engine::RaycastResult raycast(engine::Vector2 position);
    /// What the mouse is over; a still mouse over a scene that has not changed is not tested again.
    engine::RaycastResult mouseHit(engine::Vector2 position);

    Ref<const InputDetector> currentInputDetector;
    std::map<int, Record> pointerDatas;
    std::vector<engine::RaycastResult> raycastResultCache;
    struct MouseHit {
        engine::Vector2 position;
        std::uint64_t sceneChanges = 0;
        engine::RaycastResult hit;
    };
    std::optional<MouseHit> lastMouseHit;
};

}  // namespace kvr::input
