/*
 * Shows a content by feeding one card to the renderer. `Activate` stores the data,
 * `SetRootScreenPosition` stores a world position, and `updateCards` later turns both into a
 * visibility configuration. Area queries take the card's bounds from the template provider and
 * project them for the supposed point, leaving the stored position alone. The canvas and camera
 * variants differ in how they place the card and project its box.
 */
#include "ui/popups/contents/renderer_contents.h"

#include "ui/geometry/canvas_util.h"
#include "ui/popups/contents/content_area.h"

namespace kvr::ui {

using namespace engine;

using core::ScreenRect;

void GrytContentRendererBase::Describe(Type<GrytContentRendererBase>& type) {
    type.Base<RenderRequester>().Field("targetScale", &GrytContentRendererBase::targetScale);
}

void GrytContentRendererBase::Activate(data::DataCompositionPtr data) {
    targetData = std::move(data);
    activate();
}

void GrytContentRendererBase::Deactivate() {
    // The shown copy is left as it is; the next `updateCards` sees that the source changed and
    // drops it.
    targetData = nullptr;
    sceneObject().SetActive(false);
}

ScreenRect GrytContentRendererBase::GetScreenAreaOccupiedAtRootPosition(Vector2 rootScreenPosition) {
    if (!targetData) throw InvalidOperationException("Our screen area cannot be queried while we're inactive!");
    // A content is placed in the frame in which it is first activated, and so before its start.
    const Ref<RendererManager> renderer = register_();
    if (!renderer) throw InvalidOperationException("No manager available for some reason!");
    // Made on the first query and then reused, so asking for bounds never touches the
    // configuration of the real card.
    if (!mockRenderConfigData) mockRenderConfigData = generateMockRenderConfigData();
    const Bounds cardBounds = renderer->TemplateProvider->GetBoundsForData(targetData, *mockRenderConfigData);
    return getScreenAreaOccupiedAtRootPosition(rootScreenPosition, cardBounds);
}

void GrytContentRendererBase::updateCards(VisibilityMap& cards) {
    // A new copy is made only when the source changes. Copying on each update would ask
    // `getConfig` for a different entry every time. With null data no configuration is requested
    // at all.
    if (currentlyShownSourceData != targetData) {
        currentlyShownData = targetData ? generateShownDataForTargetData(targetData) : nullptr;
        currentlyShownSourceData = targetData;
    }
    if (currentlyShownData) updateRenderConfigData(getConfig(cards, currentlyShownData));
}

void GrytContentRendererBase::updateRenderConfigData(VisibilityConfiguration& configuration) {
    core::GlobalTransform pose(getRenderConfigReferenceTransform());
    // Multiplies the reference's own scale: a reference scale of 2 with a `targetScale` of 0.5
    // shows the card at 1.
    pose.scale *= targetScale;
    // Until a root position has been set, the card sits at the reference transform. A position
    // once set outlasts `Deactivate`.
    pose.position = targetWorldPosition.value_or(pose.position);
    configuration.Transform = pose;
    configuration.Show = targetData != nullptr;
}

data::DataCompositionPtr GrytContentRendererBase::generateShownDataForTargetData(const data::DataCompositionPtr& data) {
    return data->ShallowClone();
}

std::shared_ptr<VisibilityConfiguration> GrytContentRendererBase::generateMockRenderConfigData() {
    return data::DataComposition::Create()->Add(std::make_shared<VisibilityConfiguration>());
}

void GrytCanvasContentRendererBase::Describe(Type<GrytCanvasContentRendererBase>& type) {
    type.Base<GrytContentRendererBase>()
        .Field("contentCanvas", &GrytCanvasContentRendererBase::contentCanvas)
        .Field("targetParent", &GrytCanvasContentRendererBase::targetParent);
}

void GrytCanvasContentRendererBase::setRootScreenPosition(Vector2 point) {
    transform().SetLocalPosition({CanvasUtil::ScreenPointToCanvasPoint(point, *ContentCanvas()), 0});
    // Read back after the move, so that the parents' transforms are included. It is a snapshot:
    // moving the object later does not move the card until the next call.
    targetWorldPosition = transform().Position();
}

ScreenRect GrytCanvasContentRendererBase::getScreenAreaOccupiedAtRootPosition(Vector2 point, Bounds cardBounds) {
    ScreenRect area =
        ContentArea::OnCanvas(point, cardBounds, targetScale, *targetParent, transform(), *ContentCanvas());
    // Widens the card's area by whatever else a subclass shows; the default adds nothing.
    for (const ScreenRect& more : getAllAdditionalScreenRectsForRootScreenPosition(point)) area.Encapsulate(more);
    return area;
}

void GrytCamSpaceContentRendererBase::Describe(Type<GrytCamSpaceContentRendererBase>& type) {
    type.Base<GrytContentRendererBase>()
        .Field("cameraDepth", &GrytCamSpaceContentRendererBase::cameraDepth)
        .Field("contentCamera", &GrytCamSpaceContentRendererBase::contentCamera);
}

void GrytCamSpaceContentRendererBase::setRootScreenPosition(Vector2 point) {
    // No fallback to the main camera here, so `contentCamera` has to be set before the content is
    // placed or measured.
    targetWorldPosition = ContentCamera()->ScreenToWorldPoint({point, cameraDepth});
}

ScreenRect GrytCamSpaceContentRendererBase::getScreenAreaOccupiedAtRootPosition(Vector2 point, Bounds cardBounds) {
    // `InCamera` takes no scale, unlike `OnCanvas`, so it is applied to this local copy: an extent
    // of 2 at a `targetScale` of 1.5 becomes 3.
    cardBounds.extents *= targetScale;
    const core::GlobalTransform pose(getRenderConfigReferenceTransform());
    return ContentArea::InCamera(point, cardBounds, pose, *ContentCamera(), cameraDepth);
}

}  // namespace kvr::ui
