/*
 * Checks how a player's online status follows session messages, how the status indicator reflects
 * what it is told, and how the invitation responder reports changes. The monitor tests push join
 * and leave messages through a session provider by hand, then compare the monitor's answer with
 * the events it raised. The indicator test builds a one-child scene from JSON, and the responder
 * test edits the provider's invitation list directly.
 */
#include "online/notifications/online_status.h"
#include "net/session/session_provider.h"
#include "online/platform/platform_data_responders.h"
#include "support/net/session_test.h"
#include "support/online/platform_test.h"

namespace kvr::testing {
namespace {

using namespace online;
using Status = PlayerOnlineStatusMonitor::Status;

class OnlineStatus : public CommandTest {
protected:
    OnlineStatus() { RegisterOnlineTypes(); }

    // T needs gameSessionID and playerAccountID, which the join and leave messages share. The
    // account number passes through GuidText, so Message(1) speaks of the same player as an ID
    // created from GuidText(1).
    template <class T>
    std::shared_ptr<T> Message(int account) {
        auto message = std::make_shared<T>();
        message->gameSessionID = "s";
        message->playerAccountID = core::AccountID::CreateID(GuidText(account));
        return message;
    }
};

TEST_F(OnlineStatus, FollowsPlayersThroughTheirJoinsAndLeaves) {
    const auto sessions = Add<net::SessionProvider>();
    const auto monitor = Add<PlayerOnlineStatusMonitor>();
    std::vector<std::pair<std::string, Status>> changes;
    monitor->OnStatusChanged.Add(
        monitor.Get(), [&](const core::AccountID& id, Status status) { changes.emplace_back(id.ToString(), status); });
    const core::AccountID one = core::AccountID::CreateID(GuidText(1));
    EXPECT_EQ(monitor->GetStatus(one), Status::Offline);
    sessions->DispatchOfflineMessage(Message<net::GameSessionJoined>(1));
    EXPECT_EQ(monitor->GetStatus(one), Status::Online);
    sessions->DispatchOfflineMessage(Message<net::GameSessionLeft>(1));
    EXPECT_EQ(monitor->GetStatus(one), Status::Offline);
    EXPECT_THAT(changes, ::testing::ElementsAre(std::pair(GuidText(1), Status::Online),
                                                std::pair(GuidText(1), Status::Offline)));
}

// The order of the two Adds is the point: the monitor arrives before there is a provider, so the
// join never reaches it. With the provider added first, as in the test above, the same message
// turns the player online.
TEST_F(OnlineStatus, HearsNothingWithoutASessionProvider) {
    const auto monitor = Add<PlayerOnlineStatusMonitor>();
    const auto sessions = Add<net::SessionProvider>();
    sessions->DispatchOfflineMessage(Message<net::GameSessionJoined>(1));
    EXPECT_EQ(monitor->GetStatus(core::AccountID::CreateID(GuidText(1))), Status::Offline);
    Logged::Take("Dropping unhandled event");
}

// The object starts inactive in the JSON, so SetStatus(true) has two things to do: activate the
// object and set the animator's bool.
TEST_F(OnlineStatus, IndicatorShowsItselfBeforeSettingItsState) {
    const auto root =
        Build(R"({"children": [{"name": "Dot", "active": false, "OnlineStatusIndicator": {"animator": "."},
        "Animator": {"controller": {"type": "AnimatorController", "inputs": [["IsOnline"]],
                                    "layers": [{"states": [{"name": "Off"}]}]}}}]})");
    const auto indicator = root->transform().Child(0).sceneObject().GetComponent<OnlineStatusIndicator>();
    ASSERT_TRUE(indicator);
    indicator->SetStatus(true);
    EXPECT_TRUE(indicator->sceneObject().ActiveSelf());
    EXPECT_TRUE(indicator->GetComponent<engine::Animator>()->GetBool("IsOnline"));
    indicator->Hide();
    EXPECT_FALSE(indicator->sceneObject().ActiveSelf());
    indicator->Show();
    indicator->SetStatus(false);
    EXPECT_FALSE(indicator->GetComponent<engine::Animator>()->GetBool("IsOnline"));
}

class Responders : public PlatformTest {};

TEST_F(Responders, TellWhetherInvitationsHaveBeenReceivedWhileEnabled) {
    const auto responder = Add<FriendInvitationResponder>();
    std::vector<bool> told;
    responder->OnReceivedInvitesChanged.Add(responder.Get(), [&](bool received) { told.push_back(received); });
    const auto invitation = [](const std::string& from) {
        auto entry = std::make_shared<InvitationEntry>();
        entry->From = from;
        entry->To = "z";
        return entry;
    };
    // The token's own account sends this one, so it does not count as received. The list changes
    // three times while the responder is enabled: Ada's own invitation tells false, the one from
    // "b" tells true, and Clear tells false again. The last addition comes after disabling and
    // must add no fourth value.
    provider->Invitations.AddInvitation(invitation(AdaToken()->GetAccountID()));
    provider->Invitations.AddInvitation(invitation("b"));
    provider->Invitations.Clear();
    responder->SetEnabled(false);
    provider->Invitations.AddInvitation(invitation("b"));
    EXPECT_THAT(told, ::testing::ElementsAre(false, true, false));
}

}  // namespace
}  // namespace kvr::testing
