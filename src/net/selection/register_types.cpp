/*
 * Hands the types for player choices in a match to the engine's type registry. They go in by
 * group: the selection messages, the target descriptions, the responses, the answers and the
 * timers.
 */
#include "net/selection/register_types.h"

#include "engine/types/type_registry.h"
#include "net/selection/selection_answers.h"
#include "net/selection/selection_messages.h"
#include "net/selection/selection_timers.h"
#include "net/selection/target_information.h"
#include "net/selection/target_responses.h"

namespace kvr::net {

void RegisterSelectionTypes() {
    using engine::Types::Register;
    // Several names here differ from an answer type below by their ending alone:
    // CustomChoiceWithTargetsRequired is a separate type from CustomChoiceWithTargets.
    Register<SelectionMessage, SelectionWithTargetsRequired, SelectionWithTargetsAndActionsRequired,
             MultipleSelectionWithTargetsRequired, MulliganChoiceRequired, CustomChoiceRequired,
             ArchetypeCustomChoiceRequired, CustomChoiceWithTargetsRequired, IntChoiceRequired, SelectionFinished>();
    // TargetInformation and TargetInfo are two distinct types, and both are registered.
    Register<TargetInformation, EntityListTargetInformation, RevealEntityListTargetInformation,
             RevealDetailedEntityListTargetInformation, XTargetInformation, CustomChoiceTargetInformation,
             EntityGroupingTargetInformation, TargetInfo, MultipleTargetInformation, Grouping, TargetsAndActions>();
    Register<TargetResponse, EntityListTargetResponse, IntTargetResponse, EntityIDTargetResponses>();
    Register<SelectionWithTargets, GameCustomChoice, CustomChoiceWithTargets>();
    Register<SetTimer, SetSimultaneousTimer, ClearTimer, ClearSimultaneousTimer, DisplayTimer, HideTimer>();
}

}  // namespace kvr::net
