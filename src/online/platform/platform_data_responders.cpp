#include "online/platform/platform_data_responders.h"

#include "core/services/finder.h"

namespace kvr::online {

void PlatformDataResponder::Describe(engine::Type<PlatformDataResponder>& type) {
    type.Base<Component>().Named("kvr.core.platform.providers.PlatformDataResponder");
}

void PlatformDataResponder::OnCreate() {
    platformProvider = core::Finder::FindOrThrow<PlatformProvider>();
}

void PlatformDataResponder::OnEnable() {
    if (!platformProvider) return;
    // Raised on the main thread; the reference notices a responder that has gone meanwhile.
    updates = Data().OnUpdated.Subscribe([self = engine::Ref<PlatformDataResponder>(this)] {
        if (self) self->platformDataDirtied();
    });
}

void PlatformDataResponder::OnDisable() {
    updates.Reset();
}

void FriendInvitationResponder::Describe(engine::Type<FriendInvitationResponder>& type) {
    type.Base<PlatformDataResponder>()
        .Named("kvr.core.platform.providers.FriendInvitationResponder")
        .Field("OnReceivedInvitesChanged", &FriendInvitationResponder::OnReceivedInvitesChanged);
}

void FriendInvitationResponder::platformDataDirtied() {
    OnReceivedInvitesChanged.Raise(!platformProvider->Invitations.ReceivedInvitations().empty());
}

}  // namespace kvr::online
