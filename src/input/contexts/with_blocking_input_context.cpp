#include "input/contexts/with_blocking_input_context.h"

#include <exception>

#include "core/logging/debug.h"
#include "engine/base/scope_guard.h"
#include "input/contexts/input_context_manager.h"

namespace kvr::input {
namespace blocks {

engine::Routine WithBlockingInputContext::execute() {
    const auto manager = OnEventSystem<InputContextManager>();
    if (!manager) co_return;
    manager->AddContext(BlockingContext);
    bool removed = false;
    // Work that is stopped, dropped or throws leaves through here. A destructor must not throw, as that would end the
    // program, so a failed removal on that way out is logged; on the ordinary way out it fails the command.
    const engine::ScopeGuard unlessRemoved([&removed, manager, context = BlockingContext] {
        if (removed || !manager) return;
        try {
            manager->RemoveContext(context);
        } catch (...) {
            core::Debug::LogException(std::current_exception());
        }
    });
    while (advance(innerCommand)) co_yield innerCommand->Current();
    removed = true;
    if (manager) manager->RemoveContext(BlockingContext);
}

}  // namespace blocks

commands::DecoratorTo<std::shared_ptr<blocks::WithBlockingInputContext>> WithBlockingInputContext() {
    return {
        [](engine::SequencePtr work) { return std::make_shared<blocks::WithBlockingInputContext>(std::move(work)); }};
}

}  // namespace kvr::input
