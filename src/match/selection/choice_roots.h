#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/versioned_model.h"
#include "match/selection/choice_interfaces.h"
#include "match/selection/selection_node.h"
#include "match/selection/target_info_node.h"

// The roots of the offers in which the player picks a button or a number rather than an entity on the board.
namespace kvr::match {

/// A row of buttons; no button declines with -1.
class CustomChoiceNode final : public RootSelection, public ICustomChoice, public ISingleIntegerChoice {
public:
    CustomChoiceNode(std::shared_ptr<net::CustomChoiceRequired> message, ISelectionNodeFactory& factory);

    std::optional<int> SelectedNumber() const override { return selectedNumber; }
    void Select(int number) override { selectedNumber = number; }
    SelectionNodePtr PeekNode(int) const override { return nullptr; }
    const std::vector<core::LocalizableTextPtr>& Choices() const override { return message->Buttons; }
    std::optional<core::EntityID> SourceEntity() const override { return message->SourceEntity; }

    bool MayAdvance() const override { return selectedNumber.has_value(); }
    SelectionNodePtr NodeToAdvanceTo() const override { return nullptr; }
    std::string GetKind() const override { return message->Kind.value_or(""); }

protected:
    bool hasClearableState() const override { return selectedNumber.has_value(); }
    void clearState() override { selectedNumber.reset(); }
    net::Payload getResponseMessage(bool cancelled) override;

private:
    std::shared_ptr<net::CustomChoiceRequired> message;
    std::optional<int> selectedNumber;
};

/// A row of buttons that attribute sets describe. It may be declined only when the offer says "forced": false.
class ArchetypeCustomChoiceNode final : public RootSelection,
                                        public IArchetypeCustomChoice,
                                        public ISingleIntegerChoice {
public:
    /// Throws `ArgumentNullException` for no offer.
    ArchetypeCustomChoiceNode(std::shared_ptr<net::ArchetypeCustomChoiceRequired> message,
                              ISelectionNodeFactory& factory);

    std::optional<int> SelectedNumber() const override { return selectedNumber; }
    void Select(int number) override { selectedNumber = number; }
    SelectionNodePtr PeekNode(int) const override { return nullptr; }
    std::optional<core::EntityID> SourceEntity() const override { return message->SourceEntity; }
    const std::vector<data::ReadOnlyAttributes>& Buttons() const override { return buttons; }

    bool MayAdvance() const override { return selectedNumber.has_value(); }
    bool MayCancel() const override { return message->Forced == false; }
    SelectionNodePtr NodeToAdvanceTo() const override { return nullptr; }
    std::string GetKind() const override { return message->Kind.value_or(""); }

protected:
    bool hasClearableState() const override { return selectedNumber.has_value(); }
    void clearState() override { selectedNumber.reset(); }
    net::Payload getResponseMessage(bool cancelled) override;

private:
    std::shared_ptr<net::ArchetypeCustomChoiceRequired> message;
    std::vector<data::ReadOnlyAttributes> buttons;
    std::optional<int> selectedNumber;
};

/// Keep the opening hand or draw again; it is never declined.
class MulliganChoiceNode final : public RootSelection, public IMulliganChoice {
public:
    MulliganChoiceNode(std::shared_ptr<net::MulliganChoiceRequired> message, ISelectionNodeFactory& factory);

    std::optional<bool> MulliganChoice() const override { return mulliganChoice; }
    void MakeMulliganChoice(bool mulligan) override { mulliganChoice = mulligan; }

    bool MayAdvance() const override { return mulliganChoice.has_value(); }
    bool MayCancel() const override { return mulliganChoice.has_value(); }
    SelectionNodePtr NodeToAdvanceTo() const override { return nullptr; }

protected:
    bool hasClearableState() const override { return mulliganChoice.has_value(); }
    void clearState() override { mulliganChoice.reset(); }
    net::Payload getResponseMessage(bool cancelled) override;

private:
    std::shared_ptr<net::MulliganChoiceRequired> message;
    std::optional<bool> mulliganChoice;
};

/// A number up to "amount"; its version grows with every change of the choice.
class IntChoiceRequiredNode final : public RootSelection, public virtual core::IVersionedModel {
public:
    IntChoiceRequiredNode(std::shared_ptr<net::IntChoiceRequired> message, ISelectionNodeFactory& factory);

    std::optional<int> SelectedNumber() const { return selected; }
    /// A number below 0 or above "amount" clears the choice; the same number again changes nothing.
    void Select(int number);
    int MinAmount() const { return message->Min; }
    int MaxAmount() const { return message->Amount; }
    std::optional<core::EntityID> SourceEntity() const { return message->SourceEntity; }
    std::uint64_t Version() override { return version; }

    bool MayAdvance() const override { return !message->Forced || selected.has_value(); }
    SelectionNodePtr NodeToAdvanceTo() const override { return nullptr; }
    std::string GetKind() const override { return message->Kind.value_or(""); }

protected:
    bool hasClearableState() const override { return selected.has_value(); }
    void clearState() override;
    net::Payload getResponseMessage(bool cancelled) override;

private:
    std::shared_ptr<net::IntChoiceRequired> message;
    std::optional<int> selected;
    std::uint64_t version = 0;
};

/// One of several entities shown as choices, each followed by its own steps.
class CustomChoiceWithTargetsNode final : public RootSelection,
                                          public IDetailedCustomChoice,
                                          public ISingleIntegerChoice {
public:
    CustomChoiceWithTargetsNode(std::shared_ptr<net::CustomChoiceWithTargetsRequired> message,
                                ISelectionNodeFactory& factory);

    std::optional<int> SelectedNumber() const override { return selectedNumber; }
    /// Any number; one that is no choice's index fails when the walk goes on.
    void Select(int number) override { selectedNumber = number; }
    /// The first step of the choice; throws `ArgumentOutOfRangeException` for no choice's index.
    SelectionNodePtr PeekNode(int number) const override;
    const std::string& ChoiceKind() const override { return choiceKind; }
    const std::vector<std::shared_ptr<net::SerializedEntity>>& Choices() const override { return choices; }
    const std::vector<net::TargetPreference>& ChoicePreferences() const override { return choicePreferences; }
    std::optional<core::EntityID> SourceEntity() const override { return sourceEntity; }

    bool MayAdvance() const override { return selectedNumber.has_value() || !forced; }
    SelectionNodePtr NodeToAdvanceTo() const override;

protected:
    void build(ISelectionNodeFactory& factory) override;
    bool hasClearableState() const override { return selectedNumber.has_value(); }
    void clearState() override { selectedNumber.reset(); }
    void enter(bool fromCancel) override;
    /// Throws `InvalidOperationException` for a forced offer with nothing chosen.
    net::Payload getResponseMessage(bool cancelled) override;

private:
    std::optional<core::GameID> gameID;
    int counter;
    bool forced;
    bool ignoreFirst;
    std::string choiceKind;
    std::optional<core::EntityID> sourceEntity;
    std::vector<std::shared_ptr<net::SerializedEntity>> choices;
    std::vector<net::TargetPreference> choicePreferences;
    /// The node of each choice's first step; none for a choice without one.
    std::vector<std::shared_ptr<TargetInfoNode>> choiceTargets;
    std::optional<int> selectedNumber;
};

}  // namespace kvr::match
