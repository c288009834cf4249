/*
 * Drives a content from a polled source instead of from events. In each frame the simple
 * controller passes on the watcher's source; a change runs a hook that hides the content and
 * starts the delay again, and the content is placed afterwards.
 */
#include "ui/popups/controllers/gryt_controller_simple.h"

namespace kvr::ui {

using namespace engine;

void GrytContentPositioner::Describe(Type<GrytContentPositioner>& type) {
    type.Base<Component>().Field("screenBordersRect", &GrytContentPositioner::screenBordersRect);
}

void GrytContentPositioner::SetCurrentSource(const Ref<IGrytSource>& value) {
    // The new value is stored before the hook runs, so the hook already sees it. An unchanged
    // source triggers nothing, so setting it in every frame does not restart the delay.
    if (std::exchange(currentSource, value) != value) onCurrentSourceChanged(value);
}

void GrytContentPositioner::SetCurrentContent(const Ref<IGrytContent>& value) {
    if (std::exchange(currentContent, value) != value) onCurrentContentChanged(value);
}

void GrytContentHandler::Describe(Type<GrytContentHandler>& type) {
    type.Base<GrytContentPositioner>().Field("activationDelaySeconds", &GrytContentHandler::activationDelaySeconds);
}

void GrytContentHandler::updateContentState() {
    if (!CurrentContent()) return;
    CurrentContent()->Deactivate();
    // A wait that is still running may be left alone here, as it ends at its own check against
    // currentSource. With a new source it is stopped instead: if A gives way to B after 0.3 of 0.5
    // seconds, B still waits its full 0.5.
    if (!currentSource) return;
    if (grytDelayedStartRoutine) grytDelayedStartRoutine->Stop();
    grytDelayedStartRoutine = StartRoutine(startGrytDelayed(currentSource, activationDelaySeconds));
}

Routine GrytContentHandler::startGrytDelayed(Ref<IGrytSource> source, float delaySeconds) {
    if (delaySeconds > 0) co_yield WaitForSeconds{delaySeconds};
    if (!source || source != currentSource || !CurrentContent()) co_return;
    CurrentContent()->Activate(source->SourceData());
    updateContentScreenPosition();
}

void GrytControllerSimple::Describe(Type<GrytControllerSimple>& type) {
    type.Base<GrytContentHandler>()
        .Field("watcher", &GrytControllerSimple::watcher)
        .Field("content", &GrytControllerSimple::content);
}

void GrytControllerSimple::OnStart() {
    if (!watcher) throw InvalidOperationException("Gryt Watcher is required!");
    if (!content) throw InvalidOperationException("Gryt Content is required!");
    // Setting the content also runs the change hook, which deactivates it, so the pop-up starts
    // out hidden.
    SetCurrentContent(content);
}

void GrytControllerSimple::OnFrame() {
    SetCurrentSource(watcher ? watcher->CurrentGrytSource() : nullptr);
    updateContentScreenPosition();
}

}  // namespace kvr::ui
