/*
 * Adds the component types for paths, sequences, rendering, effects, views, containers and piles
 * to the engine's type registry, then registers the entity commands behind a flag kept in
 * engine-global state. The type registrations run on each call; the flag guards only the commands.
 */
#include "boardview/register_types.h"

#include "boardview/commands/entity_commands.h"
#include "boardview/containers/container_observers.h"
#include "boardview/effects/register_types.h"
#include "boardview/paths/register_types.h"
#include "boardview/piles/pile_view.h"
#include "boardview/rendering/register_types.h"
#include "boardview/sequences/register_types.h"
#include "boardview/views/registration_observers.h"
#include "boardview/views/view_manager.h"
#include "engine/base/global.h"
#include "engine/types/type_registry.h"

namespace kvr::boardview {

namespace {

/// The match's tables take each command once for each engine.
struct CommandsRegistered {
    bool done = false;
};

}  // namespace

void RegisterTypes() {
    using engine::Types::Register;
    RegisterPathTypes();
    RegisterSequenceTypes();
    RegisterRenderingTypes();
    RegisterEffectTypes();
    Register<ZindleView, EntityView, UnitView, ViewManager>();
    Register<EntityViewDataProvider, PlaymatViewDataProvider, ObserverInitStrategy, EntityViewInitializer>();
    Register<Observer, HideChildrenUntilDataObserver, SetViewLayer, RegisterEntityView, AttributeValueRenderer>();
    Register<ContainerView, PileView, SlottedPileView, CountDependentSlottedPileView>();
    Register<UnitViewProvider, UnitViewOverrideProvider, PileRefresher, SubViewInitializer>();
    // `std::exchange` sets the flag and returns its old value, so the first call reads false and
    // goes on to the commands, while a second reads true and returns.
    if (std::exchange(engine::Global<CommandsRegistered>::Get().done, true)) return;
    RegisterEntityCommands();
}

}  // namespace kvr::boardview
