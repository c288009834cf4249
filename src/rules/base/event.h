#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rules/base/context.h"

namespace kvr::rules {

class Event;
using EventPtr = std::shared_ptr<Event>;
using ContextPredicate = std::function<bool(const ContextPtr&)>;

/// A pattern that reactions wait for, and, once fired, the occurrence with its context. Events are the same event
/// only when they are the same object.
class Event : public std::enable_shared_from_this<Event> {
public:
    explicit Event(std::string name) : Name(std::move(name)), NameHash(std::hash<std::string>()(Name)) {}

    /// Adds a condition on the fired event's context.
    EventPtr Where(ContextPredicate predicate);
    /// Takes a copy. Throws `ArgumentException` for none.
    EventPtr WithContext(const ContextPtr& context);
    /// The same name, and every condition holds for the fired event's context; a context-less one fails them.
    bool FiredBy(const Event& trigger) const;

    const std::string Name;
    /// Tells most other names apart without a look at the text.
    const std::size_t NameHash;
    ContextPtr Context;

private:
    std::vector<ContextPredicate> propertiesPhrases;
};

}  // namespace kvr::rules
