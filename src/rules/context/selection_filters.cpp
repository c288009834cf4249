/*
 * Turns an offer message into attributes that force or narrow its answer, and hands out the
 * filters that hold for a message. The step helpers check that the payload is the kind of offer
 * they read, look up its ids in the match and ask the caller's predicates; an empty attribute list
 * means that nothing fitted. The match is held weakly, so these lookups need something else to
 * keep it alive.
 */
#include "rules/context/selection_filters.h"

#include "data/attributes/core_attributes.h"
#include "engine/base/global.h"
#include "net/selection/selection_messages.h"
#include "rules/base/match.h"

namespace kvr::rules {
namespace {

namespace Core = data::CoreAttributes;

// Kept in a `Global` because `TrueSelection` and `True` return references, which would dangle if
// they pointed at locals.
struct Shared {
    EntityPredicate trueSelection = [](const EntityPtr&) { return true; };
    Condition always = [] { return true; };
};

// The view holds its own payload but only a pointer to the list, so the object that owns the list
// must outlive the view.
ValidFilters valid(const SelectionFilters& all, const net::Payload& evt) {
    return ValidFilters(all, ValidFor{evt});
}

// `T` is deduced from both arguments, which must agree exactly; hence callers wrap plain values in
// `std::optional`.
template <class T>
data::AttributeList one(const data::AttributeDefinition<T>& definition, T value) {
    return {definition.Factory(std::move(value))};
}

}  // namespace

void PlayerSelectionFiltering::init() {
    filters.clear();
    aiFilters.clear();
}

ValidFilters PlayerSelectionFiltering::GetValidSelectionFilter(const net::Payload& evt) const {
    return valid(filters, evt);
}

ValidFilters PlayerSelectionFiltering::GetValidAISelectionFilter(const net::Payload& evt) const {
    return valid(aiFilters, evt);
}

EntityPtr PlayerSelectionFiltering::entityOf(const core::EntityID& id) const {
    const MatchPtr owner = match.lock();
    if (!owner) throw engine::ObjectDisposedException("The match of these filters is gone");
    return owner->Entities.at(id);
}

// With ids 4, 7 and 9 on offer in that order and a filter that takes 7 and 9, the result holds 7
// and the filter is not asked about 9. An id that the match lacks throws only if the walk reaches
// it.
data::AttributeList PlayerSelectionFiltering::stepOne(const net::Payload& evt, const EntityPredicate& filter,
                                                      bool force) const {
    const auto offer = evt.As<net::SelectionWithTargetsRequired>();
    if (!offer) return {};
    for (const auto& [id, steps] : offer->TargetMap) {
        if (filter(entityOf(id))) {
            return one(force ? Core::ForceSelectionStepOne : Core::FilterSelectionStepOne, std::optional(id));
        }
    }
    return {};
}

// An entry that passes `selectionOne` but has no fitting target does not end the search. Say
// entries 4 (targets 10, 11) and 7 (target 12) both pass, and `selectionTwo` takes 12 alone: the
// result is 12.
data::AttributeList PlayerSelectionFiltering::stepTwo(const net::Payload& evt, const EntityPredicate& selectionOne,
                                                      const EntityPredicate& selectionTwo, bool force) const {
    const auto offer = evt.As<net::SelectionWithTargetsRequired>();
    if (!offer) return {};
    for (const auto& [id, steps] : offer->TargetMap) {
        if (!selectionOne(entityOf(id))) continue;
        // An entry without steps has nothing to pass, whichever helper asks.
        if (steps.empty()) continue;
        // Only the first step is looked at; an entry whose first step is not an entity list is
        // passed over.
        const auto* list = dynamic_cast<const net::EntityListTargetInformation*>(steps.front().get());
        if (!list) continue;
        for (const core::EntityID& target : list->ValidTargets) {
            if (selectionTwo(entityOf(target))) {
                return one(force ? Core::ForceSelectionStepTwo : Core::FilterSelectionStepTwo, std::optional(target));
            }
        }
    }
    return {};
}

data::AttributeList PlayerSelectionFiltering::ForceSelectionStepOne(const net::Payload& evt,
                                                                    const EntityPredicate& filter) const {
    return stepOne(evt, filter, true);
}

data::AttributeList PlayerSelectionFiltering::FilterSelectionStepOne(const net::Payload& evt,
                                                                     const EntityPredicate& filter) const {
    return stepOne(evt, filter, false);
}

data::AttributeList PlayerSelectionFiltering::ForceSelectionStepTwo(const net::Payload& evt,
                                                                    const EntityPredicate& selectionOne,
                                                                    const EntityPredicate& selectionTwo) const {
    return stepTwo(evt, selectionOne, selectionTwo, true);
}

data::AttributeList PlayerSelectionFiltering::FilterSelectionStepTwo(const net::Payload& evt,
                                                                     const EntityPredicate& selectionOne,
                                                                     const EntityPredicate& selectionTwo) const {
    return stepTwo(evt, selectionOne, selectionTwo, false);
}

data::AttributeList PlayerSelectionFiltering::DoneSelection() {
    return one(Core::FilterDone, std::optional(true));
}

data::AttributeList PlayerSelectionFiltering::ForceDoneSelection() {
    return one(Core::ForceDone, std::optional(true));
}

data::AttributeList PlayerSelectionFiltering::ForceIntChoice(int choice) {
    return one(Core::ForceIntChoice, std::optional(choice));
}

data::AttributeList PlayerSelectionFiltering::FilterIntChoice(int choice) {
    return one(Core::FilterIntChoice, std::optional(choice));
}

data::AttributeList PlayerSelectionFiltering::FilterCustomChoice(const net::Payload& evt, const std::string& choice) {
    const auto offer = evt.As<net::CustomChoiceRequired>();
    if (!offer) return {};
    // Null buttons are skipped but still counted, so the index stays the position in the offer:
    // for null, "a", "b" the choice "b" gives 2.
    for (std::size_t index = 0; index < offer->Buttons.size(); ++index) {
        const auto& button = offer->Buttons[index];
        if (button && button->ID() == choice) return FilterIntChoice(static_cast<int>(index));
    }
    return {};
}

const EntityPredicate& PlayerSelectionFiltering::TrueSelection() {
    return engine::Global<Shared>::Get().trueSelection;
}

const Condition& PlayerSelectionFiltering::True() {
    return engine::Global<Shared>::Get().always;
}

// The result owns both conditions, so it may outlive the caller's. An empty `b` throws
// `std::bad_function_call` only once `a` holds.
Condition PlayerSelectionFiltering::And(Condition a, Condition b) {
    return [a = std::move(a), b = std::move(b)] { return a() && b(); };
}

}  // namespace kvr::rules
