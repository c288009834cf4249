#include "input/contexts/with_blocking_input_context.h"

#include "engine/base/scope_guard.h"
#include "input/contexts/input_context_manager.h"

namespace kvr::input {

engine::Routine WithBlockingInputContext::execute() {
    const auto manager = OnEventSystem<InputContextManager>();
    if (!manager) co_return;
    manager->AddContext(BlockingContext);
    const engine::ScopeGuard blocking([manager, context = BlockingContext] {
        if (manager) manager->RemoveContext(context);
    });
    while (advance(innerCommand)) co_yield innerCommand->Current();
}

}  // namespace kvr::input
