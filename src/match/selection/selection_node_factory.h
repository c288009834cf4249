#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/types/type.h"
#include "match/selection/selection_node.h"
#include "match/selection/target_info_node.h"

namespace kvr::match {

class IActionSelection;
class MultipleTargetInformationNode;

/// Builds the tree of an offer: the root, and a node for each step below it. Roots and steps call back into it for
/// their subtrees, so the whole tree stands before the offer is entered.
class ISelectionNodeFactory {
public:
    using ActionTargets = net::SelectionWithTargetsAndActionsRequired::ActionTargets;

    virtual ~ISelectionNodeFactory() = default;

    virtual SelectionRootPtr GetSelection(std::shared_ptr<net::SelectionMessage> message) = 0;
    /// The node of one step, given the steps that follow it.
    virtual std::shared_ptr<TargetInfoNode> GetSelection(net::TargetInformationPtr info, bool mayCancel,
                                                         SelectionRootPtr root, SelectionNodePtr parent,
                                                         net::TargetInformations subsequent) = 0;
    /// The choice among the actions of one entity.
    virtual std::shared_ptr<IActionSelection> GetSelection(const ActionTargets& actions, SelectionRootPtr root,
                                                           SelectionNodePtr parent) = 0;
    /// The sub-selection of one entity.
    virtual std::shared_ptr<MultipleTargetInformationNode> GetSelection(const net::MultipleTargetInformation& info,
                                                                        core::EntityID source, SelectionRootPtr root,
                                                                        SelectionNodePtr parent) = 0;
    /// Where the roots write their answers.
    virtual engine::Ref<net::ISessionWriter> SessionWriter() = 0;
};

/// The factory of the framework's offer and step kinds. A class without a row of its own is served by the row of its
/// one tabled base class; tables are walked in the order in which their rows were added.
class SelectionNodeFactory : public ISelectionNodeFactory {
public:
    using RootFactory =
        std::function<SelectionRootPtr(std::shared_ptr<net::SelectionMessage> message, ISelectionNodeFactory& factory)>;
    using NodeFactory = std::function<std::shared_ptr<TargetInfoNode>(
        net::TargetInformationPtr info, bool mayCancel, SelectionRootPtr root, SelectionNodePtr parent,
        net::TargetInformations subsequent, ISelectionNodeFactory& factory)>;
    using SelectionTable = engine::OrderedMap<const engine::TypeInfo*, RootFactory>;
    using InfoTable = engine::OrderedMap<const engine::TypeInfo*, NodeFactory>;

    SelectionNodeFactory();

    engine::Ref<net::ISessionWriter> SessionWriter() override;
    /// Throws `ArgumentException` for an offer class without a row, `InvalidOperationException` for one that two rows
    /// serve.
    SelectionRootPtr GetSelection(std::shared_ptr<net::SelectionMessage> message) override;
    /// Throws like the offer's form.
    std::shared_ptr<TargetInfoNode> GetSelection(net::TargetInformationPtr info, bool mayCancel, SelectionRootPtr root,
                                                 SelectionNodePtr parent, net::TargetInformations subsequent) override;
    std::shared_ptr<IActionSelection> GetSelection(const ActionTargets& actions, SelectionRootPtr root,
                                                   SelectionNodePtr parent) override;
    std::shared_ptr<MultipleTargetInformationNode> GetSelection(const net::MultipleTargetInformation& info,
                                                                core::EntityID source, SelectionRootPtr root,
                                                                SelectionNodePtr parent) override;

    /// Answers go there rather than to the scene's writer.
    void OverrideSessionWriter(engine::Ref<net::ISessionWriter> writer) { sessionWriter = std::move(writer); }

    /// Serves offers of class `Offer`, and those derived from it, with a `Root` (offer, factory).
    template <class Offer, class Root>
    void SetSelection() {
        SetSelection(
            engine::TypeOf<Offer>(),
            [](std::shared_ptr<net::SelectionMessage> message, ISelectionNodeFactory& factory) -> SelectionRootPtr {
                return SelectionNode::Make<Root>(factory, std::dynamic_pointer_cast<Offer>(message), factory);
            });
    }
    void SetSelection(const engine::TypeInfo& offer, RootFactory make);
    void SetInfo(const engine::TypeInfo& info, NodeFactory make);

    const SelectionTable& SelectionMap() const { return selectionMap; }
    const InfoTable& InfoMap() const { return infoMap; }

protected:
    /// A step node of class `Node` whose kind the rule gives.
    template <class Info, class Node>
    void setInfo(std::string (*kindOf)(const net::TargetInformation& info)) {
        SetInfo(engine::TypeOf<Info>(),
                [kindOf](net::TargetInformationPtr info, bool mayCancel, SelectionRootPtr root, SelectionNodePtr parent,
                         net::TargetInformations subsequent, ISelectionNodeFactory& factory) {
                    const std::string kind = kindOf(*info);
                    return SelectionNode::Make<Node>(factory, std::dynamic_pointer_cast<Info>(std::move(info)),
                                                     mayCancel, root, parent, std::move(subsequent), kind);
                });
    }

private:
    engine::Ref<net::ISessionWriter> sessionWriter;
    SelectionTable selectionMap;
    InfoTable infoMap;
    /// The row that serves each class looked up so far; none when none does.
    std::unordered_map<const engine::TypeInfo*, const engine::TypeInfo*> selectionRows;
    std::unordered_map<const engine::TypeInfo*, const engine::TypeInfo*> infoRows;
};

[[noreturn]] void ThrowAmbiguousFactories(const engine::TypeInfo& type, const engine::TypeInfo& first,
                                          const engine::TypeInfo& second);

/// The row of `table` that serves `type`: its own, else the one row of a base class or interface. None when no row
/// does; throws `InvalidOperationException` when two do.
template <class Table>
const engine::TypeInfo* GetSubtypeFromDictionary(const Table& table, const engine::TypeInfo& type) {
    if (table.contains(&type)) return &type;
    const engine::TypeInfo* found = nullptr;
    for (const auto& [row, make] : table) {
        if (!type.IsA(*row)) continue;
        if (found) ThrowAmbiguousFactories(type, *found, *row);
        found = row;
    }
    return found;
}

}  // namespace kvr::match
