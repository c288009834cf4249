/*
 * Runs the friend commands against a test peer and checks the JSON frame each one sends and what
 * ends it. A command finishes with the next update of the list it concerns or with a report that
 * the account is unknown; failing both, the bound put around it interrupts it with status 408. Run
 * starts a command, waits for its frame, delivers the given answer and steps until the command is
 * done.
 */
#include "commands/commands.h"
#include "online/platform/friend_commands.h"
#include "support/online/platform_test.h"

namespace kvr::testing {
namespace {

using namespace online;

class FriendCommands : public PlatformTest {
protected:
    void SetUp() override {
        SignIn();
        // Signing in sends two frames. Left in the mailbox, they would be taken for the frame of
        // the first command.
        peer.received.Take();
        peer.received.Take();
    }

    /// Runs the command under the menus' bound of ten seconds, and hands the answer over once it has been sent.
    core::ErrorInfo Run(const std::shared_ptr<FriendCommand>& command, const std::string& answer = "") {
        // The bound wraps the command, and it is the wrapper that runs. The status is read from
        // the inner command, which is where the interruption shows as well.
        const commands::FailableCommandPtr bounded = command | commands::InterruptAfter(10);
        const engine::RoutineHandle running = executor->Execute(bounded);
        // With no answer given, nothing is taken from the peer, sent keeps its former value and
        // the command runs into its bound.
        if (!answer.empty()) {
            sent = peer.received.Take();
            Deliver(answer);
        }
        // One second more than the bound, so an interrupted command still finishes within the
        // wait.
        EXPECT_TRUE(StepUntil([&] { return running->IsDone(); }, 11));
        return command->Status();
    }

    std::string sent;
};

TEST_F(FriendCommands, EndWithTheNextUpdateOfTheirList) {
    // The entry concerns x and y, not b: any update of the invitations ends the command, whether
    // or not it is about the same account.
    EXPECT_TRUE(
        Run(std::make_shared<AcceptFriendInvitation>("b"), R"({"c":"InvitationEntry","v":{"from":"x","to":"y"}})")
            .Succeeded());
    EXPECT_EQ(sent, R"({"c":"AcceptInvitation","v":{"accountId":"b"}})");
    EXPECT_TRUE(Run(std::make_shared<DeclineFriendInvitation>("c"), R"({"c":"Invitations","v":{}})").Succeeded());
    EXPECT_EQ(sent, R"({"c":"DeclineInvitation","v":{"accountId":"c"}})");
    // An account id goes out as acctID in a message of its own, whereas a name, as in the next
    // test, goes out as a username in CreateInvitation.
    EXPECT_TRUE(
        Run(std::make_shared<SendFriendInvitation>(core::AccountID::CreateID("00000000-0000-0000-0000-000000000004")),
            R"({"c":"InvitationEntry","v":{"from":"a","to":"d"}})")
            .Succeeded());
    EXPECT_EQ(sent, R"({"c":"CreateInvitationByAccountID","v":{"acctID":"00000000-0000-0000-0000-000000000004"}})");
}

TEST_F(FriendCommands, ReportAnUnknownAccountAs404) {
    EXPECT_EQ(Run(std::make_shared<SendFriendInvitation>("Nobody+0000"),
                  R"({"c":"AccountNotFound","v":{"username":"Nobody+0000"}})")
                  .Code,
              404);
    EXPECT_EQ(sent, R"({"c":"CreateInvitation","v":{"username":"Nobody+0000"}})");
}

TEST_F(FriendCommands, RemoveAFriendOrWithdrawAnInvitation) {
    // The roster has to hold b beforehand, because RemoveFriend picks its message by where it
    // finds the account: a friend gives RemoveRelationship, an invited player RemoveInvitation.
    Deliver(R"({"c":"Roster","v":{"entries":[{"accountId":"b","username":"Bo+0002"}]}})");
    EXPECT_TRUE(Run(std::make_shared<RemoveFriend>("b"), R"({"c":"RosterRemoval","v":{"accountId":"b"}})").Succeeded());
    EXPECT_EQ(sent, R"({"c":"RemoveRelationship","v":{"accountId":"b"}})");

    // An invitation from the signed-in player to e. The command is given only the id, so the
    // username in its frame comes from this entry.
    Deliver(R"({"c":"InvitationEntry","v":{"from":")" + AdaToken()->GetAccountID() +
            R"(","to":"e","toUsername":"Ed+0005"}})");
    EXPECT_TRUE(Run(std::make_shared<RemoveFriend>("e"),
                    R"({"c":"InvitationRemoval","v":{"from":")" + AdaToken()->GetAccountID() + R"(","to":"e"}})")
                    .Succeeded());
    EXPECT_EQ(sent, R"({"c":"RemoveInvitation","v":{"username":"Ed+0005","account_id":"e"}})");
}

TEST_F(FriendCommands, EndOnlyByInterruptionWhenNothingCanAnswer) {
    const auto stranger = std::make_shared<RemoveFriend>("stranger");
    const engine::RoutineHandle removing = executor->Execute(stranger | commands::InterruptAfter(10));
    // Neither friend nor invited: no update of either list answers it.
    Deliver(R"({"c":"RosterEntry","v":{"accountId":"b","username":"Bo+0002"}})");
    Deliver(R"({"c":"Invitations","v":{}})");
    EXPECT_FALSE(removing->IsDone());
    EXPECT_TRUE(StepUntil([&] { return removing->IsDone(); }, 11));
    EXPECT_EQ(stranger->Status().Code, 408);
    provider->Disconnect(false);
    ASSERT_TRUE(WaitFor([&] { return !provider->Connected(); }));
    const auto invite = std::make_shared<SendFriendInvitation>("Bo+0002");
    EXPECT_EQ(Run(invite).Code, 408);
    // Nobody listens any more.
    provider->Invitations.Clear();
    // Clearing the list is an update too, but the command has ended and its status must not change
    // any more.
    EXPECT_EQ(invite->Status().Code, 408);
    // The two frames are those of the sign-in: neither the removal of a stranger nor the
    // invitation written while disconnected was sent.
    EXPECT_EQ(peer.Connections().at(0).size(), 2);
}

}  // namespace
}  // namespace kvr::testing
