/*
 * Drives the app's message features from a scripted server and checks what reaches the player. In
 * the session tests connect() plugs in a ScriptedSession: answers are queued in `incoming`, the
 * next Step hands them to the app, and `written` collects what the app sent. The published message
 * comes from a local HttpServer instead, whose address goes into the launch settings, so that
 * server has to exist before Launch. HeskMotd outlives its session, which is how the tests see
 * what a disconnect resets and what it keeps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/messages/hesk_motd.h"
#include "app/messages/motd_renderer.h"
#include "app/messages/show_system_message_behaviour.h"
#include "app/messages/system_messages.h"
#include "content/localization/text_localization.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "net/account/account_messages.h"
#include "net/json/json.h"
#include "support/app/app_test.h"
#include "support/engine/http_server.h"
#include "support/net/session_test.h"

namespace kvr::app {
namespace {

using namespace engine;
using namespace ::testing;
using namespace kvr::testing;

using content::Locale;
using content::TextLocalization::SetCurrentLocale;
using MessagesTest = AppTest;

// The login answer is filled in before the session goes to the provider, so the app meets a
// session that is already logged in. Every call makes a new session with an empty `written`, so a
// count taken after a reconnect covers the new session alone.
std::shared_ptr<ScriptedSession> connect() {
    auto session = std::make_shared<ScriptedSession>();
    session->login = net::JSON::Deserialize<net::AuthenticationSuccessful>(
        Envelope("AuthenticationSuccessful", R"({"account": {"username": "ada", "accountID": #1, "attributes": []}})"));
    net::SessionProvider::Find()->Initialize(session);
    return session;
}

TEST_F(MessagesTest, TheMessageOfTheDayIsAskedForOnceAndAgainAfterALostRequest) {
    Launch();
    const auto motd = Add<HeskMotd>();
    auto session = connect();
    Step();
    session->incoming.push_back(Envelope("NoMotdSet", "{}"));
    Step();
    EXPECT_FALSE(motd->Initialized()) << "an answer to nobody's request";
    motd->Request();
    // The first request is still unanswered, so this one must write nothing.
    motd->Request();
    EXPECT_THAT(session->written, ElementsAre(Envelope("GetMotd")));
    session->Close(net::DisconnectReasons::Timeout);
    Step();

    // Closing the session ends the unanswered request. Had it stayed outstanding, the Request on
    // the new session would be held back as a repeat.
    session = connect();
    motd->Request();
    // The title's bundle is empty, so its token is looked up in the app's own texts and gives
    // Hello. The text's bundle has the current locale in it, so News is taken from there and its
    // token does not show.
    session->incoming.push_back(Envelope("Motd", R"({"id": 1, "title": {"token": "greeting", "bundle": {}},
        "text": {"token": "unused", "bundle": {"fr_FR": "Nouvelles", "en_US": "News"}}})"));
    Step();
    EXPECT_EQ(motd->Title(), "Hello");
    EXPECT_EQ(motd->Body(), "News");
    motd->Request();
    EXPECT_EQ(session->written.size(), 1U);
}

TEST_F(MessagesTest, ADisconnectForgetsThatTheMessageWasSeenButKeepsItAndDoesNotAskAgain) {
    Launch();
    const auto motd = Add<HeskMotd>();
    auto session = connect();
    Step();
    motd->Request();
    session->incoming.push_back(Envelope("Motd", R"({"id": 1, "title": {"token": "Maintenance", "bundle": {}},
        "text": {"token": "Tonight", "bundle": {}}})"));
    Step();
    ASSERT_TRUE(motd->Initialized());
    motd->hasBeenViewed = true;
    session->Close(net::DisconnectReasons::Timeout);
    Step();
    EXPECT_FALSE(motd->hasBeenViewed);
    EXPECT_EQ(motd->Title(), "Maintenance");
    EXPECT_EQ(motd->Body(), "Tonight");

    session = connect();
    motd->Request();
    Step();
    EXPECT_THAT(session->written, IsEmpty());
}

TEST_F(MessagesTest, ARequestThatCouldNotBeWrittenIsNotLeftOutstanding) {
    Launch();
    const auto motd = Add<HeskMotd>();
    // If this failed attempt still counted as outstanding, the Request below would be dropped as a
    // repeat and nothing would be written.
    EXPECT_THROW(motd->Request(), InvalidOperationException) << "no session yet";
    const auto session = connect();
    Step();
    motd->Request();
    EXPECT_THAT(session->written, ElementsAre(Envelope("GetMotd")));
}

TEST_F(MessagesTest, TheStartUpPromptsWithoutAMainMenuFailWithTheLookUpsError) {
    // No Launch comes first, so there is no menu to find. The routine ends within Start, without a
    // frame, and the failure shows as one log entry instead of an exception.
    const RoutineHandle shown = Start(std::make_shared<ShowMOTD>());
    EXPECT_TRUE(shown->IsDone());
    EXPECT_EQ(Logged::Take("Could not find"), 1);
}

TEST_F(MessagesTest, PushedMessagesBecomeAlertsOnTheManagersQueue) {
    Launch();
    const auto alerts = core::Finder::FindOrThrow<content::AlertQueue>();
    const auto plain = net::JSON::Deserialize<SystemMessage>(Envelope("SystemMessage", R"({"message": "greeting"})"));
    const auto bundled = net::JSON::Deserialize<SystemMessageULB>(
        Envelope("SystemMessageULB", R"({"message": {"bundle": {"en_US": "Back soon", "de_DE": "Bis gleich"}}})"));
    SetCurrentLocale(Locale::de_DE);
    EXPECT_TRUE(RunToEnd(SystemMessageCommand::FromMessage(*plain)));
    EXPECT_TRUE(RunToEnd(SystemMessageULBCommand::FromMessage(*bundled)));
    EXPECT_EQ(alerts->Dequeue().Message.DisplayText(), "Hello");
    EXPECT_EQ(alerts->Dequeue().Message.DisplayText(), "Bis gleich");
}

TEST_F(MessagesTest, ThePublishedMessageShowsWithItsDateOrNotAtAll) {
    // Dates count milliseconds from the start of 1970: 0 gives 01.01.1970 and 1700000000000 gives
    // 14 November 2023, each in the locale's order. A locale without a text of its own falls back
    // to English, as Swedish does here, but English with only a German text shows nothing. A date
    // beyond the calendar's range, a message of the wrong type and an answer that is not JSON hide
    // the label as well.
    const struct {
        Locale locale;
        std::string file;
        std::string shown;
        bool urgent = false;
    } cases[] = {{Locale::de_DE, R"({"message": {"de_DE": "Hallo"}, "urgency": "severe", "date": 0})",
                  "01.01.1970 : Hallo", true},
                 {Locale::en_US, R"({"message": {"en_US": "Hi"}, "date": 1700000000000})", "11/14/2023 : Hi"},
                 {Locale::se_SE, R"({"message": {"en_US": "Hi"}, "date": 1700000000000})", "2023-11-14 : Hi"},
                 {Locale::dk_DK, R"({"message": {"en_US": "Hi"}, "date": 1700000000000})", "14.11.2023 : Hi"},
                 {Locale::vn_VN, R"({"message": {"en_US": "Hi"}, "date": 1700000000000})", "14/11/2023 : Hi"},
                 {Locale::en_US, R"({"message": {"de_DE": "Hallo"}})", ""},
                 {Locale::en_US, R"({"message": {"en_US": "Hi"}, "date": 9000000000000000000})", ""},
                 {Locale::en_US, R"({"message": 3})", ""},
                 {Locale::en_US, "<html>", ""}};
    for (const auto& each : cases) {
        const HttpServer server(HttpAnswer{.body = each.file});
        Restart();
        Launch("AnalyticsEnabled = False\nversionURL = " + server.Url());
        SetCurrentLocale(each.locale);
        const auto root = Build(R"({
            "ShowSystemMessageBehaviour": {"messageBox": "Box", "urgencyContainer": "Urgent", "messageLabel": "Box",
                                           "urgentLabelX": 36, "urgentLabelWidth": 1012},
            "children": [{"name": "Box", "RectTransform": {"anchoredPosition": [200, 50], "sizeDelta": [600, 90]},
                          "Label": {"text": "?"}}, {"name": "Urgent"}]})");
        const auto label = root->GetComponentInChildren<TextGraphic>();
        const glm::vec3 placed = label->rectTransform().LocalPosition();
        const glm::vec2 size = label->rectTransform().LocalRect().Size();
        Step();
        ASSERT_TRUE(WaitFor([&] { return !root->GetComponent<ShowSystemMessageBehaviour>()->IsFetching(); }));
        EXPECT_THAT(server.Requests().at(0).target, MatchesRegex(R"(/motd/motd\.json\?[0-9]+)")) << "past any cache";
        EXPECT_EQ(label->text, each.shown);
        EXPECT_EQ(label->sceneObject().ActiveSelf(), !each.shown.empty());
        // The marker is in the tree in each case; Find passes over an inactive object, so null
        // means it is switched off.
        EXPECT_EQ(Scenes::Find("Urgent") != nullptr, each.urgent);
        // An urgent message makes room for its marker: the label moves across and narrows, and keeps its height.
        const glm::vec3 urgentPlace{36, placed.y, placed.z};
        EXPECT_EQ(label->rectTransform().LocalPosition(), each.urgent ? urgentPlace : placed);
        EXPECT_EQ(label->rectTransform().LocalRect().Size(), each.urgent ? glm::vec2(1012, size.y) : size);
    }
}

TEST(DateCultureOf, IsTheLocalesNameWithAHyphenSaveForTheThreeNamedForTheirCountry) {
    // A culture name begins with a language code, where the Danish, Swedish and Vietnamese locales
    // have the country's: dk_DK becomes da-DK, while de_DE only swaps its underscore for a hyphen.
    const std::pair<Locale, const char*> rows[] = {{Locale::en_US, "en-US"},
                                                   {Locale::de_DE, "de-DE"},
                                                   {Locale::dk_DK, "da-DK"},
                                                   {Locale::se_SE, "sv-SE"},
                                                   {Locale::vn_VN, "vi-VN"}};
    for (const auto& [locale, culture] : rows) EXPECT_EQ(DateCultureOf(locale), culture);
}

}  // namespace
}  // namespace kvr::app
