#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/rules/intent_fitness.h"
#include "engine/base/ordered_map.h"
#include "rules/base/context.h"

namespace kvr::net {
struct SelectionMessage;
}

namespace kvr::rules {

/// What an automated player knows as it answers one offer: the match, the offer, and the intents it has weighed.
class AIChoiceContext {
public:
    AIChoiceContext(const std::shared_ptr<Match>& match, std::shared_ptr<net::SelectionMessage> selection)
        : match(match), selection(std::move(selection)) {}

    /// Made at fitness 0 when asked for the first time.
    data::IntentFitness& fitnessFor(const std::string& intent);
    int IntentFor(const std::string& intent) { return fitnessFor(intent).fitness; }
    void IncrementFitnessFor(const std::string& intent, int amount);
    /// Null when none has that name.
    std::shared_ptr<data::IntentFitness> RankedIntentFor(const std::string& intent) const;
    std::string ToString() const;

    std::shared_ptr<Match> Match() const { return match.lock(); }
    const std::shared_ptr<net::SelectionMessage>& Selection() const { return selection; }

    ContextPtr offlineContext;
    engine::OrderedMap<std::string, data::IntentFitness> intents;
    std::vector<std::shared_ptr<data::IntentFitness>> rankedIntents;

private:
    std::weak_ptr<rules::Match> match;
    std::shared_ptr<net::SelectionMessage> selection;
};

}  // namespace kvr::rules
