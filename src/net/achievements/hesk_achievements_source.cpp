/*
 * Loads the achievements from the game server and passes their progress on to the statuses.
 * `Request` sends one message, and the list that answers it fills both the catalogue and the
 * statuses. Later progress and completion messages touch only the statuses, which throw if no list
 * has come yet. A disconnect empties both and allows a new request.
 */
#include "net/achievements/hesk_achievements_source.h"

namespace kvr::net {

using namespace engine;

HeskAchievementsSource::HeskAchievementsSource(Ref<AchievementStatuses> statuses, Ref<SessionProvider> session,
                                               std::shared_ptr<IAchievementFactory> achievementFactory)
    : factory(std::move(achievementFactory)), statuses(std::move(statuses)), sessionProvider(std::move(session)) {
    // The parameter has a different name, so this tests the member. It runs before the listeners
    // are added, so a refused source registers none.
    if (!factory) throw ArgumentNullException("factory");
    sessionProvider->AddListener<SessionProvider::Disconnected>(this, &HeskAchievementsSource::onDisconnected);
    sessionProvider->AddListener<ListAchievements>(this, &HeskAchievementsSource::onList);
    sessionProvider->AddListener<AchievementProgress>(this, &HeskAchievementsSource::onProgress);
    sessionProvider->AddListener<AchievementCompleted>(this, &HeskAchievementsSource::onCompleted);
}

void HeskAchievementsSource::Request() {
    if (initialized || loading) return;
    sessionProvider->Write(std::make_shared<GetAchievements>());
    // Set after the write, so a write that throws does not block the next request.
    loading = true;
}

void HeskAchievementsSource::onDisconnected() {
    writableAll.clear();
    // `loading` is reset too: a request still unanswered when the session ends would otherwise
    // block all later ones.
    initialized = loading = false;
    markDirty();
    statuses->Clear();
}

void HeskAchievementsSource::onList(ListAchievements& message) {
    AchievementStatuses::Map<MutableAchievementStatus> progress;
    writableAll.clear();
    for (const AchievementProgress& entry : message.Achievements) {
        const AchievementPtr achievement = Create(entry.Achievement);
        writableAll.Add(achievement->AchievementID(), achievement);
        // The status shares the catalogue's achievement object and is stored under the same id.
        progress.Add(achievement->AchievementID(), std::make_shared<MutableAchievementStatus>(
                                                       achievement, entry.Activations, entry.ActivationsNeeded));
    }
    // Throws if the statuses are already initialized, so they must be cleared between two lists.
    // The flags below change only once this has succeeded.
    statuses->Initialize(progress);
    initialized = true;
    loading = false;
    markDirty();
}

void HeskAchievementsSource::onProgress(AchievementProgress& message) {
    // Only the current count is passed on; the needed count stays as the list gave it.
    statuses->ProgressAchievement(message.Achievement.AchievementID, message.Activations);
}

void HeskAchievementsSource::onCompleted(AchievementCompleted& message) {
    // Raises the count to the needed one, so 3 of 5 becomes 5 of 5.
    statuses->CompleteAchievement(message.Achievement.AchievementID);
}

}  // namespace kvr::net
