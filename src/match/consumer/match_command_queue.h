#pragma once

#include <functional>
#include <vector>

#include "commands/runners/command_queue.h"
#include "engine/base/ref.h"

namespace kvr::match {

/// Something that may hold the match command queue between two commands, such as a screen that the player must read.
class IPauseCommandQueue {
public:
    virtual ~IPauseCommandQueue() = default;
    virtual bool PauseDequeue() const = 0;

private:
    friend class MatchCommandQueue;
    /// Ends with the pauser, so that a queue notices a plain pauser destroyed while it is registered.
    engine::Tracked lifetime;
};

/// The serial queue on which the commands of a match's sequences run (kvr.core.match.MatchCommandQueue). No waiting
/// command starts while a registered pauser asks for a pause.
class MatchCommandQueue final : public commands::CommandQueue {
public:
    static void Describe(engine::Type<MatchCommandQueue>& type);
    /// Throws when the scene has none.
    static engine::Ref<MatchCommandQueue> Find();

    /// The pauser leaves the set when it ends: a tracked one, such as a component or a command, when it is destroyed,
    /// and any other when its memory goes. Registering it again changes nothing.
    void Register(IPauseCommandQueue& pauser);
    void Unregister(IPauseCommandQueue& pauser);
    /// Keeps only the waiting commands for which the predicate holds, in their order.
    void RemoveWhere(const std::function<bool(const commands::CommandPtr&)>& keep);

protected:
    bool getIsDequeuePaused() override;

private:
    /// A pauser and the identity whose end is its own.
    struct Held {
        engine::AnyRef end;
        IPauseCommandQueue* pauser;
    };
    static engine::AnyRef endOf(const IPauseCommandQueue& pauser);

    std::vector<Held> pausers;
};

}  // namespace kvr::match
