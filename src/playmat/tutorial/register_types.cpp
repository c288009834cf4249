/*
 * Makes the tutorial's types known to the engine's type registry in one call, so a new tutorial
 * type needs an entry here.
 */
#include "playmat/tutorial/register_types.h"

#include "engine/types/type_registry.h"
#include "playmat/tutorial/canvas_arrow.h"
#include "playmat/tutorial/client_events.h"
#include "playmat/tutorial/collider_mouse_events.h"
#include "playmat/tutorial/tutorial_actions.h"
#include "playmat/tutorial/tutorial_renderer.h"

namespace kvr::playmat {

void RegisterTutorialTypes() {
    using engine::Types::Register;
    Register<AnyClientEvent, NeverClientEvent, OrClientEvent, ConditionalState, StateCheckEvent, PreDrawSelection,
             CustomChoiceSelected, ShowArrow, HideArrow, WaitForMouse>();
    // The base EventsForMouseOnCollider is listed beside its five subclasses, which inherit its
    // Describe and with it the onMouseEvent field.
    Register<TutorialRenderer, CanvasArrow, CanvasArrowTester, EventsForMouseOnCollider, EventsForMouseDownOnCollider,
             EventsForMouseUpOnCollider, EventsForMouseDragOnCollider, EventsForMouseEnterOnCollider,
             EventsForMouseExitOnCollider>();
}

}  // namespace kvr::playmat
