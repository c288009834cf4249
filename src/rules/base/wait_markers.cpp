/*
 * Supplies the empty bodies of the marker actions and the texts of two; what a marker means lies
 * in the kind and fields set by its constructor.
 */
#include "rules/base/wait_markers.h"

#include "core/text/format.h"
#include "rules/base/player_entity.h"

namespace kvr::rules {
namespace {

std::string accountOf(const std::shared_ptr<PlayerEntity>& player) {
    return player ? player->AccountID.ToString() : "";
}

}  // namespace

Steps WaitForResponseAction::execute() {
    // The bare `co_return` is what makes this a coroutine, one that yields no steps.
    co_return;
}

std::string WaitForResponseAction::ToString() const {
    return core::Format("[WaitForResponseAction] PlayerEntity {0}, Counter {1}", accountOf(PlayerEntity), Counter);
}

Steps ParallelResponseAction::execute() {
    co_return;
}

std::string ParallelResponseAction::ToString() const {
    return core::Format("[ParallelResponseAction] PlayerEntity {0}, Counter {1}", accountOf(PlayerEntity), Counter);
}

Steps WaitForParallelResponse::execute() {
    co_return;
}

Steps WaitForTimeAction::execute() {
    co_return;
}

}  // namespace kvr::rules
