#pragma once

#include <any>

#include "core/ids/id_kinds.h"
#include "engine/types/type.h"

namespace kvr::data {

/// An entity's subscription to a numbered phase of a match. Lists of them are shared pointers, so a subscription
/// keeps its identity when it is stored in an attribute and read back.
struct Trigger {
    static void Describe(engine::Type<Trigger>& type);

    Trigger() = default;
    Trigger(core::EntityID source, int phase, std::any onTrigger)
        : phase(phase), source(source), onTrigger(std::move(onTrigger)) {}

    int phase = 0;
    /// The entity that subscribed.
    core::EntityID source;
    /// What runs when the phase is published. It is the rules' own and never stored; empty once read back until the
    /// source binds it again.
    std::any onTrigger;
};

}  // namespace kvr::data
