#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "core/localization/localizable_text.h"
#include "data/attributes/attribute_sets.h"
#include "net/json/payload.h"
#include "rules/base/match.h"
#include "rules/reactions/action_decorators.h"

namespace kvr::rules {

/// Decides on which targets another action runs: it computes them, or offers a choice to the owner of its context's
/// source and reads the answer. Then it runs the action once for each target, with that target, and undoes it target
/// by target, the last first. A run that finds no target fails and runs nothing.
template <class T>
class TargetPicker : public Action {
public:
    TargetPicker(const MatchPtr& match, bool waitForResponse) : Action(match), waitForResponse(waitForResponse) {}

    Steps execute() override;
    Steps undo(ContextPtr undoContext) override;
    /// None; a hook for editions.
    virtual std::shared_ptr<net::SelectionMessage> GetSelectionMessage() { return nullptr; }
    /// The targets that an answer, any or none, gives.
    virtual std::vector<T> ParseResponse(const net::Payload& response) = 0;

    ActionPtr PickingFor(ActionPtr wrapped) {
        action = std::move(wrapped);
        return shared_from_this();
    }
    /// A localization key.
    void WithPrompt(const std::string& key) { Prompt = std::make_shared<core::LocalizableTextVariables>(key); }
    void WithPrompt(std::shared_ptr<core::LocalizableTextVariables> textVariables) {
        Prompt = std::move(textVariables);
    }
    void WithKind(std::string kind) { Kind = std::move(kind); }
    void WithSelectionCounter(int counter) { selectionCounter = counter; }
    std::optional<int> GetSelectionCounter() const { return selectionCounter; }
    void WithTargetContext(const ContextPtr& given) { WithContext(given); }
    void WithTargetContext(const EntityPtr& source) { WithContext(source); }
    /// An attribute sent with the offer.
    template <class V>
    void Has(const data::AttributeDefinition<V>& definition, std::type_identity_t<V> value) {
        if (!attributes) attributes.emplace();
        attributes->SetAttribute(*definition.Factory(std::move(value)));
    }

    const std::vector<T>& Targets() const { return targets; }

    std::shared_ptr<core::LocalizableTextVariables> Prompt;
    std::optional<std::string> Kind;

protected:
    /// Computes the targets, or sends the offer, whose answer `execute` then reads.
    virtual Steps pickTargets() = 0;
    std::optional<data::SerializableAttributes> offerAttributes() const {
        if (!attributes) return std::nullopt;
        return data::SerializableAttributes(*attributes);
    }

    ActionPtr action;
    std::vector<T> targets;
    bool waitForResponse;
    std::optional<int> selectionCounter;
    std::optional<data::MutableAttributes> attributes;
};

template <class T>
Steps TargetPicker<T>::execute() {
    ActionPtr picking = ActionDecorators::AsAction(pickTargets(), Match());
    co_yield picking;
    net::Payload answer;
    if (selectionCounter) {
        while (OwnMatch().HasPendingResponse(*selectionCounter)) co_yield ActionPtr();
        answer = OwnMatch().GetSelectionResponse(*selectionCounter);
    }
    Succeeded = false;
    for (T& target : ParseResponse(answer)) {
        targets.push_back(target);
        Succeeded = true;
        ActionPtr run = action->WithContext(context->WithTarget(TargetOf(std::move(target))));
        co_yield run;
    }
}

template <class T>
Steps TargetPicker<T>::undo(ContextPtr undoContext) {
    std::ranges::reverse(targets);
    for (std::size_t index = 0; index < targets.size(); ++index) {
        ActionPtr undone = action->Undo(undoContext->WithTarget(TargetOf(targets[index])));
        co_yield undone;
    }
    std::ranges::reverse(targets);
}

/// Targets fixed in advance, in their order and with repeats; the answer is not read.
template <class T>
class StaticTargetPicker : public TargetPicker<T> {
public:
    StaticTargetPicker(const MatchPtr& match, std::vector<T> targets)
        : TargetPicker<T>(match, true), fixed(std::move(targets)) {}

    std::vector<T> ParseResponse(const net::Payload&) override { return fixed; }

protected:
    Steps pickTargets() override { co_return; }

private:
    std::vector<T> fixed;
};

}  // namespace kvr::rules
