#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/concurrent_event.h"
#include "online/platform/platform_messages.h"

namespace kvr::online {

/// A list that the platform keeps for the player. Listeners may come and go on any thread; it changes, and raises
/// `OnUpdated`, on the main thread.
class PlatformData {
public:
    virtual ~PlatformData() = default;

    engine::ConcurrentEvent<> OnUpdated;
};

/// The player's friends, online ones first, then by user name.
class PlatformFriends final : public PlatformData {
public:
    /// The list itself: later changes show in it, and entries change in place.
    const std::vector<RosterEntryPtr>& All() const { return entries; }
    int OnlineFriends() const { return online; }

    void UpdateRoster(const std::shared_ptr<Roster>& roster);
    void UpdateFriends(const std::optional<std::vector<RosterEntryPtr>>& friends);
    /// A known friend takes the entry's news in place.
    void AddFriend(const RosterEntryPtr& entry);
    void RemoveFriend(const std::shared_ptr<RosterRemoval>& removal);
    RosterEntryPtr GetEntryByID(const std::string& accountID) const;
    void Clear();

private:
    void sortAndCount();

    std::vector<RosterEntryPtr> entries;
    int online = 0;
};

/// The friend invitations that the player has received and sent, by the sender's user name.
class PlatformInvitations final : public PlatformData {
public:
    const std::vector<InvitationEntryPtr>& All() const { return entries; }
    /// Those that others sent to the player; a new list each time.
    std::vector<InvitationEntryPtr> ReceivedInvitations() const;
    std::vector<InvitationEntryPtr> SentInvitations() const;

    void UpdateInvitations(const std::shared_ptr<Invitations>& invitations);
    void UpdateInvitations(const std::optional<std::vector<InvitationEntryPtr>>& invitations);
    /// A second one between the same two accounts is not added, yet still raises the event.
    void AddInvitation(const InvitationEntryPtr& entry);
    void RemoveInvitation(const std::shared_ptr<InvitationRemoval>& removal);
    /// The invitation between the player and a new friend, whichever way it went.
    void RemoveInvitation(const RosterEntryPtr& newFriend);
    InvitationEntryPtr GetInvitationByID(const std::string& from, const std::string& to) const;
    void Clear();

private:
    bool remove(const std::string& from, const std::string& to);

    std::vector<InvitationEntryPtr> entries;
};

/// The accounts that the player has blocked, in the order they came.
class PlatformBlockedAccounts final : public PlatformData {
public:
    const std::vector<BlockedAccountEntryPtr>& All() const { return entries; }

    void UpdateBlocked(const std::shared_ptr<BlockedAccounts>& blocked);
    void UpdateBlocked(const std::optional<std::vector<BlockedAccountEntryPtr>>& blocked);
    void AddBlocked(const BlockedAccountEntryPtr& entry);
    void RemoveBlocked(const std::shared_ptr<BlockedRemoval>& removal);
    BlockedAccountEntryPtr GetBlockedByID(const std::string& accountID) const;
    void Clear();

private:
    std::vector<BlockedAccountEntryPtr> entries;
};

}  // namespace kvr::online
