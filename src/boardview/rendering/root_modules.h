#pragma once

#include "boardview/rendering/zindle_render_animator.h"

namespace kvr::boardview {

/// Re-maps an animation authored between two fixed points onto the real start and target: the authored axis is
/// turned and stretched onto the real one, and sideways swings and arcs grow with it as far as asked.
class StretchCurveRootModule : public ZindleRootModule {
public:
    static void Describe(engine::Type<StretchCurveRootModule>& type);

    StretchCurveRootModule() { executionOrder = 64; }

    void UpdateConfig(ZindleRenderRoot& root, UnitView* unit, ui::VisibilityConfiguration& configuration) override;
    /// Takes the authored start once everything has been placed for the first time.
    void OnLateFrame() override;

    engine::Vector3 animationStartPoint{0};
    engine::Ref<engine::Transform> animatorRoot;
    /// From 0, the authored size, to 1, in proportion to the distance.
    float stretchHeight = 1;
    float stretchWidth = 1;
    bool lateStarted = false;

private:
    /// The authored start is taken once, even when that fails.
    bool lateStartTried = false;
};

/// Pins the root between the start and the target by the shares of its blends; shares of 0 leave the animation be.
class TransformBlendRootModule : public ZindleRootModule {
public:
    static void Describe(engine::Type<TransformBlendRootModule>& type);

    TransformBlendRootModule() { executionOrder = 128; }

    /// Blends that sum above 1 are divided by their sum, and kept so.
    void UpdateConfig(ZindleRenderRoot& root, UnitView* unit, ui::VisibilityConfiguration& configuration) override;

    float positionStartBlend = 0;
    float positionEndBlend = 0;
    float rotationStartBlend = 0;
    float rotationEndBlend = 0;
    float scaleStartBlend = 0;
    float scaleEndBlend = 0;
};

/// Applies the static path's authored offset relative to where the unit started.
class OffsetWithPathRootModule : public ZindleRootModule {
public:
    OffsetWithPathRootModule() { executionOrder = 128; }

    void UpdateConfig(ZindleRenderRoot& root, UnitView* unit, ui::VisibilityConfiguration& configuration) override;
};

/// The unit takes the animated root's placement.
class AttachUnitRootModule : public ZindleRootModule {
public:
    AttachUnitRootModule() { executionOrder = 192; }

    void UpdateConfig(ZindleRenderRoot& root, UnitView* unit, ui::VisibilityConfiguration& configuration) override;
};

/// Shows or hides the unit.
class ShowUnitRootModule : public ZindleRootModule {
public:
    static void Describe(engine::Type<ShowUnitRootModule>& type);

    ShowUnitRootModule() { executionOrder = 192; }

    void UpdateConfig(ZindleRenderRoot& root, UnitView* unit, ui::VisibilityConfiguration& configuration) override;

    bool visible = false;
};

/// Floats the root in front of the camera.
class CameraRelativePositionRootModule : public ZindleRootModule {
public:
    static void Describe(engine::Type<CameraRelativePositionRootModule>& type);

    void UpdateConfig(ZindleRenderRoot& root, UnitView* unit, ui::VisibilityConfiguration& configuration) override;

    /// Its local placement is the root's relative to the camera.
    engine::Ref<engine::Transform> relativePosition;
    /// The main camera's when none is set.
    engine::Ref<engine::Transform> cameraTransform;

protected:
    virtual void setCamera();
};

}  // namespace kvr::boardview
