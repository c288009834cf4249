#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commands/base/failable.h"
#include "content/localization/label_localizers.h"
#include "core/ids/id_kinds.h"
#include "engine/animation/animator.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/scene/transform.h"
#include "online/notifications/online_status.h"
#include "online/platform/platform_provider.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::menus {

class FriendListMenuItem;

/// The common base of the friend list and the friend picker: one row for each friend shown, kept current while the
/// platform's lists change. Rows are kept in their own list, since a destroyed row stays a child until the frame ends.
class FriendListRenderer : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<FriendListRenderer>& type);

    void OnEnable() override;
    void OnDisable() override;

    /// Rebuilds the rows from the platform's lists as they stand.
    void UpdateList();
    const std::vector<engine::Ref<FriendListMenuItem>>& Rows() const { return rows; }

    engine::Ref<engine::Transform> friendsList;
    engine::Ref<FriendListMenuItem> friendTemplate;
    engine::Ref<engine::SceneObject> emptyList;
    /// Copies, compared by account: the platform refills its entries in place.
    std::vector<online::RosterEntry> hiddenFriends;
    std::optional<online::RosterEntry> highlightedFriend;
    /// Copied into the interstitial flag at each show.
    bool returnToLoginForm = true;

protected:
    /// The friends that get a row: not hidden, each once, online ones first.
    std::vector<online::RosterEntryPtr> friendsToShow() const;
    /// How many rows the list needs for the friends it shows.
    virtual int renderersCount(const std::vector<online::RosterEntryPtr>& shown) const;
    /// Fills the rows that come before the friends, from `start`; returns the next free index.
    virtual int populatePreFriendRenderers(int start) { return start; }
    engine::Routine show() override;

    engine::Ref<online::PlatformProvider> provider;

private:
    void resizeRows(int count);

    std::vector<engine::Ref<FriendListMenuItem>> rows;
    engine::Subscription friendsUpdated;
    engine::Subscription invitationsUpdated;
};

/// The signed-in player's friends, after the invitations that the player has sent and then those received.
class FriendListMenu : public FriendListRenderer {
public:
    static void Describe(engine::Type<FriendListMenu>& type);

    engine::Routine Show() override;
    void AddFriend();
    /// E-mails the friend an invitation to play.
    void InviteToGame(const std::string& accountID);
    void CopyUsernameToClipboard();

    /// The platform client code.
    std::string client;
    engine::Ref<engine::RichLabel> fullUsername;

protected:
    int renderersCount(const std::vector<online::RosterEntryPtr>& shown) const override;
    int populatePreFriendRenderers(int start) override;

private:
    engine::Routine inviteToGame(std::string accountID);
};

/// One row of a friend list: a friend, or an invitation sent or received.
class FriendListMenuItem : public engine::Component {
public:
    static void Describe(engine::Type<FriendListMenuItem>& type);

    static std::string usernameWithoutCode(const std::string& name);

    void Configure(const online::RosterEntry& friendEntry, bool highlighted);
    void ConfigureSentInvitation(const online::InvitationEntry& invitation);
    void ConfigureReceivedInvitation(const online::InvitationEntry& invitation);

    void AcceptInvite();
    void DeclineInvite();
    void RemoveFriend();
    /// Asks first, in its own words, and then removes the invitation sent to the row's account as a friend is removed.
    void WithdrawInvite();
    void InviteToGame();
    /// Asks first whether to invite to the game a friend who does not play it yet.
    void ConfirmInviteToGame();
    void CreateGameWithFriend();
    void Event_Select();

    /// An animator can take its parameters only while active, so a row hidden with its dialog catches up here.
    void OnEnable() override;

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::RichLabel> nameLabel;
    engine::Ref<online::OnlineStatusIndicator> statusIndicator;
    /// The account that the row's buttons act on.
    std::string accountID;
    std::optional<online::RosterEntry> displayedFriend;

private:
    void setBool(const std::string& name, bool value);

    std::vector<std::pair<std::string, bool>> parameters;
};

/// A plainer row that shows a friend's whole user name.
class FriendInvitationMenuItem : public engine::Component {
public:
    static void Describe(engine::Type<FriendInvitationMenuItem>& type);

    void Configure(const online::RosterEntry& friendEntry);

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::RichLabel> nameLabel;
};

/// A badge with the number of pending friend invitations, shown only while there are any.
class InvitationsCount : public engine::Component {
public:
    static void Describe(engine::Type<InvitationsCount>& type);

    void OnCreate() override;
    void OnDestroy() override;
    void UpdateCount();

    engine::Ref<engine::RichLabel> count;
    /// Counts the invitations that the player sent too.
    bool IncludeSent = false;

private:
    engine::Ref<online::PlatformProvider> platform;
    engine::Subscription updates;
};

/// Asks before a friend is removed, or an invitation sent to a player withdrawn, which the platform does alike. A
/// failed removal's error leads back to it.
class RemoveFriendConfirmation : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<RemoveFriendConfirmation>& type);

    engine::Ref<RemoveFriendConfirmation> ForAccount(const std::string& account);
    /// Asks in the words of a withdrawal, for a player who is not a friend yet.
    engine::Ref<RemoveFriendConfirmation> ForSentInvitation(const std::string& account);
    engine::Routine Show() override;
    void RemoveFriend();

    std::string accountID;
    engine::Ref<content::RichTextLocalizer> title;
    engine::Ref<content::RichTextLocalizer> question;
    engine::Ref<content::RichTextLocalizer> removeCaption;

private:
    struct Wording {
        const char* title;
        const char* question;
        const char* remove;
    };
    static constexpr Wording FriendWording{"friends.remove.title", "friends.remove.message", "friends.remove"};
    static constexpr Wording InvitationWording{"friends.withdraw.title", "friends.withdraw.message",
                                               "friends.withdraw.confirm"};

    engine::Ref<RemoveFriendConfirmation> forAccount(const std::string& account, const Wording& wording);
    engine::Routine removeFriend(std::string account);
};

/// Asks before a friend is e-mailed an invitation to play. The result of the invitation leads back to it.
class InviteToGameConfirmation : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<InviteToGameConfirmation>& type);

    engine::Ref<InviteToGameConfirmation> ForAccount(const std::string& account);
    void InviteToGame();

    std::string client;
    std::string accountID;

private:
    engine::Routine inviteToGame(std::string account);
};

/// An invitation to a game that the platform does not offer: running it fails with -1. Nothing makes one.
class InviteToGame final : public commands::FailableCommand {
public:
    InviteToGame(const core::AccountID& account, const std::string& message);

private:
    engine::Routine execute() override;
};

/// The friend list's commands for one friend, each bounded and shown under the blocking spinner.
namespace FriendRequests {

inline constexpr float Timeout = 10;

/// The platform's answer to an invitation e-mail, for a pushed error: the failure's message when it is a JSON object
/// of texts with an "error" key for a 400 or 403, else the ordinary failure.
std::string InviteFailureKey(const core::ErrorInfo& failure);
/// The text of a failure's exception, empty without one.
std::string MessageOf(const core::ErrorInfo& failure);
/// Logs an analytics event with the signed-in account as its source.
void LogFriendUpdate(const std::string& kind, const std::string& target);

}  // namespace FriendRequests

}  // namespace kvr::menus
