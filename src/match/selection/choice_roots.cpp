/*
 * Holds the player's pick of a button, a number or a hand decision, and turns it into the reply to
 * the offer. A pick is stored by Select or MakeMulliganChoice, and getResponseMessage builds the
 * payload from it and the offer. CustomChoiceWithTargetsNode alone leads on to further nodes:
 * build prepares them in the order of the choices, so a choice's number is also the index of its
 * first step.
 */
#include "match/selection/choice_roots.h"

#include "engine/base/exceptions.h"
#include "match/selection/selection_node_factory.h"
#include "net/selection/selection_answers.h"

namespace kvr::match {

CustomChoiceNode::CustomChoiceNode(std::shared_ptr<net::CustomChoiceRequired> message, ISelectionNodeFactory& factory)
    : RootSelection(message, factory), message(std::move(message)) {}

net::Payload CustomChoiceNode::getResponseMessage(bool /*cancelled*/) {
    return std::make_shared<net::GameCustomChoice>(message->gameID, selectedNumber.value_or(-1), message->Counter);
}

ArchetypeCustomChoiceNode::ArchetypeCustomChoiceNode(std::shared_ptr<net::ArchetypeCustomChoiceRequired> message,
                                                     ISelectionNodeFactory& factory)
    : RootSelection(message, factory), message(std::move(message)) {
    // The parameter has been moved from by now, so the offer must be read through the member;
    // plain `message` would be a null pointer here.
    for (const data::SerializableAttributes& button : this->message->Buttons) buttons.push_back(button.AsReadOnly());
}

net::Payload ArchetypeCustomChoiceNode::getResponseMessage(bool /*cancelled*/) {
    return std::make_shared<net::GameCustomChoice>(message->gameID, selectedNumber.value_or(-1), message->Counter);
}

MulliganChoiceNode::MulliganChoiceNode(std::shared_ptr<net::MulliganChoiceRequired> message,
                                       ISelectionNodeFactory& factory)
    : RootSelection(message, factory), message(std::move(message)) {}

net::Payload MulliganChoiceNode::getResponseMessage(bool /*cancelled*/) {
    // There is no value for "undecided" in this reply, so an empty choice throws instead of being
    // sent as keep or draw.
    if (!mulliganChoice)
        throw engine::InvalidOperationException("Response message is invalid before a selection is made.");
    return net::Outgoing::GameMulliganChoice(*message, *mulliganChoice);
}

IntChoiceRequiredNode::IntChoiceRequiredNode(std::shared_ptr<net::IntChoiceRequired> message,
                                             ISelectionNodeFactory& factory)
    : RootSelection(message, factory), message(std::move(message)) {}

void IntChoiceRequiredNode::Select(int number) {
    // Returns before the version grows, so repeating a pick does not look like a change. With an
    // Amount of 3, the numbers 0 and 3 are kept, while 4 clears the pick.
    if (selected == number) return;
    if (number < 0 || number > message->Amount) {
        selected.reset();
    } else {
        selected = number;
    }
    ++version;
}

void IntChoiceRequiredNode::clearState() {
    selected.reset();
    ++version;
}

// An offer that is not forced may advance with nothing selected, and then sends -1, since 0 is
// itself a valid pick.
net::Payload IntChoiceRequiredNode::getResponseMessage(bool /*cancelled*/) {
    return std::make_shared<net::GameCustomChoice>(message->gameID, selected.value_or(-1), message->Counter);
}

CustomChoiceWithTargetsNode::CustomChoiceWithTargetsNode(std::shared_ptr<net::CustomChoiceWithTargetsRequired> message,
                                                         ISelectionNodeFactory& factory)
    : RootSelection(message, factory),
      gameID(message->gameID),
      counter(message->Counter),
      forced(message->Forced),
      ignoreFirst(message->IgnoreFirst),
      choiceKind(message->ChoiceKind.value_or("")),
      sourceEntity(message->SourceEntity),
      choices(message->Choices),
      choicePreferences(message->TargetPreferences) {}

void CustomChoiceWithTargetsNode::build(ISelectionNodeFactory& factory) {
    const auto& offer = static_cast<const net::CustomChoiceWithTargetsRequired&>(Message());
    // False only when the offer is forced and its first pick is skipped: enter refuses to be
    // cancelled back into in that case.
    const bool mayCancel = !forced || !ignoreFirst;
    for (const net::TargetInformations& entry : offer.ChoiceTargets) {
        net::TargetInformations steps;
        for (const auto& step : entry) {
            if (step) steps.push_back(step);
        }
        if (steps.empty()) {
            // The null entry keeps indexes aligned. For step lists {a, b}, {} and {c}, choice 2
            // still finds c; skipping the empty list would move c to index 1.
            choiceTargets.push_back(nullptr);
            continue;
        }
        const net::TargetInformationPtr first = steps.front();
        steps.erase(steps.begin());
        choiceTargets.push_back(factory.GetSelection(first, mayCancel, Root(), self(), std::move(steps)));
    }
}

SelectionNodePtr CustomChoiceWithTargetsNode::PeekNode(int number) const {
    if (number < 0 || number >= std::ssize(choices)) {
        throw engine::ArgumentOutOfRangeException("The choice " + std::to_string(number) + " is not on offer.");
    }
    // A choice beyond the step lists simply has no steps. With 3 choices and 2 lists, 2 gives null
    // and 3 has already thrown.
    return number < std::ssize(choiceTargets) ? choiceTargets[number] : nullptr;
}

SelectionNodePtr CustomChoiceWithTargetsNode::NodeToAdvanceTo() const {
    return selectedNumber ? PeekNode(*selectedNumber) : nullptr;
}

void CustomChoiceWithTargetsNode::enter(bool fromCancel) {
    if (!ignoreFirst) return;
    // Must come before the automatic pick, or cancelling the first step would lead straight back
    // into it.
    if (fromCancel) {
        if (forced)
            throw engine::InvalidOperationException("Attempting to cancel a forced CustomChoiceWithTargets selection.");
        Cancel();
        return;
    }
    if (choices.size() != 1) {
        throw engine::InvalidOperationException("Ignore first is only valid if there is only one choice available.");
    }
    // Set before Advance, because NodeToAdvanceTo and the reply both read it.
    selectedNumber = 0;
    Advance();
}

net::Payload CustomChoiceWithTargetsNode::getResponseMessage(bool /*cancelled*/) {
    if (selectedNumber) {
        return std::make_shared<net::CustomChoiceWithTargets>(
            gameID, counter, net::CustomChoiceWithTargets::Choice(*selectedNumber, getResponses()));
    }
    if (forced) throw engine::InvalidOperationException("Response message is invalid before a selection is made.");
    return std::make_shared<net::CustomChoiceWithTargets>(gameID, counter, std::nullopt);
}

}  // namespace kvr::match
