/*
 * Gives yields and sequences names to show, by the type of the object behind the pointer unless a
 * sequence overrides `ToString`.
 */
#include "engine/routines/sequence.h"

#include <fmt/core.h>

#include "engine/types/type_info.h"

namespace kvr::engine {

std::string Yield::ToString() const {
    // The pointers need no null test, because `Yield` stores only those that are set. A wait of
    // half a second reads "WaitForSeconds(0.5)".
    if (const auto* sequence = TryAs<SequencePtr>()) return (*sequence)->ToString();
    if (const auto* operation = TryAs<AsyncOperationPtr>()) return InstanceOf(**operation).type->name;
    if (const auto* wait = TryAs<WaitForSeconds>()) return fmt::format("WaitForSeconds({})", wait->seconds);
    if (const auto* wait = TryAs<WaitForRealSeconds>()) return fmt::format("WaitForRealSeconds({})", wait->seconds);
    return IsNextFrame() ? "" : "WaitForEndOfFrame";
}

std::string Sequence::ToString() const {
    return InstanceOf(*this).type->name;
}

}  // namespace kvr::engine
