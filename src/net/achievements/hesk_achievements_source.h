/*
 * Declares a source that joins three collaborators given at construction: a factory that builds
 * achievements, a provider of their statuses and a session provider. All and Initialized are plain
 * reads that start no loading; that is left to Request.
 */
#pragma once

#include "net/achievements/achievement_statuses.h"
#include "net/session/session_provider.h"

namespace kvr::net {

/// The game server's achievements: loaded on request, with their progress kept in the statuses provider.
class HeskAchievementsSource : public engine::Tracked, public core::VersionedModel, public IAchievementSource {
public:
    HeskAchievementsSource(engine::Ref<AchievementStatuses> statuses, engine::Ref<SessionProvider> sessionProvider,
                           std::shared_ptr<IAchievementFactory> factory);

    // Gives the live member and not a copy, so a reference that a caller keeps shows later
    // changes.
    const AchievementMap& All() const override { return writableAll; }
    bool Initialized() const override { return initialized; }
    void Request() override;
    // Only builds the achievement; nothing is entered in writableAll here.
    AchievementPtr Create(const SerializableAchievement& achievement) override { return factory->Create(achievement); }

private:
    void onDisconnected();
    void onList(ListAchievements& message);
    void onProgress(AchievementProgress& message);
    void onCompleted(AchievementCompleted& message);

    std::shared_ptr<IAchievementFactory> factory;
    engine::Ref<AchievementStatuses> statuses;
    engine::Ref<SessionProvider> sessionProvider;
    AchievementMap writableAll;
    bool initialized = false;
    bool loading = false;
};

}  // namespace kvr::net
