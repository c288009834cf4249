/*
 * Finds the outcome by a runtime cast, so an absent or non-failable sequence counts as success.
 */
#include "commands/base/failable.h"

namespace kvr::commands {

core::ErrorInfo StatusOf(const engine::SequencePtr& sequence) {
    const auto* failable = dynamic_cast<const IFailable*>(sequence.get());
    return failable ? failable->Status() : core::ErrorInfo();
}

}  // namespace kvr::commands
