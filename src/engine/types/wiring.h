#pragma once

#include <any>
#include <string_view>

#include "engine/types/type_info.h"

namespace kvr::engine {

/// The operation of that name or, failing that, the field: calling a field sets it. Null when there is neither.
const MemberInfo* FindCallable(const TypeInfo& type, std::string_view name);

/// Calls a described operation by name, as wired events and animation events do. The argument holds a value of the
/// parameter's type, a `Value` to read one from, an `AnyRef`, or nothing for the default; an operation without a
/// parameter ignores it. False when the object has no such operation.
bool CallOperation(Tracked& target, std::string_view name, const std::any& argument = {});

}  // namespace kvr::engine
