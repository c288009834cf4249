/*
 * Root modules that move an animated root or write to the unit's configuration on each update.
 * They share the root's transform and the configuration, so their order matters. With lower orders
 * first, the stretch at 64 re-maps the raw animated position, the blend and path offset at 128
 * work after it, and attaching at 192 copies the finished transform into the configuration. Until
 * that copy, `configuration.Transform` still holds the real target that the stretch and the blend
 * read.
 */
#include "boardview/rendering/root_modules.h"

#include <algorithm>
#include <utility>

#include "engine/drawing/camera.h"

namespace kvr::boardview {

using engine::Quaternion;
using engine::Vector3;

namespace {

/// Shares that sum above 1 are divided by their sum, and stored so.
void normalizeShares(float& start, float& end) {
    // Shares of 1.5 and 0.5 become 0.75 and 0.25, which leaves nothing for the animation; 0.25 and
    // 0.25 stay as they are and leave it half.
    const float sum = start + end;
    if (sum <= 1) return;
    start /= sum;
    end /= sum;
}

// Drops the height, so that lengths and directions are measured on the horizontal plane and the
// rise is worked out apart.
Vector3 flat(Vector3 vector) {
    vector.y = 0;
    return vector;
}

}  // namespace

void StretchCurveRootModule::Describe(engine::Type<StretchCurveRootModule>& type) {
    type.Base<ZindleRootModule>()
        .Field("animationStartPoint", &StretchCurveRootModule::animationStartPoint)
        .Field("animatorRoot", &StretchCurveRootModule::animatorRoot)
        .Field("stretchHeight", &StretchCurveRootModule::stretchHeight)
        .Field("stretchWidth", &StretchCurveRootModule::stretchWidth);
}

void StretchCurveRootModule::OnLateFrame() {
    if (std::exchange(lateStartTried, true)) return;
    // A module placed under no animator, or under a root without a static path, throws `MissingReference` here.
    const engine::Ref<ZindleRenderAnimator> animator =
        sceneObject().GetComponentInParent<ZindleRenderAnimator>(engine::Inactive::Include);
    animatorRoot = animator->transform();
    const engine::Ref<ZindleRenderRoot> root =
        sceneObject().GetComponentInParent<ZindleRenderRoot>(engine::Inactive::Include);
    animationStartPoint = root->staticPath->transform().Position();
    // Set only after both lookups succeed. If one throws, this stays false, and `UpdateConfig`
    // goes on holding the root at its start.
    lateStarted = true;
}

void StretchCurveRootModule::UpdateConfig(ZindleRenderRoot& root, UnitView* /*unit*/,
                                          ui::VisibilityConfiguration& configuration) {
    engine::Transform& moved = root.Transform();
    const core::GlobalTransform& start = root.InitialConfig().Transform;
    // Without the authored start point there is no axis to map from, so the root waits at the real
    // start.
    if (!lateStarted) {
        start.ApplyToTransform(moved);
        return;
    }

    // The authored end is local to the animator and is converted on each update, so that it can be
    // compared with the start point, which was taken in world space.
    const Vector3 authoredEnd = animatorRoot->TransformPoint(root.staticPath->AnimationEndPoint());
    const Vector3 authored = flat(authoredEnd - animationStartPoint);
    // An authored path with no horizontal length would make the ratios below divide by zero, so
    // the animated position is kept.
    if (engine::Approximately(authored, Vector3(0))) return;
    const Vector3 authoredSide = engine::Normalized(engine::Cross(authored, engine::Axis::Up));

    const Vector3 real = flat(configuration.Transform.position - start.position);
    // Crossed with up in the same order as `authoredSide`, so a swing to one side of the authored
    // path stays on that side of the real one.
    const Vector3 realSide = engine::Normalized(engine::Cross(real, engine::Axis::Up));
    const float ratio = engine::Magnitude(real) / engine::Magnitude(authored);

    const Vector3 offset = moved.Position() - animationStartPoint;
    // The share of the authored axis covered so far: an axis of (4, 0, 0) and an offset of (1, 2,
    // 0) give 4 / 16 = 0.25. It isn't clamped, so an animation that overshoots its end also
    // overshoots the target.
    const float along = engine::Dot(authored, offset) / engine::SqrMagnitude(authored);
    const float authoredRise = (authoredEnd.y - animationStartPoint.y) * along;
    // A real distance of 6 over an authored 4 gives a ratio of 1.5; a stretch of 0 then yields a
    // factor of 1, 0.5 yields 1.25 and 1 yields 1.5.
    const float widthFactor = (ratio - 1) * engine::Clamp01(stretchWidth) + 1;
    const float heightFactor = (ratio - 1) * engine::Clamp01(stretchHeight) + 1;
    const float side = engine::Dot(authoredSide, offset);
    // The straight authored rise is replaced by the real one, and only the arc above that line is
    // scaled. With a real rise of 2, `along` 0.5, an offset height of 3, an authored rise of 1 and
    // a factor of 1.5, the height is 1 + 3 = 4.
    const float height =
        (configuration.Transform.position.y - start.position.y) * along + (offset.y - authoredRise) * heightFactor;
    moved.SetPosition(start.position + real * along + realSide * (widthFactor * side) + engine::Axis::Up * height);
}

void TransformBlendRootModule::Describe(engine::Type<TransformBlendRootModule>& type) {
    type.Base<ZindleRootModule>()
        .Field("positionStartBlend", &TransformBlendRootModule::positionStartBlend)
        .Field("positionEndBlend", &TransformBlendRootModule::positionEndBlend)
        .Field("rotationStartBlend", &TransformBlendRootModule::rotationStartBlend)
        .Field("rotationEndBlend", &TransformBlendRootModule::rotationEndBlend)
        .Field("scaleStartBlend", &TransformBlendRootModule::scaleStartBlend)
        .Field("scaleEndBlend", &TransformBlendRootModule::scaleEndBlend);
}

void TransformBlendRootModule::UpdateConfig(ZindleRenderRoot& root, UnitView* /*unit*/,
                                            ui::VisibilityConfiguration& configuration) {
    engine::Transform& moved = root.Transform();
    const engine::Pose animated = moved.WorldPose();
    const core::GlobalTransform& start = root.InitialConfig().Transform;
    const core::GlobalTransform& end = configuration.Transform;

    normalizeShares(positionStartBlend, positionEndBlend);
    // Three weights that sum to 1: a start share of 0.25 and an end share of 0.5 leave 0.25 for
    // the animated position. Without the normalizing step, the animation's weight could turn
    // negative.
    moved.SetPosition(animated.position * (1 - positionStartBlend - positionEndBlend) +
                      end.position * positionEndBlend + start.position * positionStartBlend);

    // The test also keeps a sum of 0 out of the division below.
    if (rotationStartBlend + rotationEndBlend > 0) {
        normalizeShares(rotationStartBlend, rotationEndBlend);
        const float sum = rotationStartBlend + rotationEndBlend;
        // Shares of 0.2 and 0.6 go 0.6 / 0.8 = 0.75 of the way from start to end, then 0.2 of the
        // way from there to the animated rotation.
        const Quaternion between = engine::Slerp(start.rotation, end.rotation, rotationEndBlend / sum);
        moved.SetRotation(engine::Slerp(between, animated.rotation, 1 - sum));
    }

    if (scaleStartBlend + scaleEndBlend > 0) {
        normalizeShares(scaleStartBlend, scaleEndBlend);
        const float sum = scaleStartBlend + scaleEndBlend;
        const Vector3 between = start.scale + (end.scale - start.scale) * engine::Clamp01(scaleEndBlend / sum);
        const Vector3 scale = between + (animated.scale - between) * engine::Clamp01(1 - sum);
        // Position and rotation are read again from the transform, because the values in
        // `animated` would undo the blends just applied.
        moved.TakeWorldPose({moved.Position(), moved.Rotation(), scale});
    }
}

void OffsetWithPathRootModule::UpdateConfig(ZindleRenderRoot& root, UnitView* /*unit*/,
                                            ui::VisibilityConfiguration& /*configuration*/) {
    const Vector3 offset = root.staticPath->transform().LocalPosition();
    // The path's local position is taken as a point in the start's own space, so it turns with the
    // unit's starting rotation. It replaces the animated position rather than adding to it.
    root.Transform().SetPosition(root.InitialConfig().Transform.TransformPoint(offset));
}

void AttachUnitRootModule::UpdateConfig(ZindleRenderRoot& root, UnitView* /*unit*/,
                                        ui::VisibilityConfiguration& configuration) {
    configuration.Transform = core::GlobalTransform(root.Transform());
}

void ShowUnitRootModule::Describe(engine::Type<ShowUnitRootModule>& type) {
    type.Base<ZindleRootModule>().Field("visible", &ShowUnitRootModule::visible);
}

void ShowUnitRootModule::UpdateConfig(ZindleRenderRoot& /*root*/, UnitView* /*unit*/,
                                      ui::VisibilityConfiguration& configuration) {
    configuration.Show = visible;
}

void CameraRelativePositionRootModule::Describe(engine::Type<CameraRelativePositionRootModule>& type) {
    type.Base<ZindleRootModule>()
        .Field("relativePosition", &CameraRelativePositionRootModule::relativePosition)
        .Field("cameraTransform", &CameraRelativePositionRootModule::cameraTransform);
}

void CameraRelativePositionRootModule::setCamera() {
    if (const auto camera = engine::Camera::Main()) cameraTransform = camera->transform();
}

void CameraRelativePositionRootModule::UpdateConfig(ZindleRenderRoot& root, UnitView* /*unit*/,
                                                    ui::VisibilityConfiguration& /*configuration*/) {
    // A camera that was assigned or found earlier is kept; the main camera is looked up only while
    // the reference is empty.
    if (!cameraTransform) setCamera();
    engine::Transform& moved = root.Transform();
    moved.SetPosition(cameraTransform->TransformPoint(relativePosition->LocalPosition()));
    moved.SetRotation(cameraTransform->Rotation() * relativePosition->LocalRotation());
    // Unlike the position and rotation above, the scale is copied as a local one and takes nothing
    // from the camera.
    moved.SetLocalScale(relativePosition->LocalScale());
}

}  // namespace kvr::boardview
