#pragma once

#include <string>

#include "data/views/versioned_view.h"
#include "engine/animation/animator.h"
#include "engine/canvas/graphics/rich_label.h"
#include "net/account/account_provider.h"

namespace kvr::menus {

/// The count of games whose turn is the player's on a "continue" entry, kept fresh while the entry is shown. The
/// counts are shared by every badge and outlast scenes.
class ContinueGamesBadge : public data::VersionedView<net::AccountProvider> {
public:
    static constexpr float TokenPollSeconds = 0.5F;
    static constexpr float RefreshSeconds = 5;

    static void Describe(engine::Type<ContinueGamesBadge>& type);

    /// Once a count has come.
    static bool BadgeUpdated();
    static bool HasGames();
    static int TotalGames();
    static int MyGames();

    void Refresh();
    void SetContinueCount(int myTurn, int total);

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Ref<engine::Animator> ShowContinueAnimator;
    engine::Ref<engine::SceneObject> ContinueCountBacker;
    engine::Ref<engine::RichLabel> ContinueCount;
    std::string client;

protected:
    void dirtyUpdate() override { Refresh(); }

private:
    engine::Routine gamesBadgeRoutine();

    engine::RoutineHandle running;
};

}  // namespace kvr::menus
