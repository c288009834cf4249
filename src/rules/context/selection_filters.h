#pragma once

#include <functional>
#include <memory>
#include <ranges>
#include <string>
#include <vector>

#include "data/attributes/attribute.h"
#include "net/json/payload.h"
#include "rules/base/entity.h"

namespace kvr::rules {

using EntityPredicate = std::function<bool(const EntityPtr&)>;
using Condition = std::function<bool()>;

/// A rule that forces or narrows the answer to some offers, as attributes for the offer.
class SelectionFilter {
public:
    virtual ~SelectionFilter() = default;
    virtual bool IsValid(const net::Payload& evt) = 0;
    virtual data::AttributeList GetAttributes(const net::Payload& evt) = 0;
};

using GetAttrsFunc = std::function<data::AttributeList(const net::Payload&)>;
using SelectionFilters = std::vector<std::shared_ptr<SelectionFilter>>;

/// Whether a filter holds for one message.
struct ValidFor {
    net::Payload evt;
    bool operator()(const std::shared_ptr<SelectionFilter>& filter) const { return filter && filter->IsValid(evt); }
};

/// The filters of a list that hold for a message, in order, each asked only as a walk of the view reaches it, and
/// asked again by every walk. A walk reads the list by position, so a list changed meanwhile ends it early rather than
/// leaving it on a filter that is gone.
class ValidFilters : public std::ranges::view_interface<ValidFilters> {
public:
    class iterator {
    public:
        using value_type = std::shared_ptr<SelectionFilter>;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        const value_type& operator*() const { return (*view->all)[index]; }
        iterator& operator++() {
            ++index;
            settle();
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(std::default_sentinel_t) const { return !view || index >= view->all->size(); }
        bool operator==(const iterator& other) const { return view == other.view && index == other.index; }

    private:
        friend class ValidFilters;
        iterator(const ValidFilters* view, std::size_t index) : view(view), index(index) { settle(); }
        /// Moves on to the next filter that holds.
        void settle() {
            while (index < view->all->size() && !view->valid((*view->all)[index])) ++index;
        }

        const ValidFilters* view = nullptr;
        std::size_t index = 0;
    };

    ValidFilters() = default;
    ValidFilters(const SelectionFilters& all, ValidFor valid) : all(&all), valid(std::move(valid)) {}
    iterator begin() const { return iterator(this, 0); }
    std::default_sentinel_t end() const { return std::default_sentinel; }

private:
    const SelectionFilters* all = nullptr;
    ValidFor valid;
};

/// The filters of a match, for people and for the automated player, and the helpers that express a forced or
/// narrowed answer as attributes.
class PlayerSelectionFiltering {
public:
    explicit PlayerSelectionFiltering(const MatchPtr& match) : match(match) {}
    virtual ~PlayerSelectionFiltering() = default;

    /// Empties both lists; an edition fills them in its own.
    virtual void init();

    ValidFilters GetValidSelectionFilter(const net::Payload& evt) const;
    ValidFilters GetValidAISelectionFilter(const net::Payload& evt) const;

    /// The first entity on offer, in the offer's order, that the filter takes. Throws `KeyNotFoundException` for one
    /// that the match lacks.
    data::AttributeList ForceSelectionStepOne(const net::Payload& evt, const EntityPredicate& filter) const;
    data::AttributeList FilterSelectionStepOne(const net::Payload& evt, const EntityPredicate& filter) const;
    /// The first target, of the first entry that passes `selectionOne`, that passes `selectionTwo`.
    data::AttributeList ForceSelectionStepTwo(const net::Payload& evt, const EntityPredicate& selectionOne,
                                              const EntityPredicate& selectionTwo) const;
    data::AttributeList FilterSelectionStepTwo(const net::Payload& evt, const EntityPredicate& selectionOne,
                                               const EntityPredicate& selectionTwo) const;
    static data::AttributeList DoneSelection();
    static data::AttributeList ForceDoneSelection();
    static data::AttributeList ForceIntChoice(int choice);
    static data::AttributeList FilterIntChoice(int choice);
    /// The index of the button whose key is exactly `choice`.
    static data::AttributeList FilterCustomChoice(const net::Payload& evt, const std::string& choice);

    /// Shared, made once.
    static const EntityPredicate& TrueSelection();
    static const Condition& True();
    /// `b` is asked only when `a` holds.
    static Condition And(Condition a, Condition b);

    std::vector<std::shared_ptr<SelectionFilter>> filters;
    std::vector<std::shared_ptr<SelectionFilter>> aiFilters;

private:
    data::AttributeList stepOne(const net::Payload& evt, const EntityPredicate& filter, bool force) const;
    data::AttributeList stepTwo(const net::Payload& evt, const EntityPredicate& one, const EntityPredicate& two,
                                bool force) const;
    EntityPtr entityOf(const core::EntityID& id) const;

    std::weak_ptr<Match> match;
};

}  // namespace kvr::rules
