/*
 * Keeps the player's choice for each kind of target step and turns it into a response object. List
 * steps move items between an available and a chosen list, while number and button steps hold an
 * optional integer. The base node calls clearState() on entry, satisfied() to decide whether an
 * asked step may be left forwards, and getResponse() for an asked step. A response can be built
 * from an unfinished choice, since getResponse() does not check satisfied().
 */
#include "match/selection/target_step_nodes.h"

#include <algorithm>

#include "engine/base/exceptions.h"
#include "engine/base/log.h"

namespace kvr::match {

namespace {

using engine::InvalidOperationException;

constexpr const char* NOT_AVAILABLE = "Attempted to select an entity that was not valid for selection.";
constexpr const char* NOT_CHOSEN = "Attempted to unselect an entity that was not previously selected.";

/// Moves the item from one list to the end of the other; false when the first does not hold it.
template <class T>
bool moveBetween(std::vector<T>& from, std::vector<T>& to, const T& item) {
    // Equality decides and just the first match moves, so an item listed twice can be chosen
    // twice, one call at a time.
    const auto found = std::ranges::find(from, item);
    if (found == from.end()) return false;
    from.erase(found);
    to.push_back(item);
    return true;
}

}  // namespace

// The step is copied to the base and then moved into the member; the base is initialised first, so
// a move there would leave entityList null. availableSelections reads entityList and must stay
// declared after it.
EntityListTargetNode::EntityListTargetNode(std::shared_ptr<net::EntityListTargetInformation> step, bool mayCancel,
                                           std::weak_ptr<ISelectionRoot> root, std::weak_ptr<ISelectionNode> parent,
                                           net::TargetInformations following, std::string kind)
    : TargetInfoNode(step, mayCancel, std::move(root), std::move(parent), std::move(following), std::move(kind)),
      entityList(std::move(step)),
      availableSelections(entityList->ValidTargets) {}

const EntityIDs& EntityListTargetNode::AvailableSelections() const {
    static const EntityIDs none;
    const int number = step().NumberToSelect;
    // -1 sets no limit. With a limit of 2, the second choice makes this return the empty list;
    // availableSelections still holds the rest, so one Unselect() brings them back into view.
    return number == -1 || std::ssize(previousSelections) < number ? availableSelections : none;
}

const EntityIDs& EntityListTargetNode::ForcedSelections() const {
    static const EntityIDs none;
    return none;
}

void EntityListTargetNode::Select(const core::EntityID& entity) {
    if (!moveBetween(availableSelections, previousSelections, entity)) throw InvalidOperationException(NOT_AVAILABLE);
}

void EntityListTargetNode::Unselect(const core::EntityID& entity) {
    if (!moveBetween(previousSelections, availableSelections, entity)) throw InvalidOperationException(NOT_CHOSEN);
}

int EntityListTargetNode::MinToSelect() const {
    if (step().MinimumToSelect != -1) return step().MinimumToSelect;
    // With NumberToSelect 3 and two valid targets the minimum is 2. If NumberToSelect is -1 as
    // well, the result is -1, a minimum that satisfied() finds met with nothing chosen.
    return std::min(step().NumberToSelect, static_cast<int>(step().ValidTargets.size()));
}

bool EntityListTargetNode::satisfied() const {
    if (!step().Forced) return true;
    const int minimum = MinToSelect();
    if (std::ssize(previousSelections) >= minimum) return true;
    // An explicit minimum can exceed what is on offer. With a minimum of 3 and two valid targets,
    // one choice is not enough, but two empty the available list and let the walk go on.
    return std::ssize(step().ValidTargets) < minimum && availableSelections.empty();
}

void EntityListTargetNode::clearState() {
    previousSelections.clear();
    availableSelections = step().ValidTargets;
}

net::TargetResponsePtr EntityListTargetNode::getResponse() const {
    return std::make_shared<net::EntityListTargetResponse>(previousSelections);
}

net::TargetStrength EntityListTargetNode::HintStrength(const core::EntityID& entity) const {
    for (const auto& [strength, entities] : step().HintTargetMap) {
        if (std::ranges::find(entities, entity) != entities.end()) return strength;
    }
    return net::TargetStrength::Weak;
}

const IHintedEntitySelection::Strengths& EntityListTargetNode::HintStrengths(const core::EntityID& entity) const {
    // The returned reference stays valid as the cache grows, since unordered_map does not move its
    // elements. An entity without hints gets a cached empty list.
    if (const auto cached = cachedHints.find(entity); cached != cachedHints.end()) return cached->second;
    Strengths strengths;
    for (const auto& [strength, entities] : step().HintTargetMap) {
        for (const core::EntityID& each : entities) {
            if (each == entity) strengths.push_back(strength);
        }
    }
    return cachedHints.emplace(entity, std::move(strengths)).first->second;
}

engine::OrderedMap<core::EntityID, IHintedEntitySelection::Strengths> EntityListTargetNode::AllHintStrengths() const {
    engine::OrderedMap<core::EntityID, Strengths> all;
    for (const auto& [strength, entities] : step().HintTargetMap) {
        // Indexing creates the entry at the first mention, so entities without a hint are missing
        // from the result.
        for (const core::EntityID& entity : entities) all[entity].push_back(strength);
    }
    return all;
}

RevealEntityListTargetInfoNode::RevealEntityListTargetInfoNode(
    std::shared_ptr<net::RevealEntityListTargetInformation> step, bool mayCancel, std::weak_ptr<ISelectionRoot> root,
    std::weak_ptr<ISelectionNode> parent, net::TargetInformations following, std::string kind)
    : EntityListTargetNode(step, mayCancel, std::move(root), std::move(parent), std::move(following), std::move(kind)),
      reveal(std::move(step)) {
    for (const auto& [entity, attributes] : reveal->RevealEntities) revealed.Add(entity, attributes.AsReadOnly());
}

RevealDetailedEntityListTargetInfoNode::RevealDetailedEntityListTargetInfoNode(
    std::shared_ptr<net::RevealDetailedEntityListTargetInformation> step, bool mayCancel,
    std::weak_ptr<ISelectionRoot> root, std::weak_ptr<ISelectionNode> parent, net::TargetInformations following,
    std::string kind)
    : EntityListTargetNode(step, mayCancel, std::move(root), std::move(parent), std::move(following), std::move(kind)),
      reveal(std::move(step)) {}

const engine::OrderedMap<core::EntityID, std::shared_ptr<net::SerializedEntity>>&
RevealDetailedEntityListTargetInfoNode::RevealedEntitiesByID() const {
    if (byID) return *byID;
    byID.emplace();
    for (const auto& entity : reveal->ValidTargetEntities) {
        // try_emplace, unlike assignment, keeps the earlier entity when an id recurs; null entries
        // have no id to be filed under.
        if (entity) byID->try_emplace(entity->EntityID, entity);
    }
    return *byID;
}

XTargetNode::XTargetNode(std::shared_ptr<net::XTargetInformation> step, bool mayCancel,
                         std::weak_ptr<ISelectionRoot> root, std::weak_ptr<ISelectionNode> parent,
                         net::TargetInformations following, std::string kind)
    : TargetInfoNode(step, mayCancel, std::move(root), std::move(parent), std::move(following), std::move(kind)),
      number(std::move(step)) {}

net::TargetResponsePtr XTargetNode::getResponse() const {
    // Reached without a number when the step is not forced, as satisfied() then lets the walk
    // pass.
    return std::make_shared<net::IntTargetResponse>(selectedNumber.value_or(-1));
}

CustomChoiceInfoNode::CustomChoiceInfoNode(std::shared_ptr<net::CustomChoiceTargetInformation> step, bool mayCancel,
                                           std::weak_ptr<ISelectionRoot> root, std::weak_ptr<ISelectionNode> parent,
                                           net::TargetInformations following, std::string kind)
    : TargetInfoNode(step, mayCancel, std::move(root), std::move(parent), std::move(following), std::move(kind)),
      choice(std::move(step)) {}

std::optional<core::EntityID> CustomChoiceInfoNode::SourceEntity() const {
    throw InvalidOperationException("CustomChoiceInfoNodes don't have source entities");
}

net::TargetResponsePtr CustomChoiceInfoNode::getResponse() const {
    // satisfied() demands a button here whether or not the step is forced, so -1 appears when the
    // response is read before a press.
    return std::make_shared<net::IntTargetResponse>(selectedNumber.value_or(-1));
}

EntityGroupingTargetNode::EntityGroupingTargetNode(std::shared_ptr<net::EntityGroupingTargetInformation> step,
                                                   bool mayCancel, std::weak_ptr<ISelectionRoot> root,
                                                   std::weak_ptr<ISelectionNode> parent,
                                                   net::TargetInformations following, std::string kind)
    : TargetInfoNode(step, mayCancel, std::move(root), std::move(parent), std::move(following), std::move(kind)),
      grouping(std::move(step)),
      available(grouping->ValidTargets) {}

void EntityGroupingTargetNode::Select(const GroupingPtr& chosen) {
    // Pointers are compared: a different Grouping object with the same items is not found and
    // throws.
    if (!moveBetween(available, selections, chosen)) throw InvalidOperationException(NOT_AVAILABLE);
}

void EntityGroupingTargetNode::Unselect(const GroupingPtr& chosen) {
    if (!moveBetween(selections, available, chosen)) throw InvalidOperationException(NOT_CHOSEN);
}

bool EntityGroupingTargetNode::satisfied() const {
    if (!grouping->Forced) return true;
    // Taken as it stands, with no fallback to a count as in the entity list; -1 is met at once.
    const int minimum = grouping->MinimumToSelect;
    if (std::ssize(selections) >= minimum) return true;
    return std::ssize(grouping->ValidTargets) < minimum && available.empty();
}

void EntityGroupingTargetNode::clearState() {
    selections.clear();
    available = grouping->ValidTargets;
}

net::TargetResponsePtr EntityGroupingTargetNode::getResponse() const {
    EntityIDs items;
    for (const GroupingPtr& chosen : selections) {
        // Group borders are lost: choosing {1, 2} and then {3} answers 1, 2, 3. An entity in two
        // chosen groups appears twice, and a null grouping adds nothing.
        if (chosen) items.insert(items.end(), chosen->Items.begin(), chosen->Items.end());
    }
    return std::make_shared<net::EntityListTargetResponse>(std::move(items));
}

}  // namespace kvr::match
