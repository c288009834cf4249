#include "match/selection/selection_node_command_factory.h"

#include "commands/runners/command_util.h"
#include "data/lookup/flavored_class_factory.h"
#include "engine/base/log.h"

namespace kvr::match {

namespace {

std::string typeName(const SelectionCommand& command) {
    return engine::InstanceOf(command).type->name;
}

}  // namespace

void FlavoredSelectionNodeCommandFactory::Describe(engine::Type<FlavoredSelectionNodeCommandFactory>& type) {
    type.Base<engine::Component>()
        .Named("kvr.core.match.selection.FlavoredSelectionNodeCommandFactory")
        .Field("logging", &FlavoredSelectionNodeCommandFactory::logging);
}

void FlavoredSelectionNodeCommandFactory::OnStart() {
    selection = Selection::Get();
    current = std::make_shared<NullSelectionCommand>(nullptr, false);
    commands::CommandUtil::Execute(current);
}

bool FlavoredSelectionNodeCommandFactory::InSelection() const {
    return !current || !current->InIdle || !dynamic_cast<const NullSelectionCommand*>(current.get());
}

SelectionNodePtr FlavoredSelectionNodeCommandFactory::Node() const {
    return selection ? selection->CurrentChoice() : nullptr;
}

void FlavoredSelectionNodeCommandFactory::OnFrame() {
    if (!current) return;
    SelectionNodePtr node = Node();
    if (node == currentNode || !current->InIdle) return;
    // A step forward lands on a child of the shown node. Going from root to child, the child's
    // parent is the shown node, so this is false; going back, the root's parent is null and
    // differs, so this is true. With nothing shown, a new root's null parent matches and counts as
    // forward.
    const bool fromCancel = node && node->Parent() != currentNode;
    SelectionCommandPtr next = node ? commandFor(node, fromCancel) : nullptr;
    if (!next) next = std::make_shared<NullSelectionCommand>(current, false);
    if (logging) {
        engine::Log::Info("SelectionNodeCommandFactory: switching from " + typeName(*current) + " to " +
                              typeName(*next) + " because " + (node ? node->Kind() : "[null]"),
                          this);
    }
    current = next;
    currentNode = std::move(node);
    commands::CommandUtil::Execute(std::move(next));
}

SelectionCommandPtr FlavoredSelectionNodeCommandFactory::commandFor(const SelectionNodePtr& node,
                                                                    bool fromCancel) const {
    return data::FlavoredClassFactory::Create<SelectionCommand>({node->Kind()}, {current, fromCancel});
}

}  // namespace kvr::match
