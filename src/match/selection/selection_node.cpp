/*
 * Walks the player through an offer's tree and turns the walk into an answer. Advance and Cancel
 * first ask the current node whether it may move, then either go to a neighbouring node through
 * moveTo or finish through send. A move sets the current node, lets it enter and only then tells
 * the listeners. A concrete root supplies the answer in getResponseMessage, and getResponses can
 * gather the choices along the path for it.
 */
#include "match/selection/selection_node.h"

#include <algorithm>

#include "engine/base/exceptions.h"
#include "match/selection/selection_node_factory.h"
#include "match/selection/target_info_node.h"

namespace kvr::match {

bool SelectionNode::Cancelled() {
    // Read before the clearing, since the state that it asks about is gone afterwards.
    const bool hadState = hasClearableState();
    clearState();
    return hadState;
}

ISelectionRoot& SelectionNode::rootOrThrow() const {
    const SelectionRootPtr found = Root();
    if (!found) throw engine::InvalidOperationException("The selection's root is gone.");
    return *found;
}

RootSelection::RootSelection(std::shared_ptr<net::SelectionMessage> message, ISelectionNodeFactory& factory)
    : SelectionNode({}, {}), message(std::move(message)) {
    if (!this->message) throw engine::ArgumentNullException("message");
    sessionWriter = factory.SessionWriter();
}

SelectionRootPtr RootSelection::Root() const {
    return std::static_pointer_cast<RootSelection>(std::const_pointer_cast<SelectionNode>(shared_from_this()));
}

SelectionNodePtr RootSelection::selfNode() const {
    return std::const_pointer_cast<SelectionNode>(shared_from_this());
}

void RootSelection::Enter(bool fromCancel) {
    clearState();
    enter(fromCancel);
}

data::ReadOnlyAttributes RootSelection::Attributes() const {
    if (!attributes) attributes = message->Attributes ? message->Attributes->AsReadOnly() : data::ReadOnlyAttributes();
    return *attributes;
}

void RootSelection::Advance() {
    // Writing the answer closes the offer, which lets go of the tree while this call still runs.
    const auto keep = shared_from_this();
    const SelectionNodePtr node = Current();
    if (!node->MayAdvance()) {
        throw engine::InvalidOperationException("Attempt to Advance while the current node was unsatisfied.");
    }
    if (SelectionNodePtr next = node->NodeToAdvanceTo()) {
        moveTo(std::move(next), false);
        return;
    }
    send(false);
}

void RootSelection::Cancel() {
    const auto keep = shared_from_this();
    const SelectionNodePtr node = Current();
    if (!node->MayCancel()) throw engine::InvalidOperationException("May not cancel!");
    // A node's own choice uses up the cancel: with a choice made, the first call clears it and the
    // walk stays here, and the next call steps back to the parent.
    if (node->Cancelled()) return;
    if (SelectionNodePtr parent = node->Parent()) {
        moveTo(std::move(parent), true);
        return;
    }
    send(true);
}

void RootSelection::moveTo(SelectionNodePtr node, bool fromCancel) {
    current = node.get() == this ? nullptr : node;
    node->Enter(fromCancel);
    choiceEntered.Raise(Current());
}

void RootSelection::send(bool cancelled) {
    sessionWriter->Write(getResponseMessage(cancelled));
    // Set only once the write has returned, so a write that throws leaves it false and raises
    // nothing, while listeners already find it true.
    responseSent = true;
    selectionSent.Raise();
}

net::TargetResponses RootSelection::getResponses() const {
    net::TargetResponses responses;
    // Climbs from the current node and stops at the root, which has no parent. For a path of root,
    // A, B, C where B has nothing selected, it gathers C and A, and the reversal gives A, C.
    for (SelectionNodePtr node = Current(); node && node->Parent(); node = node->Parent()) {
        const auto* step = dynamic_cast<const TargetInfoNode*>(node.get());
        if (!step || !step->Step().Selected) continue;
        if (net::TargetResponsePtr response = step->GetResponse()) responses.push_back(std::move(response));
    }
    std::ranges::reverse(responses);
    return responses;
}

}  // namespace kvr::match
