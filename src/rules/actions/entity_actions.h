#pragma once

#include <functional>
#include <memory>

#include "data/attributes/attribute_definition.h"
#include "data/rules/opponent_reaction.h"
#include "rules/base/action.h"
#include "rules/base/entity.h"

namespace kvr::rules {

class Archetype;

/// These change the entity tree or an entity's attributes, the target of their context unless they say otherwise,
/// and then tell every player. None undoes itself.

/// Tells of the target and everything below it, depth first.
class AddEntity : public Action {
public:
    using Action::Action;
    Steps execute() override;
};

/// Makes an entity of the archetype below the parent, lets `postCreate` set it up, and tells of it.
class CreateEntity : public Action {
public:
    CreateEntity(std::shared_ptr<const Archetype> archetype, EntityPtr parent, const MatchPtr& match,
                 std::function<void(const EntityPtr&)> postCreate = nullptr)
        : Action(match),
          archetype(std::move(archetype)),
          parent(std::move(parent)),
          postCreate(std::move(postCreate)) {}

    Steps execute() override;

private:
    std::shared_ptr<const Archetype> archetype;
    EntityPtr parent;
    std::function<void(const EntityPtr&)> postCreate;
};

/// Takes the target out of the tree and the match; its own children stay.
class DestroyEntity : public Action {
public:
    using Action::Action;
    Steps execute() override;
};

/// To the end of the destination at -1, else to that index.
class Move : public Action {
public:
    Move(EntityPtr destination, const MatchPtr& match, int positionInParent = -1)
        : Action(match), destination(std::move(destination)), positionInParent(positionInParent) {}

    Steps execute() override;

private:
    EntityPtr destination;
    int positionInParent;
};

/// Moves the first child of `from` to the end of `to`; nothing for an empty `from`.
class DrawCard : public Action {
public:
    DrawCard(EntityPtr from, EntityPtr to, const MatchPtr& match)
        : Action(match), from(std::move(from)), to(std::move(to)) {}

    Steps execute() override;

private:
    EntityPtr from;
    EntityPtr to;
};

class Shuffle : public Action {
public:
    Shuffle(EntityPtr pile, const MatchPtr& match) : Action(match), pile(std::move(pile)) {}

    Steps execute() override;

private:
    EntityPtr pile;
};

/// Sets the attribute and tells of its value as it is now.
template <class T>
class ChangeAttribute : public Action {
public:
    ChangeAttribute(const data::AttributeDefinition<T>& attribute, T value, const MatchPtr& match)
        : Action(match), attribute(attribute), value(std::move(value)) {}

    Steps execute() override {
        const EntityPtr target = context->Target();
        target->SetAttribute(attribute, value);
        ActionPtr tell = attributeModified(target->EntityID, attribute.Factory(value), Match());
        co_yield tell;
    }

private:
    const data::AttributeDefinition<T>& attribute;
    T value;
};

/// The action that tells every player of an attribute's new value, through a copy made now.
ActionPtr attributeModified(const core::EntityID& entity, data::ReadOnlyAttribute attribute, const MatchPtr& match);

/// Adds to an integer attribute, an unset one counting as 0; the sum wraps round rather than overflows.
class ModifyAttribute : public Action {
public:
    ModifyAttribute(const data::IntDefinition& attribute, int delta, const MatchPtr& match)
        : Action(match), attribute(attribute), delta(delta) {}

    Steps execute() override;

private:
    const data::IntDefinition& attribute;
    int delta;
};

/// Appends to a list of integers, an unset one counting as empty. The list is a new one, since the old may be the
/// archetype's or one already handed on.
class AddToIntListAttribute : public Action {
public:
    AddToIntListAttribute(const data::AttributeDefinition<data::SharedList<int>>& attribute, int delta,
                          const MatchPtr& match)
        : Action(match), attribute(attribute), delta(delta) {}

    Steps execute() override;

private:
    const data::AttributeDefinition<data::SharedList<int>>& attribute;
    int delta;
};

/// Adds a reaction to the player's list, a missing one counting as empty.
class AddReaction : public Action {
public:
    AddReaction(std::shared_ptr<PlayerEntity> player, std::shared_ptr<data::OpponentReaction> reaction,
                const MatchPtr& match)
        : Action(match), player(std::move(player)), reaction(std::move(reaction)) {}

    Steps execute() override;

private:
    std::shared_ptr<PlayerEntity> player;
    std::shared_ptr<data::OpponentReaction> reaction;
};

extern template class ChangeAttribute<std::optional<int>>;
extern template class ChangeAttribute<data::SharedList<int>>;

}  // namespace kvr::rules
