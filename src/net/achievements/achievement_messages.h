/*
 * Messages by which achievements are requested and their state is reported.
 * `SerializableAchievement` carries the definition, and progress adds the counts to it. A list is
 * a series of such progress entries.
 */
#pragma once

#include <vector>

#include "core/ids/id_kinds.h"
#include "core/localization/localizable_text.h"
#include "data/attributes/attribute_sets.h"
#include "data/attributes/reward_definition.h"
#include "net/json/network_message_event.h"

namespace kvr::net {

struct SerializableAchievement {
    static void Describe(engine::Type<SerializableAchievement>& type);

    core::AchievementID AchievementID;
    core::LocalizableTextPtr Name;
    data::ReadOnlyAttributes Attributes;
};

// Has no fields of its own: the type alone says what is wanted.
struct GetAchievements : NetworkMessageEvent {};

struct GetDailyQuests : NetworkMessageEvent {};

struct AchievementProgress : NetworkMessageEvent {
    static void Describe(engine::Type<AchievementProgress>& type);

    SerializableAchievement Achievement;
    // With 3 here and 5 in `ActivationsNeeded`, the achievement stands at 3 of 5.
    int Activations = 0;
    int ActivationsNeeded = 0;
    std::int64_t ActivatedDttm = 0;
};

struct ListAchievements : NetworkMessageEvent {
    static void Describe(engine::Type<ListAchievements>& type);

    std::vector<AchievementProgress> Achievements;
};

struct AchievementCompleted : NetworkMessageEvent {
    static void Describe(engine::Type<AchievementCompleted>& type);

    /// Null when the achievement has none.
    data::SharedList<std::shared_ptr<data::RewardDefinition>> Rewards() const;

    // No counts come with it, so a receiver must already know how many activations are needed.
    SerializableAchievement Achievement;
};

}  // namespace kvr::net
