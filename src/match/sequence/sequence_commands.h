#pragma once

#include <concepts>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "match/sequence/sequence_command.h"

namespace kvr::match {

/// Makes the command of one named sequence of a match.
class ISequenceToCommandFactory {
public:
    virtual ~ISequenceToCommandFactory() = default;

    /// None when the name has no command. A command gets the attributes, an empty set for none.
    SequenceCommandPtr Create(std::optional<core::SequenceID> id, const std::string& name,
                              std::optional<data::ReadOnlyAttributes> attributes,
                              std::vector<commands::CommandPtr> children, bool isRoot);
    SequenceCommandPtr Generic(std::optional<core::SequenceID> id, const std::string& name,
                               std::optional<data::ReadOnlyAttributes> attributes,
                               std::vector<commands::CommandPtr> children);

protected:
    virtual SequenceCommandPtr create(std::optional<core::SequenceID> id, const std::string& name,
                                      std::vector<commands::CommandPtr> children, bool isRoot) = 0;
    virtual SequenceCommandPtr generic(std::optional<core::SequenceID> id, const std::string& name,
                                       std::vector<commands::CommandPtr> children) = 0;
};

/// The command of each registered sequence name. Each library registers
/// its sequence commands in its register function; `Initialize` then builds the one table.
///
///     SequenceCommands::Register<StartTurnSequence>({"StartTurn"});
///
/// An unregistered name has no command, and its generic form is a `SerialSequence`.
class SequenceCommands : public ISequenceToCommandFactory {
public:
    using Constructor = std::function<SequenceCommandPtr(std::optional<core::SequenceID>, std::string,
                                                         std::vector<commands::CommandPtr>)>;

    /// Names are exact; a name that is registered already is logged, and the first registration stays.
    template <std::derived_from<SequenceCommand> Command>
        requires std::constructible_from<Command, std::optional<core::SequenceID>, std::string,
                                         std::vector<commands::CommandPtr>>
    static void Register(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            record(name,
                   [](std::optional<core::SequenceID> id, std::string sequenceName,
                      std::vector<commands::CommandPtr> children) -> SequenceCommandPtr {
                       return std::make_shared<Command>(id, std::move(sequenceName), std::move(children));
                   });
        }
    }

    /// Throws `InvalidOperationException` when it is built already.
    static void Initialize();
    static void Reset();
    static bool Initialized();

    /// None for a name that is not registered. Throws `InvalidOperationException` before `Initialize`.
    SequenceCommandPtr GetCommand(std::optional<core::SequenceID> id, const std::string& name,
                                  std::vector<commands::CommandPtr> children) const;

protected:
    SequenceCommandPtr create(std::optional<core::SequenceID> id, const std::string& name,
                              std::vector<commands::CommandPtr> children, bool isRoot) override;
    SequenceCommandPtr generic(std::optional<core::SequenceID> id, const std::string& name,
                               std::vector<commands::CommandPtr> children) override;

private:
    static void record(std::string name, Constructor constructor);
};

}  // namespace kvr::match
