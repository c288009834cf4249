#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/localization/localizable_text.h"
#include "data/attributes/attribute_sets.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "net/json/payload.h"
#include "net/selection/selection_messages.h"
#include "net/selection/target_responses.h"
#include "net/session/session.h"

namespace kvr::match {

class ISelectionRoot;
class ISelectionNodeFactory;
class ISelectionNode;

using SelectionNodePtr = std::shared_ptr<ISelectionNode>;
using SelectionRootPtr = std::shared_ptr<ISelectionRoot>;

/// One step of a choice that the player walks through. The root owns the tree: nodes hold their root and parent
/// weakly, so a node that outlives its offer answers none for them.
class ISelectionNode {
public:
    virtual ~ISelectionNode() = default;

    virtual SelectionRootPtr Root() const = 0;
    /// None for the root.
    virtual SelectionNodePtr Parent() const = 0;
    virtual const std::vector<SelectionNodePtr>& Children() const = 0;
    /// The node's state allows a step forward.
    virtual bool MayAdvance() const = 0;
    /// The walk arrives here; `fromCancel` when it arrives by a step back.
    virtual void Enter(bool fromCancel) = 0;
    virtual bool MayCancel() const = 0;
    /// Clears the node's own choice; false when there was nothing to clear.
    virtual bool Cancelled() = 0;
    /// None when the walk is complete.
    virtual SelectionNodePtr NodeToAdvanceTo() const = 0;
    /// Picks the view command that shows the node.
    virtual std::string Kind() const = 0;
    virtual std::shared_ptr<core::LocalizableTextVariables> Prompt() const = 0;
    /// Extra data for the views.
    virtual data::ReadOnlyAttributes Attributes() const = 0;
};

/// The walk through an offer's tree. Advancing from a node with no next one, or stepping back from the root with
/// nothing to clear, writes the offer's answer once and raises `OnSelectionSent`.
class ISelectionRoot {
public:
    virtual ~ISelectionRoot() = default;

    /// The node that the walk stands on.
    virtual SelectionNodePtr Current() const = 0;
    virtual void Advance() = 0;
    virtual void Cancel() = 0;
    /// Raised with the node that the walk stands on after each move.
    virtual engine::Event<SelectionNodePtr>& OnChoiceEntered() = 0;
    virtual engine::Event<>& OnSelectionSent() = 0;
};

/// The base of every node. A node kind builds its children in `build`, which its maker calls once the node is owned;
/// a constructor never calls back into the factory.
class SelectionNode : public ISelectionNode, public std::enable_shared_from_this<SelectionNode> {
public:
    SelectionRootPtr Root() const override { return root.lock(); }
    SelectionNodePtr Parent() const override { return parent.lock(); }
    const std::vector<SelectionNodePtr>& Children() const override { return children; }
    /// Whether there was a choice to clear; the choice is gone either way.
    bool Cancelled() final;
    std::string Kind() const final { return GetKind(); }
    virtual std::string GetKind() const { return ""; }

    /// A new node of kind `Node`, with its subtree built.
    template <class Node, class... Arguments>
    static std::shared_ptr<Node> Make(ISelectionNodeFactory& factory, Arguments&&... arguments) {
        auto node = std::make_shared<Node>(std::forward<Arguments>(arguments)...);
        static_cast<SelectionNode&>(*node).build(factory);
        return node;
    }

protected:
    SelectionNode(std::weak_ptr<ISelectionRoot> root, std::weak_ptr<ISelectionNode> parent)
        : root(std::move(root)), parent(std::move(parent)) {}

    virtual bool hasClearableState() const = 0;
    virtual void clearState() = 0;
    /// Builds the children through the factory.
    virtual void build(ISelectionNodeFactory& /*factory*/) {}

    /// This node, as the parent of the nodes that it builds.
    SelectionNodePtr self() { return shared_from_this(); }
    /// The root, which must still stand.
    ISelectionRoot& rootOrThrow() const;

    std::vector<SelectionNodePtr> children;

private:
    std::weak_ptr<ISelectionRoot> root;
    std::weak_ptr<ISelectionNode> parent;
};

/// The root of every offer's tree: it owns the walk and writes the answer through the session writer that the factory
/// named when the root was built.
class RootSelection : public SelectionNode, public ISelectionRoot {
public:
    SelectionRootPtr Root() const override;
    SelectionNodePtr Parent() const override { return nullptr; }

    SelectionNodePtr Current() const override { return current ? current : selfNode(); }
    /// Throws `InvalidOperationException` when the current node may not advance.
    void Advance() override;
    /// Throws `InvalidOperationException` when the current node may not step back.
    void Cancel() override;
    engine::Event<SelectionNodePtr>& OnChoiceEntered() override { return choiceEntered; }
    engine::Event<>& OnSelectionSent() override { return selectionSent; }

    /// Clears the root's own choice, then lets the kind react.
    void Enter(bool fromCancel) override;
    bool MayCancel() const override { return true; }
    std::shared_ptr<core::LocalizableTextVariables> Prompt() const override { return message->Prompt; }
    /// The offer's, or an empty set when it has none; the same set on every call.
    data::ReadOnlyAttributes Attributes() const override;

    const net::SelectionMessage& Message() const { return *message; }
    bool ResponseSent() const { return responseSent; }
    /// The responses of the asked target steps between the root and the current node, first step first.
    net::TargetResponses getResponses() const;

protected:
    /// Takes the session writer from the factory. Throws `ArgumentNullException` for no offer.
    RootSelection(std::shared_ptr<net::SelectionMessage> message, ISelectionNodeFactory& factory);

    virtual void enter(bool /*fromCancel*/) {}
    /// The answer to write; `cancelled` when the player declines.
    virtual net::Payload getResponseMessage(bool cancelled) = 0;

private:
    SelectionNodePtr selfNode() const;
    void moveTo(SelectionNodePtr node, bool fromCancel);
    void send(bool cancelled);

    std::shared_ptr<net::SelectionMessage> message;
    engine::Ref<net::ISessionWriter> sessionWriter;
    /// None while the walk stands on the root, which does not hold itself.
    SelectionNodePtr current;
    engine::Event<SelectionNodePtr> choiceEntered;
    engine::Event<> selectionSent;
    mutable std::optional<data::ReadOnlyAttributes> attributes;
    bool responseSent = false;
};

}  // namespace kvr::match
