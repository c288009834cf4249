/*
 * Describes the full list of abilities by field name and joins several such lists into one.
 */
#include "net/abilities/ability_messages.h"

namespace kvr::net {

using engine::Type;

void AllAbilitiesFound::Describe(Type<AllAbilitiesFound>& type) {
    type.Base<NetworkMessageEvent>().Field("abilities", &AllAbilitiesFound::Abilities);
}

MessagePtr AllAbilitiesFound::MergeMessages(const std::vector<MessagePtr>& messages) const {
    // Starts empty and takes only what is in `messages`, not this object's own list. Order and
    // duplicates are kept; no messages give an empty list.
    const auto merged = std::make_shared<AllAbilitiesFound>();
    for (const MessagePtr& message : messages) {
        const auto* part = dynamic_cast<const AllAbilitiesFound*>(message.get());
        // The cast also yields null for a null message, which therefore throws as well.
        if (!part) throw engine::InvalidCastException("Only lists of abilities merge with a list of abilities.");
        merged->Abilities.insert(merged->Abilities.end(), part->Abilities.begin(), part->Abilities.end());
    }
    return merged;
}

}  // namespace kvr::net
