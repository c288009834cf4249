/*
 * Registers the answer classes with the type system and gives them comparison and a text form. The
 * base contributes the type hint "name"; the list and number answers register it as their base and
 * add their one field. Comparison runs through the virtual `Equals`, so callers need not know
 * which kind of answer they hold.
 */
#include "net/selection/target_responses.h"

#include <algorithm>

#include "core/text/string_util.h"
#include "net/json/message_marks.h"

namespace kvr::net {

using engine::Type;

void TargetResponse::Describe(Type<TargetResponse>& type) {
    type.Mark(TypeHintingAttribute{"name"});
}

void EntityListTargetResponse::Describe(Type<EntityListTargetResponse>& type) {
    type.Base<TargetResponse>().Field("entityList", &EntityListTargetResponse::EntityList);
}

bool EntityListTargetResponse::Equals(const TargetResponse& other) const {
    // A pointer cast gives null for another kind of answer, so mixed kinds compare as unequal
    // instead of throwing.
    const auto* list = dynamic_cast<const EntityListTargetResponse*>(&other);
    // Repeats count: 3, 5, 5 equals 5, 3, 5 but not 3, 3, 5. Two empty lists are equal.
    return list && std::ranges::is_permutation(EntityList, list->EntityList);
}

std::string EntityListTargetResponse::ToString() const {
    return "[EntityListTargetResponse " + core::StringUtil::JoinString(EntityList, ", ") + "]";
}

void IntTargetResponse::Describe(Type<IntTargetResponse>& type) {
    type.Base<TargetResponse>().Field("amount", &IntTargetResponse::Amount);
}

bool IntTargetResponse::Equals(const TargetResponse& other) const {
    const auto* number = dynamic_cast<const IntTargetResponse*>(&other);
    return number && number->Amount == Amount;
}

std::string IntTargetResponse::ToString() const {
    return "[IntTargetResponse " + std::to_string(Amount) + "]";
}

void EntityIDTargetResponses::Describe(Type<EntityIDTargetResponses>& type) {
    type.Field("entityID", &EntityIDTargetResponses::EntityID)
        .Field("targetResponses", &EntityIDTargetResponses::TargetResponses);
}

std::string EntityIDTargetResponses::ToString() const {
    return "[EntityIDTargetResponses count: " + std::to_string(TargetResponses.size()) +
           " responses: " + core::StringUtil::JoinString(TargetResponses, ", ") + "]";
}

}  // namespace kvr::net
