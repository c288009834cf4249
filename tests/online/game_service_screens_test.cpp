/*
 * Checks two screens fed by the game service over HTTPS: the dialog of the casual queue, with its
 * polling, joining and leaving, and the label with the server's version. A local server answers
 * through a function that each test may replace, and it records the requests for counting. Answers
 * arrive on the server's thread while the screens change as frames run, so the tests wait for a
 * label's text or a request count before they check the rest.
 */
#include "app/preferences/prefs.h"
#include "commands/runners/command_executor.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/files/files.h"
#include "engine/time/time.h"
#include "online/matchmaking/casual_game_select.h"
#include "online/matchmaking/server_version_number_text.h"
#include "online/platform/platform_provider.h"
#include "support/engine/http_server.h"
#include "support/online/online_test.h"
#include "support/online/platform_test.h"
#include "support/source_folder.h"

namespace kvr::online {
namespace {

using namespace kvr::testing;

// Builds the body of a queue answer: Status(false, 3) gives {"in_queue":false,"queued_players":3}.
std::string Status(bool inQueue, int players) {
    return std::string(R"({"in_queue":)") + (inQueue ? "true" : "false") + R"(,"queued_players":)" +
           std::to_string(players) + "}";
}

class GameServiceScreens : public OnlineTest {
protected:
    GameServiceScreens() {
        LaunchOnline("GameURL = " + server.Url(), authority.Trusted());
        PlatformProvider::SetToken(AdaToken());
    }

    void Open() {
        dialog = Build(engine::Files::ReadAll(SourceFolder() / "tests/support/online/casual_game_select.json"))
                     ->GetComponent<CasualGameSelect>();
        Show();
    }
    void Show() { core::Finder::FindOrThrow<commands::CommandExecutor>()->Execute(dialog->Show()); }

    int Asked(const std::string& path) {
        int count = 0;
        // Adds 1 for each request whose whole target matches, over the life of the server. A
        // target with a query would not count.
        for (const auto& request : server.Requests()) count += request.target == "/" + path;
        return count;
    }
    bool InQueueShown() const { return dialog->inQueueLabel->ActiveSelf(); }
    bool LeaveShown() const { return dialog->leaveButton->sceneObject().ActiveSelf(); }

    // The server's handler looks this up at each request, so assigning it changes the next answer.
    // The default gives 4 for joining, 2 for leaving and 3 for a status, so the label tells which
    // answer was shown last.
    std::function<HttpAnswer(const ReceivedRequest&)> answer = [](const ReceivedRequest& request) {
        if (request.target == "/joincasualgame") return HttpAnswer{.body = R"({"queued_players":4})"};
        if (request.target == "/leavecasualqueue") return HttpAnswer{.body = Status(false, 2)};
        return HttpAnswer{.body = Status(false, 3)};
    };
    // Has to come before the server, which is constructed with a certificate issued here.
    TestAuthority authority;
    HttpServer server{[this](const ReceivedRequest& request) { return answer(request); }, ServerTls{authority.Issue()}};
    engine::Ref<CasualGameSelect> dialog;
};

TEST_F(GameServiceScreens, ShowsTheCasualQueueAndPollsItOnceEveryThreeSecondsWhileShown) {
    // Each answer tells how many were asked, so that the label shows which answer came last.
    std::atomic<int> asked = 0;
    answer = [&](const ReceivedRequest&) { return HttpAnswer{.body = Status(false, ++asked)}; };
    Open();
    ASSERT_TRUE(WaitFor([&] { return dialog->queueSizeLabel->text == "1"; }));
    EXPECT_TRUE(dialog->joinButton->Interactable());
    EXPECT_FALSE(LeaveShown() || InQueueShown());
    EXPECT_EQ(server.Requests().at(0).headers.Find("kvr_platform_token"), PlatformProvider::TokenString());

    // A second showing within the wait takes over the polling, and the first one's ends.
    dialog->Hide();
    Show();
    ASSERT_TRUE(WaitFor([&] { return dialog->queueSizeLabel->text == "2"; }));
    for (int poll = 3; poll <= 5; ++poll) {
        // Stops a tenth of a second short of the interval, where the next request must not have
        // gone out, and then steps just past it. A polling left over from the first showing would
        // push the count above poll - 1.
        StepFor(CasualGameSelect::StatusInterval - 0.1F);
        EXPECT_EQ(asked, poll - 1);
        StepFor(0.2F);
        ASSERT_TRUE(WaitFor([&] { return dialog->queueSizeLabel->text == std::to_string(poll); }));
        EXPECT_EQ(asked, poll);
    }

    // The poll that waits asks once more.
    dialog->Hide();
    StepFor(CasualGameSelect::StatusInterval);
    ASSERT_TRUE(WaitFor([&] { return dialog->queueSizeLabel->text == "6"; }));
    // More than three intervals pass without a seventh request, so the polling has ended with the
    // dialog hidden.
    StepFor(10);
    EXPECT_EQ(asked, 6);
}

TEST_F(GameServiceScreens, JoinsOnceForTwoQuickPressesAndLeaves) {
    Open();
    ASSERT_TRUE(WaitFor([&] { return dialog->queueSizeLabel->text == "3"; }));
    // No frame runs between the two presses, so the second one has to be ignored while the first
    // request is still under way.
    dialog->joinButton->Press();
    dialog->joinButton->Press();
    ASSERT_TRUE(WaitFor([&] { return dialog->queueSizeLabel->text == "4"; }));
    EXPECT_EQ(Asked("joincasualgame"), 1);
    // The answer to joining carries no in_queue, so the dialog shows the player as queued because
    // the request succeeded.
    EXPECT_TRUE(InQueueShown() && LeaveShown());
    EXPECT_FALSE(dialog->joinButton->Interactable());

    dialog->leaveButton->Press();
    ASSERT_TRUE(WaitFor([&] { return dialog->queueSizeLabel->text == "2"; }));
    EXPECT_FALSE(InQueueShown() || LeaveShown());
    EXPECT_TRUE(dialog->joinButton->Interactable());
}

TEST_F(GameServiceScreens, AFailedStatusEndsThePollingAndChangesNothing) {
    // The body reads well and would show 9 players and a place in the queue, so only the status of
    // 500 can keep the dialog as it was. The join button stays disabled, since no status has come
    // in.
    answer = [](const ReceivedRequest&) { return HttpAnswer{.status = 500, .body = Status(true, 9)}; };
    Open();
    ASSERT_TRUE(WaitFor([&] { return Asked("getcasualqueuestatus") == 1; }));
    StepFor(10);
    EXPECT_EQ(Asked("getcasualqueuestatus"), 1);
    EXPECT_EQ(dialog->queueSizeLabel->text, "");
    EXPECT_FALSE(dialog->joinButton->Interactable());
}

TEST_F(GameServiceScreens, AnAnswerForADialogThatIsGoneTouchesNothing) {
    Open();
    ASSERT_TRUE(WaitFor([&] { return Asked("getcasualqueuestatus") == 1; }));
    // The request has reached the server, but its answer may still be on the way. Two intervals
    // then give a late answer or another poll the time to show itself.
    engine::DestroyImmediate(dialog->sceneObject());
    StepFor(CasualGameSelect::StatusInterval * 2);
    EXPECT_FALSE(dialog);
    EXPECT_EQ(Asked("getcasualqueuestatus"), 1);
}

TEST_F(GameServiceScreens, ShowsTheServersVersionWithoutItsQuotesOrNothing) {
    // The quotes of the JSON text are stripped and the prefix is put in front. In the other rows
    // the label is emptied, even where the body of the 404 holds a proper version.
    const std::pair<HttpAnswer, std::string> cases[] = {
        {HttpAnswer{.body = R"("2.1.0")"}, "login.versionPrefix 2.1.0"},
        {HttpAnswer{.status = 404, .body = R"("2.1.0")"}, ""},
        {HttpAnswer{.body = "x", .cutAfter = 0}, ""},
    };
    for (const auto& [reply, shown] : cases) {
        answer = [reply](const ReceivedRequest&) { return reply; };
        const auto label = NewObject("Version");
        // A starting text that no row expects, so that an emptied label can be told from one never
        // touched.
        label->AddComponent<engine::RichLabel>()->text = "old";
        // Set before a frame runs, early enough for the request to carry it in its query.
        label->AddComponent<ServerVersionNumberText>()->client = "plon";
        // The server keeps the requests of the earlier rows, so a new one shows only as growth.
        const std::size_t before = server.Requests().size();
        ASSERT_TRUE(WaitFor([&] { return server.Requests().size() > before; }));
        // The answer comes on the server's thread, later than the request it answers.
        EXPECT_TRUE(WaitFor([&] { return label->GetComponent<engine::RichLabel>()->text == shown; })) << shown;
        StepFor(1);
        EXPECT_EQ(label->GetComponent<engine::RichLabel>()->text, shown);
        EXPECT_EQ(server.Requests().back().target, "/version?client=plon");
    }
}

}  // namespace
}  // namespace kvr::online
