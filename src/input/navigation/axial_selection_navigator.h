#pragma once

#include "engine/drawing/camera.h"
#include "engine/routines/routine.h"
#include "input/navigation/selection_navigator.h"

namespace kvr::input {

/// Moves the selection by where controls lie on the screen: to the first rectangle that a ray in the pushed direction
/// strikes, or else to the nearest control that is well aligned. A held direction repeats after a delay.
class AxialSelectionNavigator final : public SelectionNavigator {
public:
    static void Describe(engine::Type<AxialSelectionNavigator>& type);

    bool GetSelectionNavigation(const InputDetector& detector, const Ref<engine::Selectable>& current,
                                const Selectables& valid, const Selectables& prioritized,
                                Ref<engine::Selectable>& newSelection) override;
    /// None is the main camera, or else the first of all.
    void SetContextCamera(const Ref<engine::Camera>& camera) { navCamera = camera ? camera : engine::Camera::Main(); }
    /// Places the controls that are on no overlay. Without one, or once it is gone, it becomes the camera tagged
    /// "MainCamera" or else the only camera, and stays so; throws `InvalidOperationException` when there are several
    /// or none.
    Ref<engine::Camera> NavCamera() const;

    std::string horizontalMoveAxis = "Horizontal";
    std::string verticalMoveAxis = "Vertical";
    float repeatDelay = 0.5F;
    float navActionsAllowedPerSecond = 10;
    float navVectorDeadzone = 0.6F;
    /// The least cosine between the push and the way to a control that the ray missed.
    float navVectorDotThreshhold = 0.65F;
    /// A diagonal push first tries its longer axis.
    bool preferAxisDirections = false;
    /// No ray: every control is scored.
    bool fastAndRectless = false;

private:
    bool blockedByOnScreenKeyboard();
    engine::Routine blockWhileOnScreenKeyboardShows();
    bool shouldAllowMovement(const InputDetector& detector, bool sameDirection) const;
    Ref<engine::Selectable> findSelectable(engine::Selectable& from, engine::Vector2 push,
                                           const Selectables& valid) const;
    /// Along the longer axis first when asked, then along the push.
    Ref<engine::Selectable> search(engine::Selectable& from, engine::Vector2 push, const Selectables& valid) const;
    Ref<engine::Selectable> findBestSelectableInDirection(engine::Selectable& from, engine::Vector2 push,
                                                          const Selectables& valid) const;
    engine::Vector2 toScreen(const engine::Component& control, engine::Vector3 worldPoint) const;

    int consecutiveMoveCount = 0;
    engine::Vector2 lastMoveVector{0};
    float prevActionTime = 0;
    bool onScreenKeyboardBlocking = false;
    /// Set in the scene, and by each input context that becomes active.
    mutable Ref<engine::Camera> navCamera;
};

}  // namespace kvr::input
