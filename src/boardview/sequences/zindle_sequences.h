#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boardview/sequences/sequence_builder.h"
#include "match/sequence/sequence_commands.h"

namespace kvr::boardview {

/// The base of the board's sequence kinds (wux.src.match.sequences.ZindleSequence): a kind rearranges the children in
/// `build`, and the sequence runner plays what it leaves. An edition adds a kind by deriving from it and registering
/// the class under its sequence names before the command tables are built:
///
///     match::SequenceCommands::Register<StartTurnSequence>({"StartTurn"});
class ZindleSequence : public match::SequenceCommand {
public:
    static void Describe(engine::Type<ZindleSequence>& type);

protected:
    ZindleSequence(std::optional<core::SequenceID> id, std::string name, std::vector<commands::CommandPtr> children)
        : SequenceCommand(id, std::move(name), std::move(children)) {}

    engine::Routine executeSequence() override;
    virtual void build(SequenceBuilder& builder) = 0;
};

/// Plays its children as they came (wux.src.match.sequences.GenericSequence); the kind of every unregistered name.
class GenericSequence final : public ZindleSequence {
public:
    static void Describe(engine::Type<GenericSequence>& type);
    GenericSequence(std::optional<core::SequenceID> id, std::string name, std::vector<commands::CommandPtr> children)
        : ZindleSequence(id, std::move(name), std::move(children)) {}

protected:
    void build(SequenceBuilder& /*builder*/) override {}
};

/// The turn passes to another player ("PassToPlayer"; wux.src.match.sequences.tambleCommands.PassToPlayerSequence).
class PassToPlayerSequence final : public ZindleSequence {
public:
    static void Describe(engine::Type<PassToPlayerSequence>& type);
    PassToPlayerSequence(std::optional<core::SequenceID> id, std::string name,
                         std::vector<commands::CommandPtr> children)
        : ZindleSequence(id, std::move(name), std::move(children)) {}

protected:
    void build(SequenceBuilder& /*builder*/) override {}
};

/// Plays its nested sequences side by side, and beside them one runner for the rest of its children, in their order
/// ("RunParallel"; tamble.RunParallelSequence).
class RunParallelSequence final : public ZindleSequence {
public:
    static void Describe(engine::Type<RunParallelSequence>& type);
    RunParallelSequence(std::optional<core::SequenceID> id, std::string name,
                        std::vector<commands::CommandPtr> children)
        : ZindleSequence(id, std::move(name), std::move(children)) {}

protected:
    engine::Routine executeSequence() override;
    void build(SequenceBuilder& /*builder*/) override {}
};

/// Ends at once; its children never run.
class NoopSequence final : public match::SequenceCommand {
public:
    static void Describe(engine::Type<NoopSequence>& type);
    NoopSequence(std::optional<core::SequenceID> id, std::string name, std::vector<commands::CommandPtr> children)
        : SequenceCommand(id, std::move(name), std::move(children)) {}

protected:
    engine::Routine executeSequence() override { co_return; }
};

/// The board's sequence kinds: a registered name plays as its command, any other as a `GenericSequence`, so that no
/// nested sequence dissolves into its parent.
class ZindleSequenceCommands final : public match::SequenceCommands {
protected:
    match::SequenceCommandPtr create(std::optional<core::SequenceID> id, const std::string& name,
                                     std::vector<commands::CommandPtr> children, bool isRoot) override;
    match::SequenceCommandPtr generic(std::optional<core::SequenceID> id, const std::string& name,
                                      std::vector<commands::CommandPtr> children) override;
};

}  // namespace kvr::boardview
