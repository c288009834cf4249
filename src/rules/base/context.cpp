/*
 * Carries a source, a target and named parameters, and keeps copies cheap by letting them share
 * one hold until one of them writes. Parameters gives out a writable reference and marks the hold;
 * from then on copies and shares get a map of their own, so a late write through that reference
 * reaches no other context. The target in a hold is never changed: WithTarget builds a new hold
 * instead. The target readers accept an entity or an answer that names entities by id.
 */
#include "rules/base/context.h"

#include "net/selection/target_responses.h"
#include "rules/base/entity.h"
#include "rules/base/match.h"

namespace kvr::rules {

engine::Value TargetOf(const EntityPtr& entity) {
    return entity ? engine::Value::Of(entity) : engine::Value();
}

std::string ShortTypeNameOf(const engine::Value& value) {
    if (const auto* entity = value.TryAs<EntityPtr>(); entity && *entity) {
        // Applied to a reference, typeid gives the dynamic class, so a derived entity is named by
        // its own class.
        const Entity& held = **entity;
        return engine::TypeOf(typeid(held)).name;
    }
    if (value.IsNull()) return "null";
    return engine::TypeOf(value.Type()).name;
}

std::string TextOf(const engine::Value& value) {
    if (const auto* entity = value.TryAs<EntityPtr>()) return *entity ? (*entity)->ToString() : "";
    if (value.IsNull()) return "";
    if (const auto* text = value.TryAs<std::string>()) return *text;
    if (value.IsBoxed()) return ShortTypeNameOf(value);
    return value.ToJson();
}

Context::Context(EntityPtr source) : Context(source, TargetOf(source)) {}

// Source is declared before shared and so is initialised first, copying the pointer before it is
// moved away.
Context::Context(EntityPtr source, engine::Value target)
    : Source(source),
      shared(std::make_shared<Shared>(
          Shared{std::move(source), std::move(target), std::make_shared<engine::Value::Map>()})) {}

// The share must not be empty, since its state is dereferenced here.
Context::Context(Share&& share) : Source(share.state->source), shared(std::move(share.state)) {}

Context::Context(const Context& other) : Source(other.Source), shared(other.shareable()) {}

Context& Context::operator=(const Context& other) {
    if (this != &other) {
        Source = other.Source;
        shared = other.shareable();
    }
    return *this;
}

std::shared_ptr<Context::Shared> Context::shareable() const {
    if (!shared->handedOut) return shared;
    return std::make_shared<Shared>(
        Shared{Source, shared->target, std::make_shared<engine::Value::Map>(*shared->parameters)});
}

EntityPtr Context::Target() const {
    return GetTarget<EntityPtr>();
}

Context::Shared& Context::own() {
    // Other holders must not see the change, so a shared hold is replaced by a copy, which still
    // shares the map.
    if (shared.use_count() > 1) shared = std::make_shared<Shared>(*shared);
    return *shared;
}

engine::Value::Map& Context::Parameters() {
    // Copies share the map until one of them writes.
    if (shared.use_count() > 1 || shared->parameters.use_count() > 1) {
        // After WithTarget or CopyParameters the map can be shared even when the hold is not, so
        // both counts are tested.
        shared = std::make_shared<Shared>(
            Shared{Source, shared->target, std::make_shared<engine::Value::Map>(*shared->parameters)});
    }
    shared->handedOut = true;
    return *shared->parameters;
}

Context& Context::CopyParameters(const Context& other) {
    const std::shared_ptr<engine::Value::Map>& theirs = other.shared->parameters;
    if (theirs->empty() || theirs == shared->parameters) return *this;
    // A map of this context that was handed out stays its map; one of theirs that was is copied.
    if (shared->parameters->empty() && !shared->handedOut) {
        // This context has no parameters to lose, so it takes their map whole; own keeps the swap
        // from reaching copies that share the hold.
        own().parameters = other.shared->handedOut ? std::make_shared<engine::Value::Map>(*theirs) : theirs;
        return *this;
    }
    engine::Value::Map& mine = Parameters();
    // On equal names theirs wins: a=1 merged with a=2 and b=3 becomes a=2 and b=3.
    for (const auto& [key, value] : *theirs) mine.insert_or_assign(key, value);
    return *this;
}

ContextPtr Context::Where(const std::string& key, engine::Value value) const {
    auto copy = std::make_shared<Context>(*this);
    copy->Parameters().insert_or_assign(key, std::move(value));
    return copy;
}

ContextPtr Context::WithTarget(engine::Value newTarget) const {
    auto copy = std::make_shared<Context>(*this);
    copy->shared = std::make_shared<Shared>(Shared{Source, std::move(newTarget), copy->shared->parameters});
    return copy;
}

Context::Share Context::Lend() {
    // A share is made with the source that its hold names, so the hold first takes the one that this context has now.
    if (shared->handedOut) return Share(shareable());
    // Source is public and may have changed since the hold was made; own detaches a shared hold,
    // so shares taken earlier keep the old source.
    if (shared->source != Source) own().source = Source;
    return Share(shared);
}

EntityPtr Context::GetTargetEntity(const Match& match) const {
    if (const auto* entity = target().TryAs<EntityPtr>(); entity && *entity) return *entity;
    // Throws when the target is neither an entity nor an answer. The answer's own entity only has
    // to be in the match; the result comes from the first response's list.
    const auto chosen = GetTarget<net::EntityIDTargetResponses>();
    if (!chosen.EntityID || !match.Entities.contains(*chosen.EntityID) || chosen.TargetResponses.empty())
        return nullptr;
    const auto* list = dynamic_cast<const net::EntityListTargetResponse*>(chosen.TargetResponses.front().get());
    if (!list) throw engine::InvalidCastException("The first response of the answer is no entity list");
    if (list->EntityList.empty()) return nullptr;
    const EntityPtr* first = match.Entities.TryGet(list->EntityList.front());
    return first ? *first : nullptr;
}

EntityPtr Context::GetFirstSelection(const Match& match) const {
    const auto chosen = GetTarget<net::EntityIDTargetResponses>();
    if (!chosen.EntityID) return nullptr;
    const EntityPtr* entity = match.Entities.TryGet(*chosen.EntityID);
    return entity ? *entity : nullptr;
}

std::string Context::ToString() const {
    std::string text = "[Context Source:" + (Source ? Source->ToString() : "") + ", target:" + TextOf(target()) + ",";
    for (const auto& [key, value] : *shared->parameters) text += key + "=" + TextOf(value);
    return text + "]";
}

void Context::throwWrongTarget(const std::string& wanted) const {
    // A boxed null entity counts as no target, so it gets the same message as an empty value.
    if (target().IsNull() || (target().Is<EntityPtr>() && !target().As<EntityPtr>())) {
        throw engine::InvalidCastException("Target is null in GetTarget " + wanted);
    }
    throw engine::InvalidCastException("Trying to get " + ShortTypeNameOf(target()) + " out of a context as " + wanted);
}

}  // namespace kvr::rules
