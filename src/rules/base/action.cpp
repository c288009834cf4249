#include "rules/base/action.h"

#include "rules/base/chained_action.h"
#include "rules/base/match.h"

namespace kvr::rules {

Action::Action(const MatchPtr& match) : match(match) {}

Steps Action::undo(ContextPtr /*context*/) {
    co_return;
}

ActionPtr Action::Undo(const ContextPtr& context) {
    // Each run undoes afresh, and the undo keeps this action, whose member it is, alive.
    return MakeAction<ChainedAction>(
        Match(), [self = shared_from_this(), context] { return engine::SequencePtr(self->undo(context)); });
}

ActionPtr Action::WithContext(const ContextPtr& given) {
    TakeContext(given);
    return shared_from_this();
}

void Action::TakeContext(const ContextPtr& given) {
    if (!given) throw engine::ArgumentException("WithContext called on a null context on " + ToString());
    if (context) given->CopyParameters(*context);
    // The copy is made when this action first asks for it, from what the given context is now.
    context.Take(given->Lend());
}

void Action::GiveContext(Action& child) const {
    if (child.context || !context) {
        child.TakeContext(context.get());
        return;
    }
    child.context.Take(context.Lend());
}

ActionPtr Action::WithContext(const EntityPtr& source) {
    context = std::make_shared<Context>(source);
    return shared_from_this();
}

ActionPtr Action::InheritContext(const ContextPtr& given) {
    if (!context && given) context.Take(given->Lend());
    return shared_from_this();
}

void Action::InheritContextOf(const Action& parent) {
    if (!context && parent.context) context.Take(parent.context.Lend());
}

Match& Action::OwnMatch() const {
    const MatchPtr owner = Match();
    if (!owner) throw engine::InvalidOperationException(ToString() + " belongs to no match");
    // The match outlives the call: its threads hold the actions that they run, never the reverse.
    return *owner;
}

EventReactor& Action::GetEventReactor() const {
    return OwnMatch().GetEventReactor();
}

engine::OrderedMap<core::EntityID, EntityPtr>& Action::Entities() const {
    return OwnMatch().Entities;
}

bool Action::MoveNext() {
    if (!ownRun) ownRun = std::make_unique<Steps>(execute());
    return ownRun->MoveNext();
}

engine::Yield Action::Current() const {
    return ownRun ? ownRun->Current() : engine::Yield();
}

std::string Action::ToString() const {
    const Action& self = *this;
    return engine::TypeOf(typeid(self)).name;
}

}  // namespace kvr::rules
