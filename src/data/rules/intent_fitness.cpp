/*
 * Describes an intent's score under a fixed type name, with its two fields.
 */
#include "data/rules/intent_fitness.h"

namespace kvr::data {

void IntentFitness::Describe(engine::Type<IntentFitness>& type) {
    type.Named("Quillan.entities.ai.IntentFitness")
        .Field("intent", &IntentFitness::intent)
        .Field("fitness", &IntentFitness::fitness);
}

}  // namespace kvr::data
