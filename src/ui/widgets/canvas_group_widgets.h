#pragma once

#include "engine/canvas/canvas_group.h"
#include "engine/routines/routine.h"

namespace kvr::ui {

/// Locks the canvas group of its object while more dialogs have been added than removed.
class CanvasInteractionController : public engine::Component {
public:
    static void Describe(engine::Type<CanvasInteractionController>& type);

    /// The same on the scene's controller, if there is one.
    static void Increment();
    static void Decrement();

    void AddDialog() { count(1); }
    void RemoveDialog() { count(-1); }

private:
    void count(int change);

    int modalCount = 0;
};

/// Unlocks the locked canvas group of its object until the frame's end, so that the controls in it refresh their look.
class RecycleCanvasGroupNonInteractable : public engine::Component {
public:
    static void Describe(engine::Type<RecycleCanvasGroupNonInteractable>& type);

    void Event_ResetGroupForNonInteractable();
    void OnDisable() override { relock(); }

private:
    engine::Routine recycle();
    void relock();

    engine::Ref<engine::CanvasGroup> canvasGroup;
    bool recycling = false;
};

}  // namespace kvr::ui
