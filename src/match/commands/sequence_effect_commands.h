#pragma once

#include <memory>

#include "match/sequence/sequence_effect.h"
#include "net/payloads/effects.h"

namespace kvr::match {

/// A generic effect, which the framework shows as nothing; it never holds the match.
class GameEffectMessageCommand final : public SequenceEffect<net::GameEffectMessage> {
public:
    explicit GameEffectMessageCommand(std::shared_ptr<net::GameEffectMessage> message)
        : SequenceEffect(std::move(message)) {}

private:
    engine::Routine execute() override;
};

/// A line of the match's log, which the framework shows as nothing; it never holds the match.
class GameLogMessageCommand final : public SequenceEffect<net::GameLogMessage> {
public:
    explicit GameLogMessageCommand(std::shared_ptr<net::GameLogMessage> message) : SequenceEffect(std::move(message)) {}

private:
    engine::Routine execute() override;
};

}  // namespace kvr::match
