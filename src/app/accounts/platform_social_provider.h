#pragma once

#include <set>
#include <string>

#include "engine/routines/routine.h"
#include "engine/scene/component.h"

namespace kvr::app {

/// Talks to the achievements service of the device's platform.
class PlatformSocialProvider final : public engine::Component {
public:
    static constexpr double COMPLETED_PROGRESS = 100;

    engine::Routine Initialize();
    void Reinitialize();

    /// Whether the service has confirmed the achievement since the launch.
    bool IsCompleted(const std::string& id) const { return completedAchievements.contains(id); }
    /// In percent. Nothing is sent before `Initialize`, nor for a completed achievement.
    void ReportProgress(const std::string& id, double progress);
    void UnlockAchievement(const std::string& id) { ReportProgress(id, COMPLETED_PROGRESS); }
    void ShowAchievementUI();

    bool Initialized = false;
    /// The provider signs nobody in; whoever does sets this.
    bool UserLoggedIn = false;

private:
    std::set<std::string> completedAchievements;
};

}  // namespace kvr::app
