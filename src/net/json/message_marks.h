#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/types/type_hinting.h"
#include "engine/types/type.h"

namespace kvr::net {

/// Marks a class, and all derived from it, as messages: they travel as {"name": class, "value": fields}.
///
///     type.Mark(KvrJsonMessageAttribute{}).Field("gameID", &Joined::GameID);
struct KvrJsonMessageAttribute {};
/// Names the members of a class that are written as null when absent; every other absent member is left out.
///
///     type.Mark(KvrJsonNullMembersAttribute{{"selection"}}).Field("selection", &Answer::Selection);
struct KvrJsonNullMembersAttribute {
    std::vector<std::string> members;
};
/// The mark on the effects of a match, which to the codec are ordinary messages.
using KvrJsonEffectAttribute = KvrJsonMessageAttribute;

using core::TypeHintingAttribute;

namespace MessageUtil {

/// The simple name of a message class; none for any other.
inline std::optional<std::string> MessageNameFromType(const engine::TypeInfo& type) {
    return type.FindMark<KvrJsonMessageAttribute>() ? std::optional(type.name) : std::nullopt;
}

template <class T>
std::optional<std::string> MessageName(const T& object) {
    return MessageNameFromType(*engine::InstanceOf(object).type);
}

}  // namespace MessageUtil
}  // namespace kvr::net
