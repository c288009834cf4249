/*
 * Runs the part of a step node that does not depend on what is chosen. The constructor filters the
 * later steps, and build() hands them on one at a time, each child taking what is left. Enter()
 * resets the choice before the walk stops here or moves on, while the subclass hooks supply the
 * choice itself.
 */
#include "match/selection/target_info_node.h"

#include "engine/base/exceptions.h"
#include "match/selection/selection_node_factory.h"

namespace kvr::match {

net::TargetInformations AskedSteps(const net::TargetInformations& steps) {
    net::TargetInformations asked;
    for (const net::TargetInformationPtr& step : steps) {
        if (step && step->Selected) asked.push_back(step);
    }
    return asked;
}

TargetInfoNode::TargetInfoNode(net::TargetInformationPtr step, bool mayCancel, std::weak_ptr<ISelectionRoot> root,
                               std::weak_ptr<ISelectionNode> parent, net::TargetInformations following,
                               std::string kind)
    : SelectionNode(std::move(root), std::move(parent)),
      targetInfo(std::move(step)),
      mayCancel(mayCancel),
      kind(std::move(kind)),
      following(AskedSteps(following)) {
    if (!targetInfo) throw engine::ArgumentNullException("targetInfo");
    // This node counts towards the limit: 255 later steps make a chain of 256 and pass, 256 are
    // refused.
    if (this->following.size() >= MaxChainLength) {
        throw engine::InvalidOperationException("A choice's steps form a chain longer than its limit.");
    }
}

void TargetInfoNode::build(ISelectionNodeFactory& factory) {
    if (following.empty()) return;
    const net::TargetInformationPtr next = following.front();
    net::TargetInformations rest(following.begin() + 1, following.end());
    // The remainder is copied out before this, and emptying the list keeps a second build from
    // adding a second child.
    following.clear();
    children.push_back(factory.GetSelection(next, true, Root(), self(), std::move(rest)));
}

void TargetInfoNode::Enter(bool fromCancel) {
    // Keeps the node alive to the end of the call, even if the walk drops it while moving on.
    const auto keep = shared_from_this();
    clearState();
    enter();
    if (targetInfo->Selected) return;
    ISelectionRoot& walk = rootOrThrow();
    fromCancel ? walk.Cancel() : walk.Advance();
}

bool TargetInfoNode::MayAdvance() const {
    return targetInfo->Selected ? satisfied() : true;
}

data::ReadOnlyAttributes TargetInfoNode::Attributes() const {
    if (!attributes) {
        attributes = targetInfo->Attributes ? targetInfo->Attributes->AsReadOnly() : data::ReadOnlyAttributes();
    }
    return *attributes;
}

net::TargetResponsePtr TargetInfoNode::GetResponse() const {
    return targetInfo->Selected ? getResponse() : nullptr;
}

}  // namespace kvr::match
