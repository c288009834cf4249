/*
 * Adds the entity grouping step to the node kinds of the base factory and picks the session writer
 * that answers go to. On start, SelectionRegistrar puts this factory into the Selection on its own
 * object, and offers begun after that are built through it.
 */
#include "match/selection/quillan_selection_node_factory.h"

#include "core/services/finder.h"
#include "engine/base/exceptions.h"
#include "match/model/quillan_match.h"
#include "match/selection/selection.h"
#include "match/selection/target_step_nodes.h"

namespace kvr::match {

namespace {

std::string NoKind(const net::TargetInformation& /*info*/) {
    return "";
}

}  // namespace

QuillanSelectionNodeFactory::QuillanSelectionNodeFactory() {
    setInfo<net::EntityGroupingTargetInformation, EntityGroupingTargetNode>(NoKind);
}

engine::Ref<net::ISessionWriter> QuillanSelectionNodeFactory::SessionWriter() {
    // The session provider is a writer too, and lives on an object that the locator meets before the match scene's.
    if (const engine::Ref<QuillanMatch> match = core::Finder::TryFind<QuillanMatch>()) return match;
    return SelectionNodeFactory::SessionWriter();
}

void SelectionRegistrar::Describe(engine::Type<SelectionRegistrar>& type) {
    type.Base<engine::Component>().Named("kvr.core.match.selection.SelectionRegistrar");
}

void SelectionRegistrar::OnStart() {
    const engine::Ref<Selection> selection = GetComponent<Selection>();
    if (!selection) throw engine::InvalidOperationException("SelectionRegistrar needs a Selection on " + Name());
    // An offer begun before this runs is built by the plain SelectionNodeFactory that the
    // Selection makes in its constructor.
    selection->OverrideFactory(std::make_shared<QuillanSelectionNodeFactory>());
}

}  // namespace kvr::match
