/*
 * Switches the interactable flag of a CanvasGroup from two components. One counts open dialogs and
 * derives the flag from the count; the other raises the flag on a locked group for the rest of a
 * frame and then lowers it, through a routine and OnDisable that share one cleanup.
 */
#include "ui/widgets/canvas_group_widgets.h"

#include "core/scene/component_lookup.h"
#include "core/services/finder.h"
#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

using core::SceneObjectUtil::GetComponentOrThrow;

void CanvasInteractionController::Describe(Type<CanvasInteractionController>& type) {
    type.Base<Component>()
        .Operation("AddDialog", &CanvasInteractionController::AddDialog)
        .Operation("RemoveDialog", &CanvasInteractionController::RemoveDialog);
}

void CanvasInteractionController::Increment() {
    if (const auto controller = core::Finder::TryFind<CanvasInteractionController>()) controller->AddDialog();
}

void CanvasInteractionController::Decrement() {
    if (const auto controller = core::Finder::TryFind<CanvasInteractionController>()) controller->RemoveDialog();
}

// The flag is derived anew from the count, which may go below zero: after a removal too many it is
// -1, and the next added dialog brings it to 0 and locks nothing.
void CanvasInteractionController::count(int change) {
    modalCount += change;
    GetComponentOrThrow<CanvasGroup>(this)->interactable = modalCount <= 0;
}

void RecycleCanvasGroupNonInteractable::Describe(Type<RecycleCanvasGroupNonInteractable>& type) {
    type.Base<Component>().Operation("Event_ResetGroupForNonInteractable",
                                     &RecycleCanvasGroupNonInteractable::Event_ResetGroupForNonInteractable);
}

void RecycleCanvasGroupNonInteractable::Event_ResetGroupForNonInteractable() {
    if (!recycling) StartRoutine(recycle());
}

Routine RecycleCanvasGroupNonInteractable::recycle() {
    GetComponentOrThrow(this, canvasGroup);
    // Leaving before recycling is set keeps relock from locking a group that was interactable
    // anyway.
    if (canvasGroup->interactable) co_return;
    canvasGroup->interactable = true;
    recycling = true;
    co_yield EndOfFrame;
    relock();
}

void RecycleCanvasGroupNonInteractable::relock() {
    // The exchange lets whichever comes first, the routine or OnDisable, lower the flag, and makes
    // the other call do nothing.
    if (std::exchange(recycling, false) && canvasGroup) canvasGroup->interactable = false;
}

}  // namespace kvr::ui
