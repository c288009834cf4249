/*
 * Ties the fields of the achievement messages to their serialized names. The descriptions build on
 * each other: a list holds progress entries, and each of those holds an achievement.
 */
#include "net/achievements/achievement_messages.h"

#include "data/attributes/core_attributes.h"

namespace kvr::net {

using engine::Type;

void SerializableAchievement::Describe(Type<SerializableAchievement>& type) {
    // The names must match what the server uses; they are independent of the members' own names.
    type.Field("achievementID", &SerializableAchievement::AchievementID)
        .Field("name", &SerializableAchievement::Name)
        .Field("attributes", &SerializableAchievement::Attributes);
}

void AchievementProgress::Describe(Type<AchievementProgress>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("achievement", &AchievementProgress::Achievement)
        .Field("activations", &AchievementProgress::Activations)
        .Field("activationsNeeded", &AchievementProgress::ActivationsNeeded)
        .Field("activatedDttm", &AchievementProgress::ActivatedDttm);
}

void ListAchievements::Describe(Type<ListAchievements>& type) {
    // Entries are whole `AchievementProgress` messages, so a field added to that type appears in
    // the list as well.
    type.Base<NetworkMessageEvent>().Field("achievements", &ListAchievements::Achievements);
}

void AchievementCompleted::Describe(Type<AchievementCompleted>& type) {
    type.Base<NetworkMessageEvent>().Field("achievement", &AchievementCompleted::Achievement);
}

data::SharedList<std::shared_ptr<data::RewardDefinition>> AchievementCompleted::Rewards() const {
    // The message has no field for rewards; they are looked up among the attributes of the
    // achievement it carries.
    return Achievement.Attributes.GetAttribute(data::CoreAttributes::Rewards)->Value();
}

}  // namespace kvr::net
