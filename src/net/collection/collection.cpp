/*
 * Answers lookups of owned cards, turning a missing source into an exception and a missing card
 * into zero counts.
 */
#include "net/collection/collection.h"

namespace kvr::net {

ICollectionSource& Collection::required() const {
    if (!source) throw engine::InvalidOperationException("Source not set");
    return *source;
}

CardCount Collection::countOf(const core::ArchetypeID& card) const {
    const CardCount* count = CardCounts().TryGetValue(card);
    return count ? *count : CardCount();
}

}  // namespace kvr::net
