#include "online/platform/platform_data.h"

#include <algorithm>

namespace kvr::online {
namespace {

std::string selfID() {
    const auto self = Profile::Self();
    return self ? self->GetAccountID() : "";
}

template <class Entry>
std::vector<std::shared_ptr<Entry>> allOf(const std::optional<std::vector<std::shared_ptr<Entry>>>& given) {
    std::vector<std::shared_ptr<Entry>> kept;
    for (const auto& entry : given.value_or(std::vector<std::shared_ptr<Entry>>())) {
        if (entry) kept.push_back(entry);
    }
    return kept;
}

}  // namespace

void PlatformFriends::UpdateRoster(const std::shared_ptr<Roster>& roster) {
    UpdateFriends(roster ? roster->Friends : std::nullopt);
}

void PlatformFriends::UpdateFriends(const std::optional<std::vector<RosterEntryPtr>>& friends) {
    entries = allOf(friends);
    sortAndCount();
    OnUpdated.Raise();
}

void PlatformFriends::AddFriend(const RosterEntryPtr& entry) {
    if (!entry) return;
    if (const RosterEntryPtr known = GetEntryByID(entry->GetAccountID())) {
        known->Update(*entry);
    } else {
        entries.push_back(entry);
    }
    sortAndCount();
    OnUpdated.Raise();
}

void PlatformFriends::RemoveFriend(const std::shared_ptr<RosterRemoval>& removal) {
    const RosterEntryPtr known = GetEntryByID(removal ? removal->AccountID.value_or("") : "");
    if (!known) return;
    std::erase(entries, known);
    sortAndCount();
    OnUpdated.Raise();
}

RosterEntryPtr PlatformFriends::GetEntryByID(const std::string& accountID) const {
    const auto found =
        std::ranges::find_if(entries, [&](const auto& entry) { return entry->GetAccountID() == accountID; });
    return found == entries.end() ? nullptr : *found;
}

void PlatformFriends::Clear() {
    entries.clear();
    online = 0;
    OnUpdated.Raise();
}

void PlatformFriends::sortAndCount() {
    std::ranges::stable_sort(entries, [](const auto& a, const auto& b) { return RosterEntry::Before(*a, *b); });
    online = static_cast<int>(std::ranges::count_if(entries, [](const auto& entry) { return entry->Online(); }));
}

std::vector<InvitationEntryPtr> PlatformInvitations::ReceivedInvitations() const {
    const std::string self = selfID();
    std::vector<InvitationEntryPtr> received;
    std::ranges::copy_if(entries, std::back_inserter(received),
                         [&](const auto& entry) { return entry->From.value_or("") != self; });
    return received;
}

std::vector<InvitationEntryPtr> PlatformInvitations::SentInvitations() const {
    const std::string self = selfID();
    std::vector<InvitationEntryPtr> sent;
    std::ranges::copy_if(entries, std::back_inserter(sent),
                         [&](const auto& entry) { return entry->From.value_or("") == self; });
    return sent;
}

void PlatformInvitations::UpdateInvitations(const std::shared_ptr<Invitations>& invitations) {
    std::vector<InvitationEntryPtr> all;
    if (invitations) {
        all = allOf(invitations->ReceivedInvites);
        std::ranges::copy(allOf(invitations->SentInvites), std::back_inserter(all));
    }
    UpdateInvitations(std::optional(std::move(all)));
}

void PlatformInvitations::UpdateInvitations(const std::optional<std::vector<InvitationEntryPtr>>& invitations) {
    entries = allOf(invitations);
    std::ranges::stable_sort(entries, [](const auto& a, const auto& b) { return InvitationEntry::Before(*a, *b); });
    OnUpdated.Raise();
}

void PlatformInvitations::AddInvitation(const InvitationEntryPtr& entry) {
    if (!entry) return;
    if (!GetInvitationByID(entry->From.value_or(""), entry->To.value_or(""))) {
        entries.push_back(entry);
        std::ranges::stable_sort(entries, [](const auto& a, const auto& b) { return InvitationEntry::Before(*a, *b); });
    }
    OnUpdated.Raise();
}

void PlatformInvitations::RemoveInvitation(const std::shared_ptr<InvitationRemoval>& removal) {
    if (removal && remove(removal->From.value_or(""), removal->To.value_or(""))) OnUpdated.Raise();
}

void PlatformInvitations::RemoveInvitation(const RosterEntryPtr& newFriend) {
    if (!newFriend) return;
    const std::string self = selfID();
    const std::string other = newFriend->GetAccountID();
    if (remove(self, other) || remove(other, self)) OnUpdated.Raise();
}

InvitationEntryPtr PlatformInvitations::GetInvitationByID(const std::string& from, const std::string& to) const {
    const auto found = std::ranges::find_if(
        entries, [&](const auto& entry) { return entry->From.value_or("") == from && entry->To.value_or("") == to; });
    return found == entries.end() ? nullptr : *found;
}

void PlatformInvitations::Clear() {
    entries.clear();
    OnUpdated.Raise();
}

bool PlatformInvitations::remove(const std::string& from, const std::string& to) {
    const InvitationEntryPtr found = GetInvitationByID(from, to);
    if (found) std::erase(entries, found);
    return found != nullptr;
}

void PlatformBlockedAccounts::UpdateBlocked(const std::shared_ptr<BlockedAccounts>& blocked) {
    UpdateBlocked(blocked ? blocked->Blocked : std::nullopt);
}

void PlatformBlockedAccounts::UpdateBlocked(const std::optional<std::vector<BlockedAccountEntryPtr>>& blocked) {
    entries = allOf(blocked);
    OnUpdated.Raise();
}

void PlatformBlockedAccounts::AddBlocked(const BlockedAccountEntryPtr& entry) {
    if (!entry || GetBlockedByID(entry->AccountID.value_or(""))) return;
    entries.push_back(entry);
    OnUpdated.Raise();
}

void PlatformBlockedAccounts::RemoveBlocked(const std::shared_ptr<BlockedRemoval>& removal) {
    const BlockedAccountEntryPtr found = GetBlockedByID(removal ? removal->AccountID.value_or("") : "");
    if (!found) return;
    std::erase(entries, found);
    OnUpdated.Raise();
}

BlockedAccountEntryPtr PlatformBlockedAccounts::GetBlockedByID(const std::string& accountID) const {
    const auto found =
        std::ranges::find_if(entries, [&](const auto& entry) { return entry->AccountID.value_or("") == accountID; });
    return found == entries.end() ? nullptr : *found;
}

void PlatformBlockedAccounts::Clear() {
    entries.clear();
    OnUpdated.Raise();
}

}  // namespace kvr::online
