/*
 * Fans calls out from one content to all those beneath it. Each public method runs the aggregate's
 * own lowercase counterpart first and then walks the cached list of sub contents; the area query
 * instead gathers rectangles and joins them. The subclasses supply only the own part: data and
 * object state, a place on a canvas, or a place before a camera.
 */
#include "ui/popups/contents/aggregated_contents.h"

#include "core/logging/debug.h"
#include "ui/geometry/canvas_util.h"

namespace kvr::ui {

using namespace engine;

using core::ScreenRect;

void BaseGrytContentAggregated::Activate(data::DataCompositionPtr data) {
    activate(data);
    // The list holds contents at every depth, so one beneath a nested aggregate is called by both.
    for (const auto& content : getAllSubGrytContents()) content->Activate(data);
}

void BaseGrytContentAggregated::Deactivate() {
    deactivate();
    for (const auto& content : getAllSubGrytContents()) content->Deactivate();
}

void BaseGrytContentAggregated::SetRootScreenPosition(Vector2 rootScreenPosition) {
    setRootScreenPosition(rootScreenPosition);
    for (const auto& content : getAllSubGrytContents()) content->SetRootScreenPosition(rootScreenPosition);
}

ScreenRect BaseGrytContentAggregated::GetScreenAreaOccupiedAtRootPosition(Vector2 rootScreenPosition) {
    std::vector<ScreenRect> areas;
    if (const auto own = getScreenAreaOccupiedAtRootPosition(rootScreenPosition)) areas.push_back(*own);
    for (const auto& content : getAllSubGrytContents()) {
        // Inactive contents must be skipped, not merely ignored: a `GrytContentRendererBase`
        // throws when asked for its area without data.
        if (!shouldScreenAreaIncludeSubContent(*content) || !content->Active()) continue;
        areas.push_back(content->GetScreenAreaOccupiedAtRootPosition(rootScreenPosition));
    }
    // The result spans the gaps too: areas from x 0 to 10 and from 20 to 30 give 0 to 30.
    if (!areas.empty()) return ScreenRect::Encapsulating(areas);
    core::Debug::LogError("No valid rects or sub-rects for " + Name() + "! Returning a (0,0,0x0) ScreenRect.");
    return {};
}

const std::vector<Ref<IGrytContent>>& BaseGrytContentAggregated::getAllSubGrytContents() {
    if (!cachedSubGrytContents) {
        cachedSubGrytContents = sceneObject().GetComponentsInChildren<IGrytContent>(Inactive::Include);
        // The search returns this aggregate as well; left in, it would call itself without end.
        std::erase(*cachedSubGrytContents, Ref<IGrytContent>(this));
    }
    return *cachedSubGrytContents;
}

// `Active` goes by the data and not by the object, so null data would switch the object on and
// still count as inactive.
void GrytContentAggregatedPure::activate(const data::DataCompositionPtr& data) {
    sceneObject().SetActive(true);
    targetData = data;
}

void GrytContentAggregatedPure::deactivate() {
    sceneObject().SetActive(false);
    targetData = nullptr;
}

void GrytCanvasContentAggregated::Describe(Type<GrytCanvasContentAggregated>& type) {
    type.Base<GrytContentAggregatedPure>().Field("contentCanvas", &GrytCanvasContentAggregated::contentCanvas);
}

Ref<Canvas> GrytCanvasContentAggregated::ContentCanvas() {
    // Inactive parents count, so the canvas is found even before the pop-up is shown.
    // `setRootScreenPosition` dereferences the result and so needs a canvas above it.
    if (!contentCanvas) contentCanvas = sceneObject().GetComponentInParent<Canvas>(Inactive::Include);
    return contentCanvas;
}

void GrytCanvasContentAggregated::setRootScreenPosition(Vector2 point) {
    rectTransform().SetAnchoredPosition(CanvasUtil::ScreenPointToCanvasPoint(point, *ContentCanvas()));
}

void GrytCamSpaceContentAggregated::Describe(Type<GrytCamSpaceContentAggregated>& type) {
    type.Base<GrytContentAggregatedPure>()
        .Field("cameraDepth", &GrytCamSpaceContentAggregated::cameraDepth)
        .Field("contentCamera", &GrytCamSpaceContentAggregated::contentCamera);
}

Ref<Camera> GrytCamSpaceContentAggregated::ContentCamera() {
    if (contentCamera) return contentCamera;
    // The main camera is kept once found, so the warning is not repeated and a later change of
    // main camera goes unnoticed.
    contentCamera = Camera::Main();
    core::Debug::LogWarningFormat("{0} has no contentCamera, and defaults to {1}.", Name(), contentCamera);
    return contentCamera;
}

void GrytCamSpaceContentAggregated::setRootScreenPosition(Vector2 point) {
    transform().SetPosition(ContentCamera()->ScreenToWorldPoint({point, cameraDepth}));
}

}  // namespace kvr::ui
