#include "support/menus/test_challenges.h"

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
    sent.push_back(deltas);
    for (int frame = 0; frame < answerFrames; ++frame) co_yield engine::NextFrame;
    if (accepts) SyncSucceeded();
}

}  // namespace kvr::testing
