/*
 * Registers the circuit components in one call, grouped by the header that declares them.
 */
#include "ui/circuits/register_types.h"

#include "engine/types/type_registry.h"
#include "ui/circuits/bool_circuits.h"
#include "ui/circuits/end_of_frame_circuit.h"
#include "ui/circuits/lifecycle_events.h"
#include "ui/circuits/model_events.h"

namespace kvr::ui {

using namespace engine;

void RegisterCircuitTypes() {
    using Types::Register;
    Register<EventsOnCreate, EventsOnStart, EventsOnEnable, EventsOnDisable, EventsOnDestroy>();
    Register<InvertBool, BoolEvents, TriggerIfTrueOrFalse, EventsForToggleState, EventAtEndOfFrameCircuit>();
    // `EventsForVersionedModelChange` is not listed: its `Model` is pure virtual, so only a
    // derived type can be instantiated.
    Register<EventsForVersionedParentTransformChange, EventsForCanPageDisplay, DataCompositionEvents>();
}

}  // namespace kvr::ui
