#pragma once

#include <optional>
#include <string>
#include <vector>

#include "match/selection/selection_node.h"
#include "net/selection/target_information.h"

namespace kvr::match {

/// A node that asks one target-information step. It builds the node of the next asked step as its only child, so the
/// steps below an entity, action or choice form a chain.
class TargetInfoNode : public SelectionNode {
public:
    /// Steps that a chain may hold at most; a longer one is refused as it is built.
    static constexpr std::size_t MaxChainLength = 256;

    /// Of the following steps, those that are asked make the chain below this one. Throws `ArgumentNullException` for
    /// no step, and `InvalidOperationException` for a chain longer than `MaxChainLength`.
    TargetInfoNode(net::TargetInformationPtr step, bool mayCancel, std::weak_ptr<ISelectionRoot> root,
                   std::weak_ptr<ISelectionNode> parent, net::TargetInformations following, std::string kind);

    /// Clears the step's choice; a step that is not asked passes the walk on in its direction of travel.
    void Enter(bool fromCancel) final;
    bool MayAdvance() const final;
    bool MayCancel() const final { return mayCancel; }
    SelectionNodePtr NodeToAdvanceTo() const final { return children.empty() ? nullptr : children.front(); }
    SelectionNodePtr PeekNode() const { return NodeToAdvanceTo(); }
    std::string GetKind() const override { return kind; }
    std::shared_ptr<core::LocalizableTextVariables> Prompt() const override { return targetInfo->TargetPrompt; }
    /// The step's, or an empty set when it has none; the same set on every call.
    data::ReadOnlyAttributes Attributes() const override;

    const net::TargetInformation& Step() const { return *targetInfo; }
    std::optional<core::AccountID> AccountID() const { return targetInfo->AccountID; }
    /// None for a step that is not asked.
    net::TargetResponsePtr GetResponse() const;

protected:
    virtual void enter() {}
    virtual bool satisfied() const = 0;
    virtual net::TargetResponsePtr getResponse() const = 0;

    void build(ISelectionNodeFactory& factory) override;

    net::TargetInformationPtr targetInfo;

private:
    bool mayCancel;
    std::string kind;
    net::TargetInformations following;
    mutable std::optional<data::ReadOnlyAttributes> attributes;
};

/// The asked steps among these, in order.
net::TargetInformations AskedSteps(const net::TargetInformations& steps);

}  // namespace kvr::match
