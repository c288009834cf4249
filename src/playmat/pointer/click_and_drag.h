#pragma once

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/audio/sound_players.h"
#include "boardview/views/unit_view.h"
#include "engine/drawing/camera.h"
#include "engine/events/event_data.h"
#include "engine/maths/ray.h"
#include "engine/picking/collider.h"
#include "input/detection/input_detector.h"
#include "input/gestures/two_finger_gestures.h"
#include "input/presses/input_manager.h"
#include "playmat/camera/environment_camera.h"
#include "playmat/handlers/pointer_handlers.h"
#include "playmat/monitor/piece_monitor.h"
#include "ui/pools/pool_manager.h"

namespace kvr::playmat {

/// Placed on board objects: blocks the hits behind it, or raises a click of its own for a piece that is not clickable.
class ClickAndDragInputHandler : public engine::Component {
public:
    static void Describe(engine::Type<ClickAndDragInputHandler>& type);

    bool IsBlocker() const { return isBlocker; }
    engine::Event<data::EntityPtr>& OnClick() { return onClick; }

    bool isBlocker = false;
    /// Carries the entity of the view that was hit.
    engine::Event<data::EntityPtr> onClick;
};

/// The pointer id that user-interface queries use: -1, or 0 on a touch device once the controller has started.
struct PointerIndex {
    int value = -1;

    static int Get();
};

/// The one controller of a playmat scene that turns the pointer into interaction with the board: clicks on clickable
/// pieces, drags of draggable ones over a drag plane and drops on targets, the hold (touch) or hover (mouse) state of
/// the piece under the pointer, and the drags, wheel turns and pinches that no piece takes, which go to the registered
/// handlers. It reports to the piece monitor under its own lock id; which pieces may be clicked or dragged, and onto
/// which targets, is for the match screen's selection logic to say.
class WuxClickAndDrag : public engine::Component {
public:
    enum class Gesture { None, TapAndHold, Dragging, Scroll, Pinch };
    BOOST_DESCRIBE_NESTED_ENUM(Gesture, None, TapAndHold, Dragging, Scroll, Pinch)
    enum class DragPlaneDirection { Up, Forward };
    BOOST_DESCRIBE_NESTED_ENUM(DragPlaneDirection, Up, Forward)

    /// The press being followed; a press that served a gesture is no longer a click.
    struct TrackedPress {
        input::PressPtr Press;
        bool UsedForGesture = false;
    };
    /// The views found in the parents of one hit.
    struct EntityHit {
        engine::Ref<boardview::EntityView> entityView;
        engine::Ref<boardview::UnitView> unitView;
    };

    static constexpr int HitBufferSize = 20;
    static constexpr int DropBufferSize = 50;

    static void Describe(engine::Type<WuxClickAndDrag>& type);

    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

    void AddInputHandler(IWuxInputHandler& handler);
    void AddHoverHandler(IWuxHoverHandler& handler) { hoverHandlers.push_back(&handler); }
    void AddDragHandler(IWuxDragHandler& handler);
    void AddScrollHandler(IWuxScrollHandler& handler) { scrollHandlers.push_back(&handler); }
    void RemoveInputHandler(IWuxInputHandler& handler) { removeFirst(inputHandlers, &handler); }
    void RemoveHoverHandler(IWuxHoverHandler& handler) { removeFirst(hoverHandlers, &handler); }
    void RemoveDragHandler(IWuxDragHandler& handler) { removeFirst(dragHandlers, &handler); }
    void RemoveScrollHandler(IWuxScrollHandler& handler) { removeFirst(scrollHandlers, &handler); }

    void EnableClick(const std::vector<core::EntityID>& entities);
    void EnableClick(const core::EntityID& entity);
    void DisableClick();
    void EnableClickAndDrag(const std::vector<core::EntityID>& entities);
    void DisableClickAndDrag();
    const std::unordered_set<core::EntityID>& Clickable() const { return clickable; }
    const std::unordered_set<core::EntityID>& ClickAndDraggable() const { return clickAndDraggable; }

    bool DisableSelections() const { return disableSelections; }
    /// True also ends the hold and the drag at once.
    void SetDisableSelections(bool value);
    void ClearDragging();
    /// The owner of a drop calls it once the drop is answered: until then no press is hit-tested.
    void ClearDropped() { dropped = nullptr; }

    /// The hit index of the entity under the drop point, or -1. The drop ray is cast once a frame, for the offset of
    /// the first call; the offset is a fraction of the screen.
    int IsDroppedOver(const core::EntityID& id, engine::Vector2 screenPointOffset = {0, 0});
    /// The listed entity nearest the front under the drop point; the first listed wins a tie.
    std::optional<core::EntityID> GetDroppedOver(const std::vector<core::EntityID>& ids,
                                                 engine::Vector2 screenPointOffset = {0, 0});
    bool InScreenBounds();
    bool DragIsHandled() const { return currentDragHandler != nullptr || static_cast<bool>(dragView); }
    /// None while no press is followed.
    input::PressPtr LastPress() const { return lastPress ? lastPress->Press : nullptr; }
    bool TouchDevice() const { return touchDevice; }
    engine::Vector2 LastRaycastedScreenPoint() const { return lastRaycastedScreenPoint; }
    void SetLastRaycastedScreenPoint(engine::Vector2 point) { lastRaycastedScreenPoint = point; }
    void SetHoverEnabled(bool enabled);
    void cancelHover();
    void cancelDragHandler() { currentDragHandler = nullptr; }
    bool PressIsDrag(const input::Press& press) const;
    /// In degrees, of the followed press; 0 without one.
    float DragAngle() const;

    Gesture CurrentGesture() const { return gesture; }
    const data::EntityPtr& TapAndHolding() const { return tapAndHolding; }
    const engine::Ref<boardview::EntityView>& TapAndHoldView() const { return tapAndHoldView; }
    const data::EntityPtr& Dragging() const { return dragging; }
    const engine::Ref<boardview::UnitView>& DragView() const { return dragView; }
    const data::EntityPtr& Dropped() const { return dropped; }
    const data::EntityPtr& LastClicked() const { return lastClicked; }
    const engine::Ref<engine::SceneObject>& LastClickedSceneObject() const { return lastClickedSceneObject; }
    const engine::Ref<engine::SceneObject>& CurrentUIObject() const { return currentUIObject; }
    engine::Vector3 DroppedAt() const { return droppedAt; }
    /// The ids, as text, of the entities under the drop point by the last drop ray, for display.
    std::vector<std::string> DroppedOverIDs() const;
    const engine::Ref<BoardgamePieceMonitor>& GamePieceMonitor() const { return gamePieceMonitor; }

    std::vector<std::string> clickableIDs;
    std::vector<std::string> clickAndDraggableIDs;
    engine::Vector3 DragOffset{0};
    float DragPlaneOffset = 0;
    engine::Ref<engine::Transform> dragContainer;
    DragPlaneDirection dragPlaneDirecton = DragPlaneDirection::Up;
    bool clearDragViewWhenDragCompleted = false;
    engine::Ref<engine::Camera> mainCamera;
    float minimumDragDistanceInches = 0.1F;
    float tapAndHoldThreshold = 0.5F;
    float pinchMultiplier = 165;
    float hoverThreshold = 0.5F;
    float activeHoverThreshold = 0.5F;
    bool doHover = true;
    bool canHover = true;
    float hoverWaitTime = 0;
    float screenDPI = 200;
    std::string monitorLockId = "WuxClickAndDrag";

private:
    template <class T>
    static void removeFirst(std::vector<T*>& list, T* handler) {
        if (const auto found = std::ranges::find(list, handler); found != list.end()) list.erase(found);
    }

    void scrollLogic();
    void drop();
    void followPress();
    void followDrag();
    void endPress();
    void hoverLogic();
    void handlePress(const engine::Ref<boardview::UnitView>& view);
    engine::Ref<boardview::UnitView> determinePressedView(const input::InputSample& down);
    bool uiObjectIsInFrontOfEntityViews(const engine::PointerEventData& pointer) const;
    void determineGesture();
    void determineHit(const input::InputSample* sample);
    void interfacePath(const engine::PointerEventData& pointer);
    bool boardPath();
    void offerEnvironmentDrags();
    void startEnvironmentDrag();
    bool handleDown(const engine::Ref<boardview::EntityView>& view, const engine::Ref<engine::Transform>& hit);
    void handleDrag(const engine::Ref<boardview::UnitView>& view, const engine::Ref<engine::Transform>& hit);
    void dragThisView(const engine::Ref<engine::Transform>& hit, const engine::Ref<boardview::UnitView>& view);
    void positionDragView(engine::Vector3 point);
    void onDragViewPositionRequested(engine::Ref<boardview::UnitView> view, boardview::UnitPositionPtr request);
    void removeDragPosition();
    void setDropTarget();
    /// Casts the ray from the camera towards the sample's hit point into the hit buffer, nearest first.
    void castPressRay(const input::InputHit& hit);
    void sortByHitDistance(std::vector<engine::RaycastHit>& hits) const;
    /// Rebuilds `dragPlane` through the drag container as it stands, then meets it with the camera ray.
    engine::Vector3 dragPlanePoint(engine::Vector2 screenPoint);
    bool pointerOverInterface() const;
    const engine::PointerEventData* compositePointer() const;
    engine::Routine clearDropRayAtFrameEnd();

    std::unordered_set<core::EntityID> clickable;
    std::unordered_set<core::EntityID> clickAndDraggable;
    /// The entities under the drop point, in hit order; made text only when asked, so that no frame allocates.
    std::vector<core::EntityID> droppedOverIDs;
    bool disableSelections = false;
    bool touchDevice = false;
    Gesture gesture = Gesture::None;
    float scrollDelta = 0;
    std::optional<TrackedPress> lastPress;
    std::optional<input::InputSample> prevCursorPos;
    input::InputSample hoverSample;
    data::EntityPtr lastClicked;
    engine::Ref<engine::SceneObject> lastClickedSceneObject;
    data::EntityPtr tapAndHolding;
    engine::Ref<boardview::EntityView> tapAndHoldView;
    engine::Ref<engine::SceneObject> currentUIObject;
    data::EntityPtr dragging;
    engine::Ref<boardview::UnitView> dragView;
    data::EntityPtr dropped;
    engine::Vector3 droppedAt{0};
    engine::Vector2 droppedAtOnScreen{0};
    boardview::UnitPositionPtr dragPosition;
    engine::Vector3 dragPlaneVector{0, 1, 0};
    /// Rebuilt on every use; a zero normal when `dragPlaneVector` has no length.
    engine::Plane dragPlane;
    engine::Ref<BoardgamePieceMonitor> gamePieceMonitor;
    IWuxDragHandler* currentDragHandler = nullptr;
    bool draggingEnvironment = false;
    bool wasDraggingEnvironment = false;
    std::vector<IWuxInputHandler*> inputHandlers;
    std::vector<IWuxHoverHandler*> hoverHandlers;
    std::vector<IWuxDragHandler*> dragHandlers;
    std::vector<IWuxScrollHandler*> scrollHandlers;
    /// Walked instead of the lists above, which handlers may change while they are asked.
    std::vector<IWuxInputHandler*> inputHandlersWalked;
    std::vector<IWuxDragHandler*> dragHandlersWalked;
    engine::Ref<app::WuxClickEventPlaySound> draggingSound;
    std::vector<engine::RaycastHit> hitResults;
    std::array<EntityHit, HitBufferSize> entityHitResults;
    int hits = 0;
    std::vector<engine::RaycastHit> raycastHits;
    /// Drop ray: each entity hit, with the index of its last hit.
    std::vector<std::pair<core::EntityID, int>> entityHits;
    bool hasRaycastedThisFrame = false;
    engine::Vector2 lastRaycastedScreenPoint{0};
    engine::Ref<ui::PoolManager> poolManager;
    engine::Ref<input::InputManager> inputManager;
    engine::Ref<input::PinchGesture> pinchGesture;
    engine::Ref<input::InputDetector> inputDetector;
    engine::Ref<BaseCameraManager> cameraManager;
};

}  // namespace kvr::playmat
