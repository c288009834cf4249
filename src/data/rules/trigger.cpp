/*
 * Describes a trigger by phase and source, leaving the callback out.
 */
#include "data/rules/trigger.h"

namespace kvr::data {

void Trigger::Describe(engine::Type<Trigger>& type) {
    type.Named("Quillan.triggers.Trigger").Field("phase", &Trigger::phase).Field("source", &Trigger::source);
}

}  // namespace kvr::data
