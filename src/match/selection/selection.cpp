/*
 * Runs one offer from start to close: the factory builds a tree, its root is entered, and each
 * node the walk enters is passed to the responders whose type it has. The root's sent event leads
 * back into EndOffer, which may happen while BeginOffer is still running. A set currentOffer marks
 * an offer as open, and predictions are cleared both at the start and at the close.
 */
#include "match/selection/selection.h"

#include <vector>

#include "core/services/finder.h"
#include "engine/base/log.h"
#include "match/prediction/prescience_authority.h"
#include "match/selection/selection_node_factory.h"

namespace kvr::match {

void Selection::Describe(engine::Type<Selection>& type) {
    type.Base<engine::Component>()
        .Named("kvr.core.match.selection.Selection")
        .Field("Logging", &Selection::Logging)
        .Field("SelectionBegan", &Selection::SelectionBegan)
        .Field("SelectionEnded", &Selection::SelectionEnded);
}

Selection::Selection() : factory(std::make_shared<SelectionNodeFactory>()) {}

Selection::~Selection() = default;

engine::Ref<Selection> Selection::Get() {
    return core::Finder::FindOrThrow<Selection>();
}

void Selection::BeginOffer(std::shared_ptr<net::SelectionMessage> offer) {
    if (currentOffer) throw engine::InvalidOperationException("Only one selection may be offered at one time.");
    offerMessage = offer;
    clearPredictions();
    // Held for the call: entering may answer the offer, and closing it lets go of the tree.
    const SelectionRootPtr root = factory->GetSelection(std::move(offer));
    currentOffer = root;
    // Both handlers must be in place before Enter: a root that answers at once raises its sent
    // event inside that call, and without them the offer would stay open.
    root->OnSelectionSent().Add(this, &Selection::EndOffer);
    root->OnChoiceEntered().Add(this, &Selection::announce);
    SelectionBegan.Raise(root);
    const SelectionNodePtr rootNode = std::dynamic_pointer_cast<ISelectionNode>(root);
    rootNode->Enter(false);
    // Entering may have answered and closed the offer already; a root that walked on is announced all the same.
    if (currentOffer) announce(std::dynamic_pointer_cast<ISelectionNode>(currentOffer));
}

void Selection::EndOffer() {
    close(true);
}

void Selection::EndOfferSilently() {
    close(false);
}

void Selection::close(bool raiseEnded) {
    if (!currentOffer) return;
    const SelectionRootPtr root = currentOffer;
    clearPredictions();
    // currentOffer is still set here, so listeners can read the offer, but one that calls
    // BeginOffer gets the exception for an offer already open.
    if (raiseEnded) SelectionEnded.Raise(root);
    root->OnSelectionSent().Remove(this, &Selection::EndOffer);
    root->OnChoiceEntered().Remove(this, &Selection::announce);
    currentOffer = nullptr;
    offerMessage = nullptr;
}

void Selection::OverrideFactory(std::shared_ptr<ISelectionNodeFactory> replacement) {
    if (!replacement) throw engine::ArgumentNullException("factory");
    factory = std::move(replacement);
}

void Selection::announce(SelectionNodePtr node) {
    if (!node) return;
    if (Logging) {
        engine::Log::Info("Entering a '" + engine::InstanceOf(*node).type->name + "' selection node.", this);
    }
    // A responder may register or remove others.
    std::vector<std::shared_ptr<Responders>> entries;
    // The copied pointers keep a list alive when its type is unregistered during delivery; a type
    // first registered then does not hear of this node.
    for (const auto& [type, responders] : choiceResponders) entries.push_back(responders);
    for (const auto& responders : entries) responders->Deliver(node);
}

void Selection::clearPredictions() const {
    if (const engine::Ref<PrescienceAuthority> authority = core::Finder::TryFind<PrescienceAuthority>()) {
        authority->Clear();
    }
}

}  // namespace kvr::match
