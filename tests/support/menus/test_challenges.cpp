/*
 * Supplies two sets of challenge definitions, with the complex events that some of them count. A
 * complex event carries an ID, and a challenge that holds the same ID scores when it fires. The
 * IDs given out in InitialComplexEvents therefore have to agree with those in Queue, or the
 * challenge would never advance. The first set also plays the server's side of a sync, as the test
 * scripts it.
 */
#include "support/menus/test_challenges.h"

#include "menus/progress/challenge_definitions.h"

namespace kvr::testing {

using namespace menus;

std::int32_t CountingChallenge::scoreEvent(const ChallengeEvent& event) {
    switch (counts) {
        case Counts::Cards:
            return dynamic_cast<const CardPlayed*>(&event) ? 1 : 0;
        case Counts::Turns:
            return dynamic_cast<const TurnPassed*>(&event) ? 1 : 0;
        case Counts::Complex: {
            const auto* complex = dynamic_cast<const ComplexEvent*>(&event);
            // Challenge 3 holds ID 10 and challenge 4 holds ID 11, so the firing of event 10
            // scores 1 for the former and 0 for the latter.
            return complex && complex->EventID == complexID ? 1 : 0;
        }
    }
    return 0;
}

void TestChallenges::Describe(engine::Type<TestChallenges>& type) {
    type.Base<Component>();
}

std::vector<ComplexEventPtr> TestChallenges::InitialComplexEvents() {
    return {std::make_shared<NEventsInOneGameEvent<CardPlayed>>(10, 2),
            std::make_shared<MatchEndedWithoutEvent<TurnPassed>>(11)};
}

std::vector<ChallengeDefinitionPtr> TestChallenges::Queue() {
    auto withoutPassing = std::make_shared<CountingChallenge>(4, 1, CountingChallenge::Counts::Complex, 11);
    withoutPassing->TaggedAs(SteamAchievement, AndroidAchievement("calm"));
    return {std::make_shared<CountingChallenge>(1, 3, CountingChallenge::Counts::Cards),
            std::make_shared<CountingChallenge>(2, 5, CountingChallenge::Counts::Turns),
            std::make_shared<CountingChallenge>(3, 1, CountingChallenge::Counts::Complex, 10), withoutPassing};
}

engine::Routine TestChallenges::SendSyncChallengesToServer(ChallengeValues deltas, std::int32_t /*level*/) {
    // Noted before the wait, so that a refused exchange shows up too. `accepts` is read only once
    // the frames have passed, so a test can still change it while the answer is pending.
    sent.push_back(deltas);
    for (int frame = 0; frame < answerFrames; ++frame) co_yield engine::NextFrame;
    if (accepts) SyncSucceeded();
}

void EditionChallenges::Describe(engine::Type<EditionChallenges>& type) {
    type.Base<Component>();
}

std::vector<ComplexEventPtr> EditionChallenges::InitialComplexEvents() {
    return {std::make_shared<NEventsInOneGameEvent<YouExchangedCard>>(20, 2),
            std::make_shared<MatchEndedWithoutEvent<RedrawStarted>>(21)};
}

std::vector<ChallengeDefinitionPtr> EditionChallenges::Queue() {
    auto win = std::make_shared<WinAGame>(1, "challenges.win", "icons/win", 1);
    auto points = std::make_shared<WinWithXOrMorePoints>(2, "challenges.points", "icons/points", 60, 2);
    // The 21 here and the 20 of "Trader" below are the IDs of the complex events above, and have
    // to change together with them.
    auto calm = std::make_shared<ComplexChallenge>(6, 21, "Calm hands", "calm", 1);
    win->TaggedAs(Special);
    points->TaggedAs(Special);
    calm->TaggedAs(SteamAchievement, AndroidAchievement("calm"));
    return {win,
            points,
            std::make_shared<GeneralChallenge>(3, "challenges.captured", "icons/captured", "captured", 2),
            std::make_shared<WinCampaignGame>(4, "challenges.campaign", "icons/harbour", 2, "Harbour"),
            std::make_shared<ComplexChallenge>(5, 20, "Trader", "trader", 1),
            calm};
}

}  // namespace kvr::testing
