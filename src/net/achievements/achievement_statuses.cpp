/*
 * Stores each achievement's progress and guards when it can be read or filled. `Initialize` fills
 * the map once, and `Clear` must run before it can be filled again.
 */
#include "net/achievements/achievement_statuses.h"

#include <utility>

namespace kvr::net {

MutableAchievementStatus::MutableAchievementStatus(AchievementPtr achievement, int current, int max)
    : AchievementStatus(std::move(achievement)) {
    // A start at 3 of 5 leaves `previous` at 0, as if the progress had just been made.
    SetCurrent(current);
    SetMax(max);
}

void MutableAchievementStatus::SetCurrent(int value) {
    // Without this return, setting 3 twice would overwrite `previous` with 3.
    if (value == current) return;
    previous = std::exchange(current, value);
    markDirty();
}

void MutableAchievementStatus::SetMax(int value) {
    if (std::exchange(max, value) != value) markDirty();
}

const AchievementStatuses::Map<AchievementStatus>& AchievementStatuses::All() const {
    requireInitialized();
    return statuses;
}

void AchievementStatuses::Initialize(const Map<MutableAchievementStatus>& initial) {
    requireInitialized(false);
    for (const auto& [id, status] : initial) statuses.Add(id, status);
    setInitialized(true);
}

void AchievementStatuses::Clear() {
    statuses.clear();
    setInitialized(false);
}

MutableAchievementStatus& AchievementStatuses::statusOf(const core::AchievementID& id) const {
    // The cast holds because `Initialize`, the one place that adds entries, accepts only mutable
    // statuses.
    return static_cast<MutableAchievementStatus&>(*All().at(id));
}

}  // namespace kvr::net
