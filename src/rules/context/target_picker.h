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
    std::shared_ptr<TargetPicker> WithPrompt(const std::string& key) {
        prompt = std::make_shared<core::LocalizableTextVariables>(key);
        return self();
    }
    std::shared_ptr<TargetPicker> WithPrompt(std::shared_ptr<core::LocalizableTextVariables> textVariables) {
        prompt = std::move(textVariables);
        return self();
    }
    std::shared_ptr<TargetPicker> WithKind(std::string givenKind) {
        kind = std::move(givenKind);
        return self();
    }
    std::shared_ptr<TargetPicker> WithSelectionCounter(int counter) {
        selectionCounter = counter;
        return self();
    }
    std::optional<int> GetSelectionCounter() const { return selectionCounter; }
    std::shared_ptr<TargetPicker> WithTargetContext(const ContextPtr& given) {
        WithContext(given);
        return self();
    }
    std::shared_ptr<TargetPicker> WithTargetContext(const EntityPtr& source) {
        WithContext(source);
        return self();
    }
    /// An attribute sent with the offer.
    template <class V>
    void Has(const data::AttributeDefinition<V>& definition, std::type_identity_t<V> value) {
        if (!attributes) attributes.emplace();
        attributes->SetAttribute(*definition.Factory(std::move(value)));
    }

    const std::vector<T>& Targets() const { return targets; }

    const std::shared_ptr<core::LocalizableTextVariables>& Prompt() const { return prompt; }
    const std::optional<std::string>& Kind() const { return kind; }

protected:
    /// Computes the targets, or sends the offer, whose answer `execute` then reads.
    virtual Steps pickTargets() = 0;
    std::optional<data::SerializableAttributes> offerAttributes() const {
        if (!attributes) return std::nullopt;
        return data::SerializableAttributes(*attributes);
    }

    std::shared_ptr<TargetPicker> self() { return std::static_pointer_cast<TargetPicker>(this->shared_from_this()); }

    ActionPtr action;
    std::shared_ptr<core::LocalizableTextVariables> prompt;
    std::optional<std::string> kind;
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
