/*
 * Holds the shared state of sequence commands, writes a command tree as indented text, and plays
 * children in order. LogMessage() and QueueLogLine() both go through logInto(), which calls itself
 * for nested sequences. SerialSequence runs as a routine that steps its children itself.
 */
#include "match/sequence/sequence_command.h"

namespace kvr::match {

void SequenceCommand::Describe(engine::Type<SequenceCommand>& type) {
    type.Named("kvr.core.match.sequence.commands.SequenceCommand");
}

SequenceCommand::SequenceCommand(std::optional<core::SequenceID> id, std::string name,
                                 std::vector<commands::CommandPtr> children)
    : id(id), name(std::move(name)), sequence(std::move(children)) {}

void SequenceCommand::SetAttributes(std::optional<data::ReadOnlyAttributes> values) {
    attributes = values ? std::move(*values) : data::MutableAttributes().AsReadOnly();
}

bool SequenceCommand::HasAttribute(const data::IAttributeDefinition& definition) const {
    // The presence test comes first so that GetAttribute() is asked just for keys that are there;
    // a key whose value is null counts as missing.
    return attributes.HasAttribute(definition.Key()) && !attributes.GetAttribute(definition)->Value().IsNull();
}

std::string SequenceCommand::LogMessage() const {
    std::string text;
    logInto(text, 0);
    return text;
}

void SequenceCommand::logInto(std::string& text, int depth) const {
    text += std::string(static_cast<std::size_t>(depth) * 2, ' ') + ToString();
    for (const commands::CommandPtr& child : sequence) {
        // The cast gives null for a null child too, which then prints a line of bare indentation.
        if (const auto* nested = dynamic_cast<const SequenceCommand*>(child.get())) {
            text += "\n";
            nested->logInto(text, depth + 1);
        } else {
            text += "\n" + std::string(static_cast<std::size_t>(depth + 1) * 2, ' ') + (child ? child->ToString() : "");
        }
    }
}

std::string SequenceCommand::QueueLogLine() const {
    return "Executing:\n" + LogMessage();
}

std::string SequenceCommand::ToString() const {
    return engine::InstanceOf(*this).type->name + " " + name;
}

engine::Routine SerialSequence::executeSequence() {
    preExecute();
    for (const commands::CommandPtr& child : Sequence()) {
        while (advance(child)) co_yield child->Current();
    }
}

}  // namespace kvr::match
