#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/base/command.h"
#include "core/ids/id_kinds.h"
#include "data/attributes/attribute_sets.h"

namespace kvr::match {

/// The base of the commands that play a sequence of a match (kvr.core.match.sequence.commands.SequenceCommand): its
/// children, and the attributes that the server sent with it.
class SequenceCommand : public commands::Command, public virtual data::IHasAttributes {
public:
    static void Describe(engine::Type<SequenceCommand>& type);

    const std::optional<core::SequenceID>& ID() const { return id; }
    const std::string& Name() const { return name; }
    const std::vector<commands::CommandPtr>& Sequence() const { return sequence; }

    /// None gives an empty set.
    void SetAttributes(std::optional<data::ReadOnlyAttributes> values);
    bool HasAttribute(const data::IAttributeDefinition& definition) const;
    data::AttributeList Attributes() const override { return attributes.Attributes(); }

    /// The command's text, then each child on a line of its own, two spaces further in for each level below.
    std::string LogMessage() const;
    std::string ToString() const override;
    /// The whole tree, as `LogMessage` gives it.
    std::string QueueLogLine() const override;

protected:
    SequenceCommand(std::optional<core::SequenceID> id, std::string name, std::vector<commands::CommandPtr> children);

    engine::Routine execute() final { return executeSequence(); }
    virtual engine::Routine executeSequence() = 0;

    data::ReadOnlyAttribute attributeByKey(int key) const override { return attributes.GetAttribute(key); }
    data::ReadOnlyAttribute attributeByDefinition(const data::IAttributeDefinition& definition) const override {
        return attributes.GetAttribute(definition);
    }

private:
    void logInto(std::string& text, int depth) const;

    std::optional<core::SequenceID> id;
    std::string name;
    std::vector<commands::CommandPtr> sequence;
    data::ReadOnlyAttributes attributes;
};

using SequenceCommandPtr = std::shared_ptr<SequenceCommand>;

/// Plays its children one after another, stepping each itself, so that none waits a frame for the one before.
class SerialSequence : public SequenceCommand {
public:
    SerialSequence(std::optional<core::SequenceID> id, std::string name, std::vector<commands::CommandPtr> children)
        : SequenceCommand(id, std::move(name), std::move(children)) {}

protected:
    engine::Routine executeSequence() override;
    /// Runs once, before the first child.
    virtual void preExecute() {}
};

}  // namespace kvr::match
