/*
 * Turns mouse hover and touch long presses on one object into paired start and stop calls on the
 * scene's IGrytEventHandler. The long-press listeners only set or clear a flag; update combines it
 * with the hover test and passes the result to setGryting, which reports changes alone. start must
 * find both the input manager and the handler, or it throws.
 */
#include "ui/popups/sources/gryt_input_dispatcher.h"

#include "core/picking/ray_util.h"
#include "core/services/finder.h"

namespace kvr::ui {

using namespace engine;

using core::EventExtensions::AddListener;
using core::EventExtensions::RemoveListener;
using input::LongPressEndedEvent;
using input::LongPressStartedEvent;

void GrytInputDispatcherCamSpace::Describe(Type<GrytInputDispatcherCamSpace>& type) {
    type.Base<data::Subscriber>().Field("SourceCamera", &GrytInputDispatcherCamSpace::SourceCamera);
}

core::ScreenRect GrytInputDispatcherCamSpace::GetCurrentScreenRect() const {
    return core::RayUtil::GetLargestVisibleScreenRect(*GetComponent<core::BehaviourBounds>());
}

void GrytInputDispatcherCamSpace::start() {
    if (!core::Finder::TryFind(input)) throw InvalidOperationException("an InputManager is required by " + Name());
    if (!core::Finder::TryFind(grytHandler)) {
        throw InvalidOperationException("an IGrytEventHandler is required by " + Name());
    }
}

void GrytInputDispatcherCamSpace::onEnable() {
    const Ref<Transform> own = transform();
    AddListener<LongPressStartedEvent>(own, this, &GrytInputDispatcherCamSpace::onLongPressStarted);
    AddListener<LongPressEndedEvent>(own, this, &GrytInputDispatcherCamSpace::onLongPressEnded);
}

void GrytInputDispatcherCamSpace::onDisable() {
    // Reports the stop of a running gryt right here, without waiting for another update.
    setGryting(false);
    // The end of a running long press will not be heard.
    longPressed = false;
    const Ref<Transform> own = transform();
    RemoveListener<LongPressStartedEvent>(own, this, &GrytInputDispatcherCamSpace::onLongPressStarted);
    RemoveListener<LongPressEndedEvent>(own, this, &GrytInputDispatcherCamSpace::onLongPressEnded);
}

void GrytInputDispatcherCamSpace::update() {
    setGryting(IsActiveAndEnabled() && Data() && (longPressed || isHovered()));
}

void GrytInputDispatcherCamSpace::onLongPressStarted(LongPressStartedEvent& event) {
    // A long press that is not a touch is ignored, and so is one that begins while there is no
    // data.
    if (Data() && dynamic_cast<const input::TouchPress*>(event.Press.get())) longPressed = true;
}

bool GrytInputDispatcherCamSpace::isHovered() const {
    // Hover counts only while there is no press at all, so a press anywhere ends it.
    return input && input->IsMouseOver(transform()) && input->Presses().empty();
}

void GrytInputDispatcherCamSpace::setGryting(bool wanted) {
    // Since only a change gets past this line, update can call it each time: two calls in a row
    // with true report one start.
    if (std::exchange(currentlyGryting, wanted) == wanted || !grytHandler) return;
    if (wanted) {
        grytHandler->OnGrytStarted(this);
    } else {
        grytHandler->OnGrytStopped(this);
    }
}

}  // namespace kvr::ui
