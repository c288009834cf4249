/*
 * Turns start and stop events into one pop-up in camera space. A start hides whatever is shown,
 * remembers the source and begins a delayed routine; when the wait is over, the routine activates
 * the shared content and places it. From then on the content is placed again in every frame, until
 * hideGryt clears the source.
 */
#include "ui/popups/controllers/gryt_controller_cam_space.h"

#include "core/scene/instantiate_util.h"

namespace kvr::ui {

using namespace engine;

void GrytControllerCamSpace::Describe(Type<GrytControllerCamSpace>& type) {
    type.Base<Component>()
        .Field("contentCamera", &GrytControllerCamSpace::contentCamera)
        .Field("contentCameraDepth", &GrytControllerCamSpace::contentCameraDepth)
        .Field("initialDelaySeconds", &GrytControllerCamSpace::initialDelaySeconds)
        .Field("screenBoundsRect", &GrytControllerCamSpace::screenBoundsRect)
        .Field("grytContentTemplate", &GrytControllerCamSpace::grytContentTemplate)
        .Field("grytContentParent", &GrytControllerCamSpace::grytContentParent)
        .Field("zeroOutContentInstance", &GrytControllerCamSpace::zeroOutContentInstance);
}

void GrytControllerCamSpace::OnGrytStarted(const Ref<IGrytSource>& source) {
    // Must come before the assignment, since hideGryt sets currentSource to null. The routine in
    // turn needs the new source in place, because it compares against it.
    hideGryt();
    currentSource = source;
    grytDelayedStartRoutine = StartRoutine(startGrytDelayed(source, initialDelaySeconds));
}

void GrytControllerCamSpace::OnGrytStopped(const Ref<IGrytSource>& source) {
    // A late stop must not hide a newer pop-up: if A starts, then B, the stop of A finds B current
    // and is ignored.
    if (source != currentSource) return;
    hideGryt();
    currentContent = nullptr;
}

Ref<IGrytContent> GrytControllerCamSpace::GetGrytContentInstanceForSource(const Ref<IGrytSource>&) {
    if (grytContentInstance) return grytContentInstance;
    if (!grytContentTemplate) throw InvalidOperationException(Name() + ": no content template was provided.");
    grytContentInstance =
        core::InstantiateUtil::Instantiate(grytContentTemplate, grytContentParent, zeroOutContentInstance);
    // Camera and depth are handed over once, when the content is made, so later changes to these
    // fields do not reach it.
    grytContentInstance->contentCamera = contentCamera;
    grytContentInstance->cameraDepth = contentCameraDepth;
    return grytContentInstance;
}

void GrytControllerCamSpace::OnStart() {
    if (!contentCamera) throw InvalidOperationException("contentCamera is required, but none was provided!");
}

Routine GrytControllerCamSpace::startGrytDelayed(Ref<IGrytSource> source, float delaySeconds) {
    if (delaySeconds > 0) co_yield WaitForSeconds{delaySeconds};
    // The source may have gone or been replaced during the wait. It is a by-value parameter, so
    // the routine holds its own reference while suspended.
    if (!source || source != currentSource) co_return;
    currentContent = GetGrytContentInstanceForSource(source).As<IGrytCamSpaceContent>();
    if (!currentContent) throw InvalidCastException("The content of " + Name() + " is not an IGrytCamSpaceContent.");
    currentContent->Activate(source->SourceData());
    updateCurrentContentPosition();
}

void GrytControllerCamSpace::hideGryt() {
    if (grytDelayedStartRoutine) grytDelayedStartRoutine->Stop();
    currentSource = nullptr;
    if (currentContent) currentContent->Deactivate();
}

}  // namespace kvr::ui
