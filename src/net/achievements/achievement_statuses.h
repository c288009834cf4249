#pragma once

#include "data/providers/data_provider.h"
#include "net/achievements/achievements.h"

namespace kvr::net {

/// How far the player has come with one achievement; the reading half of a `MutableAchievementStatus`.
class AchievementStatus : public core::VersionedModel {
public:
    const AchievementPtr& Achievement() const { return achievement; }
    /// What `Current` was before its last change.
    int Previous() const { return previous; }
    int Current() const { return current; }
    int Max() const { return max; }
    bool IsCompleted() const { return current >= max; }

protected:
    explicit AchievementStatus(AchievementPtr achievement) : achievement(std::move(achievement)) {}

    AchievementPtr achievement;
    int previous = 0;
    int current = 0;
    int max = 0;
};

class MutableAchievementStatus final : public AchievementStatus {
public:
    MutableAchievementStatus(AchievementPtr achievement, int current, int max);

    void SetCurrent(int value);
    void SetMax(int value);
};

/// The progress of every achievement. A change of progress moves only that status's version, not this provider's.
/// Reading and progressing throw until it is initialized, and for an unknown id.
class AchievementStatuses : public data::DataProvider, public virtual data::IAsyncData {
public:
    template <class Status>
    using Map = engine::OrderedMap<core::AchievementID, std::shared_ptr<Status>>;

    /// Throws when the scene has none.
    static engine::Ref<AchievementStatuses> Find() { return Get<AchievementStatuses>(); }

    const Map<AchievementStatus>& All() const;
    /// Throws when it is initialized already.
    void Initialize(const Map<MutableAchievementStatus>& initial);
    void Clear();
    void ProgressAchievement(const core::AchievementID& id, int current) { statusOf(id).SetCurrent(current); }
    void CompleteAchievement(const core::AchievementID& id) { ProgressAchievement(id, statusOf(id).Max()); }

    /// Asks the scene's `Achievements`, found as this starts; throws before then.
    void Request() override { achievements->Request(); }

    /// Fails when the scene has no `Achievements`.
    void OnStart() override { achievements = Achievements::Find(); }

private:
    MutableAchievementStatus& statusOf(const core::AchievementID& id) const;

    /// Each is a `MutableAchievementStatus`.
    Map<AchievementStatus> statuses;
    engine::Ref<Achievements> achievements;
};

}  // namespace kvr::net
