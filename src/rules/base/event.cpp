/*
 * Builds up an event by chained calls that change and return the same object, and matches a
 * waiting event against a fired one.
 */
#include "rules/base/event.h"

#include "engine/base/exceptions.h"

namespace kvr::rules {

EventPtr Event::Where(ContextPredicate predicate) {
    propertiesPhrases.push_back(std::move(predicate));
    return shared_from_this();
}

EventPtr Event::WithContext(const ContextPtr& context) {
    if (!context) throw engine::ArgumentException("WithContext called on a null context");
    Context = std::make_shared<rules::Context>(*context);
    return shared_from_this();
}

bool Event::FiredBy(const Event& trigger) const {
    // Equal hashes do not prove equal names, so the text is compared after the cheap test.
    if (NameHash != trigger.NameHash || Name != trigger.Name) return false;
    return std::ranges::all_of(propertiesPhrases,
                               [&](const ContextPredicate& predicate) { return predicate(trigger.Context); });
}

}  // namespace kvr::rules
