#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commands/base/command.h"
#include "menus/progress/offline_challenges.h"

namespace kvr::menus {

/// The game's challenge tracker: three active challenges, of which one "Special", none in tutorials or games passed
/// around one device, and progress exchanged with the challenge service at "ChallengeURL". An edition derives from it
/// to list its definitions and complex events; this program has none.
class Challenges : public OfflineChallenges {
public:
    static void Describe(engine::Type<Challenges>& type);

    /// Six or more completions not yet shown: progress that came from another device.
    bool SwitchedDevices() const;
    /// Posts zero for every challenge, to reset the account on the service, once no synchronisation is out; without a
    /// token nothing is sent. Named apart from the tracker's own `ResetChallenges`, which takes no arguments either
    /// and which this would hide.
    engine::Routine ResetChallengesOnServer();
    void CheatResetChallenges();
    /// Completes every challenge before the target, after resetting the service, and synchronises.
    void CheatChallengeToActive(std::int32_t targetChallengeId);
    /// The login's read of what the service holds for the account just switched to, merged and then synchronised;
    /// an answer other than 200, or one that does not read, merges nothing. A request that gets no answer does
    /// neither. Without a "ChallengeURL" only the stored progress is loaded.
    commands::CommandPtr ReadProgressFromServer(std::string client);
    /// At most three, not yet shown as complete, and of those tagged "Special" only the first.
    std::vector<ChallengeDefinitionPtr> ActiveChallenges() override;
    engine::Event<>& ChallengeCompleted() override { return challengeCompleted; }

protected:
    bool ChallengesActive() override;
    std::vector<ComplexEventPtr> InitialComplexEvents() override { return {}; }
    int NumberOfChallengesActive() override { return 3; }
    std::vector<ChallengeDefinitionPtr> Queue() override { return {}; }
    /// "SelectedTray" of the last account, -1 when unset.
    std::int32_t GetLevel() override;
    std::int32_t GetServerLevel() override;
    void AttemptAchievementCompletion(const ChallengeDefinitionPtr& definition) override;
    engine::Routine SendSyncChallengesToServer(ChallengeValues deltas, std::int32_t level) override;

private:
    engine::Routine post(ChallengeValues values);
};

/// What the campaign asks of the tracker.
namespace ChallengeUtil {

bool HasCompletedChallenge(const std::string& scenarioName);
/// Counts the scenario as won, commits it, shows it as checked and synchronises.
void MarkChallengeComplete(const std::string& scenarioName);
void MarkAllChallengesComplete();

}  // namespace ChallengeUtil

}  // namespace kvr::menus
