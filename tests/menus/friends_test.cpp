/*
 * Drives the friend menus from outside with taps, keys and gamepad input, then checks the dialogs
 * shown, the frames and requests that local servers received, and the analytics events recorded. A
 * base fixture launches the menus against a local sign-in service, platform socket, lobby and game
 * service, with Ada (#1) as the player and a fixed set of friends and invitations. Its helpers
 * open the list, find a row and tap inside it. A second fixture adds the set-up of a game with
 * friends, and a third runs the screens once for each display.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "app/preferences/prefs.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/base/scope_guard.h"
#include "engine/canvas/canvas.h"
#include "engine/controls/scroll_view.h"
#include "engine/controls/selectable.h"
#include "engine/device/application.h"
#include "engine/events/event_data.h"
#include "engine/events/event_system.h"
#include "engine/types/type_registry.h"
#include "input/base/event_system_extensions.h"
#include "input/module/module_type.h"
#include "match/model/match_model.h"
#include "match/model/match_provider.h"
#include "match/online/live_match_join.h"
#include "menus/account/live_game_check.h"
#include "menus/account/login_form.h"
#include "menus/account/request_friend_match.h"
#include "menus/friends/add_friend.h"
#include "menus/friends/friend_game.h"
#include "menus/friends/friend_list.h"
#include "menus/lobby/ranked_game_select.h"
#include "menus/main/game_select_menu.h"
#include "net/session/session_provider.h"
#include "online/platform/json_helper.h"
#include "support/engine/screenshots.h"
#include "support/engine/tap_targets.h"
#include "support/engine/web_socket_server.h"
#include "support/menus/menus_test.h"
#include "support/menus/recorded_analytics.h"
#include "support/menus/screen_displays.h"
#include "support/net/session_test.h"
#include "support/online/platform_test.h"
#include "support/online/test_lobby.h"
#include "support/playmat/screens.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/spinner.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace menus;
using core::Finder::FindOrThrow;
using ui::DialogRenderer;

// One friend as the platform sends it, in a profile's roster or in a later RosterEntry. The `#`
// before the number is a mark for WithGuids, so that id 3 here is what tests compare with
// `GuidText(3)`. The name includes its code: "Cy+0003" shows in the list as "Cy". It is pasted in
// unescaped, so it must hold no quote or backslash.
std::string friendEntry(int id, const std::string& name, bool online, bool playsThisGame = true) {
    return WithGuids(R"({"accountId":#)" + std::to_string(id) + R"(,"username":")" + name + R"(","online":)" +
                     (online ? "true" : "false") + R"(,"clientActivity":)" + (playsThisGame ? "true" : "false") + "}");
}

/// From Ada (#1) to another account, or from another to Ada.
std::string invitation(int from, const std::string& fromName, int to, const std::string& toName) {
    // The direction decides the kind of row. With Ada as `from`, as in 1 to 8, the list shows an
    // invitation sent to Hal; with Ada as `to`, as in 7 to 1, it shows one received from Gus.
    return WithGuids(R"({"from":#)" + std::to_string(from) + R"(,"fromUsername":")" + fromName + R"(","to":#)" +
                     std::to_string(to) + R"(,"toUsername":")" + toName + R"("})");
}

// The keys take Ada's point of view: `from` holds the invitations she received and `to` those she
// sent. Swapping the last two arguments would therefore swap the kinds of the rows.
std::string profile(const std::vector<std::string>& friends, const std::vector<std::string>& received,
                    const std::vector<std::string>& sent) {
    // Joins finished JSON items into an array: "a" and "b" give "[a,b]", and no items give "[]".
    // The comma is left out while the text is still empty, so an item itself must not be empty.
    const auto list = [](const std::vector<std::string>& items) {
        std::string text;
        for (const auto& item : items) text += (text.empty() ? "" : ",") + item;
        return "[" + text + "]";
    };
    return R"({"c":"Profile","v":{"roster":)" + list(friends) + R"(,"invitations":{"from":)" + list(received) +
           R"(,"to":)" + list(sent) + R"(},"maxRosterLimit":100}})";
}

class FriendsTest : public MenusTest {
protected:
    void SetUp() override {
        // Cleared before the launch, so that a sign-in kept from an earlier test does not carry
        // over into this one.
        online::PlatformProvider::ClearToken();
        // The row numbers in the tests rest on this set: Hal's sent invitation is row 0, Gus's
        // received one row 1, the online Cy and Ed are rows 2 and 3 in either order, and the
        // offline Bo, Di and Fay come last. Di is the one friend who does not play this game.
        platform.profile = profile(
            {friendEntry(2, "Bo+0002", false), friendEntry(3, "Cy+0003", true), friendEntry(4, "Di+0004", false, false),
             friendEntry(5, "Ed+0005", true), friendEntry(6, "Fay+0006", false)},
            {invitation(7, "Gus+0007", 1, "Ada+1234")}, {invitation(1, "Ada+1234", 8, "Hal+0008")});
        // The platform's URL loses its last four characters, the length of "Plon", so that the
        // setting holds just what stands before them. The notification and challenge services get
        // empty addresses.
        LaunchShippedMenus("PlatformAuthURL = " + auth.Url("") + "\nSocialService = " +
                               platform.Url().substr(0, platform.Url().size() - std::string("Plon").size()) +
                               "\nLobbyURL = " + lobby.Url() + "\nGameURL = " + game.Url("/game/") +
                               "\nNotificationURL = \nChallengeURL = \n",
                           lobby.Trusted());
        // From here on the events land in the fixture's own recorder, which `told` reads.
        net::AnalyticsSingleton::setAnalytics(&analytics);
    }

    /// The targets of the friend updates of this kind told to analytics, each from the signed-in account.
    std::vector<std::string> told(const std::string& kind) const {
        // The source is checked on the way, so a test that compares just the targets still fails
        // when an event names another account than Ada's. A target is a guid where the account is
        // known, and the typed name, such as "Ivy+0009", for an invitation by name.
        std::vector<std::string> targets;
        for (const Value& event : analytics.Named(kind)) {
            EXPECT_EQ(event["source_id"], Value(GuidText(1))) << kind;
            targets.push_back(event["target_id"].As<std::string>());
        }
        return targets;
    }

    /// Through the bar's entry and the sign-in form to the friend list.
    /// Leaves the result dialog on top by the back key or by its OK.
    void leaveTheResult(bool back) {
        // Both ways out matter, because they can lead to different screens: from a result reached
        // through a question, the back key returns to the question while OK goes on to the list.
        // Settling before and after lets the input meet a screen at rest, and the caller check
        // one.
        Settle();
        if (back) {
            user.Press(KeyCode::Escape);
        } else {
            Tap("Confirm");
        }
        Settle();
    }

    // Can be called again within a test: once the session is initialized the form is skipped and
    // the tap alone opens the list. A failed ASSERT in here ends this helper and marks the test
    // failed, but the calling test still goes on to its next line.
    void openFriends() {
        Tap("NavFriends");
        if (!FindOrThrow<net::SessionProvider>()->Initialized()) {
            ASSERT_TRUE(DialogRenderer::IsOpen<LoginForm>());
            // What is typed does not choose the account. The sign-in server's handler looks at the
            // path of the request alone and answers with Ada's token, so the player is Ada in each
            // test.
            Tap("Email");
            user.Type("ada@example.invalid");
            Tap("Password");
            user.Type("secret1");
            Tap("SignIn");
            // The sign-in's answer comes from the service's thread, in real time.
            ASSERT_TRUE(WaitFor([] { return FindOrThrow<net::SessionProvider>()->Initialized(); }));
        }
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<FriendListMenu>(); }, 10));
        Settle();
    }

    // Asks the open list afresh on each call. Tests that hold a row across a change should fetch
    // it again, since the list reuses its rows for other entries.
    static std::vector<Ref<FriendListMenuItem>> rows() { return FindOrThrow<FriendListMenu>()->Rows(); }
    static std::vector<std::string> names() {
        std::vector<std::string> shown;
        for (const auto& row : rows()) shown.push_back(row->nameLabel->text);
        return shown;
    }
    // Gives null when no badge is found, and otherwise the first one found.
    static Ref<InvitationsCount> badgeOnBar() {
        const auto badges = Scenes::FindComponents<InvitationsCount>();
        return badges.empty() ? nullptr : badges.front();
    }
    static std::string message(const Ref<ui::ConfirmDialog>& dialog) { return dialog->message->text; }

    /// The rows stand as sent invitations, then received ones, then friends, and each row shows its own kind only:
    /// a row that the list reuses for another kind keeps nothing of the last.
    static void expectRowsOfKinds(std::size_t sent, std::size_t received, std::size_t friends, const char* when) {
        // With 1 sent, 1 received and 5 friends, index 0 is the sent row, index 1 the received one
        // and 2 to 6 are friends. The total is checked first, as a wrong count would shift the
        // kinds and bury the real failure under one message per row.
        ASSERT_EQ(rows().size(), sent + received + friends) << when;
        for (std::size_t index = 0; index < rows().size(); ++index) {
            // The reference is to the row itself and not to an element of the temporary vector
            // that `rows()` returns, so it stays usable after that vector is gone.
            const FriendListMenuItem& row = *rows()[index];
            const bool isSent = index < sent;
            const bool isReceived = !isSent && index < sent + received;
            EXPECT_EQ(row.animator->GetBool("SentInvitation"), isSent) << when << ", row " << index;
            EXPECT_EQ(row.animator->GetBool("Invitation"), isReceived) << when << ", row " << index;
            EXPECT_EQ(row.statusIndicator->sceneObject().ActiveSelf(), !isSent && !isReceived)
                << when << ", row " << index;
            EXPECT_EQ(row.displayedFriend.has_value(), !isSent && !isReceived) << when << ", row " << index;
        }
    }
    /// Sends a friend invitation as the add-friend dialog does, and acknowledges its result.
    void invite(const std::string& name) {
        // The platform's answer must have been pushed before the call, as an unanswered invitation
        // ends in an error dialog and not in the OkDialog awaited here. The limit of 12 seconds
        // outlasts the ten after which such a request fails.
        commands::CommandUtil::Execute(std::make_shared<SendFriendInvitationUIFlow>(name, nullptr));
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::OkDialog>(); }, 12)) << name;
        Tap("Confirm");
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<FriendListMenu>(); }));
    }

    // A control counts when it is usable and also active and enabled, so a button hidden for this
    // kind of row does not. The answer is false as well when the row has no control of this name,
    // so a check that expects false depends on the name being spelled as in the row.
    static bool usable(const Ref<FriendListMenuItem>& row, std::string_view name) {
        const auto controls = row->sceneObject().GetComponentsInChildren<Selectable>();
        return std::ranges::any_of(controls, [&](const auto& control) {
            return control->Name() == name && control->IsUsable() && control->IsActiveAndEnabled();
        });
    }
    /// Scrolls the friend list to its last rows, where the offline friends stand, or back to its first.
    static void scrollTo(bool end) {
        const auto view = FindOrThrow<FriendListMenu>()->sceneObject().GetComponentInChildren<ScrollView>();
        ASSERT_TRUE(view);
        // The vertical position runs from 1 at the first row to 0 at the last.
        view->SetNormalizedPosition({0, end ? 0.0F : 1.0F});
    }
    /// Taps the control of this name inside one row, where it lies.
    void tapIn(const Ref<FriendListMenuItem>& row, std::string_view name) {
        // Rows share the names of their controls, so a tap by name alone could not tell Cy's
        // "Remove" from Ed's. Settling first matters because the point is computed once: a list
        // still moving would carry the button away from it. The row must not be null, so the text
        // given to `rowOf` has to match a shown row.
        Settle();
        for (const auto& control : row->sceneObject().GetComponentsInChildren<Selectable>()) {
            if (control->Name() != name || !control->IsUsable()) continue;
            // The centre of the control goes from its own space to the world and then, through the
            // camera of its canvas, to the screen, so the click takes the same path as a player's.
            // It therefore lands on the control only if that is in view, which is why tests call
            // `scrollTo` before they tap an offline friend.
            const RectTransform& rect = control->rectTransform();
            const Vector2 point = WorldToScreenPoint(Canvas::Of(rect)->EventCamera(),
                                                     rect.TransformPoint(Vector3(rect.LocalRect().Center(), 0)));
            user.Click(point);
            Settle();
            return;
        }
        FAIL() << "No " << name << " to tap in the row of " << row->nameLabel->text;
    }
    // Compares the whole label. A friend is found by the name without its code, an invitation by
    // its full localized sentence, so "Gus" finds nothing until his invitation has become a
    // friendship. Null for no match is what tests use to see that a row has gone.
    Ref<FriendListMenuItem> rowOf(const std::string& text) {
        for (const auto& row : rows()) {
            if (row && row->nameLabel->text == text) return row;
        }
        return nullptr;
    }
    /// The frames that the platform socket sent since the profile came, by their class.
    std::vector<std::string> sent(const std::string& type) const {
        // Reads the latest connection alone, so frames sent before a reconnection are not counted.
        // Without a connection the answer is empty.
        std::vector<std::string> frames;
        const auto connections = platform.Connections();
        if (connections.empty()) return frames;
        for (const auto& frame : connections.back()) {
            // The closing quote belongs to the prefix, so that a class does not also match a
            // longer one that begins with the same letters. The comparison relies on "c" being the
            // first key of a frame.
            if (frame.starts_with(R"({"c":")" + type + "\"")) frames.push_back(frame);
        }
        return frames;
    }

    RecordedAnalytics analytics;
    // Declared before the three servers below, because members are built in the order of their
    // declaration and each of those servers takes its certificate from this lobby's authority.
    TestLobby lobby;
    HttpAnswer authAnswer{.body = online::JsonHelper::Serialize(*AdaToken())};
    // Answers for invitations by mail. The first one is given to each such request and is not used
    // up, so a test replaces the whole vector between its cases. While the vector is empty, a mail
    // request gets `authAnswer` like the rest.
    std::vector<HttpAnswer> authAnswers;
    HttpServer auth{[this](const ReceivedRequest& request) {
                        // Keeps mail answers away from the sign-in: a test can make mails fail
                        // with 500 and the token request still succeeds.
                        if (request.target.find("sendinvitationemail") != std::string::npos && !authAnswers.empty()) {
                            return authAnswers.front();
                        }
                        return authAnswer;
                    },
                    ServerTls{.identity = lobby.Authority().Issue()}};
    PlatformPeer platform{lobby.Authority()};
    // Given to requests that match no route. Because it starts as a 500, a test that has set
    // nothing up sees the game service fail instead of hang.
    HttpAnswer gameAnswer{.status = 500};
    /// Keeps the game service from answering while set.
    std::atomic<bool> holdGame = false;
    /// Answers of the game service by the start of their path, before `gameAnswer`.
    void answerGamePath(std::string path, HttpAnswer answer) {
        // The lock is needed because the server's handler walks the same vector while it serves a
        // request.
        const std::scoped_lock lock(routesMutex);
        gameRoutes.emplace_back(std::move(path), std::move(answer));
    }
    // This mutex and the routes stand before `game`, so they exist before its handler can run and
    // are destroyed after the server that uses them.
    std::mutex routesMutex;
    std::vector<std::pair<std::string, HttpAnswer>> gameRoutes;
    // A held request waits in this handler without an answer, which is how a time-out is tested.
    // The hold is checked before the lock is taken, so a waiting request does not block
    // `answerGamePath`.
    HttpServer game{[this](const ReceivedRequest& request) {
                        while (holdGame) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        const std::scoped_lock lock(routesMutex);
                        // The first route whose path begins the target wins, in the order they
                        // were added, so a longer path must be added before a shorter one that it
                        // starts with. The query after the path plays no part.
                        for (const auto& [path, answer] : gameRoutes) {
                            if (request.target.starts_with(path)) return answer;
                        }
                        return gameAnswer;
                    },
                    ServerTls{.identity = lobby.Authority().Issue()}};

    // A handler caught in the hold would loop forever, so the flag is dropped before the rest is
    // torn down. This covers a test that ended at a failed ASSERT before it released the hold
    // itself.
    void TearDown() override {
        holdGame = false;
        MenusTest::TearDown();
    }
};

TEST_F(FriendsTest, TheListShowsSentThenReceivedInvitationsThenOnlineFriendsFirst) {
    // The platform may name a friend twice: Cy gets one row.
    platform.profile.insert(platform.profile.find(']'), "," + friendEntry(3, "Cy+0003", true));
    openFriends();
    const auto list = FindOrThrow<FriendListMenu>();
    const std::vector<std::string> shown = names();
    // One sent and one received invitation and five different friends; counting Cy twice would
    // give 8.
    ASSERT_EQ(shown.size(), 7U);
    EXPECT_EQ(shown[0], core::L::LT("friends.waitingForAcceptance", "Hal"));
    EXPECT_EQ(shown[1], core::L::LT("friend.request.from", "Gus"));
    // Only the groups have a fixed order. Rows 2 and 3 are the online friends and rows 4 to 6 the
    // offline ones, and within a group either order passes.
    EXPECT_THAT(std::vector(shown.begin() + 2, shown.begin() + 4), ::testing::UnorderedElementsAre("Cy", "Ed"));
    EXPECT_THAT(std::vector(shown.begin() + 4, shown.end()), ::testing::UnorderedElementsAre("Bo", "Di", "Fay"));
    // An invitation's row holds the account of the other side: the receiver, 8, for the one Ada
    // sent, and the sender, 7, for the one she received.
    EXPECT_EQ(rows()[0]->accountID, GuidText(8));
    EXPECT_EQ(rows()[1]->accountID, GuidText(7));
    EXPECT_TRUE(rows()[0]->animator->GetBool("SentInvitation"));
    EXPECT_TRUE(rows()[1]->animator->GetBool("Invitation"));
    EXPECT_TRUE(rowOf("Di")->animator->GetBool("DoesntOwnGame"));
    EXPECT_FALSE(rowOf("Cy")->animator->GetBool("DoesntOwnGame"));
    EXPECT_TRUE(rowOf("Cy")->animator->GetBool("Online"));
    EXPECT_FALSE(list->emptyList->ActiveSelf());
    EXPECT_EQ(list->fullUsername->text, "Ada+1234");
    EXPECT_FALSE(list->isInterstitial) << "the scene keeps the player on the list when going back";

    // The badge on the bar counts only received invitations.
    const auto badge = badgeOnBar();
    EXPECT_TRUE(badge->sceneObject().ActiveSelf());
    // Two invitations stand in the list, Hal's and Gus's, so a "2" here would mean that the sent
    // one was counted too.
    EXPECT_EQ(badge->count->text, "1");

    Tap("CopyName");
    EXPECT_EQ(Application::ClipboardText(), "Ada+1234");
    // Without a friend code the name still ends in its "+".
    app::Prefs::Get().RememberedScreennameID.Set("");
    // The name is written when the list is shown, so the list is shown again to pick up the
    // changed preference.
    commands::CommandUtil::Execute(list->Show());
    Step();
    EXPECT_EQ(list->fullUsername->text, "Ada+");
    app::Prefs::Get().RememberedScreennameID.Set("1234");

    // The plainer row keeps the friend code and names its object after the friend.
    const auto plain = Build(R"({"children": [{"name": "Name", "RichLabel": {}}],
                                 "FriendInvitationMenuItem": {"nameLabel": "Name"}})")
                           ->GetComponent<FriendInvitationMenuItem>();
    plain->Configure(*rowOf("Cy")->displayedFriend);
    EXPECT_EQ(plain->nameLabel->text, "Cy+0003");
    EXPECT_EQ(plain->sceneObject().Name(), "Cy+0003 (Online)");
}

TEST_F(FriendsTest, AcrossFromTheEndsOfTheRowsTheStickLeadsNowhereRatherThanIntoTheBarsCorners) {
    openFriends();
    const Ref<Transform> bar = Scenes::Find("GlobalNav")->transform();
    const Ref<EventSystem> events = EventSystem::Current();
    // A gamepad button comes before the stick, so that the menus are already following a gamepad
    // when the first push is measured.
    user.Press(GamepadButton::North);
    Settle();
    // A laptop's screen, and a phone's, whose corners lie further out.
    for (const bool phone : {false, true}) {
        // The second pass changes the display under the open list, so the rows are laid out anew
        // and fetched again below.
        if (phone) {
            UseDisplay(Display{"phone_en", "en-US", {2340, 1080}, 400, true});
            Settle();
        }
        for (const auto& row : rows()) {
            for (const auto& control : row->sceneObject().GetComponentsInChildren<Selectable>()) {
                if (!control->IsUsable()) continue;
                for (const float way : {-1.0F, 1.0F}) {
                    // Each push starts from a selection set by hand, because the push before it
                    // may have moved the selection elsewhere.
                    events->SetSelected(Ref<SceneObject>(&control->sceneObject()));
                    Step();
                    // Returning the stick to 0 at once makes this one move; a stick left over
                    // would go on moving the selection while time runs.
                    user.Push(GamepadAxis::StickX, way);
                    user.Push(GamepadAxis::StickX, 0);
                    StepFor(0.2F);
                    const Ref<SceneObject> reached = events->Selected();
                    // Reaching nothing is fine, and so is reaching another control of the list;
                    // just a target below the bar fails. The message may read `reached` without a
                    // null check, because it is put together only when the check fails, and then
                    // something was reached.
                    EXPECT_FALSE(reached && reached->transform().IsChildOf(*bar))
                        << (phone ? "on a phone, " : "") << (way < 0 ? "left" : "right") << " from " << control->Name()
                        << " of " << row->nameLabel->text << " leads to " << reached->Name();
                }
            }
        }
    }
}

TEST_F(FriendsTest, RowsThatTheListReusesForAnotherKindShowOnlyTheNewOne) {
    // The shipped row shows who is online through its animator alone; a row with an indicator shows it there too.
    const Ref<FriendListMenuItem> row = FindOrThrow<FriendListMenu>()->friendTemplate;
    // Added to the template before the list is first opened, so that the rows made from it have an
    // indicator of their own for `expectRowsOfKinds` to look at.
    row->statusIndicator =
        Build(R"({"name": "Status", "OnlineStatusIndicator": {}})", Ref<Transform>(&row->transform()))
            ->GetComponent<online::OnlineStatusIndicator>();
    openFriends();
    expectRowsOfKinds(1, 1, 5, "opened");

    // Only the invitations change: Ivy's row comes before Gus's.
    platform.Push(R"({"c":"InvitationEntry","v":)" + invitation(1, "Ada+1234", 9, "Ivy+0009") + "}");
    invite("Ivy+0009");
    // With Ivy's row placed before Gus's, index 1 turns from a received invitation into a sent one
    // and Gus moves to index 2.
    expectRowsOfKinds(2, 1, 5, "Ivy invited");

    platform.Push(WithGuids(R"({"c":"InvitationRemoval","v":{"from":#7,"to":#1}})"));
    platform.Push(R"({"c":"RosterEntry","v":)" + friendEntry(7, "Gus+0007", true) + "}");
    tapIn(rowOf(core::L::LT("friend.request.from", "Gus")), "Accept");
    // The label "Gus" alone belongs to a friend's row, so this waits for the change of kind and
    // not just for any redraw.
    ASSERT_TRUE(StepUntil([&] { return rowOf("Gus"); }));
    // Index 2 has now gone from a received invitation to a friend, which must bring back the
    // status indicator and the displayed friend.
    expectRowsOfKinds(2, 0, 6, "Gus accepted");

    // Meanwhile Hal asks in turn, and then declines Ada's invitation: a sent invitation's row becomes a received one.
    platform.Push(R"({"c":"InvitationEntry","v":)" + invitation(8, "Hal+0008", 1, "Ada+1234") + "}");
    platform.Push(WithGuids(R"({"c":"InvitationRemoval","v":{"from":#1,"to":#8}})"));
    platform.Push(WithGuids(R"({"c":"RosterRemoval","v":{"accountId":#3}})"));
    tapIn(rowOf("Cy"), "Remove");
    Tap("RemoveFriend");
    ASSERT_TRUE(StepUntil([&] { return DialogRenderer::IsOpen<FriendListMenu>() && !rowOf("Cy"); }));
    // Ivy is the one still invited, Hal the one now asking, and the six friends have lost Cy.
    // Index 1 was Hal's or Ivy's sent invitation before and is a received one now.
    expectRowsOfKinds(1, 1, 5, "Cy removed");

    platform.Push(WithGuids(R"({"c":"InvitationRemoval","v":{"from":#8,"to":#1}})"));
    platform.Push(WithGuids(R"({"c":"InvitationRemoval","v":{"from":#1,"to":#9}})"));
    platform.Push(R"({"c":"RosterEntry","v":)" + friendEntry(9, "Ivy+0009", false) + "}");
    tapIn(rowOf(core::L::LT("friend.request.from", "Hal")), "Decline");
    ASSERT_TRUE(StepUntil([&] { return rowOf("Ivy"); }));
    // No invitation is left and Ivy joins Bo, Di, Ed, Fay and Gus, so indexes 0 and 1 turn from
    // invitations into friends.
    expectRowsOfKinds(0, 0, 6, "Hal declined, Ivy accepted");
}

TEST_F(FriendsTest, AListWithoutFriendsOrInvitationsSaysSoAndHasNoRowToSnapTo) {
    platform.profile = profile({}, {}, {});
    openFriends();
    EXPECT_TRUE(names().empty());
    EXPECT_TRUE(FindOrThrow<FriendListMenu>()->emptyList->ActiveSelf());
    const auto snap = Scenes::FindComponent<ScrollRectElementSnap>();
    EXPECT_TRUE(snap->Points().empty());
    PointerEventData released;
    // With no points there is no nearest one to look for: the release must neither fail nor move
    // the content from 0.
    snap->OnPointerUp(released);
    StepFor(0.3F);
    EXPECT_EQ(snap->content->AnchoredPosition().y, 0);

    // An invitation alone is something to show.
    platform.Push(R"({"c":"InvitationEntry","v":)" + invitation(1, "Ada+1234", 9, "Ivy+0009") + "}");
    invite("Ivy+0009");
    ASSERT_EQ(rows().size(), 1U);
    EXPECT_FALSE(FindOrThrow<FriendListMenu>()->emptyList->ActiveSelf());
}

TEST_F(FriendsTest, ReleasingTheListBringsTheNearestRowToTheTopTheFirstOfTwoEquallyNear) {
    openFriends();
    const auto snap = Scenes::FindComponent<ScrollRectElementSnap>();
    ASSERT_EQ(snap->Points().size(), rows().size());
    // Rows lie 144 apart, so row 2 snaps at 288. The cases below are worked out from this spacing.
    for (std::size_t row = 0; row < rows().size(); ++row) EXPECT_EQ(snap->Points()[row], 144.0F * row);
    struct Case {
        float from, to;
    };
    // From 200 the way to 144 is 56 and to 288 it is 88, so 144 wins. 72 lies halfway between 0
    // and 144, and 216 halfway between 144 and 288; both go to the earlier row. From 300 the
    // nearest is 288, 12 away.
    const Case cases[] = {{200, 144}, {72, 0}, {216, 144}, {300, 288}, {20, 0}};
    const auto view = snap->GetComponent<ScrollView>();
    for (const Case& each : cases) {
        snap->content->SetAnchoredPosition({0, each.from});
        // A glide is set going by hand, so that the check after the release can tell that the snap
        // ended it; otherwise the two would pull at the content together.
        view->velocity = {0, 900};
        PointerEventData released;
        snap->OnPointerUp(released);
        EXPECT_EQ(view->velocity, Vector2(0)) << "a snap stops the list's own glide: " << each.from;
        Step();
        // One step in, the content must still be on its way; a jump straight to the row would pass
        // the check after 0.3 seconds but fail here.
        EXPECT_NE(snap->content->AnchoredPosition().y, each.to) << "a snap takes its time: " << each.from;
        StepFor(0.3F);
        EXPECT_FLOAT_EQ(snap->content->AnchoredPosition().y, each.to) << each.from;
    }
    // The same movement asked for by row: the third row lies at 2 x 144 = 288.
    Start(snap->LerpToRow(Ref<Transform>(&rows()[2]->transform())));
    StepFor(0.3F);
    EXPECT_FLOAT_EQ(snap->content->AnchoredPosition().y, 288);
}

TEST_F(FriendsTest, AnAcceptedInvitationRedrawsTheListFromThePlatformsUpdate) {
    openFriends();
    const auto badge = badgeOnBar();
    platform.Push(WithGuids(R"({"c":"InvitationRemoval","v":{"from":#7,"to":#1}})"));
    platform.Push(R"({"c":"RosterEntry","v":)" + friendEntry(7, "Gus+0007", true) + "}");
    tapIn(rows()[1], "Accept");
    // The count alone proves nothing, as there were seven rows before too: two invitations and
    // five friends then, one invitation and six friends now. The row labelled just "Gus" is what
    // shows the change.
    ASSERT_TRUE(StepUntil([&] { return rows().size() == 7 && rowOf("Gus"); }));
    ASSERT_EQ(sent("AcceptInvitation").size(), 1U);
    EXPECT_EQ(sent("AcceptInvitation")[0], WithGuids(R"({"c":"AcceptInvitation","v":{"accountId":#7}})"));
    EXPECT_THAT(told("FriendInvite"), ::testing::ElementsAre(GuidText(7)));
    EXPECT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>());
    // His was the one received invitation, and Hal's sent one does not count, so the badge has
    // nothing to show.
    EXPECT_FALSE(badge->sceneObject().ActiveSelf());
}

TEST_F(FriendsTest, ARequestThatThePlatformLeavesUnansweredFailsAfterTenSecondsWithItsOwnMessage) {
    struct Case {
        const char* what;
        std::function<void()> ask;
        const char* key;
        const char* frame;
        const char* kind;
        std::string target;
    };
    // The actions are functions, because the rows they tap exist only after `openFriends` and are
    // looked up when each case runs. Declining and then accepting the same invitation works since
    // nothing is answered: Gus stays at row 1.
    const Case cases[] = {
        {"decline", [&] { tapIn(rows()[1], "Decline"); }, "dialogmessages.declinefriend.failure", "DeclineInvitation",
         "FriendInviteDeclined", GuidText(7)},
        {"accept", [&] { tapIn(rows()[1], "Accept"); }, "dialogmessages.acceptfriend.failure", "AcceptInvitation",
         "FriendInvite", GuidText(7)},
        {"remove",
         [&] {
             tapIn(rowOf("Cy"), "Remove");
             Tap("RemoveFriend");
         },
         "dialogmessages.removefriend.failure", "RemoveRelationship", "FriendRemoved", GuidText(3)},
        {"add",
         [] { commands::CommandUtil::Execute(std::make_shared<SendFriendInvitationUIFlow>("Ivy+0009", nullptr)); },
         "dialogmessages.addfriend.invitefailure", "CreateInvitation", "FriendAdded", "Ivy+0009"},
    };
    openFriends();
    for (const Case& each : cases) {
        each.ask();
        // No error after 9 seconds, then one within 2 more, puts the failure between 9 and 11
        // seconds.
        StepFor(9);
        EXPECT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>()) << each.what;
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); }, 2)) << each.what;
        EXPECT_EQ(message(FindOrThrow<ui::ErrorDialog>()), core::L::LT(each.key)) << each.what;
        EXPECT_EQ(sent(each.frame).size(), 1U) << each.what;
        // The event is recorded although the request failed, so analytics counts what the player
        // asked for and not what the platform carried out.
        EXPECT_THAT(told(each.kind), ::testing::ElementsAre(each.target)) << each.what;
        // OK leads back to the list, past the question of a removal too.
        Settle();
        Tap("Confirm");
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<FriendListMenu>(); })) << each.what;
    }
}

// A friend is removed, and a sent invitation withdrawn, through the same question in the words of each, for the account
// the row acts on; the button of either row keeps to the right edge that the others keep.
TEST_F(FriendsTest, RemovingAFriendOrWithdrawingAnInvitationAsksFirstAndGoesBackOnceThePlatformChanged) {
    struct Case {
        std::string row;
        const char* button;
        const char* otherButton;
        const char* title;
        const char* question;
        const char* confirm;
        int account;
        const char* change;
        const char* kind;
        const char* request;
    };
    // Both cases run in one session, so the second sees the list without Hal. A withdrawal names
    // the account by username and id, a removal by id alone, which the expected requests keep
    // apart.
    const Case cases[] = {
        {core::L::LT("friends.waitingForAcceptance", "Hal"), "Withdraw", "Remove", "friends.withdraw.title",
         "friends.withdraw.message", "friends.withdraw.confirm", 8,
         R"({"c":"InvitationRemoval","v":{"from":#1,"to":#8}})", "RemoveInvitation",
         R"({"c":"RemoveInvitation","v":{"username":"Hal+0008","account_id":#8}})"},
        {"Cy", "Remove", "Withdraw", "friends.remove.title", "friends.remove.message", "friends.remove", 3,
         R"({"c":"RosterRemoval","v":{"accountId":#3}})", "RemoveRelationship",
         R"({"c":"RemoveRelationship","v":{"accountId":#3}})"},
    };
    // The right edge is the largest x among the corners of the active control of this name.
    // Without such a control it is 0, which the check on the reference edge catches.
    const auto rightEdge = [](const Ref<FriendListMenuItem>& row, std::string_view name) {
        float edge = 0;
        for (const auto& control : row->sceneObject().GetComponentsInChildren<Selectable>()) {
            if (control->Name() != name || !control->IsActiveAndEnabled()) continue;
            for (const Vector3& corner : control->rectTransform().WorldCorners()) edge = std::max(edge, corner.x);
        }
        return edge;
    };
    const auto text = [](const Ref<content::RichTextLocalizer>& label) {
        return label->GetComponent<RichLabel>()->text;
    };
    openFriends();
    // The friend's "Remove" sets the measure; the "Withdraw" of Hal's row must end within half a
    // unit of it.
    const float edge = rightEdge(rowOf("Cy"), "Remove");
    ASSERT_GT(edge, 0);
    // Grows with the cases because `told` gives the events of the whole test: Hal's id after the
    // first case, Hal's and Cy's after the second. A withdrawal is recorded under the same kind as
    // a removal.
    std::vector<std::string> targets;
    for (const Case& each : cases) {
        const auto row = rowOf(each.row);
        ASSERT_TRUE(row) << each.row;
        EXPECT_TRUE(usable(row, each.button)) << each.row;
        EXPECT_FALSE(usable(row, each.otherButton)) << each.row;
        EXPECT_NEAR(rightEdge(row, each.button), edge, 0.5F) << each.row;
        tapIn(row, each.button);
        ASSERT_TRUE(DialogRenderer::IsOpen<RemoveFriendConfirmation>()) << each.row;
        const auto question = FindOrThrow<RemoveFriendConfirmation>();
        EXPECT_EQ(question->accountID, GuidText(each.account)) << each.row;
        EXPECT_EQ(text(question->title), core::L::LT(each.title)) << each.row;
        EXPECT_EQ(text(question->question), core::L::LT(each.question)) << each.row;
        EXPECT_EQ(text(question->removeCaption), core::L::LT(each.confirm)) << each.row;
        platform.Push(WithGuids(each.change));
        Tap("RemoveFriend");
        // Waits for both, as the list must be back in view and the row gone; either one alone
        // would also be true too early or with the change not yet drawn.
        ASSERT_TRUE(StepUntil([&] { return DialogRenderer::IsOpen<FriendListMenu>() && !rowOf(each.row); }))
            << each.row;
        EXPECT_THAT(sent(each.kind), ::testing::ElementsAre(WithGuids(each.request))) << each.row;
        targets.push_back(GuidText(each.account));
        EXPECT_THAT(told("FriendRemoved"), ::testing::ElementsAreArray(targets)) << each.row;
    }
    // Seven rows less Hal and Cy: Gus's invitation, then Ed, Bo, Di and Fay.
    EXPECT_EQ(rows().size(), 5U);
}

// The error of a removal is reached from its question: going back asks again, and its OK goes on to the list.
TEST_F(FriendsTest, AFailedRemovalGoesBackToItsQuestionAndItsOkToTheList) {
    openFriends();
    tapIn(rowOf("Cy"), "Remove");
    // The order matters: the back key returns to the question, which the second pass needs open,
    // and the OK of that pass ends at the list.
    for (const bool back : {true, false}) {
        ASSERT_TRUE(DialogRenderer::IsOpen<RemoveFriendConfirmation>()) << back;
        Tap("RemoveFriend");
        // Nothing was pushed, so the request runs into its ten seconds; 11 leaves a little room
        // after that.
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); }, 11)) << back;
        EXPECT_EQ(message(FindOrThrow<ui::ErrorDialog>()), core::L::LT("dialogmessages.removefriend.failure"));
        leaveTheResult(back);
        EXPECT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>()) << back;
        EXPECT_EQ(DialogRenderer::IsOpen<RemoveFriendConfirmation>(), back) << back;
        EXPECT_EQ(DialogRenderer::IsOpen<FriendListMenu>(), !back) << back;
    }
    // One frame for each pass, so asking again after the failure really sends the request again.
    EXPECT_EQ(sent("RemoveRelationship").size(), 2U);
    EXPECT_EQ(FindOrThrow<RemoveFriendConfirmation>()->accountID, GuidText(3));
}

// The way back from the error lasts only while it answers the question: once its OK has gone on to the list, a later
// error over the list goes back to the list, not to the removal asked before.
TEST_F(FriendsTest, OnceARemovalsErrorIsAcknowledgedALaterErrorGoesBackToTheListNotToTheQuestion) {
    openFriends();
    tapIn(rowOf("Cy"), "Remove");
    Tap("RemoveFriend");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); }, 11));
    leaveTheResult(false);
    ASSERT_TRUE(DialogRenderer::IsOpen<FriendListMenu>());

    // Another request that stays unanswered, this time made from the list itself with no question
    // before it, so the back key has just the list to return to.
    tapIn(rows()[1], "Decline");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); }, 11));
    EXPECT_EQ(message(FindOrThrow<ui::ErrorDialog>()), core::L::LT("dialogmessages.declinefriend.failure"));
    leaveTheResult(true);
    EXPECT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>());
    EXPECT_FALSE(DialogRenderer::IsOpen<RemoveFriendConfirmation>());
    EXPECT_TRUE(DialogRenderer::IsOpen<FriendListMenu>());
}

TEST_F(FriendsTest, AnInvitationByMailShowsTheServersKeyOnlyForAnObjectWithOne) {
    struct Case {
        HttpAnswer answer;
        const char* key;
        bool success;
    };
    // A 200 succeeds whatever its body. For 400 and 403 the "error" of a JSON object is shown,
    // while an object without it, an array or text that is no JSON falls back to the general
    // failure. A 500 falls back as well, even with a key that would read.
    const Case cases[] = {
        {{.status = 200, .body = "{}"}, "dialogmessages.invitefriend.success", true},
        {{.status = 400, .body = R"({"error":"dialogmessages.addfriend.accountnotfound"})"},
         "dialogmessages.addfriend.accountnotfound",
         false},
        {{.status = 403, .body = R"({"error":"dialogmessages.addfriend.accountnotfound"})"},
         "dialogmessages.addfriend.accountnotfound",
         false},
        {{.status = 403, .body = R"({"reason":"no"})"}, "dialogmessages.invitefriend.failure", false},
        {{.status = 400, .body = "not json"}, "dialogmessages.invitefriend.failure", false},
        {{.status = 400, .body = R"(["error"])"}, "dialogmessages.invitefriend.failure", false},
        {{.status = 500, .body = R"({"error":"dialogmessages.addfriend.accountnotfound"})"},
         "dialogmessages.invitefriend.failure",
         false},
    };
    openFriends();
    std::size_t mails = 0;
    for (const Case& each : cases) {
        authAnswers = {each.answer};
        tapIn(rowOf("Cy"), "Invite");
        const auto shown = [&] {
            return each.success ? DialogRenderer::IsOpen<ui::OkDialog>() : DialogRenderer::IsOpen<ui::ErrorDialog>();
        };
        ASSERT_TRUE(StepUntil(shown)) << each.answer.body;
        // The two results are different dialogs with a common base, through which message and
        // title are read alike.
        const Ref<ui::ConfirmDialog> dialog = each.success ? Ref<ui::ConfirmDialog>(FindOrThrow<ui::OkDialog>())
                                                           : Ref<ui::ConfirmDialog>(FindOrThrow<ui::ErrorDialog>());
        EXPECT_EQ(message(dialog), core::L::LT(each.key)) << each.answer.body;
        EXPECT_EQ(dialog->title->text, core::L::LT(each.success ? "success" : "error")) << each.answer.body;
        ++mails;
        // Counts over the whole test, so the number must match the cases run so far: a mail that
        // was not sent or was sent twice keeps it from matching. Comparing the full path leaves
        // the sign-in's request out.
        ASSERT_TRUE(WaitFor([&] {
            std::size_t count = 0;
            for (const auto& request : auth.Requests()) count += request.target == "/account/v2/sendinvitationemail";
            return count == mails;
        }));
        Tap("Confirm");
        ASSERT_TRUE(DialogRenderer::IsOpen<FriendListMenu>());
    }
    const auto last = auth.Requests().back();
    EXPECT_EQ(last.method, "POST");
    // The mail names the friend by account id and not by name; the last case, like the others, was
    // sent from Cy's row.
    EXPECT_THAT(last.body, ::testing::HasSubstr(R"("to":")" + GuidText(3) + R"(","locale":"en_US","client":"plon")"));
}

TEST_F(FriendsTest, TheGameInvitationsQuestionSendsTheMailAndShowsTheServersTextOnlyForARefusal) {
    struct Case {
        HttpAnswer answer;
        std::string message;
        bool success;
    };
    // Here the body is plain text and not JSON. With a 403 it is shown through the localization,
    // so a known key becomes its sentence and "Not a friend" stands as it is. A 400 shows the
    // general failure even if its body is a key.
    const Case cases[] = {
        {{.status = 200, .body = "{}"}, core::L::LT("dialogmessages.invitetogame.success"), true},
        {{.status = 403, .body = "dialogmessages.addfriend.accountnotfound"},
         core::L::LT("dialogmessages.addfriend.accountnotfound"),
         false},
        {{.status = 403, .body = "Not a friend"}, "Not a friend", false},
        {{.status = 400, .body = "dialogmessages.addfriend.accountnotfound"},
         core::L::LT("dialogmessages.invitetogame.failure"),
         false},
    };
    openFriends();
    for (const Case& each : cases) {
        authAnswers = {each.answer};
        // Asked of a friend who does not play this game yet, in place of a game together.
        EXPECT_FALSE(usable(rowOf("Di"), "Play"));
        // Di is offline and so among the last rows; without the scroll the tap could fall outside
        // the visible part of the list.
        scrollTo(true);
        tapIn(rowOf("Di"), "InviteToPlay");
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<InviteToGameConfirmation>(); }));
        Settle();
        const auto shown = [&] {
            return each.success ? DialogRenderer::IsOpen<ui::OkDialog>() : DialogRenderer::IsOpen<ui::ErrorDialog>();
        };
        // The result is reached from the question: going back asks again, and its OK goes on to the list.
        for (const bool back : {true, false}) {
            // Holds in the second pass only because the first one left by the back key, which
            // brought the question up again.
            ASSERT_TRUE(DialogRenderer::IsOpen<InviteToGameConfirmation>()) << each.answer.body;
            Tap("SendInvite");
            ASSERT_TRUE(StepUntil(shown)) << each.answer.body;
            const Ref<ui::ConfirmDialog> dialog = each.success ? Ref<ui::ConfirmDialog>(FindOrThrow<ui::OkDialog>())
                                                               : Ref<ui::ConfirmDialog>(FindOrThrow<ui::ErrorDialog>());
            EXPECT_EQ(message(dialog), each.message) << each.answer.body;
            EXPECT_EQ(dialog->title->text, core::L::LT(each.success ? "success" : "error")) << each.answer.body;
            EXPECT_FALSE(DialogRenderer::IsOpen<InviteToGameConfirmation>());
            leaveTheResult(back);
            EXPECT_FALSE(shown()) << each.answer.body << back;
            EXPECT_EQ(DialogRenderer::IsOpen<InviteToGameConfirmation>(), back) << each.answer.body;
            // True after both passes: the question lies over the list, so the list is open whether
            // or not the question is.
            ASSERT_TRUE(DialogRenderer::IsOpen<FriendListMenu>()) << each.answer.body;
        }
    }
    EXPECT_THAT(auth.Requests().back().body,
                ::testing::HasSubstr(R"("to":")" + GuidText(4) + R"(","locale":"en_US","client":"plon")"));

    // The invitation to a game that the platform does not offer fails as such, once it has run.
    const auto placeholder = std::make_shared<menus::InviteToGame>(core::AccountID(GuidText(4)), "Play?");
    // Before it runs the command already reads as succeeded, so its status says something only
    // after `Completed`, which is waited for next.
    EXPECT_TRUE(placeholder->Status().Succeeded());
    commands::CommandUtil::Execute(placeholder);
    ASSERT_TRUE(StepUntil([&] { return placeholder->Completed(); }));
    EXPECT_EQ(placeholder->Status().Code, -1);
    EXPECT_THAT(placeholder->Status().ToString(), ::testing::HasSubstr("not implemented"));
    EXPECT_EQ(Logged::Take("not implemented"), 1);
}

// An answer shown over the list, pushed or reached from the question pushed over it, hands the list its back key once
// acknowledged.
TEST_F(FriendsTest, OnceTheAnswerToAnInvitationIsAcknowledgedTheBackKeyLeavesTheList) {
    struct Case {
        const char* what;
        HttpAnswer answer;
        bool asked;
    };
    const Case cases[] = {
        {"the game invitation sent", {.status = 200, .body = "{}"}, true},
        {"the game invitation refused", {.status = 500, .body = "{}"}, true},
        {"the invitation by mail", {.status = 200, .body = "{}"}, false},
    };
    // Each case ends outside the friend list, in the game selection, and begins by opening it
    // again; by then the session exists, so the form does not come up a second time.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        openFriends();
        authAnswers = {each.answer};
        // The argument doubles as the place to scroll to: the question belongs to the offline Di
        // at the end, the mail to the online Cy near the top.
        scrollTo(each.asked);
        if (each.asked) {
            tapIn(rowOf("Di"), "InviteToPlay");
            ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<InviteToGameConfirmation>(); }));
            Settle();
            Tap("SendInvite");
        } else {
            tapIn(rowOf("Cy"), "Invite");
        }
        ASSERT_TRUE(StepUntil(
            [] { return DialogRenderer::IsOpen<ui::OkDialog>() || DialogRenderer::IsOpen<ui::ErrorDialog>(); }));
        leaveTheResult(false);
        ASSERT_TRUE(DialogRenderer::IsOpen<FriendListMenu>());
        // Being open is not enough here. The dialog at the top is the one that takes the back key,
        // so a result that closed without handing the top back would pass the check before this
        // one and fail here.
        EXPECT_EQ(DialogRenderer::Top(), Ref<DialogRenderer>(FindOrThrow<FriendListMenu>()));

        user.Press(KeyCode::Escape);
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>(); }));
        EXPECT_FALSE(DialogRenderer::IsOpen<FriendListMenu>());
    }
}

TEST_F(FriendsTest, AddingAFriendNeedsAnAddressOrANameWithAFourDigitCode) {
    struct Case {
        const char* text;
        bool usable;
    };
    // A name needs "+" and exactly four digits: three, five or a name without the "+" leave the
    // button off. An address needs a dot in the part after the "@", as "bo@example" shows.
    const Case cases[] = {
        {"Bo+000", false},   {"Bo+0002", true}, {"Bo0002", false}, {"bo@example", false}, {"bo@example.invalid", true},
        {"Bo+00021", false}, {"", false}};
    openFriends();
    Tap("AddFriend");
    ASSERT_TRUE(DialogRenderer::IsOpen<AddFriendDialog>());
    const auto dialog = FindOrThrow<AddFriendDialog>();
    for (const Case& each : cases) {
        dialog->emailOrScreenname->SetText(each.text);
        // The button follows the text a little later than the field does, hence the steps before
        // it is read.
        Step(2);
        EXPECT_EQ(dialog->addFriend->Interactable(), each.usable) << each.text;
    }
    dialog->emailOrScreenname->SetText("Bo+0002");
    Tap({"Back", "AddFriend"});
    EXPECT_EQ(dialog->emailOrScreenname->Text(), "") << "each showing starts afresh";

    // A key that spoils the name and a click on the button in one frame, before the button has caught up: the click
    // sends the text as it stands, and the platform answers for it.
    Tap("FriendName");
    user.Type("Bo+0002");
    Settle();
    ASSERT_TRUE(dialog->addFriend->Interactable());
    // Found before the events are submitted, so that nothing has to step between the key and the
    // click.
    const Vector2 send = *TapPointOf("SendInvitation");
    // The character, the move, the press and the release are all submitted before the one Step, so
    // a single frame handles them. The button is still on from "Bo+0002" when the click arrives.
    Input::Submit(input_event::Text{"1"});
    Input::Submit(input_event::MouseMoved{send});
    Input::Submit(input_event::MouseButton{0, true});
    Input::Submit(input_event::MouseButton{0, false});
    Step();
    Settle();
    EXPECT_EQ(dialog->emailOrScreenname->Text(), "Bo+00021");
    StepFor(1);
    // Sent once, with the extra digit: the click was neither swallowed nor answered with the text
    // from before the key.
    ASSERT_EQ(sent("CreateInvitation").size(), 1);
    EXPECT_THAT(sent("CreateInvitation")[0], ::testing::HasSubstr("Bo+00021"));
    EXPECT_EQ(told("FriendAdded").size(), 1);
}

TEST_F(FriendsTest, AFriendInvitationTellsWhetherTheAccountWasFoundAndEmptiesTheField) {
    openFriends();
    Tap("AddFriend");
    platform.Push(R"({"c":"AccountNotFound","v":{"username":"Nobody+0000"}})");
    Tap("FriendName");
    user.Type("Nobody+0000");
    Tap("SendInvitation");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); }, 12));
    EXPECT_EQ(message(FindOrThrow<ui::ErrorDialog>()), core::L::LT("dialogmessages.addfriend.accountnotfound"));
    EXPECT_EQ(sent("CreateInvitation").size(), 1U);
    // The field is emptied although the account was not found, so the player types the name
    // afresh.
    EXPECT_EQ(FindOrThrow<AddFriendDialog>()->emailOrScreenname->Text(), "");
    Tap("Confirm");

    Tap("Back");
    // The flow ends, and its spinner goes, only once the result is shown.
    const auto spinning = [] { return FindOrThrow<ui::WuxSpinner>()->Animator->GetBool("Visible"); };
    platform.Push(R"({"c":"InvitationEntry","v":)" + invitation(1, "Ada+1234", 9, "Ivy+0009") + "}");
    const auto flow = std::make_shared<SendFriendInvitationUIFlow>("Ivy+0009", nullptr);
    commands::CommandUtil::Execute(flow);
    // Set at any poll that finds neither the result nor the spinner, which would leave the player
    // with a bare screen while the flow is still running. It stays set once it has been, so a gap
    // of a single poll is enough to fail.
    bool droppedEarly = false;
    ASSERT_TRUE(WaitFor([&] {
        droppedEarly = droppedEarly || (!DialogRenderer::IsOpen<ui::OkDialog>() && !spinning());
        return flow->Completed();
    }));
    EXPECT_TRUE(DialogRenderer::IsOpen<ui::OkDialog>());
    EXPECT_FALSE(droppedEarly);
    // The flow's end and the spinner's disappearance need not fall together, so the spinner gets
    // up to two seconds to go.
    EXPECT_TRUE(StepUntil([&] { return !spinning(); }, 2));
    EXPECT_EQ(message(FindOrThrow<ui::OkDialog>()), core::L::LT("friends.invitationSent"));
    EXPECT_EQ(FindOrThrow<ui::OkDialog>()->title->text, core::L::LT("success"));
    EXPECT_EQ(sent("CreateInvitation").size(), 2U);
    // Both names are recorded in the order they were asked for, the one that was not found
    // included.
    EXPECT_THAT(told("FriendAdded"), ::testing::ElementsAre("Nobody+0000", "Ivy+0009"));
}

// The result is stacked over the add-friend form, which gets the back key again once the result is acknowledged.
TEST_F(FriendsTest, OnceAFriendInvitationsResultIsAcknowledgedTheBackKeyLeavesTheAddFriendForm) {
    struct Case {
        const char* what;
        std::string answer;
    };
    const Case cases[] = {
        {"the account not found", R"({"c":"AccountNotFound","v":{"username":"Nobody+0000"}})"},
        {"the invitation sent", R"({"c":"InvitationEntry","v":)" + invitation(1, "Ada+1234", 9, "Nobody+0000") + "}"},
    };
    // The platform answers the same typed name in two ways, and the form must take over the back
    // key after an error just as after a success.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        openFriends();
        Tap("AddFriend");
        platform.Push(each.answer);
        Tap("FriendName");
        user.Type("Nobody+0000");
        Tap("SendInvitation");
        ASSERT_TRUE(StepUntil(
            [] { return DialogRenderer::IsOpen<ui::OkDialog>() || DialogRenderer::IsOpen<ui::ErrorDialog>(); }, 12));
        leaveTheResult(false);
        ASSERT_TRUE(DialogRenderer::IsOpen<AddFriendDialog>());
        EXPECT_EQ(DialogRenderer::Top(), Ref<DialogRenderer>(FindOrThrow<AddFriendDialog>()));

        user.Press(KeyCode::Escape);
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<FriendListMenu>(); }));
        EXPECT_FALSE(DialogRenderer::IsOpen<AddFriendDialog>());
    }
}

TEST_F(FriendsTest, TheBadgeCountsSentInvitationsOnlyWhenAskedTo) {
    openFriends();
    const auto badge = badgeOnBar();
    platform.Push(WithGuids(R"({"c":"InvitationRemoval","v":{"from":#7,"to":#1}})"));
    tapIn(rows()[1], "Accept");
    // Gus's invitation was the one received, so the badge hides; Hal's sent one is still there and
    // is what the next count finds.
    ASSERT_TRUE(StepUntil([&] { return !badge->sceneObject().ActiveSelf(); }));
    badge->IncludeSent = true;
    badge->UpdateCount();
    EXPECT_TRUE(badge->sceneObject().ActiveSelf());
    EXPECT_EQ(badge->count->text, "1");

    // A platform that has lost its link counts nothing, though it keeps its lists.
    platform.CutAll();
    ASSERT_TRUE(WaitFor([] { return !FindOrThrow<online::PlatformProvider>()->Connected(); }));
    // The count is asked for by hand after the link has gone. It gives 0 although a moment ago the
    // same list gave 1.
    badge->UpdateCount();
    EXPECT_FALSE(badge->sceneObject().ActiveSelf());
    EXPECT_EQ(badge->count->text, "0");
}

}  // namespace
}  // namespace kvr::testing

namespace kvr::testing {
namespace {

// Adds the set-up of a game with friends to the fixture above, with the same player, friends and
// servers.
class FriendGameTest : public FriendsTest {
protected:
    /// Signed in, through the multiplayer menu to the friend game.
    void openFriendGame() {
        // Opening the list first is what signs the player in; the way to the game then goes back
        // and through the multiplayer menu.
        openFriends();
        Tap({"Back", "Multiplayer", "FriendGame"});
        ASSERT_TRUE(DialogRenderer::IsOpen<CreateFriendGame>());
    }
    static Ref<CreateFriendGame> dialog() { return FindOrThrow<CreateFriendGame>(); }
    // Looks for the full username with its code and returns a copy, which a test may change
    // without touching the platform's own entry. No match gives an empty optional, and that is
    // also how `Init` is told of an empty slot, so a misspelled name would leave the slot empty.
    static std::optional<online::RosterEntry> friendNamed(const std::string& username) {
        for (const auto& entry : FindOrThrow<online::PlatformProvider>()->Friends.All()) {
            if (entry->GetUsername() == username) return *entry;
        }
        return std::nullopt;
    }
    static std::vector<std::string> pickerNames() {
        std::vector<std::string> shown;
        for (const auto& row : FindOrThrow<FriendSelectMenu>()->Rows()) shown.push_back(row->nameLabel->text);
        return shown;
    }
    // Slots are numbered from 0 here and in the dialog's methods, but from 1 in the names of the
    // buttons: a tap on "Slot1" fills slot 0.
    static Ref<CreateFriendGameSlot> slotView(int slot) {
        for (const auto& view : Scenes::FindComponents<CreateFriendGameSlot>()) {
            if (view->slotNumber == slot) return view;
        }
        return nullptr;
    }
    // Gives "none" when there is no view for the slot, so that a comparison fails with a readable
    // text.
    static std::string slotText(int slot) {
        const auto view = slotView(slot);
        return view ? view->nameLabel->text : "none";
    }
    /// A friend's name in its colour with the way to remove it, or the empty text in grey without.
    static void expectSlotShows(int slot, bool occupied) {
        const auto view = slotView(slot);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->nameLabel->color, occupied ? view->screenNameColor : view->emptyColor) << slot;
        EXPECT_EQ(view->removeButton->ActiveSelf(), occupied) << slot;
    }
    static bool spinnerShows() { return FindOrThrow<ui::WuxSpinner>()->Animator->GetBool("Visible"); }
    // Starts of friend games alone; requests for a seat go to another path and are not counted.
    std::vector<ReceivedRequest> challenges() const {
        std::vector<ReceivedRequest> found;
        for (const auto& request : game.Requests()) {
            if (request.target.starts_with("/game/startfriendgame")) found.push_back(request);
        }
        return found;
    }
};

TEST_F(FriendGameTest, TheCreateButtonWaitsForAFriendAndAGamepadHidesItWhileThereIsNone) {
    openFriendGame();
    const auto create = dialog()->createGameButton;
    EXPECT_FALSE(create->Interactable());
    EXPECT_EQ(slotText(0), core::L::LT("friendgame.empty"));

    Tap("Slot1");
    ASSERT_TRUE(DialogRenderer::IsOpen<FriendSelectMenu>());
    const auto picker = FindOrThrow<FriendSelectMenu>();
    // Five friends less Di. Gus and Hal do not appear either, as an invitation is not yet a
    // friendship.
    ASSERT_EQ(picker->Rows().size(), 4U) << "Di does not play this game";
    tapIn(picker->Rows()[0], "Select");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<CreateFriendGame>(); }));
    Settle();
    // Row 0 is an online friend, and the order of the two online ones is not fixed.
    EXPECT_THAT(slotText(0), ::testing::AnyOf("Cy", "Ed"));
    expectSlotShows(0, true);
    expectSlotShows(1, false);
    EXPECT_TRUE(create->Interactable());

    Tap("Remove1");
    EXPECT_EQ(slotText(0), core::L::LT("friendgame.empty"));
    expectSlotShows(0, false);
    EXPECT_FALSE(create->Interactable());
    // With the pointer in use the button stays in view and is merely switched off. The gamepad
    // below hides it instead.
    EXPECT_TRUE(create->sceneObject().ActiveSelf());

    user.Press(GamepadButton::South);
    Step(2);
    // The third slot is empty already, so no friend is lost; after the call the button is hidden.
    dialog()->Event_RemoveFriend(2);
    EXPECT_FALSE(create->sceneObject().ActiveSelf());
    // The challenge, hidden, starts nothing.
    dialog()->SendChallenge();
    EXPECT_FALSE(spinnerShows());
    // Gives a request time to reach the server, so that the empty list afterwards means that none
    // was sent.
    StepFor(1);
    EXPECT_TRUE(challenges().empty());
    // Filling a slot brings the hidden button back while the gamepad is still in use.
    dialog()->Init({friendNamed("Bo+0002"), std::nullopt, std::nullopt});
    EXPECT_TRUE(create->sceneObject().ActiveSelf());

    // A friend whose name is not known yet holds the slot under the empty text.
    online::RosterEntry nameless;
    nameless.AccountID = GuidText(7);
    // Occupied and named are separate matters: the text and colour are those of an empty slot, yet
    // the friend can be removed and the game created.
    dialog()->Init({nameless, std::nullopt, std::nullopt});
    Step();
    EXPECT_EQ(slotText(0), core::L::LT("friendgame.empty"));
    EXPECT_EQ(slotView(0)->nameLabel->color, slotView(0)->emptyColor);
    EXPECT_TRUE(slotView(0)->removeButton->ActiveSelf());
    EXPECT_TRUE(create->Interactable());

    // A slot that the game does not have, or a scene without the picker, is an error, not a tap that does nothing.
    EXPECT_THROW(dialog()->Event_SelectFriend(3), ArgumentOutOfRangeException);
    // Destroyed at once and not at the end of the frame, so that the very next call already finds
    // no picker.
    DestroyImmediate(FindOrThrow<FriendSelectMenu>()->sceneObject());
    EXPECT_THROW(dialog()->Event_SelectFriend(0), InvalidOperationException);
}

TEST_F(FriendGameTest, ThePickerLeavesOutOtherSlotsAndNonPlayersAndHighlightsItsOwnSlot) {
    openFriendGame();
    // Di is left out twice, as a non-player and as the friend of slot 3: the rows count the friends shown.
    dialog()->Init({friendNamed("Cy+0003"), friendNamed("Ed+0005"), friendNamed("Di+0004")});
    Tap("Slot2");
    ASSERT_TRUE(DialogRenderer::IsOpen<FriendSelectMenu>());
    // Cy is left out as the friend of another slot and Di for not playing, while Ed stays because
    // he holds the slot being chosen for.
    EXPECT_THAT(pickerNames(), ::testing::UnorderedElementsAre("Ed", "Bo", "Fay"));
    EXPECT_EQ(pickerNames().front(), "Ed") << "online first";
    // Kept from before the choice, so that the chosen row's label can still be read after the
    // picker has closed.
    const auto rows = FindOrThrow<FriendSelectMenu>()->Rows();
    EXPECT_TRUE(rows[0]->animator->GetBool("Highlighted"));
    EXPECT_FALSE(rows[1]->animator->GetBool("Highlighted"));
    EXPECT_FALSE(FindOrThrow<FriendSelectMenu>()->LastSelected().has_value());

    tapIn(rows[1], "Select");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<CreateFriendGame>(); }));
    Settle();
    EXPECT_EQ(slotText(1), rows[1]->nameLabel->text);
    EXPECT_EQ(slotText(0), "Cy");

    // Each showing of the picker forgets the last choice; leaving it without one keeps the slot.
    Tap("Slot1");
    ASSERT_TRUE(DialogRenderer::IsOpen<FriendSelectMenu>());
    EXPECT_FALSE(FindOrThrow<FriendSelectMenu>()->LastSelected().has_value());
    Tap("Back");
    ASSERT_TRUE(StepUntil([] { return !DialogRenderer::IsOpen<FriendSelectMenu>(); }));
    Settle();
    EXPECT_EQ(DialogRenderer::Top(), Ref<DialogRenderer>(dialog()));
    EXPECT_EQ(slotText(0), "Cy");
}

TEST_F(FriendGameTest, AChallengeNamesTheFriendsInSlotOrderAndAnyRefusalShowsTheFailure) {
    struct Case {
        HttpAnswer answer;
        const char* what;
    };
    // Each of these is a failure to the player, and two of the bodies are not even broken JSON:
    // "null" names no session, and an object of another shape has none of a session's fields.
    const Case cases[] = {
        {{.status = 500, .body = "oops"}, "a server error"},
        {{.status = 200, .body = "null"}, "no session"},
        {{.status = 200, .body = "not json"}, "not JSON"},
        {{.status = 200, .body = R"({"gameID":7})"}, "a session of another shape"},
    };
    openFriendGame();
    // The middle slot is left empty on purpose: the request must close the gap and list Cy and Fay
    // next to each other.
    dialog()->Init({friendNamed("Cy+0003"), std::nullopt, friendNamed("Fay+0006")});
    std::size_t sentChallenges = 0;
    for (const Case& each : cases) {
        gameAnswer = each.answer;
        Tap("SendChallenge");
        // Well before the thirty seconds of a time-out.
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); }, 5)) << each.what;
        EXPECT_EQ(message(FindOrThrow<ui::ErrorDialog>()), core::L::LT("dialogmessages.continuegame.failure"));
        ASSERT_EQ(challenges().size(), ++sentChallenges);
        Tap("Confirm");
        ASSERT_TRUE(DialogRenderer::IsOpen<CreateFriendGame>()) << each.what;
        // A failure keeps the chosen friends, which is why the next case can send again without
        // filling the slots.
        EXPECT_EQ(slotText(0), "Cy");
    }
    Logged::Take("friend game");
    const ReceivedRequest request = challenges().back();
    EXPECT_EQ(request.method, "GET");
    // Accounts and names run in the same order, so that the first name belongs to the first
    // account. The ", " between them arrives with its space encoded as "%20".
    EXPECT_EQ(request.target, "/game/startfriendgame?aiCount=0&aiLevel=5&accounts=" + GuidText(3) + ",%20" +
                                  GuidText(6) + "&names=Cy,%20Fay&client=plon");
    EXPECT_TRUE(request.headers.Find("kvr_platform_token"));
}

TEST_F(FriendGameTest, AChallengeLeftUnansweredFailsAfterThirtySeconds) {
    openFriendGame();
    dialog()->Init({friendNamed("Cy+0003"), std::nullopt, std::nullopt});
    // Set before the tap, so the request cannot be answered ahead of it.
    holdGame = true;
    Tap("SendChallenge");
    // Still waiting after 28 seconds and failed within 4 more puts the time-out between 28 and 32.
    StepFor(28);
    EXPECT_TRUE(spinnerShows());
    EXPECT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>());
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); }, 4));
    EXPECT_FALSE(spinnerShows());
    holdGame = false;
}

/// The edition's maker of matches, kept across scenes: it names the match's scene and takes the joined socket.
class FriendMatches final : public match::MatchProvider {
public:
    static void Describe(Type<FriendMatches>& type) { type.Base<match::MatchProvider>(); }

    std::string SceneFor(const core::ScenarioID&) override { return "FriendMatch"; }
    // The id recorded here is how the test learns that a match was found, before its scene is
    // loaded.
    std::string SceneFor(const net::MatchFound& found) override {
        foundGames.push_back(found.GameID);
        return "FriendMatch";
    }
    void CreateOnlineLobbyMatch(std::shared_ptr<net::KVRGameSession>, const std::string& playerSessionID,
                                const std::optional<core::AccountID>&, std::shared_ptr<net::KVRWebSocket> socket,
                                std::shared_ptr<net::SerializedGameState>) override {
        // Notes the seat and closes the joined socket, as no match is played on it. The socket may
        // be null, hence the check.
        seats.push_back(playerSessionID);
        if (socket) socket->Dispose();
    }

    std::vector<std::optional<core::GameID>> foundGames;
    std::vector<std::string> seats;
};

TEST_F(FriendGameTest, AnAcceptedChallengeJoinsItsLiveMatchWithTheSeatTheServiceGives) {
    // The type is registered before AddComponent asks for it by type.
    Types::Register<FriendMatches>();
    const Ref<SceneObject> keeper = NewObject("Matches");
    // The maker and the match model must survive the load of the match's scene below, where the
    // maker is called again.
    keeper->KeepAcrossScenes();
    const Ref<FriendMatches> matches = keeper->AddComponent<FriendMatches>();
    // The edition's match model names the match server's path.
    keeper->AddComponent<match::MatchModel>()->socketGameID = "Friend-Path";
    // Written before the load, under the name that `SceneFor` returns.
    WriteAsset("scenes/FriendMatch.json", R"({"children": [{"use": "templates/pools"}, {"name": "Board"}]})");

    const auto open = std::make_shared<std::atomic<bool>>(true);
    const ScopeGuard closing([open] { *open = false; });
    // The three locals stand before the server, so they outlive it: its handler writes to them by
    // reference.
    std::mutex mutex;
    std::string path, join;
    WebSocketServer match(
        [&, open](WebSocketPeer& peer) {
            const std::optional<std::string> frame = peer.Receive();
            {
                // The lock covers just the two assignments. Held through the loop below, it would
                // keep the test from reading them while the connection is open.
                const std::scoped_lock lock(mutex);
                path = peer.request.target;
                join = frame.value_or("");
            }
            peer.Send(R"({"name":"GameSessionJoined","value":{}})");
            // Keeps the connection up after the join, since a server that leaves at once makes the
            // join fail. It looks for input every 5 milliseconds and ends early when a frame can
            // no longer be received.
            while (*open) {
                if (peer.link.Readable(std::chrono::milliseconds(5)) && !peer.Receive()) return;
            }
        },
        ServerTls{.identity = lobby.Authority().Issue()});
    answerGamePath("/game/startfriendgame",
                   {.body = R"({"GameSessionId":"arn:fleet/)" + GuidText(9) +
                            R"(","IpAddress":"127.0.0.1","MaximumPlayerSessionCount":2,"Port":)" +
                            std::to_string(match.Port()) + "}"});
    answerGamePath("/game/createplayersession", {.body = R"({"PlayerSessionId":"seat-3"})"});

    openFriendGame();
    dialog()->Init({friendNamed("Cy+0003"), std::nullopt, std::nullopt});
    Tap("SendChallenge");
    ASSERT_TRUE(WaitFor([&] { return !matches->foundGames.empty(); }));
    // The game's id is the part of the session's id after the slash: "arn:fleet/" followed by the
    // guid gives the guid.
    EXPECT_EQ(matches->foundGames.front(), core::GameID(GuidText(9)));
    {
        const std::scoped_lock lock(mutex);
        EXPECT_EQ(path, "/Friend-Path");
        EXPECT_THAT(join, ::testing::HasSubstr(R"("name":"JoinGameSession")"));
        EXPECT_THAT(join, ::testing::HasSubstr("seat-3"));
    }
    // A copy of its own, because the iterator found below is compared with this vector's end.
    const std::vector<ReceivedRequest> requests = game.Requests();
    const auto seatAsked = std::ranges::find_if(requests, [](const ReceivedRequest& request) {
        return request.target.starts_with("/game/createplayersession");
    });
    ASSERT_NE(seatAsked, requests.end());
    // The seat is asked for with the whole session id, its prefix included, and not with the
    // game's id taken from it.
    EXPECT_EQ(seatAsked->target, "/game/createplayersession?gameSessionID=arn:fleet/" + GuidText(9));

    // The match-found message leads to the match's scene, where the maker takes the seat and the socket.
    Scenes::Load("FriendMatch");
    ASSERT_TRUE(StepUntil([&] { return !matches->seats.empty(); }));
    EXPECT_THAT(matches->seats, ::testing::ElementsAre("seat-3"));
    EXPECT_EQ(challenges().size(), 1U);
}

TEST_F(FriendGameTest, AChallengeWhoseMatchServerDropsTheJoinFailsWithTheJoinAndShowsTheFailure) {
    Types::Register<FriendMatches>();
    const Ref<SceneObject> keeper = NewObject("Matches");
    keeper->KeepAcrossScenes();
    const Ref<FriendMatches> matches = keeper->AddComponent<FriendMatches>();
    keeper->AddComponent<match::MatchModel>()->socketGameID = "Friend-Path";

    // The match server takes the join and drops the connection without a word, which the client reads as 1006.
    std::atomic<int> joins = 0;
    WebSocketServer match([&joins](WebSocketPeer& peer) {
        if (peer.Receive()) ++joins;
    });
    // The session's "Secure" property is "false" here to suit this server, which is made without
    // the ServerTls given to the one in the test before.
    answerGamePath("/game/startfriendgame",
                   {.body = R"({"GameSessionId":"arn:fleet/)" + GuidText(9) +
                            R"(","GameProperties":[{"Key":"Secure","Value":"false"}],"IpAddress":"127.0.0.1",)" +
                            R"("MaximumPlayerSessionCount":2,"Port":)" + std::to_string(match.Port()) + "}"});
    answerGamePath("/game/createplayersession", {.body = R"({"PlayerSessionId":"p"})"});

    openFriendGame();
    // The friend request itself succeeds; its command still fails with the join that came after it.
    const auto request = std::make_shared<RequestFriendMatch>(
        std::vector<core::AccountID>{core::AccountID(GuidText(3))}, std::vector<std::string>{"Cy"}, 0, 5, "plon");
    const RoutineHandle running = Start(request);
    ASSERT_TRUE(WaitFor([&] { return running->IsDone(); }));
    // One join for one request: a dropped join is not tried again.
    EXPECT_EQ(joins, 1);
    ASSERT_TRUE(request->Status().Failed());
    EXPECT_EQ(request->Status().Code, 500);
    ASSERT_TRUE(request->Status().Exception);
    // The status carries the exception as a pointer, so it has to be thrown again for its text to
    // be read.
    try {
        std::rethrow_exception(request->Status().Exception);
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), match::JoinOnlineMatchCommand::ActivationFailure);
    }

    dialog()->Init({friendNamed("Cy+0003"), std::nullopt, std::nullopt});
    Tap("SendChallenge");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); }, 5));
    EXPECT_EQ(message(FindOrThrow<ui::ErrorDialog>()), core::L::LT("dialogmessages.continuegame.failure"));
    EXPECT_EQ(joins, 2);
    EXPECT_TRUE(matches->foundGames.empty()) << "no match scene for a join that was dropped";
    Logged::Take("WebSocket error");
}

/// An edition's lobby screen, which makes the join of a live match its own way.
class JoiningLobby final : public Component, public ILiveMatchEntry {
public:
    static void Describe(Type<JoiningLobby>& type) { type.Base<Component>(); }

    // Records the session and the scenario in one text, so that a single comparison covers both,
    // and returns a command that is done at once and does not fail.
    commands::FailableCommandPtr JoinOnlineMatch(std::shared_ptr<net::KVRGameSession> gameSession,
                                                 const std::string& scenario) override {
        asked.push_back(gameSession->GameSessionId + " " + scenario);
        return std::make_shared<Joined>();
    }
    commands::FailableCommandPtr ReconnectToLiveMatch(std::shared_ptr<net::KVRPlayerSession>,
                                                      const std::string&) override {
        // Marks the test failed without ending it, so the function can still return a command as
        // its type demands.
        ADD_FAILURE() << "a join is no reconnect";
        return std::make_shared<Joined>();
    }

    std::vector<std::string> asked;

private:
    struct Joined final : commands::FailableCommand {
        Routine execute() override { co_return; }
    };
};

TEST_F(FriendGameTest, AnAcceptedChallengeJoinsThroughTheLobbyScreensOwnJoin) {
    // An id is enough for this session: the lobby screen's own join opens no socket, so no address
    // or port is given.
    answerGamePath("/game/startfriendgame", {.body = R"({"GameSessionId":"arn:fleet/)" + GuidText(9) + R"("})"});
    openFriendGame();
    // The shipped lobby screen is switched off, which leaves the added one to make the join.
    FindOrThrow<RankedGameSelect>()->sceneObject().SetActive(false);
    Types::Register<JoiningLobby>();
    const auto lobbyScreen = Add<JoiningLobby>();
    dialog()->Init({friendNamed("Cy+0003"), std::nullopt, std::nullopt});
    Tap("SendChallenge");
    ASSERT_TRUE(StepUntil([&] { return !lobbyScreen->asked.empty(); }, 5));
    EXPECT_THAT(lobbyScreen->asked, ::testing::ElementsAre("arn:fleet/" + GuidText(9) + " Default"));
    // A second more for an error to come up late, as the join was asked for before the command
    // around it had ended.
    StepFor(1);
    EXPECT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>());
    // The seat belongs to the usual join. A screen with its own join is not followed by that one
    // as well.
    EXPECT_TRUE(std::ranges::none_of(game.Requests(), [](const ReceivedRequest& request) {
        return request.target.starts_with("/game/createplayersession");
    }));
}

TEST_F(FriendGameTest, WithoutALobbyScreenTheChallengeMakesNoJoinAndShowsTheFailure) {
    answerGamePath("/game/startfriendgame", {.body = R"({"GameSessionId":"arn:fleet/)" + GuidText(9) + R"("})"});
    openFriendGame();
    Types::Register<JoiningLobby>();
    const auto lobbyScreen = Add<JoiningLobby>();
    // The screen exists but is inactive, and so must not be asked; with both screens off nobody is
    // left to make the join.
    lobbyScreen->sceneObject().SetActive(false);
    FindOrThrow<RankedGameSelect>()->sceneObject().SetActive(false);
    dialog()->Init({friendNamed("Cy+0003"), std::nullopt, std::nullopt});
    Tap("SendChallenge");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); }, 5));
    EXPECT_EQ(message(FindOrThrow<ui::ErrorDialog>()), core::L::LT("dialogmessages.continuegame.failure"));
    EXPECT_TRUE(lobbyScreen->asked.empty());
    EXPECT_TRUE(std::ranges::none_of(game.Requests(), [](const ReceivedRequest& request) {
        return request.target.starts_with("/game/createplayersession");
    }));
}

TEST_F(FriendGameTest, AFriendsRowStartsTheSetUpWithThatFriendAndBackLeadsToTheList) {
    openFriends();
    tapIn(rowOf("Cy"), "Play");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<CreateFriendGame>(); }));
    Settle();
    // The friend of the row takes the first slot and the others stay empty, which is enough for
    // the button to be on.
    EXPECT_EQ(slotText(0), "Cy");
    EXPECT_EQ(slotText(1), core::L::LT("friendgame.empty"));
    EXPECT_TRUE(dialog()->createGameButton->Interactable());
    Tap("Back");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<FriendListMenu>(); }));
}

// The answer to a game invitation, reached from the question pushed over the list, hands the top back to the list once
// acknowledged: a game with a friend then starts from the list, which leaves the screen for the set-up and is where
// going back leads.
TEST_F(FriendGameTest, AFriendsRowStartsTheSetUpFromTheListWhenAnAnswerWasLeftOnTop) {
    openFriends();
    // The mail must succeed here, because the test waits for the OkDialog alone.
    authAnswers = {{.status = 200, .body = "{}"}};
    scrollTo(true);
    tapIn(rowOf("Di"), "InviteToPlay");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<InviteToGameConfirmation>(); }));
    Settle();
    Tap("SendInvite");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::OkDialog>(); }));
    leaveTheResult(false);
    ASSERT_TRUE(DialogRenderer::IsOpen<FriendListMenu>());
    ASSERT_EQ(DialogRenderer::Top(), Ref<DialogRenderer>(FindOrThrow<FriendListMenu>()));

    // Back to the first rows, as Cy is online and the list still stands at its end after Di.
    scrollTo(false);
    tapIn(rowOf("Cy"), "Play");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<CreateFriendGame>(); }));
    Settle();
    EXPECT_EQ(slotText(0), "Cy");
    // The list gives way to the set-up and does not stay open below it, nor does the game
    // selection show through.
    EXPECT_FALSE(DialogRenderer::IsOpen<FriendListMenu>());
    EXPECT_FALSE(DialogRenderer::IsOpen<GameSelectMenu>());
    Tap("Back");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<FriendListMenu>(); }));
    EXPECT_FALSE(DialogRenderer::IsOpen<InviteToGameConfirmation>());
    EXPECT_FALSE(DialogRenderer::IsOpen<CreateFriendGame>());
}

TEST_F(FriendGameTest, BackFromPlayWithFriendsOfTheMultiplayerMenuShowsTheFriendList) {
    openFriendGame();
    Settle();
    Tap("Back");
    // The way in led through the multiplayer menu, but the way back does not: it ends at the
    // friend list.
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<FriendListMenu>(); }));
    EXPECT_FALSE(DialogRenderer::IsOpen<CreateFriendGame>());
    EXPECT_FALSE(DialogRenderer::IsOpen<MultiplayerGameSelect>());
}

TEST_F(FriendGameTest, AFriendWhoseAccountDoesNotReadSendsNoChallengeAndShowsTheFailure) {
    openFriendGame();
    // A copy of a real friend with just the id spoiled, so nothing else can be the cause of the
    // failure.
    online::RosterEntry unreadable = *friendNamed("Fay+0006");
    unreadable.AccountID = "not an account";
    dialog()->Init({friendNamed("Cy+0003"), unreadable, std::nullopt});
    Tap("SendChallenge");
    // One second is far less than the thirty of a time-out, so the failure comes from the id
    // itself and not from waiting for the service.
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); }, 1));
    EXPECT_EQ(message(FindOrThrow<ui::ErrorDialog>()), core::L::LT("dialogmessages.continuegame.failure"));
    EXPECT_EQ(Logged::Take("A friend's account id does not read"), 1);
    StepFor(1);
    // Cy's id reads well, yet no request goes out for him alone: one unreadable friend stops the
    // whole challenge.
    EXPECT_TRUE(challenges().empty());
    Tap("Confirm");
    EXPECT_TRUE(DialogRenderer::IsOpen<CreateFriendGame>());
    EXPECT_EQ(slotText(0), "Cy");
}

TEST_F(FriendGameTest, AnOutOfRangeSlotIsLoggedAndChangesNothing) {
    openFriendGame();
    const auto data = dialog()->GameData();
    // The two values just outside the slots 0 to 2. Setting such a slot is logged and dropped,
    // while reading one throws.
    for (const int slot : {-1, 3}) {
        data->Set(slot, friendNamed("Cy+0003"));
        EXPECT_EQ(Logged::Take("Trying to set slot in CreateFriendGameData with invalid index " + std::to_string(slot)),
                  1);
    }
    EXPECT_FALSE(data->AnySlotsOccupied());
    EXPECT_THROW(data->Get(3), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace kvr::testing

namespace kvr::testing {
namespace {

// Runs the screens with each display as the parameter; everything but the display comes from the
// fixtures above.
class FriendScreensTest : public FriendGameTest, public ::testing::WithParamInterface<Display> {
protected:
    void SetUp() override {
        // The display is chosen before the launch, so the menus are laid out for it from the
        // start.
        UseDisplay(GetParam());
        FriendGameTest::SetUp();
    }

    void look(const std::string& screen) {
        // The pattern names the beginnings of the localization keys used on these screens, so that
        // one left untranslated, such as "friends.remove.title", is noticed. The "s?" covers both
        // "friend." and "friends.".
        LookAt(GetParam(), std::string("friends_") + screen, "friends?|friendgame|dialogmessages|menus");
    }
};

TEST_P(FriendScreensTest, TheFriendScreensAreReachedByTapsAndShowNoRawKey) {
    openFriends();
    look("01_list");
    // The list stands at least as far from the bar's corner buttons beside it as those stand from each other.
    const auto cornerOf = [](const char* name) {
        return ScreenRectOf(Scenes::Find("GlobalNav")->transform().Find(name)->sceneObject());
    };
    const Rect list = ScreenRectOf(*Scenes::Find("FriendListMenu/Content/View/Panel")), rules = cornerOf("NavRules");
    // The gap between two neighbouring corner buttons, from the right edge of one to the left edge
    // of the next, is the measure for both sides of the list.
    const float spacing = cornerOf("NavLeaderboards").x - rules.XMax();
    // Without a real gap to compare with, the two checks below could pass with the list touching
    // or covering the buttons.
    ASSERT_GT(spacing, 0);
    EXPECT_GE(list.x - rules.XMax(), spacing);
    EXPECT_GE(cornerOf("NavFriends").x - list.XMax(), spacing);
    tapIn(rowOf("Cy"), "Remove");
    look("02_remove");
    // Declines the question, so Cy is still a friend when his row is used for the game further
    // down.
    Tap("Keep");
    tapIn(rowOf(core::L::LT("friends.waitingForAcceptance", "Hal")), "Withdraw");
    look("02_withdraw");
    Tap({"Keep", "AddFriend"});
    look("03_add");
    Tap("FriendName");
    user.Type("Ivy+0009");
    look("04_add_typed");
    Tap("Back");
    ASSERT_TRUE(DialogRenderer::IsOpen<FriendListMenu>());
    scrollTo(true);
    tapIn(rowOf("Di"), "InviteToPlay");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<InviteToGameConfirmation>(); }));
    look("05_invite");
    Tap("NotNow");
    scrollTo(false);
    tapIn(rowOf("Cy"), "Play");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<CreateFriendGame>(); }));
    look("06_friend_game");
    Tap("Slot2");
    look("07_pick_friend");
    Tap("Back");
}

// The display's name becomes part of the test's name, so it must be unique among the displays and
// hold nothing but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, FriendScreensTest, ::testing::ValuesIn(MenuDisplays()),
                         [](const auto& each) { return each.param.name; });

}  // namespace
}  // namespace kvr::testing
