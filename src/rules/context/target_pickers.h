#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "net/selection/target_information.h"
#include "net/selection/target_responses.h"
#include "rules/context/properties_phrases.h"
#include "rules/context/target_picker.h"
#include "rules/entities/ability_definition.h"

namespace kvr::rules {

extern template class TargetPicker<EntityPtr>;
extern template class TargetPicker<int>;
extern template class TargetPicker<net::EntityIDTargetResponses>;

/// The children of a pile that pass every condition, the first `number` of them (all for -1); no offer.
class TakeFrom : public TargetPicker<EntityPtr> {
public:
    TakeFrom(int number, EntityPtr pile, const MatchPtr& match)
        : TargetPicker(match, true), number(number), pile(std::move(pile)) {}

    void With(ContextPredicate predicate) { propertiesPhrases.push_back(std::move(predicate)); }
    void With(std::shared_ptr<const PropertiesPhrase> phrase);
    std::vector<EntityPtr> ParseResponse(const net::Payload&) override { return choice; }

protected:
    Steps pickTargets() override;

private:
    int number;
    EntityPtr pile;
    std::vector<ContextPredicate> propertiesPhrases;
    std::vector<EntityPtr> choice;
};

class AllFrom : public TakeFrom {
public:
    AllFrom(EntityPtr pile, const MatchPtr& match) : TakeFrom(-1, std::move(pile), match) {}
};

class SingleFrom : public TakeFrom {
public:
    SingleFrom(EntityPtr pile, const MatchPtr& match) : TakeFrom(1, std::move(pile), match) {}
};

/// Offers entities to the owner of the context's source and takes those of the answer; with `autoSelect` and
/// `forced`, takes them all without an offer when the answer could be nothing else.
class SelectedFrom : public TargetPicker<EntityPtr> {
public:
    /// The pile's children, one to choose, forced.
    SelectedFrom(const EntityPtr& pile, const MatchPtr& match);
    SelectedFrom(std::vector<EntityPtr> entities, const MatchPtr& match, bool forced, int max, int min,
                 bool autoForceOuter, EntityPtr targetEntity);

    void WithSource(const core::EntityID& entityId) { selectionSource = entityId; }
    void WithTargetHighlights(net::HintTargetMap hintMap) { hintTargetMap = std::move(hintMap); }
    void With(ContextPredicate predicate) { propertiesPhrases.push_back(std::move(predicate)); }
    void WithAutoSelect() { autoSelect = true; }
    /// Only an entity list as the first response of the answer's selection, naming entities of the match.
    std::vector<EntityPtr> ParseResponse(const net::Payload& response) override;

protected:
    Steps pickTargets() override;

private:
    std::optional<std::vector<core::EntityID>> autoSelected;
    std::vector<ContextPredicate> propertiesPhrases;
    std::optional<net::HintTargetMap> hintTargetMap;
    std::vector<EntityPtr> entities;
    int max;
    int min;
    bool forced;
    bool autoSelect = false;
    bool autoForceOuter;
    EntityPtr targetEntity;
    std::optional<core::EntityID> selectionSource;
};

/// Offers abilities with the steps of their targets; the answer's chosen ability and its responses are the target.
class SelectedAbility : public TargetPicker<net::EntityIDTargetResponses> {
public:
    SelectedAbility(std::vector<std::shared_ptr<AbilityDefinition>> fromAbilities, const MatchPtr& match, bool forced,
                    std::optional<core::EntityID> sourceEntity)
        : TargetPicker(match, true),
          fromAbilities(std::move(fromAbilities)),
          forced(forced),
          sourceEntity(sourceEntity) {}

    void WithParam(const std::string& key, engine::Value value) { parameters.insert_or_assign(key, std::move(value)); }
    std::vector<net::EntityIDTargetResponses> ParseResponse(const net::Payload& response) override;

protected:
    Steps pickTargets() override;

private:
    std::vector<std::shared_ptr<AbilityDefinition>> fromAbilities;
    bool forced;
    std::optional<core::EntityID> sourceEntity;
    engine::Value::Map parameters;
};

/// The index of the button that an answer chose: that of a custom choice, or "value"."selection" of a map.
std::optional<int> ChosenButton(const net::Payload& response);

/// Offers buttons; the chosen index is the target.
class SelectedCustomChoice : public TargetPicker<int> {
public:
    SelectedCustomChoice(const MatchPtr& match, std::vector<core::LocalizableTextPtr> buttons)
        : TargetPicker(match, true), buttons(std::move(buttons)) {}

    void WithSource(const core::EntityID& entityId) { source = entityId; }
    std::vector<int> ParseResponse(const net::Payload& response) override;

protected:
    Steps pickTargets() override;

private:
    std::vector<core::LocalizableTextPtr> buttons;
    core::EntityID source = core::EntityID::Empty();
};

/// Offers buttons described by attribute sets; the chosen index is the target.
class ArchetypeCustomChoice : public TargetPicker<int> {
public:
    ArchetypeCustomChoice(const MatchPtr& match, std::vector<data::SerializableAttributes> buttons)
        : ArchetypeCustomChoice(match, true, std::move(buttons)) {}
    ArchetypeCustomChoice(const MatchPtr& match, bool forced, std::vector<data::SerializableAttributes> buttons)
        : TargetPicker(match, true), buttons(std::move(buttons)), forced(forced) {}

    void WithSource(const core::EntityID& entityId) { source = entityId; }
    std::vector<int> ParseResponse(const net::Payload& response) override;

protected:
    Steps pickTargets() override;

private:
    std::vector<data::SerializableAttributes> buttons;
    core::EntityID source = core::EntityID::Empty();
    bool forced;
};

namespace ActionDecorators {
/// The action once for each of the entities, in their order.
ActionPtr Targeting(const ActionPtr& action, std::vector<EntityPtr> entities);
/// The picker, picking for the action.
template <class Picker>
    requires requires(Picker& picker, ActionPtr action) { picker.PickingFor(action); }
ActionPtr Targeting(const ActionPtr& action, const std::shared_ptr<Picker>& picker) {
    return picker->PickingFor(action);
}
}  // namespace ActionDecorators

}  // namespace kvr::rules
