/*
 * Sends feedback from the menus to a local HTTPS server and checks both the posted request and
 * what the player sees afterwards. The fixture points the menus' notification address at that
 * server, which records requests and answers posts with a chosen status, or holds them back while
 * a flag is set. Two clocks are in play: the answer travels on other threads in real time, while
 * the dialog's timeout counts engine time, so tests choose between waiting and stepping with care.
 * Guests type an address, while a signed-in player is identified from the stored preferences and
 * the account.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/preferences/prefs.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "menus/account/feedback_dialog.h"
#include "menus/main/game_select_menu.h"
#include "net/account/account_provider.h"
#include "support/engine/tap_targets.h"
#include "support/menus/menus_test.h"
#include "support/net/session_test.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/spinner.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace menus;
using app::Prefs;
using core::Finder::FindOrThrow;
using ui::DialogRenderer;

// Goes into the launch settings and is compared with the X-API-Key header of the post, so both
// uses must share this one constant.
constexpr const char* apiKey = "0f8fad5b-d9cb-469f-a165-70867728950e";

class FeedbackTest : public MenusTest {
protected:
    void SetUp() override {
        LaunchShippedMenus("NotificationURL = " + server.Url("/n/") + "\nFeedbackNotificationAPIKey = " + apiKey);
    }

    // The menus also send GET requests to this server, so these are filtered out before posts are
    // counted.
    std::vector<ReceivedRequest> posts() const {
        std::vector<ReceivedRequest> found;
        for (const ReceivedRequest& each : server.Requests()) {
            if (each.method == "POST") found.push_back(each);
        }
        return found;
    }

    // An empty address skips the Email field, which a signed-in player cannot tap. The call
    // returns after the answer has arrived, so it does not suit a test that holds the post back.
    void send(const std::string& message, const std::string& address) {
        Tap("Feedback");
        Tap("Message");
        user.Type(message);
        if (!address.empty()) {
            Tap("Email");
            user.Type(address);
        }
        Tap("Send");
        awaitPost();
    }

    /// The post is answered on the server's and the client's threads, in real time, while the dialog's timeout counts
    /// engine time: waits for its end in frames that take none.
    void awaitPost() {
        // The spinner going away marks the end of the post, whether it succeeded or failed. A
        // failed assertion here leaves this helper alone, and the calling test runs on.
        ASSERT_TRUE(WaitFor([] { return !FindOrThrow<ui::WuxSpinner>()->Animator->GetBool("Visible"); }));
    }

    static bool spinnerShows() { return FindOrThrow<ui::WuxSpinner>()->Animator->GetBool("Visible"); }

    void TearDown() override {
        // A handler may still be looping on the flag if a test ended early, so it is released
        // before the rest is torn down.
        hold = false;
        MenusTest::TearDown();
    }

    // Read by the handler at the moment it answers, so a test sets it before it sends.
    int status = 200;
    /// Keeps the posts unanswered while set.
    std::atomic<bool> hold = false;
    // Declared after the status and the flag that its handler reads, so it is built after them and
    // destroyed before them. GET requests are answered at once with an empty list, even while
    // posts are held.
    HttpServer server{[this](const ReceivedRequest& request) {
                          if (request.method == "GET") return HttpAnswer{.body = "[]"};
                          while (hold) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                          return HttpAnswer{.status = status, .body = "{}"};
                      },
                      Tls()};
};

TEST_F(FeedbackTest, AGuestsMessageIsPostedWithTheDeviceAndTheTypedAddress) {
    send("The ferry is lovely", "ada@example.invalid");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::OkDialog>(); }));
    EXPECT_EQ(FindOrThrow<ui::OkDialog>()->message->text, core::L::LT("dialogmessages.feedback.success"));
    EXPECT_EQ(FindOrThrow<ui::OkDialog>()->title->text, core::L::LT("success"));
    // Stops the test here if nothing was posted, before the first element is read.
    ASSERT_EQ(posts().size(), 1);
    const ReceivedRequest post = posts()[0];
    EXPECT_EQ(post.target, "/n/submitfeedback?client=test");
    EXPECT_EQ(post.headers.Find("X-API-Key"), apiKey);
    EXPECT_FALSE(post.headers.Find("Content-Type"));
    // The expression must match the whole body, so it also fixes the order of the fields and shows
    // that a guest's post carries no account ID.
    EXPECT_THAT(post.body, ::testing::MatchesRegex(R"(\{"email":"ada@example.invalid","text":"The ferry is lovely",)"
                                                   R"("model":".*","os":".*","version":"0.0.0.0","deviceID":".+",)"
                                                   R"("feedbackType":"Feedback"\})"));
    Tap("Confirm");
    EXPECT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>());
    // The menu beneath takes the top back, and with it the back key.
    EXPECT_EQ(DialogRenderer::Top(), FindOrThrow<GameSelectMenu>());
}

TEST_F(FeedbackTest, AGuestWithoutAnAddressIsAGuest) {
    const auto email = FindOrThrow<FeedBackDialog>()->email;
    // A scene may wrap the address field in a button. This one starts disabled, and opening the
    // dialog as a guest must enable it.
    const auto holder = email->transform().Parent()->sceneObject().AddComponent<Button>();
    holder->SetInteractable(false);
    Tap({"Feedback", "Message"});
    EXPECT_TRUE(holder->Interactable());
    user.Type("Hello");
    // The address was left empty, so Compose fills in the word Guest. It is called directly
    // because such a message cannot be sent from the dialog.
    EXPECT_EQ(FindOrThrow<FeedBackDialog>()->Compose().Email, "Guest");
    EXPECT_FALSE(FindOrThrow<FeedBackDialog>()->Compose().AccountID);
}

TEST_F(FeedbackTest, AGuestSendsOnlyAMessageWithAnAddressThatReadsAndEachShowStartsEmpty) {
    Tap({"Feedback", "Message"});
    user.Type("Hello");
    const auto dialog = FindOrThrow<FeedBackDialog>();
    struct Case {
        const char* address;
        bool sendable;
        bool warned;
    };
    // The message stays Hello throughout, so the address alone decides. A domain without a dot or
    // an empty name before the at sign blocks sending and shows the warning, while an empty
    // address blocks sending without a warning.
    for (const Case& each : {Case{"ada@example", false, true}, Case{"ada@example.invalid", true, false},
                             Case{"", false, false}, Case{"@example.invalid", false, true}}) {
        dialog->email->SetText(each.address);
        Step();
        EXPECT_EQ(dialog->submit->Interactable(), each.sendable) << each.address;
        EXPECT_EQ(dialog->invalidEmailIcon->ActiveSelf(), each.warned) << each.address;
    }
    dialog->email->SetText("ada@example.invalid");
    dialog->input->SetText("");
    Step();
    EXPECT_FALSE(dialog->submit->Interactable()) << "no message";
    // Called past the disabled button to show that the method itself refuses an empty message. The
    // second of frames after it gives a wrongly started post time to reach the server.
    dialog->SendFeedback();
    EXPECT_FALSE(spinnerShows());
    StepFor(1);
    EXPECT_TRUE(posts().empty());

    dialog->input->SetText("Hello");
    Tap({"Cancel", "Feedback"});
    EXPECT_EQ(dialog->input->Text(), "");
    EXPECT_EQ(dialog->email->Text(), "");
}

TEST_F(FeedbackTest, APostLeftUnansweredFailsAfterTenSeconds) {
    // Set before sending, so the server cannot answer first. The steps of send are written out
    // here because its closing wait would not end while the post is held.
    hold = true;
    Tap({"Feedback", "Message"});
    user.Type("Still there?");
    Tap("Email");
    user.Type("ada@example.invalid");
    Tap("Send");
    // Nine seconds must leave the spinner turning, and the error must come within the next two,
    // which brackets the ten-second limit from both sides.
    StepFor(9);
    EXPECT_TRUE(spinnerShows());
    EXPECT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>());
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); }, 2));
    EXPECT_EQ(FindOrThrow<ui::ErrorDialog>()->message->text, core::L::LT("dialogmessages.feedback.timeout"));
    EXPECT_FALSE(spinnerShows());
    hold = false;
}

TEST_F(FeedbackTest, ASignedInPlayerSendsUnderTheRememberedNamesAndAFailureIsOnlyReported) {
    // The address and screen name in the post are expected from these preferences, and the account
    // ID from the provider. The account's user name differs from the address on purpose of the
    // check below, which finds the full address in the body.
    Prefs::Get().RememberedUser.Set("ada@example.invalid");
    Prefs::Get().RememberedScreenname.Set("Ada");
    Prefs::Get().RememberedScreennameID.Set("1234");
    net::AccountProvider::Find()->Initialize({.Username = "ada", .AccountID = core::AccountID(GuidText(1))});
    // A scene may hold the address in a button of its own, which signed in is not live.
    const auto email = FindOrThrow<FeedBackDialog>()->email;
    const auto holder = email->transform().Parent()->sceneObject().AddComponent<Button>();
    status = 500;
    Tap("Feedback");
    EXPECT_FALSE(TapPointOf("Email").has_value());
    EXPECT_FALSE(holder->Interactable());
    // Send has no tap point yet because the message is still empty. Once text is typed it can be
    // tapped without any address being entered.
    EXPECT_FALSE(TapPointOf("Send").has_value());
    Tap("Message");
    user.Type("More ferries");
    Tap("Send");
    awaitPost();
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); }));
    // A 500 answer is reported with the same text as a timeout.
    EXPECT_EQ(FindOrThrow<ui::ErrorDialog>()->message->text, core::L::LT("dialogmessages.feedback.timeout"));
    ASSERT_EQ(posts().size(), 1);
    // The account ID leads the body here, in contrast to a guest's post, which begins with the
    // email.
    EXPECT_THAT(posts()[0].body, ::testing::StartsWith(R"({"accountID":")" + GuidText(1) +
                                                       R"(","email":"ada@example.invalid","text":"More ferries",)"));
    EXPECT_THAT(posts()[0].body, ::testing::HasSubstr(R"("screenName":"Ada","screenNameID":"1234")"));
    // Confirming the error must not bring the feedback dialog back, so the failed message is not
    // offered for another try.
    Tap("Confirm");
    EXPECT_FALSE(DialogRenderer::IsOpen<FeedBackDialog>());
}

}  // namespace
}  // namespace kvr::testing
