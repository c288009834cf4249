#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/ids/id_kinds.h"
#include "engine/random/random.h"
#include "rules/base/match.h"

namespace kvr::net {
struct SelectionWithTargetsRequired;
}

namespace kvr::testing {

/// A person's client reduced to its answers. It answers each card offer made to its account in a later frame, as a
/// connection would deliver it, with draws of a seeded generator of its own: mostly a card of the offer aimed at one
/// of its valid targets, at times a pass, and at times a stray answer that names a card or a target that the offer
/// does not give.
class ScriptedSeat {
public:
    /// One answer as it was written.
    struct Answer {
        std::optional<core::EntityID> card;
        std::optional<core::EntityID> aim;
        bool stray = false;
    };

    ScriptedSeat(const std::shared_ptr<rules::Match>& match, const core::AccountID& account, int seed);

    /// Hears a message that the match sends; answers the offers to its account.
    void Hear(const std::optional<core::AccountID>& account, const rules::MessagePtr& message);

    /// Where the answers go, in a later frame; by default into the match with the seat's account.
    std::function<void(const net::Payload&)> answerSink;
    /// Every answer, in order.
    std::vector<Answer> answers;
    int passes = 0;
    int strays = 0;

private:
    Answer choose(const net::SelectionWithTargetsRequired& offer);

    std::weak_ptr<rules::Match> match;
    core::AccountID account;
    engine::SeededRandom random;
    /// Every entity added so far, from which stray answers draw.
    std::vector<core::EntityID> seen;
};

}  // namespace kvr::testing
