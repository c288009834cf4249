#pragma once

#include "engine/scene/component.h"
#include "match/selection/selection_command.h"

namespace kvr::match {

/// Puts a view command in charge of each node that an offer's walk enters: the class that an edition marks with the
/// node's kind, else a `NullSelectionCommand` (kvr.core.match.selection.FlavoredSelectionNodeCommandFactory). It hands
/// over only from a command that has gone idle, so a node change waits until then, and skipped nodes are never shown.
class FlavoredSelectionNodeCommandFactory final : public engine::Component {
public:
    static void Describe(engine::Type<FlavoredSelectionNodeCommandFactory>& type);

    /// Throws when the scene has no `Selection`.
    void OnStart() override;
    void OnFrame() override;

    const SelectionCommandPtr& CurrentCommand() const { return current; }
    /// False only once a `NullSelectionCommand` in charge has gone idle: no choice is being shown or made.
    bool InSelection() const;
    /// The node that the selection's walk stands on; none without an offer.
    SelectionNodePtr Node() const;

    /// Logs each hand-over.
    bool logging = true;

private:
    SelectionCommandPtr commandFor(const SelectionNodePtr& node, bool fromCancel) const;

    engine::Ref<Selection> selection;
    SelectionCommandPtr current;
    /// Held, so that a node of a later offer can never share a freed node's address.
    SelectionNodePtr currentNode;
};

}  // namespace kvr::match
