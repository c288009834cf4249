/*
 * Keeps an automated player's fitness score per intent, created on first use, and searches or
 * prints the separate ranked list, which these methods read but do not fill.
 */
#include "rules/base/ai_choice_context.h"

#include <algorithm>

namespace kvr::rules {

data::IntentFitness& AIChoiceContext::fitnessFor(const std::string& intent) {
    auto [entry, added] = intents.try_emplace(intent, intent, 0);
    return entry->second;
}

void AIChoiceContext::IncrementFitnessFor(const std::string& intent, int amount) {
    data::IntentFitness& fitness = fitnessFor(intent);
    // Adding as unsigned makes overflow wrap instead of being undefined: 2147483647 plus 1 gives
    // -2147483648.
    fitness.fitness =
        static_cast<int>(static_cast<std::uint32_t>(fitness.fitness) + static_cast<std::uint32_t>(amount));
}

std::shared_ptr<data::IntentFitness> AIChoiceContext::RankedIntentFor(const std::string& intent) const {
    // Empty entries are skipped, and of two with the same name the first wins.
    const auto found =
        std::ranges::find_if(rankedIntents, [&](const auto& ranked) { return ranked && ranked->intent == intent; });
    return found == rankedIntents.end() ? nullptr : *found;
}

std::string AIChoiceContext::ToString() const {
    std::string text = "[AIChoiceContext fits:";
    for (const auto& ranked : rankedIntents) {
        if (ranked) text += ranked->intent + "=" + std::to_string(ranked->fitness) + ",";
    }
    return text + "]";
}

}  // namespace kvr::rules
