#pragma once

#include "engine/scene/component.h"
#include "match/selection/selection_node_factory.h"

namespace kvr::match {

/// The factory of the board games: the framework's kinds and the
/// grouping step, with answers sent to the scene's match rather than to whatever writer the locator meets first.
class QuillanSelectionNodeFactory : public SelectionNodeFactory {
public:
    QuillanSelectionNodeFactory();

    /// The scene's `QuillanMatch` when there is one, else the base rule.
    engine::Ref<net::ISessionWriter> SessionWriter() override;
};

/// Gives the `Selection` on its object a `QuillanSelectionNodeFactory` when it starts.
class SelectionRegistrar : public engine::Component {
public:
    static void Describe(engine::Type<SelectionRegistrar>& type);

    /// Throws `InvalidOperationException` when its object has no `Selection`.
    void OnStart() override;
};

}  // namespace kvr::match
