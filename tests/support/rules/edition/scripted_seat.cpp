/*
 * Plays one seat of a match by seeded chance, to drive tests without a person. Hear is fed the
 * match's messages: it collects the ids of added entities, and for an offer to its own account it
 * lets choose pick an answer, records it and posts it to the sink or back to the match. The same
 * seed and the same messages in the same order give the same answers.
 */
#include "support/rules/edition/scripted_seat.h"

#include <algorithm>

#include "engine/routines/main_thread.h"
#include "net/records/entity_messages.h"
#include "net/selection/selection_answers.h"
#include "net/selection/selection_messages.h"
#include "support/rules/rules_test.h"

namespace kvr::testing {

ScriptedSeat::ScriptedSeat(const std::shared_ptr<rules::Match>& match, const core::AccountID& account, int seed)
    : match(match), account(account), random(seed) {}

void ScriptedSeat::Hear(const std::optional<core::AccountID>& to, const rules::MessagePtr& message) {
    const auto inner = RulesTest::unwrapped(message);
    // Noted before the addressee is checked, so the ids come from each message heard, whoever it
    // was meant for.
    if (const auto added = std::dynamic_pointer_cast<net::EntityAdded>(inner); added && added->EntityID) {
        seen.push_back(*added->EntityID);
    }
    if (to != account) return;
    const auto offer = std::dynamic_pointer_cast<net::SelectionWithTargetsRequired>(inner);
    if (!offer) return;
    const Answer answer = choose(*offer);
    answers.push_back(answer);
    net::TargetResponses responses;
    if (answer.card) {
        std::vector<core::EntityID> aims;
        if (answer.aim) aims.push_back(*answer.aim);
        responses.push_back(std::make_shared<net::EntityListTargetResponse>(std::move(aims)));
    }
    const net::Payload written(net::Outgoing::SelectionWithTargets(*offer, answer.card, std::move(responses)));
    if (answerSink) {
        engine::Post([sink = answerSink, written] { sink(written); });
        return;
    }
    // The posted task holds the match weakly, so a waiting answer does not keep it alive; if the
    // match is gone, the answer is dropped.
    std::weak_ptr<rules::Match> later = match;
    engine::Post([later, written, from = account] {
        if (const auto owner = later.lock()) owner->Write(written, from);
    });
}

ScriptedSeat::Answer ScriptedSeat::choose(const net::SelectionWithTargetsRequired& offer) {
    // One roll of 0 to 15 settles the course: 0 passes, 1 to 4 try a stray, 5 to 15 answer within
    // the offer. It is drawn even for an empty offer.
    const int roll = random.Next(16);
    if (offer.TargetMap.empty() || roll == 0) {
        ++passes;
        return {};
    }
    auto entry = offer.TargetMap.begin();
    std::advance(entry, random.Next(static_cast<int>(offer.TargetMap.size())));
    const auto& [card, steps] = *entry;
    Answer answer{card, std::nullopt, false};
    const auto* step =
        steps.empty() ? nullptr : dynamic_cast<const net::EntityListTargetInformation*>(steps.front().get());
    if (step && !step->ValidTargets.empty()) {
        answer.aim =
            step->ValidTargets[static_cast<std::size_t>(random.Next(static_cast<int>(step->ValidTargets.size())))];
    }
    if (roll <= 4 && !seen.empty()) {
        // A stray: a card that the offer does not hold, or a target that its step does not give.
        const core::EntityID stray = seen[static_cast<std::size_t>(random.Next(static_cast<int>(seen.size())))];
        const bool offered = offer.TargetMap.contains(stray) ||
                             (step && std::ranges::find(step->ValidTargets, stray) != step->ValidTargets.end());
        // A drawn id that happens to be on offer is no stray, so the regular answer stands and the
        // count is left alone.
        if (!offered) {
            ++strays;
            (random.Next(2) == 0 ? answer.card : answer.aim) = stray;
            answer.stray = true;
        }
    }
    return answer;
}

}  // namespace kvr::testing
