#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ids/id_kinds.h"
#include "data/attributes/attribute_sets.h"
#include "data/attributes/object_attributes.h"
#include "rules/base/action.h"

namespace kvr::rules {

class PlayerEntity;
class ChainedAction;

/// Brackets actions as a named sequence that the clients see: a start, the actions, a stop of the same new id. The
/// actions are chained as `ChainedAction` chains them: a list or a function that makes the sequence serves every run,
/// a sequence given as it stands only the first, and a later run fails with `InvalidOperationException` before it
/// sends anything. No sequence, or no function, brackets nothing.
class SequenceAction : public Action {
public:
    SequenceAction(std::string name, const MatchPtr& match, std::optional<std::vector<ActionPtr>> actions = {})
        : Action(match), name(std::move(name)), actions(std::move(actions)) {}
    SequenceAction(std::string name, const MatchPtr& match, engine::SequencePtr actions);
    SequenceAction(std::string name, const MatchPtr& match, std::function<engine::SequencePtr()> makeActions);

    Steps execute() override;

private:
    /// The chain of this run's actions; null for none.
    ActionPtr chain() const;

    std::string name;
    std::optional<std::vector<ActionPtr>> actions;
    /// For a sequence that can be drawn once: its chain, made with the action, which refuses a second run.
    std::shared_ptr<ChainedAction> drawnOnce;
    std::function<engine::SequencePtr()> makeActions;
};

/// One named sequence with attributes, whose start and stop may be sent separately, to all or to one player.
class SequenceHelper {
public:
    SequenceHelper(std::string name, const MatchPtr& match) : name(std::move(name)), match(match) {}

    template <class T>
    SequenceHelper& Has(const data::AttributeDefinition<T>& definition, std::type_identity_t<T> value) {
        if (!attributes) attributes.emplace();
        attributes->SetAttribute(*definition.Factory(std::move(value)));
        return *this;
    }
    /// The value that the entity sees. Throws `KeyNotFoundException` when neither it nor its parents hold the
    /// attribute.
    template <class T>
    SequenceHelper& Copy(const data::AttributeDefinition<T>& definition, const data::ObjectAttributes& entity) {
        if (!entity.Holds(definition)) throwNotHeld(definition);
        return Has(definition, entity.GetAttributeValue(definition, T()));
    }

    ActionPtr Start() const;
    ActionPtr Start(const std::shared_ptr<PlayerEntity>& player) const;
    ActionPtr Stop() const;
    ActionPtr Stop(const std::shared_ptr<PlayerEntity>& player) const;

    const core::SequenceID& ID() const { return seq; }

private:
    ActionPtr send(const std::shared_ptr<PlayerEntity>& player, bool start) const;
    [[noreturn]] static void throwNotHeld(const data::IAttributeDefinition& definition);

    std::string name;
    core::SequenceID seq = core::SequenceID::New();
    std::optional<data::MutableAttributes> attributes;
    std::weak_ptr<Match> match;
};

}  // namespace kvr::rules
