/*
 * Runs the offers in which the player first picks an entity and then its targets or one of its
 * actions. Each root's build turns the offer's map into a node per entity, Select records the
 * pick, NodeToAdvanceTo leads to that entity's node, and getResponseMessage answers from what was
 * gathered. ActionsNode stands between an entity and the steps of its chosen action.
 * MultipleSelectionWithTargetsNode works differently: its MultipleTargetInformationNode children
 * keep their own picks, and the root works out progress and answer from them on each call. The
 * maps are filled by build, so it has to run before anything is selected.
 */
#include "match/selection/entity_selection_roots.h"

#include <algorithm>

#include "engine/base/exceptions.h"
#include "engine/base/log.h"
#include "match/selection/selection_node_factory.h"
#include "net/json/json.h"
#include "net/selection/selection_answers.h"

namespace kvr::match {

namespace {

using engine::InvalidOperationException;

// ForcedSelections returns a reference, so the empty list needs a static lifetime; a local one
// would dangle.
const EntityIDs& noEntities() {
    static const EntityIDs none;
    return none;
}

bool contains(const EntityIDs& entities, const core::EntityID& entity) {
    return std::ranges::find(entities, entity) != entities.end();
}

template <class Map>
EntityIDs keysOf(const Map& map) {
    EntityIDs keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
}

// Gives null for a null pointer as well as for an object that is no ISelectionNode.
template <class Node>
SelectionNodePtr asNode(const std::shared_ptr<Node>& node) {
    return std::dynamic_pointer_cast<ISelectionNode>(node);
}

}  // namespace

// The first pair for the entity decides, and an entity without a pair counts as Strong.
// HintStrengths differs on both points: it collects every pair and gives an empty list when there
// is none.
net::TargetStrength PreferenceHints::HintStrength(const core::EntityID& entity) const {
    for (const auto& [each, preference] : *pairs) {
        if (each == entity) return net::TargetPreferenceConversion::PreferenceToStrength(preference);
    }
    return net::TargetStrength::Strong;
}

const IHintedEntitySelection::Strengths& PreferenceHints::HintStrengths(const core::EntityID& entity) const {
    // The first answer for an entity is kept, empty ones included, so later calls do not read the
    // pairs again.
    if (const auto cached = cachedHints.find(entity); cached != cachedHints.end()) return cached->second;
    IHintedEntitySelection::Strengths strengths;
    for (const auto& [each, preference] : *pairs) {
        if (each == entity) strengths.push_back(net::TargetPreferenceConversion::PreferenceToStrength(preference));
    }
    return cachedHints.emplace(entity, std::move(strengths)).first->second;
}

engine::OrderedMap<core::EntityID, IHintedEntitySelection::Strengths> PreferenceHints::AllHintStrengths() const {
    engine::OrderedMap<core::EntityID, IHintedEntitySelection::Strengths> all;
    for (const auto& [entity, preference] : *pairs) {
        // Indexing creates the list at an entity's first pair and later pairs append to it. Pairs
        // (A, p), (B, q), (A, r) give A two strengths, those of p and r in that order, and B one.
        all[entity].push_back(net::TargetPreferenceConversion::PreferenceToStrength(preference));
    }
    return all;
}

SelectionWithTargetsNode::SelectionWithTargetsNode(std::shared_ptr<net::SelectionWithTargetsRequired> message,
                                                   ISelectionNodeFactory& factory)
    : RootSelection(message, factory), message(message), hints(message->TargetPreferences) {}

void SelectionWithTargetsNode::build(ISelectionNodeFactory& factory) {
    // Steps may be cancelled unless the offer is both forced and skips its entity pick, which
    // leaves no earlier choice to return to.
    const bool mayCancel = !message->Forced || !message->IgnoreFirst;
    for (const auto& [entity, steps] : message->TargetMap) {
        net::TargetInformations asked = AskedSteps(steps);
        if (asked.empty()) {
            // The entity stays in the map with a null node, because the keys are what the player
            // is offered; leaving it out would make it impossible to pick.
            selectionMap.insert_or_assign(entity, nullptr);
            continue;
        }
        // The first step becomes the node and the rest travel with it: for steps a, b, c the node
        // is made for a and receives b and c.
        const net::TargetInformationPtr first = asked.front();
        asked.erase(asked.begin());
        auto node = factory.GetSelection(first, mayCancel, Root(), self(), std::move(asked));
        children.push_back(node);
        selectionMap.insert_or_assign(entity, std::move(node));
    }
}

// One pick is allowed, so the two lists swap roles. With A and B in the map, available is [A, B]
// and previous is empty; after Select(B), available is empty and previous is [B].
const EntityIDs& SelectionWithTargetsNode::AvailableSelections() const {
    available = selection ? EntityIDs() : keysOf(selectionMap);
    return available;
}

const EntityIDs& SelectionWithTargetsNode::PreviousSelections() const {
    previous = selection ? EntityIDs{*selection} : EntityIDs();
    return previous;
}

const EntityIDs& SelectionWithTargetsNode::ForcedSelections() const {
    return noEntities();
}

void SelectionWithTargetsNode::Select(const core::EntityID& entity) {
    // Checked against the whole map and not against AvailableSelections, which is empty after a
    // pick. A second Select therefore replaces the first without an Unselect.
    if (!selectionMap.contains(entity)) {
        throw InvalidOperationException("Attempted to select an entity that does not exist.");
    }
    selection = entity;
}

void SelectionWithTargetsNode::Unselect(const core::EntityID& entity) {
    if (selection != entity) {
        throw InvalidOperationException("Attempt to unselect an entity that was not previously selected.");
    }
    selection.reset();
}

// Null means either an unknown entity or one without steps. NodeToAdvanceTo cannot meet the first
// case, since Select admits only keys of the map.
SelectionNodePtr SelectionWithTargetsNode::PeekNode(const core::EntityID& entity) const {
    const auto* node = selectionMap.TryGet(entity);
    return node ? *node : nullptr;
}

SelectionNodePtr SelectionWithTargetsNode::NodeToAdvanceTo() const {
    return selection ? PeekNode(*selection) : nullptr;
}

// The first entity of the offer in map order, whether or not anything is selected.
std::optional<core::EntityID> SelectionWithTargetsNode::SelectionKey() const {
    if (selectionMap.empty()) return std::nullopt;
    return selectionMap.begin()->first;
}

std::string SelectionWithTargetsNode::ToString() const {
    return "SelectionWithTargetsNode(" + net::JSON::ToJSON(*message) + ")";
}

void SelectionWithTargetsNode::enter(bool fromCancel) {
    if (!message->IgnoreFirst) return;
    // Cancelling back into a skipped pick cancels this node too. If that is not allowed, control
    // falls through and the single entity is picked and entered again.
    if (fromCancel && MayCancel()) {
        Cancel();
        return;
    }
    if (selectionMap.size() != 1) {
        throw InvalidOperationException("Ignore first is only valid if there was only one selection available!");
    }
    // The pick has to be stored before Advance, since NodeToAdvanceTo returns null without it.
    selection = selectionMap.begin()->first;
    Advance();
}

net::Payload SelectionWithTargetsNode::getResponseMessage(bool /*cancelled*/) {
    return net::Outgoing::SelectionWithTargets(*message, selection, getResponses());
}

SelectionWithTargetsAndActionsNode::SelectionWithTargetsAndActionsNode(
    std::shared_ptr<net::SelectionWithTargetsAndActionsRequired> message, ISelectionNodeFactory& factory)
    : RootSelection(message, factory), message(message), hints(message->TargetPreferences) {}

// Fills `available` once. From then on Select and clearState keep it in step with `selection`, so
// reading the lists does not rebuild them.
void SelectionWithTargetsAndActionsNode::build(ISelectionNodeFactory& factory) {
    for (const auto& [entity, actions] : message->AbilityMap()) {
        selectionsMap.insert_or_assign(entity, factory.GetSelection(actions, Root(), self()));
        available.push_back(entity);
    }
}

const EntityIDs& SelectionWithTargetsAndActionsNode::ForcedSelections() const {
    return noEntities();
}

// The entity is not checked here; an unknown one throws in actionsOf when its node is asked for.
// `previous` is appended to, so unselect the old pick before making another, or both stay listed.
void SelectionWithTargetsAndActionsNode::Select(const core::EntityID& entity) {
    selection = entity;
    available.clear();
    previous.push_back(entity);
}

void SelectionWithTargetsAndActionsNode::Unselect(const core::EntityID& entity) {
    if (selection != entity) {
        throw InvalidOperationException("Attempt to unselect an entity that was not previously selected.");
    }
    clearState();
}

// Restores the state that build left: no pick, nothing in `previous`, and every entity on offer.
// The three must change together, which is why Unselect goes through here.
void SelectionWithTargetsAndActionsNode::clearState() {
    selection.reset();
    previous.clear();
    available = keysOf(selectionsMap);
}

// Unlike SelectionWithTargetsNode::PeekNode, an unknown entity throws here instead of giving null.
SelectionNodePtr SelectionWithTargetsAndActionsNode::actionsOf(const core::EntityID& entity) const {
    const auto* actions = selectionsMap.TryGet(entity);
    if (!actions) throw InvalidOperationException("Attempted to select an entity that does not exist.");
    return asNode(*actions);
}

SelectionNodePtr SelectionWithTargetsAndActionsNode::PeekNode(const core::EntityID& entity) const {
    return actionsOf(entity);
}

SelectionNodePtr SelectionWithTargetsAndActionsNode::NodeToAdvanceTo() const {
    return selection ? actionsOf(*selection) : nullptr;
}

// A missing parameter, or one that yields no bool, counts as false.
bool SelectionWithTargetsAndActionsNode::StackEmpty() const {
    const engine::Value* value = message->SelectionParams.TryGet("StackEmpty");
    const bool* flag = value ? value->TryAs<bool>() : nullptr;
    return flag && *flag;
}

net::Payload SelectionWithTargetsAndActionsNode::getResponseMessage(bool /*cancelled*/) {
    // Declining sends neither entity, ability nor responses. The return also guards the lines
    // below, which dereference the selection.
    if (!selection) return net::Outgoing::SelectionWithTargetsAndActions(*message, std::nullopt, std::nullopt, {});
    // The lookup is dereferenced directly, so the selected entity must be a key of selectionsMap.
    const auto& actions = *selectionsMap.TryGet(*selection);
    return net::Outgoing::SelectionWithTargetsAndActions(*message, selection, actions->SelectedAbility(),
                                                         getResponses());
}

ActionsNode::ActionsNode(std::weak_ptr<ISelectionRoot> root, std::weak_ptr<ISelectionNode> parent,
                         ActionTargets actions)
    : SelectionNode(std::move(root), std::move(parent)), actions(std::move(actions)) {
    std::vector<std::string> kinds;
    // Reads the member because the parameter of the same name has been moved from and may be
    // empty.
    for (const auto& [action, steps] : this->actions) {
        const std::string kind = action ? action->SelectionType.value_or("") : "";
        if (std::ranges::find(kinds, kind) == kinds.end()) kinds.push_back(kind);
    }
    // The node takes a selection type only when all its actions agree. Types x, x, y leave two
    // distinct kinds, so selectionType is not set and "x, y" is logged; the node can still be
    // used.
    if (kinds.size() == 1) {
        selectionType = kinds.front();
    } else if (kinds.size() > 1) {
        std::string joined;
        for (const std::string& kind : kinds) joined += (joined.empty() ? "" : ", ") + kind;
        engine::Log::Error("Got a set of ability selections with more than one kind: " + joined);
    }
}

void ActionsNode::build(ISelectionNodeFactory& factory) {
    for (const auto& [action, steps] : actions) {
        net::TargetInformations asked = AskedSteps(steps);
        if (asked.empty()) {
            // An action without steps keeps its place in the map, so it is still listed by
            // AvailableAbilities and PeekNode returns null for it instead of throwing.
            abilityMap.insert_or_assign(action, nullptr);
            continue;
        }
        const net::TargetInformationPtr first = asked.front();
        asked.erase(asked.begin());
        // The steps may always be cancelled, whatever the offer says about being forced, as the
        // choice of action lies before them.
        auto node = factory.GetSelection(first, true, Root(), self(), std::move(asked));
        children.push_back(node);
        abilityMap.insert_or_assign(action, std::move(node));
    }
}

std::vector<IActionSelection::ActionPtr> ActionsNode::AvailableAbilities() const {
    std::vector<ActionPtr> available;
    // Once an ability is chosen, nothing more is on offer until it is unselected.
    if (selectedAbility) return available;
    for (const auto& [action, node] : abilityMap) available.push_back(action);
    return available;
}

// The map is keyed by action, so the ability has to be searched for, and the first action that has
// it wins. Null actions are passed over.
SelectionNodePtr ActionsNode::PeekNode(const core::AbilityID& ability) const {
    for (const auto& [action, node] : abilityMap) {
        if (action && action->ActionID == ability) return node;
    }
    throw InvalidOperationException("No action of this entity has the ability.");
}

SelectionNodePtr ActionsNode::NodeToAdvanceTo() const {
    // An ability must be selected first. The entity roots return null in the same situation, but
    // here it is an error.
    if (!selectedAbility) throw InvalidOperationException("No action of this entity has the ability.");
    return PeekNode(*selectedAbility);
}

// The choice of action has no prompt of its own and shows its parent's, or none without a parent.
std::shared_ptr<core::LocalizableTextVariables> ActionsNode::Prompt() const {
    const SelectionNodePtr parent = Parent();
    return parent ? parent->Prompt() : nullptr;
}

MultipleSelectionWithTargetsNode::MultipleSelectionWithTargetsNode(
    std::shared_ptr<net::MultipleSelectionWithTargetsRequired> message, ISelectionNodeFactory& factory)
    : RootSelection(message, factory), message(message) {}

// Each entity needs a node that is not null: `sources` and CommitedSelections dereference them
// without a check.
void MultipleSelectionWithTargetsNode::build(ISelectionNodeFactory& factory) {
    for (const auto& [entity, info] : message->TargetMap) {
        auto node = factory.GetSelection(info, entity, Root(), self());
        children.push_back(asNode(node));
        targetSelections.insert_or_assign(entity, std::move(node));
    }
}

// Splits the entities by whether their node may advance. With A filled and B untouched, true gives
// [A] and false gives [B]. Nothing is stored, so a change in a child shows at the next call.
EntityIDs MultipleSelectionWithTargetsNode::sources(bool finished) const {
    EntityIDs found;
    for (const auto& [entity, node] : targetSelections) {
        if (node->MayAdvance() == finished) found.push_back(entity);
    }
    return found;
}

const EntityIDs& MultipleSelectionWithTargetsNode::AvailableSelections() const {
    available = SelectedEntity ? EntityIDs() : sources(false);
    return available;
}

const EntityIDs& MultipleSelectionWithTargetsNode::PreviousSelections() const {
    previous = SelectedEntity ? EntityIDs{*SelectedEntity} : sources(true);
    return previous;
}

void MultipleSelectionWithTargetsNode::Select(const core::EntityID& entity) {
    // The list is empty while an entity is selected and otherwise holds the unfinished ones. So
    // one source is worked on at a time, and a finished one has to be unselected before it can be
    // picked again.
    if (!contains(AvailableSelections(), entity)) {
        throw InvalidOperationException("Attempted to select an entity that was not valid for selection.");
    }
    SelectedEntity = entity;
}

void MultipleSelectionWithTargetsNode::Unselect(const core::EntityID& entity) {
    // Leaving the source being worked on clears only the root's pick; its node is not told, so
    // this step alone drops none of its targets.
    if (SelectedEntity == entity) {
        SelectedEntity.reset();
        return;
    }
    // While A is selected, PreviousSelections is just [A], so unselecting a finished B throws
    // until A has been left.
    if (!contains(PreviousSelections(), entity)) {
        throw InvalidOperationException("Attempted to unselect an entity that was not previously selected.");
    }
    targetSelections.at(entity)->Cancelled();
}

SelectionNodePtr MultipleSelectionWithTargetsNode::PeekNode(const core::EntityID& entity) const {
    const auto* node = targetSelections.TryGet(entity);
    return node ? asNode(*node) : nullptr;
}

// With an entity selected, advancing means entering its node. Without one it means answering,
// which needs every forced target finished: if A and B are forced and only A is, the result is
// false. An offer without forced targets may be answered with nothing picked.
bool MultipleSelectionWithTargetsNode::MayAdvance() const {
    if (SelectedEntity) return true;
    const EntityIDs finished = sources(true);
    return std::ranges::all_of(message->ForcedTargets,
                               [&](const core::EntityID& forced) { return contains(finished, forced); });
}

SelectionNodePtr MultipleSelectionWithTargetsNode::NodeToAdvanceTo() const {
    return SelectedEntity ? PeekNode(*SelectedEntity) : nullptr;
}

// Unfinished sources are left out, so the answer holds an entry just for those whose node may
// advance. SelectedEntity plays no part in it.
engine::OrderedMap<core::EntityID, EntityIDs> MultipleSelectionWithTargetsNode::CommitedSelections() const {
    engine::OrderedMap<core::EntityID, EntityIDs> committed;
    for (const auto& [entity, node] : targetSelections) {
        if (node->MayAdvance()) committed.insert_or_assign(entity, node->PreviousSelections());
    }
    return committed;
}

net::Payload MultipleSelectionWithTargetsNode::getResponseMessage(bool /*cancelled*/) {
    return net::Outgoing::MultipleSelectionWithTargets(*message, CommitedSelections());
}

MultipleTargetInformationNode::MultipleTargetInformationNode(std::weak_ptr<ISelectionRoot> root,
                                                             std::weak_ptr<ISelectionNode> parent,
                                                             net::MultipleTargetInformation info, core::EntityID source)
    : SelectionNode(std::move(root), std::move(parent)), source(std::move(source)), targetInfo(std::move(info)) {}

// A NumberToSelect of -1 asks for all targets, which makes both bounds the size of the list. With
// 3 targets, -1 gives exactly 3, while 2 gives from 1 to 2.
int MultipleTargetInformationNode::MaxToSelect() const {
    return targetInfo.NumberToSelect == -1 ? static_cast<int>(targetInfo.Targets.size()) : targetInfo.NumberToSelect;
}

int MultipleTargetInformationNode::MinToSelect() const {
    return targetInfo.NumberToSelect == -1 ? static_cast<int>(targetInfo.Targets.size()) : 1;
}

const EntityIDs& MultipleTargetInformationNode::AvailableSelections() const {
    // Refills the one member list, so a reference from an earlier call changes too. It stays empty
    // once the maximum is reached.
    available.clear();
    if (std::ssize(selected) >= MaxToSelect()) return available;
    for (const auto& target : targetInfo.Targets) {
        if (target && target->Entity && !contains(selected, *target->Entity)) available.push_back(*target->Entity);
    }
    return available;
}

const EntityIDs& MultipleTargetInformationNode::ForcedSelections() const {
    return noEntities();
}

void MultipleTargetInformationNode::Select(const core::EntityID& entity) {
    // The limit is tested before duplicates, so at the maximum even an entity that is already
    // selected throws. Below it, a repeat is not added twice, though `select` still runs.
    if (std::ssize(selected) >= MaxToSelect()) {
        throw InvalidOperationException("Attempted to select more entities than are valid.");
    }
    if (!contains(selected, entity)) selected.push_back(entity);
    select(entity);
}

// An entity that is not selected is no error: nothing is erased, and `unselect` runs all the same.
void MultipleTargetInformationNode::Unselect(const core::EntityID& entity) {
    std::erase(selected, entity);
    unselect(entity);
}

// Each entry starts with no picks, also when coming back by cancel. Unlike clearState, this does
// not call `unselect` for them.
void MultipleTargetInformationNode::Enter(bool /*fromCancel*/) {
    selected.clear();
}

void MultipleTargetInformationNode::clearState() {
    // Loops over a copy, because Unselect erases from `selected` and would invalidate the
    // iterators of a loop over the list itself.
    for (const core::EntityID& entity : EntityIDs(selected)) Unselect(entity);
}

data::ReadOnlyAttributes MultipleTargetInformationNode::Attributes() const {
    // Converted at the first call and kept; an offer without attributes gives a
    // default-constructed set.
    if (!attributes) {
        attributes = targetInfo.Attributes ? targetInfo.Attributes->AsReadOnly() : data::ReadOnlyAttributes();
    }
    return *attributes;
}

}  // namespace kvr::match
