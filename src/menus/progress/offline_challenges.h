#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ids/id_kinds.h"
#include "engine/base/event.h"
#include "engine/base/ordered_map.h"
#include "engine/base/scope_guard.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "net/json/network_message_event.h"

namespace kvr::menus {

/// The stored state of one challenge.
struct ChallengeModel {
    static void Describe(engine::Type<ChallengeModel>& type);

    std::int32_t ChallengeID = 0;
    std::int32_t Progress = 0;
    /// What the player has been shown.
    std::int32_t LastCheckedProgress = 0;
    /// What the challenge service is known to hold.
    std::int32_t LastSyncedProgress = 0;
};

using ChallengeModelPtr = std::shared_ptr<ChallengeModel>;

/// The unit that is kept in the preferences. Its models are shared with the definitions.
struct ChallengesModel {
    static void Describe(engine::Type<ChallengesModel>& type);
    void Add(ChallengeModelPtr model) { challenges.push_back(std::move(model)); }

    std::vector<ChallengeModelPtr> challenges;
};

/// Challenge id to progress.
using ChallengeValues = engine::OrderedMap<std::int32_t, std::int32_t>;

struct SyncChallengeData {
    static void Describe(engine::Type<SyncChallengeData>& type);

    std::int32_t key = 0;
    std::int32_t value = 0;
};

/// What the client posts to the challenge service, and what the service holds for an account.
struct SyncChallenges {
    static void Describe(engine::Type<SyncChallenges>& type);
    SyncChallenges() = default;
    SyncChallenges(const ChallengeValues& values, std::int32_t level);

    std::vector<SyncChallengeData> progress;
    std::int32_t Level = 0;
};

struct ResetChallenges {
    static void Describe(engine::Type<ResetChallenges>& type);

    ChallengeValues progress;
    std::int32_t Level = 0;
};

struct SyncChallengesSuccess : net::NetworkMessageEvent {
    static void Describe(engine::Type<SyncChallengesSuccess>& type);
};

class OfflineChallenges;

/// One challenge: progress counted from events towards a required amount.
class ChallengeDefinition {
public:
    static constexpr const char* googlePlayHeader = "GooglePlay-";

    ChallengeDefinition(std::int32_t id, std::int32_t amount);
    virtual ~ChallengeDefinition() = default;

    virtual std::string Name() const = 0;
    virtual std::string Icon() const = 0;
    virtual ChallengeModelPtr AugmentModelOnLoad(ChallengeModelPtr model) { return model; }
    /// The larger of the other side's total and the local total plus what the other side gained since the last
    /// synchronisation; at most the largest 32-bit value.
    virtual std::int32_t MergedProgress(std::int32_t otherProgress) const;

    std::int32_t ChallengeID() const { return model->ChallengeID; }
    std::int32_t Progress() const { return model->Progress; }
    void SetProgress(std::int32_t value) { model->Progress = value; }
    std::int32_t LastCheckedProgress() const { return model->LastCheckedProgress; }
    void SetLastCheckedProgress(std::int32_t value) { model->LastCheckedProgress = value; }
    std::int32_t LastSyncedProgress() const { return model->LastSyncedProgress; }
    void SetLastSyncedProgress(std::int32_t value) { model->LastSyncedProgress = value; }
    bool Completed() const { return Progress() >= Required; }
    bool LastCheckedProgressCompleted() const { return LastCheckedProgress() >= Required; }
    bool HasBeenChecked() const { return LastCheckedProgress() >= Progress(); }

    void MarkProgressAsChecked() { SetLastCheckedProgress(Progress()); }
    void MarkProgressAsSynced() { SetLastSyncedProgress(Progress()); }
    void Save();
    void Revert() { TurnProgress = 0; }
    template <class Event>
    void Process(const Event& event) {
        TurnProgress += scoreEvent(event);
    }
    /// For listing definitions with their tags.
    template <class... Tags>
    ChallengeDefinition& TaggedAs(Tags... added) {
        (tags.emplace_back(std::move(added)), ...);
        return *this;
    }
    const ChallengeModelPtr& GetModel() const { return model; }
    bool HasTag(std::string_view tag) const;
    /// Empty without a "GooglePlay-" tag.
    std::string GetGooglePlayID() const;
    void LoadProgress(std::int32_t progress) { SetProgress(progress); }
    void Load(std::int32_t progress, std::int32_t lastChecked, std::int32_t lastSynced);
    void Load(ChallengeModelPtr stored) { model = AugmentModelOnLoad(std::move(stored)); }
    void CombineProgress(std::int32_t otherProgress) { SetProgress(MergedProgress(otherProgress)); }
    /// Named for the definition's own class.
    std::string ToString() const;

    std::int32_t Required;
    /// Gained in the current match, and not yet committed.
    std::int32_t TurnProgress = 0;
    std::vector<std::string> tags;

protected:
    friend class OfflineChallenges;
    /// How much one event adds.
    virtual std::int32_t scoreEvent(const class ChallengeEvent& event) = 0;

    ChallengeModelPtr model;
};

using ChallengeDefinitionPtr = std::shared_ptr<ChallengeDefinition>;

/// Anything fired at the scene's tracker.
class ChallengeEvent {
public:
    virtual ~ChallengeEvent() = default;
    /// Throws when the scene has no tracker.
    void Fire() const;
    void FireWithoutCheck() const;
};

/// Watches the events of one match and fires itself when its condition holds at the end.
class ComplexEvent : public ChallengeEvent {
public:
    explicit ComplexEvent(std::int32_t id) : EventID(id) {}
    virtual void Process(const ChallengeEvent& event) = 0;
    /// The kept fields as a JSON object, and back; bad text throws.
    virtual std::string WriteState() const = 0;
    virtual void ReadState(std::string_view json) = 0;

    const std::int32_t EventID;
};

using ComplexEventPtr = std::shared_ptr<ComplexEvent>;
using ComplexEventTable = engine::OrderedMap<std::int32_t, ComplexEventPtr>;

struct MatchEndedEvent final : ChallengeEvent {};
struct SaveProgressEvent final : ChallengeEvent {};
struct RevertProgressEvent final : ChallengeEvent {};

struct CampaignGameFinishedEvent final : ChallengeEvent {
    CampaignGameFinishedEvent(bool youWon, std::string scenario) : youWon(youWon), scenario(std::move(scenario)) {}
    std::string ToString() const;

    bool youWon;
    std::string scenario;
};

struct MatchEndedWithoutEventState {
    static void Describe(engine::Type<MatchEndedWithoutEventState>& type);
    bool failed = false;
};

struct NEventsInOneGameState {
    static void Describe(engine::Type<NEventsInOneGameState>& type);
    std::int32_t numberLeft = 0;
};

namespace ComplexEventState {
std::string Write(const MatchEndedWithoutEventState& state);
std::string Write(const NEventsInOneGameState& state);
void Read(std::string_view json, MatchEndedWithoutEventState& state);
void Read(std::string_view json, NEventsInOneGameState& state);
}  // namespace ComplexEventState

/// Fires itself at the end of a match in which no `T` came.
template <class T>
class MatchEndedWithoutEvent final : public ComplexEvent {
public:
    using ComplexEvent::ComplexEvent;

    void Process(const ChallengeEvent& event) override {
        if (dynamic_cast<const T*>(&event)) {
            state.failed = true;
        } else if (!state.failed && dynamic_cast<const MatchEndedEvent*>(&event)) {
            Fire();
        }
    }
    std::string WriteState() const override { return ComplexEventState::Write(state); }
    void ReadState(std::string_view json) override { ComplexEventState::Read(json, state); }
    bool Failed() const { return state.failed; }

private:
    MatchEndedWithoutEventState state;
};

/// Fires itself at the end of a match in which at least `number` of `T` came.
template <class T>
class NEventsInOneGameEvent final : public ComplexEvent {
public:
    NEventsInOneGameEvent(std::int32_t id, std::int32_t number) : ComplexEvent(id) { state.numberLeft = number; }

    void Process(const ChallengeEvent& event) override {
        if (dynamic_cast<const T*>(&event)) --state.numberLeft;
        if (state.numberLeft <= 0 && dynamic_cast<const MatchEndedEvent*>(&event)) Fire();
    }
    std::string WriteState() const override { return ComplexEventState::Write(state); }
    void ReadState(std::string_view json) override { ComplexEventState::Read(json, state); }
    std::int32_t NumberLeft() const { return state.numberLeft; }

private:
    NEventsInOneGameState state;
};

/// The player's challenges: progress from the events of matches, kept per account in the preferences and
/// synchronised with the challenge service. An edition derives from it.
class OfflineChallenges : public engine::Component {
public:
    static constexpr const char* ProgressPrefKey = ".ChallengeProgress";
    static constexpr const char* EventsPrefKey = ".ChallengeEventsV1";
    static constexpr const char* LastAccountKey = "LastAccount";
    static constexpr const char* Special = "Special";
    static constexpr const char* SteamAchievement = "SteamAchievement";

    void OnCreate() override;

    /// Scores one event on the active challenges and the current match's complex events.
    void FireEvent(const ChallengeEvent& event, bool bypassCheck);
    void SaveProgress();
    static std::string AndroidAchievement(const std::string& googlePlayID) { return googlePlayHeader() + googlePlayID; }

    const std::vector<ChallengeDefinitionPtr>& Definitions() const { return definitions; }
    void SetDefinitions(std::vector<ChallengeDefinitionPtr> value);
    ChallengeDefinitionPtr Find(std::int32_t id) const;
    int CompletedChallenges() const;
    bool IsChallengeComplete(const std::string& name) const;
    void ResetChallenges();
    void LoadProgress();
    void MatchStarted(const core::GameID& gameID);
    void SwitchToMatch(const core::GameID& gameID);
    void SwitchAccount(const core::AccountID& accountID);
    void LoadComplexEvents();
    void LoadChallenges();
    /// Merges what the service holds; each merged challenge then counts that value as synchronised.
    void LoadFromDictionary(const std::optional<SyncChallenges>& syncChallenges);
    /// Starts an exchange with the challenge service. One runs at a time in the whole app; a later one waits, and
    /// takes the gains that are still unsent when it begins.
    void TryToSyncProgressWithServer();
    /// Called by `SendSyncChallengesToServer` when the service accepted what it sent.
    void SyncSucceeded();
    /// Waits for the exchange with the challenge service that is running, and then holds the service for the
    /// caller until the returned guard ends, so that a read sees no post half done.
    static engine::Routine WaitForExchange();
    [[nodiscard]] static engine::ScopeGuard<std::function<void()>> HoldExchange();
    void MarkAllProgressAsChecked();
    void CheatChallengeProgress(std::int32_t progress, int start, int end);

    const std::optional<core::GameID>& CurrentMatch() const { return currentMatch; }
    /// Empty before the first login.
    static std::string LastAccount();
    const ComplexEventTable* MatchTable(const core::GameID& gameID) const;
    const ChallengesModel& Model() const { return challengesModel; }

    engine::Event<> challengeCompleted;

    /// The notification raised while an active challenge is complete.
    virtual engine::Event<>& ChallengeCompleted() = 0;

protected:
    virtual bool ChallengesActive() = 0;
    virtual std::vector<ComplexEventPtr> InitialComplexEvents() = 0;
    virtual int NumberOfChallengesActive() = 0;
    /// The definitions, in display order.
    virtual std::vector<ChallengeDefinitionPtr> Queue() = 0;
    virtual std::int32_t GetLevel() = 0;
    virtual std::int32_t GetServerLevel() = 0;
    virtual std::vector<ChallengeDefinitionPtr> ActiveChallenges() = 0;
    virtual void WipeChallengeRelatedAccountIndependentPrefs() {}
    virtual void AttemptAchievementCompletion(const ChallengeDefinitionPtr& definition) = 0;
    /// Posts the gains and the level, and calls `SyncSucceeded` when the service accepts them.
    virtual engine::Routine SendSyncChallengesToServer(ChallengeValues deltas, std::int32_t level) = 0;

private:
    friend class SyncChallengeProgress;
    static std::string googlePlayHeader() { return ChallengeDefinition::googlePlayHeader; }
    ComplexEventTable freshTable();
    std::string complexEventText() const;
    /// The gains not yet sent, after the achievement hook of each completed "SteamAchievement" challenge.
    ChallengeValues unsentDeltas();

    std::vector<ChallengeDefinitionPtr> definitions;
    std::map<std::int32_t, ChallengeDefinitionPtr> challengesByID;
    std::map<core::GameID, ComplexEventTable> complexEvents;
    std::optional<core::GameID> currentMatch;
    ChallengesModel challengesModel;
    ChallengeValues challengeDeltas;
};

/// Adds what the service accepted to the synchronised progress of an account that is no longer the tracker's.
namespace StoredChallenges {
void AddSynced(const std::string& account, const ChallengeValues& deltas);
}  // namespace StoredChallenges

}  // namespace kvr::menus
