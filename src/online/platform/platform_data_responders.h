#pragma once

#include "core/events/value_events.h"
#include "engine/scene/component.h"
#include "online/platform/platform_provider.h"

namespace kvr::online {

/// Follows one of the platform provider's lists while enabled.
class PlatformDataResponder : public engine::Component {
public:
    static void Describe(engine::Type<PlatformDataResponder>& type);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// The list to follow; the provider is found by then.
    virtual PlatformData& Data() = 0;
    /// Runs at each update of the list.
    virtual void platformDataDirtied() = 0;

    engine::Ref<PlatformProvider> platformProvider;

private:
    engine::Subscription updates;
};

/// Tells its wired listeners whether the player has received friend invitations.
class FriendInvitationResponder final : public PlatformDataResponder {
public:
    static void Describe(engine::Type<FriendInvitationResponder>& type);

    core::EventBool OnReceivedInvitesChanged;

protected:
    PlatformData& Data() override { return platformProvider->Invitations; }
    void platformDataDirtied() override;
};

}  // namespace kvr::online
