/*
 * Registers the hint types with the engine's type registry. ButtonHinter, which is abstract, is
 * not among them.
 */
#include "playmat/hints/register_types.h"

#include "engine/types/type_registry.h"
#include "playmat/hints/hints.h"

namespace kvr::playmat {

void RegisterHintTypes() {
    engine::Types::Register<HintViewModel, HintView, Hinter, ViewHinter, HintManager, SelectableHintActivator,
                            SelectionHintActivator, OnScreenSelectableValidator, PileCountObserver>();
}

}  // namespace kvr::playmat
