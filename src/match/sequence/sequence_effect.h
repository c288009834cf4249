#pragma once

#include <concepts>
#include <memory>

#include "commands/base/command.h"
#include "engine/base/exceptions.h"
#include "net/records/game_message.h"

namespace kvr::match {

/// The base of a command that shows one kind of effect of a match.
template <std::derived_from<net::EffectMessage> T>
class SequenceEffect : public commands::Command {
public:
    const std::shared_ptr<T>& Effect() const { return effect; }

protected:
    explicit SequenceEffect(std::shared_ptr<T> effect) : effect(std::move(effect)) {}
    /// Throws `InvalidCastException` when the effect is not a `T`.
    explicit SequenceEffect(const std::shared_ptr<net::EffectMessage>& message)
        requires(!std::same_as<T, net::EffectMessage>)
        : effect(std::dynamic_pointer_cast<T>(message)) {
        if (!effect) throw engine::InvalidCastException("The effect is not a " + engine::TypeOf<T>().name);
    }

private:
    std::shared_ptr<T> effect;
};

}  // namespace kvr::match
