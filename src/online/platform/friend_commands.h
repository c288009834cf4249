#pragma once

#include <optional>
#include <string>

#include "commands/base/failable.h"
#include "commands/failures/interruption.h"
#include "core/ids/id_kinds.h"
#include "engine/base/event.h"
#include "online/platform/platform_provider.h"

namespace kvr::online {

/// A friend request that ends at the next update of the list that answers it; "any update" is the answer. There is
/// no time limit: an interruption gives 408, and it stops listening however it ends.
class FriendCommand : public commands::FailableCommand, public commands::IReceivesInterrupt {
public:
    void Interrupted() override;

protected:
    /// Finishes with success at the list's next update, for as long as the answer is kept.
    engine::Subscription listen(PlatformData& list);
    void finish(core::ErrorInfo outcome);

    bool finished = false;
};

class SendFriendInvitation final : public FriendCommand {
public:
    /// An e-mail address or a screen name.
    explicit SendFriendInvitation(std::string emailOrScreenname);
    explicit SendFriendInvitation(core::AccountID inviteeAccountID);

private:
    engine::Routine execute() override;
    void onAccountNotFound(const std::shared_ptr<AccountNotFound>& message);

    std::optional<std::string> emailOrScreenname;
    std::optional<core::AccountID> inviteeAccountID;
    engine::Ref<PlatformProvider> provider;
};

class AcceptFriendInvitation final : public FriendCommand {
public:
    explicit AcceptFriendInvitation(std::string accountID) : accountID(std::move(accountID)) {}

private:
    engine::Routine execute() override;

    std::string accountID;
};

class DeclineFriendInvitation final : public FriendCommand {
public:
    explicit DeclineFriendInvitation(std::string accountID) : accountID(std::move(accountID)) {}

private:
    engine::Routine execute() override;

    std::string accountID;
};

/// Removes a friend, or withdraws the invitation sent to the account. For anyone else it sends nothing, and ends
/// only when interrupted.
class RemoveFriend final : public FriendCommand {
public:
    explicit RemoveFriend(std::string accountID) : accountID(std::move(accountID)) {}

private:
    engine::Routine execute() override;

    std::string accountID;
};

}  // namespace kvr::online
