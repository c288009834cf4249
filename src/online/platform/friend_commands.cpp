/*
 * Runs friend requests as commands that wait for the platform to change a list. Each one
 * subscribes to the list its request should alter, calls the provider, and then yields frame by
 * frame until `finished` is set. That happens outside the routine: a list update, a not-found
 * message or an interruption calls `finish`.
 */
#include "online/platform/friend_commands.h"

#include "core/services/finder.h"
#include "engine/base/scope_guard.h"

namespace kvr::online {
namespace {

engine::Ref<PlatformProvider> findProvider() {
    return core::Finder::FindOrThrow<PlatformProvider>();
}

}  // namespace

void FriendCommand::Interrupted() {
    finish(core::ErrorInfo(408));
}

void FriendCommand::finish(core::ErrorInfo outcome) {
    // The first outcome stands, so a list update that comes after a 404 does not turn it into
    // success.
    if (finished) return;
    status = std::move(outcome);
    finished = true;
}

engine::Subscription FriendCommand::listen(PlatformData& list) {
    // The callback captures `this`, so the subscription must not outlive the command.
    return list.OnUpdated.Subscribe([this] { finish(core::ErrorInfo::NONE); });
}

SendFriendInvitation::SendFriendInvitation(std::string emailOrScreenname)
    : emailOrScreenname(std::move(emailOrScreenname)), provider(findProvider()) {}

SendFriendInvitation::SendFriendInvitation(core::AccountID inviteeAccountID)
    : inviteeAccountID(std::move(inviteeAccountID)), provider(findProvider()) {}

engine::Routine SendFriendInvitation::execute() {
    const TypedHandler<AccountNotFound> notFound(this, &SendFriendInvitation::onAccountNotFound);
    provider->AddHandler(notFound);
    // Takes the handler off on every way out of the routine. The provider is tested again because
    // the reference may be empty by then.
    const engine::ScopeGuard unregister([this, notFound] {
        if (provider) provider->RemoveHandler(notFound);
    });
    // Kept in the body, so that it ends with the command however that ends.
    const engine::Subscription listening = listen(provider->Invitations);
    // Sent only after the handler and the subscription are in place, so an answer that arrives
    // during the call is not missed. Each constructor fills one of the two fields, so a single
    // branch runs.
    if (emailOrScreenname) {
        provider->AddFriend(*emailOrScreenname);
    } else if (inviteeAccountID) {
        provider->AddFriendByAccountID(inviteeAccountID->ToString());
    }
    while (!finished) co_yield engine::NextFrame;
}

void SendFriendInvitation::onAccountNotFound(const std::shared_ptr<AccountNotFound>&) {
    finish(core::ErrorInfo(404));
}

// There is no not-found handler here as there is for sending; only an update of the invitations or
// an interruption ends the wait.
engine::Routine AcceptFriendInvitation::execute() {
    const engine::Ref<PlatformProvider> provider = findProvider();
    // Kept in the body, so that it ends with the command however that ends.
    const engine::Subscription listening = listen(provider->Invitations);
    provider->AcceptFriendInvite(accountID);
    while (!finished) co_yield engine::NextFrame;
}

engine::Routine DeclineFriendInvitation::execute() {
    const engine::Ref<PlatformProvider> provider = findProvider();
    // Kept in the body, so that it ends with the command however that ends.
    const engine::Subscription listening = listen(provider->Invitations);
    provider->DeclineFriendInvite(accountID);
    while (!finished) co_yield engine::NextFrame;
}

engine::Routine RemoveFriend::execute() {
    const engine::Ref<PlatformProvider> provider = findProvider();
    // Looked up before anything is sent, because it decides which list to listen to and which
    // request to make.
    const bool isFriend = provider->Friends.GetEntryByID(accountID) != nullptr;
    InvitationEntryPtr invitation;
    for (const InvitationEntryPtr& entry : provider->Invitations.All()) {
        if (entry->To.value_or("") == accountID) {
            invitation = entry;
            break;
        }
    }
    // For anyone else nothing is sent and nothing can answer: only an interruption ends it.
    engine::Subscription listening;
    // Friendship comes first: for an account that is in both lists, the friend is removed and the
    // invitation is not cancelled.
    if (isFriend) {
        listening = listen(provider->Friends);
        provider->RemoveFriend(accountID);
    } else if (invitation) {
        listening = listen(provider->Invitations);
        provider->CancelFriendInvite(invitation->ToUsername.value_or(""), accountID);
    }
    while (!finished) co_yield engine::NextFrame;
}

}  // namespace kvr::online
