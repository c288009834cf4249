/*
 * Sends a friend invitation from a typed e-mail address or screen name, and makes a scrolling list
 * settle on whole rows. The dialog checks its text frame by frame to switch the send button, then
 * hands a copy to a command and is called back to clear the input. The command puts a time limit
 * on the request and one spinner around both the request and its result dialog. The snapping
 * component shares no state with the dialog: it keeps one rest position for each child of the
 * content and moves to the nearest when the pointer is released.
 */
#include "menus/friends/add_friend.h"

#include <cmath>
#include <limits>

#include "commands/failures/interruption.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/text/strings.h"
#include "engine/time/time.h"
#include "menus/friends/friend_list.h"
#include "online/platform/friend_commands.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/spinner.h"

namespace kvr::menus {

using namespace engine;
using core::L::LT;

void AddFriendDialog::Describe(Type<AddFriendDialog>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("emailOrScreenname", &AddFriendDialog::emailOrScreenname)
        .Field("addFriend", &AddFriendDialog::addFriend)
        .Field("emailRegex", &AddFriendDialog::emailRegex)
        .Field("screenNameRegex", &AddFriendDialog::screenNameRegex)
        .Operation("AddFriend", &AddFriendDialog::AddFriend)
        .Operation("Back", &AddFriendDialog::Back)
        .Operation("Reset", &AddFriendDialog::Reset);
}

// The text is cleared before the base class shows the dialog, so the last entry does not appear
// again.
Routine AddFriendDialog::Show() {
    Reset();
    co_yield DialogRenderer::Show();
    isModal = true;
}

bool AddFriendDialog::isValid(const std::string& text) const {
    return core::Strings::Matches(text, emailRegex) || core::Strings::Matches(text, screenNameRegex);
}

void AddFriendDialog::OnFrame() {
    if (!Visible() || !emailOrScreenname || !addFriend) return;
    // The patterns run only when the text has changed: a pasted address may be long.
    const std::string& text = emailOrScreenname->Text();
    // checkedText starts without a value, which differs even from an empty string, so the first
    // check sets the button too.
    if (checkedText == text) return;
    checkedText = text;
    addFriend->SetInteractable(isValid(text));
}

void AddFriendDialog::AddFriend() {
    const std::string text = emailOrScreenname ? emailOrScreenname->Text() : "";
    // The callback tests its Ref because the dialog may be gone when the request ends.
    commands::CommandUtil::Execute(std::make_shared<SendFriendInvitationUIFlow>(text, [self = Ref(this)] {
        if (self) self->Reset();
    }));
}

void AddFriendDialog::Reset() {
    if (emailOrScreenname) emailOrScreenname->SetText("");
}

// In the initialisers the name means the parameter, so nameForAnalytics copies the plain string.
// Having a value in emailOrScreenname is what later makes inviteAndReport invite by text and not
// by account.
SendFriendInvitationUIFlow::SendFriendInvitationUIFlow(std::string emailOrScreenname, std::function<void()> onSuccess)
    : emailOrScreenname(emailOrScreenname), nameForAnalytics(emailOrScreenname), OnSuccess(std::move(onSuccess)) {}

SendFriendInvitationUIFlow::SendFriendInvitationUIFlow(core::AccountID account, std::function<void()> onSuccess)
    : nameForAnalytics(account.ToString()), inviteAccountID(account), OnSuccess(std::move(onSuccess)) {}

Routine SendFriendInvitationUIFlow::execute() {
    // Logged before the request goes out, so failed invitations are recorded as well.
    FriendRequests::LogFriendUpdate("FriendAdded", nameForAnalytics);
    // The spinner stays until the result dialog is up, so that nothing can be pressed in between.
    co_yield SequencePtr(inviteAndReport()) | ui::WithSpinner(ui::WuxSpinner::Type::Blocking);
}

Routine SendFriendInvitationUIFlow::inviteAndReport() {
    const std::shared_ptr<online::SendFriendInvitation> invitation =
        emailOrScreenname ? std::make_shared<online::SendFriendInvitation>(*emailOrScreenname)
                          : std::make_shared<online::SendFriendInvitation>(inviteAccountID.value_or(core::AccountID()));
    const commands::FailableCommandPtr attempt = invitation | commands::InterruptAfter(Timeout);
    co_yield attempt;
    const core::ErrorInfo outcome = attempt->Status();
    if (outcome.Succeeded()) {
        const auto dialog = core::Finder::FindOrThrow<ui::OkDialog>();
        dialog->WithMessage(LT("friends.invitationSent"), LT(successTitleLocKey));
        co_yield dialog->ShowOnStack();
    } else {
        const auto dialog = core::Finder::FindOrThrow<ui::ErrorDialog>();
        dialog->WithMessage(LT(outcome.Code == 404 ? "dialogmessages.addfriend.accountnotfound"
                                                   : "dialogmessages.addfriend.invitefailure"));
        co_yield dialog->ShowOnStack();
    }
    if (OnSuccess) OnSuccess();
}

void ScrollRectElementSnap::Describe(Type<ScrollRectElementSnap>& type) {
    type.Base<Component>()
        .Field("stepSize", &ScrollRectElementSnap::stepSize)
        .Field("content", &ScrollRectElementSnap::content)
        .Field("lerpTime", &ScrollRectElementSnap::lerpTime);
}

void ScrollRectElementSnap::OnStart() {
    rect = GetComponent<ScrollView>();
}

// The points are rebuilt only when the number of children changes. Three children with a stepSize
// of 80 give 0, 80 and 160.
void ScrollRectElementSnap::OnFrame() {
    if (!content || static_cast<int>(points.size()) == content->ChildCount()) return;
    points.clear();
    for (int i = 0; i < content->ChildCount(); ++i) points.push_back(stepSize * static_cast<float>(i));
}

void ScrollRectElementSnap::OnPointerUp(PointerEventData& /*event*/) {
    if (points.empty() || !content) return;
    // An earlier snap is stopped first, or two routines would move the content at once.
    if (snapping) snapping->Stop();
    const float position = content->AnchoredPosition().y;
    float best = points.front();
    for (const float point : points) {
        // The strict comparison keeps the earlier point on a tie. With points 0, 80 and 160,
        // position 100 snaps to 80, and position 40 stays with 0.
        if (std::abs(point - position) < std::abs(best - position)) best = point;
    }
    snapping = StartRoutine(LerpTo(best));
}

Routine ScrollRectElementSnap::LerpTo(float target) {
    if (!content) co_return;
    // Left-over scroll speed would pull against the movement below.
    if (rect) rect->velocity = Vector2(0);
    const float start = content->AnchoredPosition().y;
    const auto arrived = [target](float y) {
        // The tolerance grows with the target, about 0.00008 for 80. For target 0 only the tiny
        // floor remains, which in effect asks for exact equality.
        const float tolerance = std::max(std::abs(target) * 1e-6F, std::numeric_limits<float>::denorm_min() * 8);
        return std::abs(y - target) <= tolerance;
    };
    float timer = 0;
    while (content && !arrived(content->AnchoredPosition().y)) {
        timer += Time::Delta();
        // The share is capped at 1 so the content cannot overshoot. From 100 to 80 with a lerpTime
        // of 0.1, a timer of 0.05 gives 0.5 and position 90. A lerpTime of zero or less jumps in
        // one step and avoids the division.
        const float share = lerpTime > 0 ? std::min(1.0F, timer / lerpTime) : 1.0F;
        content->SetAnchoredPosition({content->AnchoredPosition().x, start + (target - start) * share});
        if (arrived(content->AnchoredPosition().y)) break;
        co_yield NextFrame;
    }
}

Routine ScrollRectElementSnap::LerpToRow(Ref<Transform> row) {
    const int index = row ? row->SiblingIndex() : 0;
    // A missing row counts as index 0, and an index without a point goes to position 0.
    const float target = index >= 0 && index < static_cast<int>(points.size()) ? points[index] : 0;
    co_yield LerpTo(target);
}

}  // namespace kvr::menus
