/*
 * Chooses the node class for an offer or step by its runtime class. The constructor fills two
 * tables of makers; GetSelection finds the serving row through rowFor, which remembers the result,
 * and calls that row's maker with this factory so that the node can build its subtree. Action
 * choices and sub-selections have one node class each and bypass the tables.
 */
#include "match/selection/selection_node_factory.h"

#include "core/services/finder.h"
#include "engine/base/exceptions.h"
#include "match/selection/choice_roots.h"
#include "match/selection/entity_selection_roots.h"
#include "match/selection/target_step_nodes.h"

namespace kvr::match {

namespace {

using engine::TypeInfo;

[[noreturn]] void throwUnsupported(const TypeInfo& type) {
    throw engine::ArgumentException("Target Information was of an unsupported type! Target Information: " + type.name);
}

/// The row that serves the class, remembered for the next look-up.
const TypeInfo* rowFor(const auto& table, std::unordered_map<const TypeInfo*, const TypeInfo*>& rows,
                       const TypeInfo& type) {
    // A class that no row serves is remembered too, as a null row, so the table is not searched
    // for it again.
    if (const auto known = rows.find(&type); known != rows.end()) return known->second;
    // An ambiguous class throws here before anything is remembered, so it fails again on the next
    // look-up.
    const TypeInfo* row = GetSubtypeFromDictionary(table, type);
    rows.emplace(&type, row);
    return row;
}

}  // namespace

// The nearer base does not win: with rows for a class and for its base, a further class derived
// from the first and without a row of its own matches both and ends here.
void ThrowAmbiguousFactories(const TypeInfo& type, const TypeInfo& first, const TypeInfo& second) {
    throw engine::InvalidOperationException("Ambiguous factories found for " + type.name + ": " + first.name + " and " +
                                            second.name);
}

namespace {

std::string NoKind(const net::TargetInformation& /*info*/) {
    return "";
}

std::string KindOf(const net::TargetInformation& info) {
    return info.GetKind();
}

// The kind is the runtime class's name, so a derived class served by its base's row still gets a
// kind of its own.
std::string ClassNameOf(const net::TargetInformation& info) {
    return engine::InstanceOf(info).type->name;
}

}  // namespace

SelectionNodeFactory::SelectionNodeFactory() {
    SetSelection<net::MultipleSelectionWithTargetsRequired, MultipleSelectionWithTargetsNode>();
    SetSelection<net::SelectionWithTargetsRequired, SelectionWithTargetsNode>();
    SetSelection<net::MulliganChoiceRequired, MulliganChoiceNode>();
    SetSelection<net::SelectionWithTargetsAndActionsRequired, SelectionWithTargetsAndActionsNode>();
    SetSelection<net::ArchetypeCustomChoiceRequired, ArchetypeCustomChoiceNode>();
    SetSelection<net::CustomChoiceRequired, CustomChoiceNode>();
    SetSelection<net::CustomChoiceWithTargetsRequired, CustomChoiceWithTargetsNode>();

    setInfo<net::EntityListTargetInformation, EntityListTargetNode>(KindOf);
    setInfo<net::XTargetInformation, XTargetNode>(NoKind);
    setInfo<net::CustomChoiceTargetInformation, CustomChoiceInfoNode>(ClassNameOf);
    setInfo<net::RevealEntityListTargetInformation, RevealEntityListTargetInfoNode>(NoKind);
    setInfo<net::RevealDetailedEntityListTargetInformation, RevealDetailedEntityListTargetInfoNode>(NoKind);
}

void SelectionNodeFactory::SetSelection(const TypeInfo& offer, RootFactory make) {
    // A second call for the same class replaces its maker, so a row that the constructor set can
    // be swapped later.
    selectionMap.insert_or_assign(&offer, std::move(make));
    // Remembered rows may be out of date now. A class D that was served by the row of its base B
    // must be looked up afresh once D has a row, or it would keep getting B's maker.
    selectionRows.clear();
}

void SelectionNodeFactory::SetInfo(const TypeInfo& info, NodeFactory make) {
    infoMap.insert_or_assign(&info, std::move(make));
    // Also drops the classes remembered as unserved, which the new row may now serve.
    infoRows.clear();
}

engine::Ref<net::ISessionWriter> SelectionNodeFactory::SessionWriter() {
    // A root takes its writer while it is being constructed, so an override set afterwards reaches
    // only the roots built later.
    if (sessionWriter) return sessionWriter;
    return core::Finder::FindOrThrow<net::ISessionWriter>();
}

SelectionRootPtr SelectionNodeFactory::GetSelection(std::shared_ptr<net::SelectionMessage> message) {
    if (!message) throw engine::ArgumentNullException("message");
    const TypeInfo& type = *engine::InstanceOf(*message).type;
    const TypeInfo* row = rowFor(selectionMap, selectionRows, type);
    if (!row) throwUnsupported(type);
    return selectionMap.at(row)(std::move(message), *this);
}

std::shared_ptr<TargetInfoNode> SelectionNodeFactory::GetSelection(net::TargetInformationPtr info, bool mayCancel,
                                                                   SelectionRootPtr root, SelectionNodePtr parent,
                                                                   net::TargetInformations subsequent) {
    if (!info) throw engine::ArgumentNullException("info");
    const TypeInfo& type = *engine::InstanceOf(*info).type;
    const TypeInfo* row = rowFor(infoMap, infoRows, type);
    if (!row) throwUnsupported(type);
    return infoMap.at(row)(std::move(info), mayCancel, std::move(root), std::move(parent), std::move(subsequent),
                           *this);
}

std::shared_ptr<IActionSelection> SelectionNodeFactory::GetSelection(const ActionTargets& actions,
                                                                     SelectionRootPtr root, SelectionNodePtr parent) {
    return SelectionNode::Make<ActionsNode>(*this, root, parent, actions);
}

std::shared_ptr<MultipleTargetInformationNode> SelectionNodeFactory::GetSelection(
    const net::MultipleTargetInformation& info, core::EntityID source, SelectionRootPtr root, SelectionNodePtr parent) {
    return SelectionNode::Make<MultipleTargetInformationNode>(*this, root, parent, info, std::move(source));
}

}  // namespace kvr::match
