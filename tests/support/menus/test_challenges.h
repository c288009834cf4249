#pragma once

#include <functional>
#include <string>
#include <vector>

#include "menus/progress/challenges.h"
#include "menus/progress/offline_challenges.h"

namespace kvr::testing {

/// Events of the small edition.
struct CardPlayed final : menus::ChallengeEvent {};
struct TurnPassed final : menus::ChallengeEvent {};

/// Counts one of its kind of event, or the firing of one complex event.
class CountingChallenge final : public menus::ChallengeDefinition {
public:
    enum class Counts { Cards, Turns, Complex };
    CountingChallenge(std::int32_t id, std::int32_t amount, Counts counts, std::int32_t complexID = 0)
        : ChallengeDefinition(id, amount), counts(counts), complexID(complexID) {}

    std::string Name() const override { return "challenge " + std::to_string(ChallengeID()); }
    std::string Icon() const override { return "icons/challenge"; }
    /// A stored model as the edition takes it; unchanged while unset.
    std::function<menus::ChallengeModelPtr(menus::ChallengeModelPtr)> augment;

protected:
    std::int32_t scoreEvent(const menus::ChallengeEvent& event) override;
    menus::ChallengeModelPtr AugmentModelOnLoad(menus::ChallengeModelPtr model) override {
        return augment ? augment(std::move(model)) : model;
    }

private:
    Counts counts;
    std::int32_t complexID;
};

/// A small edition: challenge 1 counts cards (3 required), 2 counts turns (5), 3 counts "two cards in one match"
/// (complex event 10, once), 4 counts "a match without passing" (complex event 11, once) and is tagged
/// "SteamAchievement". Its service exchange is scripted.
class TestChallenges final : public menus::OfflineChallenges {
public:
    static void Describe(engine::Type<TestChallenges>& type);

    bool active = true;
    std::int32_t level = 1;
    std::int32_t serverLevel = 1;
    /// Whether the service accepts, and how many frames its answer takes.
    bool accepts = true;
    int answerFrames = 0;
    /// What each exchange sent.
    std::vector<menus::ChallengeValues> sent;
    std::vector<std::int32_t> achievements;
    /// How often a switch to another account wiped what the edition keeps outside the accounts.
    int wipes = 0;

    engine::Event<>& ChallengeCompleted() override { return challengeCompleted; }

protected:
    bool ChallengesActive() override { return active; }
    std::vector<menus::ComplexEventPtr> InitialComplexEvents() override;
    int NumberOfChallengesActive() override { return static_cast<int>(Definitions().size()); }
    std::vector<menus::ChallengeDefinitionPtr> Queue() override;
    std::int32_t GetLevel() override { return level; }
    std::int32_t GetServerLevel() override { return serverLevel; }
    std::vector<menus::ChallengeDefinitionPtr> ActiveChallenges() override { return Definitions(); }
    void WipeChallengeRelatedAccountIndependentPrefs() override { ++wipes; }
    void AttemptAchievementCompletion(const menus::ChallengeDefinitionPtr& definition) override {
        achievements.push_back(definition->ChallengeID());
    }
    engine::Routine SendSyncChallengesToServer(menus::ChallengeValues deltas, std::int32_t level) override;
};

/// An edition of the game's tracker: 1 wins a game and 2 wins with 60 points or more (both "Special"), 3 counts
/// two "captured" events, 4 wins the scenario "Harbour", 5 counts complex event 20 (two exchanged cards in one
/// match) and 6 complex event 21 (a match without a redraw), tagged "SteamAchievement" and "GooglePlay-calm".
class EditionChallenges final : public menus::Challenges {
public:
    static void Describe(engine::Type<EditionChallenges>& type);

protected:
    std::vector<menus::ComplexEventPtr> InitialComplexEvents() override;
    std::vector<menus::ChallengeDefinitionPtr> Queue() override;
};

}  // namespace kvr::testing
