/*
 * Shows friends and open invitations as rows, and carries out what a row or its confirmation
 * dialogs ask for, such as accepting, removing or inviting to a game. UpdateList is the centre: it
 * runs when the list is shown and when the provider reports a change, resizes the reused rows,
 * lets a derived list fill the first ones and gives the rest to friends. A list that puts rows
 * ahead of the friends must override both the count and the filling, so that they agree. A row's
 * actions work on the account it was last configured with. Platform requests get a time limit and
 * a blocking spinner from one shared helper.
 */
#include "menus/friends/friend_list.h"

#include <algorithm>

#include "app/analytics/play_events.h"
#include "app/preferences/prefs.h"
#include "commands/failures/interruption.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/text/format.h"
#include "engine/base/exceptions.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/scene/instantiate.h"
#include "menus/account/login_form.h"
#include "menus/friends/add_friend.h"
#include "menus/friends/friend_game.h"
#include "net/account/account_provider.h"
#include "net/analytics/analytics_singleton.h"
#include "net/json/json.h"
#include "online/platform/friend_commands.h"
#include "online/platform/platform_token_requests.h"
#include "online/platform/platform_util.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/spinner.h"

namespace kvr::menus {

using namespace engine;
using app::Prefs;
using core::L::LT;

namespace {

constexpr const char* InviteLocale = "en_US";

// Entries are compared by account id because hiddenFriends and highlightedFriend hold copies, so
// addresses would not match.
bool sameAccount(const online::RosterEntry& a, const online::RosterEntry& b) {
    return a.GetAccountID() == b.GetAccountID();
}

/// Bounded, under the blocking spinner, and failed by an exception as by anything else.
commands::FailableCommandPtr bounded(const commands::FailableCommandPtr& command) {
    // The spinner is put around the command that already has its time limit, so it covers the
    // request only until that limit cuts it off.
    return command | commands::InterruptAfter(FriendRequests::Timeout) |
           ui::WithSpinner(ui::WuxSpinner::Type::Blocking);
}

// The list and the confirmation dialog both build their game invitation here, so the two use the
// same address setting and locale.
std::shared_ptr<online::SendInvitationEmail> invitationEmail(const std::string& client, const std::string& account) {
    return std::make_shared<online::SendInvitationEmail>(Prefs::Get().PlatformAuthURL.Get().value_or(""), client,
                                                         account, InviteLocale);
}

/// A row's platform command; on failure the error is pushed over the dialog that holds the row, if it is still there.
Routine runRowCommand(commands::FailableCommandPtr command, Ref<ui::DialogRenderer> list, std::string failureKey) {
    const commands::FailableCommandPtr attempt = bounded(command);
    co_yield attempt;
    if (attempt->Status().Succeeded()) co_return;
    // If the dialog was destroyed during the request, the error goes over the dialog now on top;
    // with none there, it is not shown.
    const Ref<ui::DialogRenderer> over = list ? list : ui::DialogRenderer::Top();
    if (over) over->Push<ui::ErrorDialog>()->WithMessage(LT(failureKey));
}

}  // namespace

namespace FriendRequests {

// An exception pointer can only be read by throwing it again. No exception, and one that does not
// derive from std::exception, both give an empty text.
std::string MessageOf(const core::ErrorInfo& failure) {
    if (!failure.Exception) return "";
    try {
        std::rethrow_exception(failure.Exception);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "";
    }
}

// Only codes 400 and 403 are expected to carry a JSON map whose "error" entry names the message:
// {"error":"some.key"} gives some.key. Other codes, a map without that entry and text that does
// not parse give the ordinary key.
std::string InviteFailureKey(const core::ErrorInfo& failure) {
    constexpr const char* Ordinary = "dialogmessages.invitefriend.failure";
    if (failure.Code != 400 && failure.Code != 403) return Ordinary;
    try {
        const auto texts = net::JSON::TryDeserialize<net::TextMap>(MessageOf(failure));
        if (!texts) return Ordinary;
        const auto entry = texts->find("error");
        return entry != texts->end() ? entry->second : Ordinary;
    } catch (const std::exception&) {
        // A body of another shape is no answer either.
        return Ordinary;
    }
}

// With nobody signed in the event is still logged, with an empty source.
void LogFriendUpdate(const std::string& kind, const std::string& target) {
    const auto accounts = net::AccountProvider::Find();
    const auto source = accounts ? accounts->SignedInAccountID() : std::nullopt;
    net::AnalyticsSingleton::getManager().logAnalyticsMessage(
        std::make_shared<app::AnalyticsFriendUpdate>(kind, source ? source->ToString() : "", target));
}

}  // namespace FriendRequests

void FriendListRenderer::Describe(Type<FriendListRenderer>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("friendsList", &FriendListRenderer::friendsList)
        .Field("friendTemplate", &FriendListRenderer::friendTemplate)
        .Field("emptyList", &FriendListRenderer::emptyList)
        .Field("returnToLoginForm", &FriendListRenderer::returnToLoginForm);
}

// The provider is looked up again each time the list is enabled. Without one there are no
// subscriptions, and the list stays empty of friends.
void FriendListRenderer::OnEnable() {
    DialogRenderer::OnEnable();
    provider = core::Finder::TryFind<online::PlatformProvider>();
    if (!provider) return;
    friendsUpdated = provider->Friends.OnUpdated.Subscribe([this] { UpdateList(); });
    invitationsUpdated = provider->Invitations.OnUpdated.Subscribe([this] { UpdateList(); });
}

void FriendListRenderer::OnDisable() {
    // The callbacks hold a plain this, so the subscriptions are dropped here to keep updates from
    // reaching a disabled list.
    friendsUpdated = {};
    invitationsUpdated = {};
    DialogRenderer::OnDisable();
}

Routine FriendListRenderer::show() {
    isInterstitial = returnToLoginForm;
    UpdateList();
    co_return;
}

// Leaves out null entries, hidden friends and repeated accounts; of a repeated account the first
// entry is kept.
std::vector<online::RosterEntryPtr> FriendListRenderer::friendsToShow() const {
    std::vector<online::RosterEntryPtr> shown;
    if (!provider) return shown;
    for (const online::RosterEntryPtr& entry : provider->Friends.All()) {
        if (!entry) continue;
        const auto matches = [&](const online::RosterEntry& other) { return sameAccount(*entry, other); };
        if (std::ranges::any_of(hiddenFriends, matches)) continue;
        if (std::ranges::any_of(shown, [&](const auto& kept) { return matches(*kept); })) continue;
        shown.push_back(entry);
    }
    // Online friends come first, and the stable sort keeps the provider's order within each group:
    // A offline, B online, C offline, D online becomes B, D, A, C.
    std::ranges::stable_sort(shown, [](const auto& a, const auto& b) { return a->Online() && !b->Online(); });
    return shown;
}

// The number of rows UpdateList makes ready. An override must add the rows that its
// populatePreFriendRenderers will use.
int FriendListRenderer::renderersCount(const std::vector<online::RosterEntryPtr>& shown) const {
    return static_cast<int>(shown.size());
}

// Rows are removed and added at the end, so the others keep their objects. Without a template or a
// container the list cannot grow, and fewer rows than count may remain.
void FriendListRenderer::resizeRows(int count) {
    while (static_cast<int>(rows.size()) > count) {
        // The whole scene object is destroyed, since removing only the component would leave the
        // row on screen.
        if (rows.back()) Destroy(Ref<Object>(&rows.back()->sceneObject()));
        rows.pop_back();
    }
    while (static_cast<int>(rows.size()) < count && friendTemplate && friendsList) {
        const Ref<FriendListMenuItem> row = Instantiate(friendTemplate, friendsList);
        // The copy is activated explicitly, because the template may itself be inactive.
        row->sceneObject().SetActive(true);
        rows.push_back(row);
    }
}

// Fills rows from the top. With two invitations and three friends in the friend menu there are
// five rows: the invitations take 0 and 1, and the friends 2 to 4.
void FriendListRenderer::UpdateList() {
    // Rows destroyed elsewhere are removed first, so that the code below can use each remaining
    // one without a null test.
    std::erase_if(rows, [](const Ref<FriendListMenuItem>& row) { return !row; });
    const std::vector<online::RosterEntryPtr> shown = friendsToShow();
    resizeRows(renderersCount(shown));
    int index = populatePreFriendRenderers(0);
    for (const online::RosterEntryPtr& entry : shown) {
        // resizeRows may have provided fewer rows than asked for; the friends left over are then
        // not shown.
        if (index >= static_cast<int>(rows.size())) break;
        rows[index]->Configure(*entry, highlightedFriend && sameAccount(*entry, *highlightedFriend));
        ++index;
    }
    // index counts the invitation rows too, so the empty notice appears only when no row at all
    // was filled.
    if (emptyList) emptyList->SetActive(index == 0);
}

void FriendListMenu::Describe(Type<FriendListMenu>& type) {
    type.Base<FriendListRenderer>()
        .Field("client", &FriendListMenu::client)
        .Field("fullUsername", &FriendListMenu::fullUsername)
        .Operation("AddFriend", &FriendListMenu::AddFriend)
        .Operation("InviteToGame", &FriendListMenu::InviteToGame)
        .Operation("CopyUsernameToClipboard", &FriendListMenu::CopyUsernameToClipboard);
}

// Not a coroutine itself: the label is set at once, and the base class's routine is returned to be
// run. The name is read from the preferences at each showing, for example "ann" and "1234" as
// "ann+1234".
Routine FriendListMenu::Show() {
    if (fullUsername) {
        const Prefs& prefs = Prefs::Get();
        fullUsername->text =
            prefs.RememberedScreenname.Get().value_or("") + "+" + prefs.RememberedScreennameID.Get().value_or("");
    }
    return FriendListRenderer::Show();
}

// Makes room for the invitations that come ahead of the friends; without it the last friends would
// find no row.
int FriendListMenu::renderersCount(const std::vector<online::RosterEntryPtr>& shown) const {
    const int invitations = provider ? static_cast<int>(provider->Invitations.All().size()) : 0;
    return static_cast<int>(shown.size()) + invitations;
}

// Sent invitations come first, then received ones. The result is the next free row, where
// UpdateList goes on with the friends. A null invitation does not advance the index, so it leaves
// no gap.
int FriendListMenu::populatePreFriendRenderers(int start) {
    if (!provider) return start;
    int index = start;
    const auto& rows = Rows();
    for (const auto& invitation : provider->Invitations.SentInvitations()) {
        if (index >= static_cast<int>(rows.size())) return index;
        if (invitation) rows[index++]->ConfigureSentInvitation(*invitation);
    }
    for (const auto& invitation : provider->Invitations.ReceivedInvitations()) {
        if (index >= static_cast<int>(rows.size())) return index;
        if (invitation) rows[index++]->ConfigureReceivedInvitation(*invitation);
    }
    return index;
}

void FriendListMenu::AddFriend() {
    Goto<AddFriendDialog>();
}

void FriendListMenu::InviteToGame(const std::string& accountID) {
    StartRoutine(inviteToGame(accountID));
}

// The id is taken by value because it comes from a row, which a list update may reconfigure or
// destroy while the request is running.
Routine FriendListMenu::inviteToGame(std::string accountID) {
    const commands::FailableCommandPtr attempt = bounded(invitationEmail(client, accountID));
    co_yield attempt;
    if (attempt->Status().Succeeded()) {
        Push<ui::OkDialog>()->WithMessage(LT("dialogmessages.invitefriend.success"), LT("success"));
        co_return;
    }
    // The key may come from the server's answer, so unlike the fixed keys elsewhere it depends on
    // the failure.
    Push<ui::ErrorDialog>()->WithMessage(LT(FriendRequests::InviteFailureKey(attempt->Status())));
}

void FriendListMenu::CopyUsernameToClipboard() {
    if (fullUsername) Application::SetClipboardText(fullUsername->text);
}

void FriendListMenuItem::Describe(Type<FriendListMenuItem>& type) {
    type.Base<Component>()
        .Field("animator", &FriendListMenuItem::animator)
        .Field("nameLabel", &FriendListMenuItem::nameLabel)
        .Field("statusIndicator", &FriendListMenuItem::statusIndicator)
        .Operation("AcceptInvite", &FriendListMenuItem::AcceptInvite)
        .Operation("DeclineInvite", &FriendListMenuItem::DeclineInvite)
        .Operation("RemoveFriend", &FriendListMenuItem::RemoveFriend)
        .Operation("WithdrawInvite", &FriendListMenuItem::WithdrawInvite)
        .Operation("InviteToGame", &FriendListMenuItem::InviteToGame)
        .Operation("ConfirmInviteToGame", &FriendListMenuItem::ConfirmInviteToGame)
        .Operation("CreateGameWithFriend", &FriendListMenuItem::CreateGameWithFriend)
        .Operation("Event_Select", &FriendListMenuItem::Event_Select);
}

std::string FriendListMenuItem::usernameWithoutCode(const std::string& name) {
    return online::PlatformUtil::StripFriendCode(name);
}

// Each value is remembered, once per name, even when the animator is inactive and cannot take it
// yet. OnEnable applies the remembered values later, so set the row's flags through here and not
// on the animator directly.
void FriendListMenuItem::setBool(const std::string& name, bool value) {
    const auto kept = std::ranges::find(parameters, name, &std::pair<std::string, bool>::first);
    if (kept != parameters.end()) {
        kept->second = value;
    } else {
        parameters.emplace_back(name, value);
    }
    if (animator && animator->sceneObject().ActiveInHierarchy()) animator->SetBool(name, value);
}

// Applies the latest value of each flag, including those set while the animator was inactive.
void FriendListMenuItem::OnEnable() {
    if (!animator || !animator->sceneObject().ActiveInHierarchy()) return;
    for (const auto& [name, value] : parameters) animator->SetBool(name, value);
}

// Rows are reused, so both invitation flags are cleared here: the row may have shown an invitation
// before.
void FriendListMenuItem::Configure(const online::RosterEntry& friendEntry, bool highlighted) {
    setBool("Online", friendEntry.Online());
    setBool("DoesntOwnGame", !friendEntry.PlaysThisGame);
    setBool("Invitation", false);
    setBool("SentInvitation", false);
    setBool("Highlighted", highlighted);
    if (statusIndicator) statusIndicator->SetStatus(friendEntry.Online());
    if (nameLabel) nameLabel->text = usernameWithoutCode(friendEntry.GetUsername());
    accountID = friendEntry.GetAccountID();
    // Keeps a copy for Event_Select and CreateGameWithFriend, which need the whole entry and not
    // just the id.
    displayedFriend = friendEntry;
}

void FriendListMenuItem::ConfigureSentInvitation(const online::InvitationEntry& invitation) {
    setBool("SentInvitation", true);
    setBool("Invitation", false);
    if (statusIndicator) statusIndicator->Hide();
    if (nameLabel) {
        nameLabel->text = LT("friends.waitingForAcceptance", usernameWithoutCode(invitation.ToUsername.value_or("")));
    }
    // For a sent invitation the row stands for the person invited, and WithdrawInvite acts on that
    // account.
    accountID = invitation.To.value_or("");
    // Without a friend entry, selecting the row or creating a game from it does nothing, even if
    // the reused row showed a friend before.
    displayedFriend.reset();
}

void FriendListMenuItem::ConfigureReceivedInvitation(const online::InvitationEntry& invitation) {
    setBool("SentInvitation", false);
    setBool("Invitation", true);
    if (statusIndicator) statusIndicator->Hide();
    if (nameLabel)
        nameLabel->text = LT("friend.request.from", usernameWithoutCode(invitation.FromUsername.value_or("")));
    // Here the account is the sender's, the one that AcceptInvite and DeclineInvite answer.
    accountID = invitation.From.value_or("");
    displayedFriend.reset();
}

void FriendListMenuItem::AcceptInvite() {
    FriendRequests::LogFriendUpdate("FriendInvite", accountID);
    // The dialog is looked up now and handed over, because the row may be destroyed by a list
    // update before the answer arrives.
    commands::CommandUtil::Execute(runRowCommand(std::make_shared<online::AcceptFriendInvitation>(accountID),
                                                 sceneObject().GetComponentInParent<ui::DialogRenderer>(),
                                                 "dialogmessages.acceptfriend.failure"));
}

void FriendListMenuItem::DeclineInvite() {
    FriendRequests::LogFriendUpdate("FriendInviteDeclined", accountID);
    commands::CommandUtil::Execute(runRowCommand(std::make_shared<online::DeclineFriendInvitation>(accountID),
                                                 sceneObject().GetComponentInParent<ui::DialogRenderer>(),
                                                 "dialogmessages.declinefriend.failure"));
}

void FriendListMenuItem::RemoveFriend() {
    const auto dialog = sceneObject().GetComponentInParent<ui::DialogRenderer>();
    if (!dialog) return;
    dialog->Goto<RemoveFriendConfirmation>()->ForAccount(accountID);
}

// Uses the same dialog and the same request as RemoveFriend; only the wording differs.
void FriendListMenuItem::WithdrawInvite() {
    const auto dialog = sceneObject().GetComponentInParent<ui::DialogRenderer>();
    if (!dialog) return;
    dialog->Goto<RemoveFriendConfirmation>()->ForSentInvitation(accountID);
}

void FriendListMenuItem::InviteToGame() {
    // Does nothing in a list of another kind, such as the picker, since only FriendListMenu can
    // send the invitation.
    if (const auto list = sceneObject().GetComponentInParent<FriendListMenu>()) list->InviteToGame(accountID);
}

void FriendListMenuItem::ConfirmInviteToGame() {
    // Over the list, which stays beneath for whatever the answer is.
    const auto dialog = sceneObject().GetComponentInParent<ui::DialogRenderer>();
    if (dialog) dialog->Push<InviteToGameConfirmation>()->ForAccount(accountID);
}

void FriendListMenuItem::CreateGameWithFriend() {
    if (!displayedFriend) return;
    const auto game = core::Finder::FindOrThrow<CreateFriendGame>();
    // The friend takes the first of three slots, which also enables the create button, so the
    // player can send at once or add two more.
    game->Init({displayedFriend, std::nullopt, std::nullopt});
    // A dialog shown over the list, such as the answer to a game invitation, hands the top back to the list once it
    // hides, so the top is the list whenever one of its rows can be tapped.
    if (const auto top = ui::DialogRenderer::Top()) top->Goto<LoginForm>()->ThenContinueTo(game);
}

// Acts only inside the picker; in the ordinary friend list a tap on the row finds no
// FriendSelectMenu and is ignored.
void FriendListMenuItem::Event_Select() {
    const auto picker = sceneObject().GetComponentInParent<FriendSelectMenu>();
    if (picker && displayedFriend) picker->SelectEntry(*displayedFriend);
}

void FriendInvitationMenuItem::Describe(Type<FriendInvitationMenuItem>& type) {
    type.Base<Component>()
        .Field("animator", &FriendInvitationMenuItem::animator)
        .Field("nameLabel", &FriendInvitationMenuItem::nameLabel);
}

void FriendInvitationMenuItem::Configure(const online::RosterEntry& friendEntry) {
    if (animator) animator->SetBool("Online", friendEntry.Online());
    if (nameLabel) nameLabel->text = friendEntry.GetUsername();
    // Names the scene object after its content, for example "ann+1234 (Online)". The name keeps
    // the friend code that FriendListMenuItem strips from its label.
    sceneObject().SetName(friendEntry.GetUsername() + " (" + (friendEntry.Online() ? "Online" : "Offline") + ")");
}

void InvitationsCount::Describe(Type<InvitationsCount>& type) {
    type.Base<Component>()
        .Field("count", &InvitationsCount::count)
        .Field("IncludeSent", &InvitationsCount::IncludeSent)
        .Operation("UpdateCount", &InvitationsCount::UpdateCount);
}

// The subscription lasts from creation to destruction, not from enable to disable: UpdateCount
// deactivates this very object at zero, and must still be called for the count to return.
void InvitationsCount::OnCreate() {
    platform = core::Finder::TryFind<online::PlatformProvider>();
    if (platform) updates = platform->Invitations.OnUpdated.Subscribe([this] { UpdateCount(); });
    // Called without a platform as well, so that the object hides when there is nothing to count.
    UpdateCount();
}

void InvitationsCount::OnDestroy() {
    updates = {};
}

void InvitationsCount::UpdateCount() {
    std::size_t pending = 0;
    // While disconnected the count stays zero, whatever invitations the provider still holds.
    if (platform && platform->Connected()) {
        pending = IncludeSent ? platform->Invitations.All().size() : platform->Invitations.ReceivedInvitations().size();
    }
    sceneObject().SetActive(pending > 0);
    if (count) count->text = std::to_string(pending);
}

void RemoveFriendConfirmation::Describe(Type<RemoveFriendConfirmation>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("accountID", &RemoveFriendConfirmation::accountID)
        .Field("title", &RemoveFriendConfirmation::title)
        .Field("question", &RemoveFriendConfirmation::question)
        .Field("removeCaption", &RemoveFriendConfirmation::removeCaption)
        .Operation("RemoveFriend", &RemoveFriendConfirmation::RemoveFriend);
}

Ref<RemoveFriendConfirmation> RemoveFriendConfirmation::ForAccount(const std::string& account) {
    return forAccount(account, FriendWording);
}

Ref<RemoveFriendConfirmation> RemoveFriendConfirmation::ForSentInvitation(const std::string& account) {
    return forAccount(account, InvitationWording);
}

// Sets both the account to act on and the matching texts, so one dialog serves friends and sent
// invitations. It returns itself so that callers can chain it to Goto. Each label is optional.
Ref<RemoveFriendConfirmation> RemoveFriendConfirmation::forAccount(const std::string& account, const Wording& wording) {
    accountID = account;
    if (title) title->SetLocKey(wording.title);
    if (question) question->SetLocKey(wording.question);
    if (removeCaption) removeCaption->SetLocKey(wording.remove);
    return this;
}

Routine RemoveFriendConfirmation::Show() {
    co_yield DialogRenderer::Show();
    isModal = true;
}

void RemoveFriendConfirmation::RemoveFriend() {
    // The id is passed as a copy, so a later forAccount on this shared dialog cannot change which
    // account a running request removes.
    StartRoutine(removeFriend(accountID));
}

Routine RemoveFriendConfirmation::removeFriend(std::string account) {
    // Recorded before the request, and under the same name for a withdrawn invitation, since both
    // come through here.
    FriendRequests::LogFriendUpdate("FriendRemoved", account);
    const commands::FailableCommandPtr attempt = bounded(std::make_shared<online::RemoveFriend>(account));
    co_yield attempt;
    if (attempt->Status().Succeeded()) {
        GoBack();
        co_return;
    }
    // Going back from the error asks again. Its OK goes on to the list, past this question, where an OK without a
    // dialog to continue to would hide the error and leave nothing shown.
    const auto error = Goto<ui::ErrorDialog>();
    error->WithMessage(LT("dialogmessages.removefriend.failure"));
    // The second test keeps the error's OK from leading back to this same question.
    if (returnTo && returnTo != this) error->ThenContinueTo(returnTo);
}

void InviteToGameConfirmation::Describe(Type<InviteToGameConfirmation>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("client", &InviteToGameConfirmation::client)
        .Field("accountID", &InviteToGameConfirmation::accountID)
        .Operation("InviteToGame", &InviteToGameConfirmation::InviteToGame);
}

Ref<InviteToGameConfirmation> InviteToGameConfirmation::ForAccount(const std::string& account) {
    accountID = account;
    return this;
}

void InviteToGameConfirmation::InviteToGame() {
    // As with removal, the running request gets its own copy of the account.
    StartRoutine(inviteToGame(accountID));
}

Routine InviteToGameConfirmation::inviteToGame(std::string account) {
    const commands::FailableCommandPtr attempt = bounded(invitationEmail(client, account));
    co_yield attempt;
    // Copied once, because both the choice of dialog and the error text below depend on it.
    const core::ErrorInfo outcome = attempt->Status();
    // Going back from the result asks again. Its OK goes on to the list, past this question, where an OK without a
    // dialog to continue to would hide the result and leave nothing shown.
    const auto thenTheList = [this](ui::ConfirmDialog& result) {
        if (returnTo && returnTo != this) result.ThenContinueTo(returnTo);
    };
    if (outcome.Succeeded()) {
        const auto done = Goto<ui::OkDialog>();
        done->WithMessage(LT("dialogmessages.invitetogame.success"), LT("success"));
        thenTheList(*done);
        co_return;
    }
    // Only code 403 shows the text carried by the failure, localized if needed. Others, such as
    // 500, get the general message.
    const std::string message = outcome.Code == 403 ? core::L::LocalizeIfNeeded(FriendRequests::MessageOf(outcome))
                                                    : LT("dialogmessages.invitetogame.failure");
    const auto error = Goto<ui::ErrorDialog>();
    error->WithMessage(message);
    thenTheList(*error);
}

InviteToGame::InviteToGame(const core::AccountID& /*account*/, const std::string& /*message*/) {}

Routine InviteToGame::execute() {
    Log::Error("Inviting a friend to a game is not implemented");
    status = core::ErrorInfo(NotImplementedException("Inviting a friend to a game is not implemented"));
    co_return;
}

}  // namespace kvr::menus
