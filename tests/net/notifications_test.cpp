/*
 * Follows notifications from their arrival to their acknowledgement within a session. A source set
 * on the Notifications component feeds it a requested list and single notices, and acknowledging
 * removes a notice locally and sends a message. The fixture turns off the acknowledgement on
 * arrival so that notices stay listed; one test puts the default back. The last test concerns the
 * activation event of a single GameNotification.
 */
#include "core/events/event_dispatcher.h"
#include "net/notifications/game_notification.h"
#include "net/notifications/hesk_notifications_source.h"
#include "net/payloads/matchmaking.h"
#include "support/core/thrown.h"
#include "support/logged.h"
#include "support/net/session_test.h"

namespace kvr::net {
namespace {

using namespace engine;
using namespace kvr::testing;
using ::testing::ElementsAre;

std::string notice(const std::string& id, const std::string& payload = Envelope("MatchFound")) {
    // The payload travels as JSON text inside a JSON string, so Value quotes and escapes it. The
    // id goes in as it is, which lets a marker such as #1 be expanded later.
    return R"({"notificationID":)" + id + R"(,"payload":)" + Value(payload).ToJson() + "}";
}

class NotificationsTest : public SessionTest {
protected:
    NotificationsTest() {
        // The null second argument keeps notices from being acknowledged as they arrive. The
        // source is set before connecting, and the member below is already initialized when this
        // body runs.
        notifications->SetSource(std::make_shared<HeskNotificationsSource>(provider, nullptr));
        Connect();
    }

    void receiveList(const std::string& notices) {
        Receive("NotificationsRequested", R"({"notificationList":[)" + notices + "]}");
    }

    Ref<Notifications> notifications = Add<Notifications>();
};

TEST_F(NotificationsTest, EachIdIsListedOnceInASession) {
    notifications->Request();
    notifications->Request();
    EXPECT_THAT(Sent(), ElementsAre(Envelope("GetNotifications")));
    // A single notice that comes before the list does not make the component ready, so All still
    // throws.
    Receive("Notification", notice("#3"));
    EXPECT_THAT([&] { notifications->All(); }, Fails("Notifications not initialized!"));

    receiveList(notice("#1"));
    Receive("Notification", notice("#1"));
    Receive("Notification", notice("#2"));
    // The list brought 1, its repeat was dropped and 2 was added. Notice 3, which came before the
    // list, is not counted.
    EXPECT_EQ(notifications->All().size(), 2U);
    notifications->AcknowledgeAll();
    EXPECT_THAT(Sent(), ElementsAre(Envelope("AcknowledgeAllNotifications", "null")));
    // An acknowledged id stays out for the rest of the session, even if it is delivered again.
    // After a reconnect the same id 2 is listed once more.
    Receive("Notification", notice("#2"));
    EXPECT_TRUE(notifications->All().empty());

    Disconnect();
    Connect();
    receiveList(notice("#2"));
    EXPECT_EQ(notifications->All().size(), 1U);
}

TEST_F(NotificationsTest, OneWithABadPayloadIsStillListedAndEachIsAcknowledgedByItself) {
    // "[1]" is valid JSON but no message. The failure is logged and the notice is kept with an
    // empty payload, so it can still be acknowledged.
    receiveList(notice("#1", "[1]") + "," + notice("#2"));
    EXPECT_EQ(Logged::Take("An array is no value for a NetworkMessageEvent."), 1);
    EXPECT_FALSE(notifications->All().at(0)->Payload);

    // A new MatchFound belongs to no listed notice and is refused; the payload object taken from
    // the list is found.
    EXPECT_FALSE(notifications->AcknowledgePayload(std::make_shared<MatchFound>()));
    EXPECT_TRUE(notifications->AcknowledgePayload(notifications->TryGet<MatchFound>()->Payload));
    // Notice 2 is already gone, so the first one left is 1, which gives the order 2, 1 below.
    EXPECT_TRUE(notifications->Acknowledge(notifications->All().at(0)));
    EXPECT_THAT(Sent(), ElementsAre(Envelope("AcknowledgeNotification", R"({"notificationID":#2})"),
                                    Envelope("AcknowledgeNotification", R"({"notificationID":#1})")));
}

TEST_F(NotificationsTest, ByDefaultAllAreAcknowledgedOnArrival) {
    notifications->SetSource(std::make_shared<HeskNotificationsSource>(provider));
    receiveList(notice("#1"));
    EXPECT_TRUE(notifications->All().empty());
    EXPECT_THAT(Sent(), ElementsAre(Envelope("AcknowledgeNotification", R"({"notificationID":#1})")));
}

TEST_F(NotificationsTest, AGameNotificationAnnouncesItsActivationOnce) {
    struct Counter : Tracked {
        void Count() { ++count; }
        int count = 0;
    } counter;
    // Added before the listener is attached, as the event travels through the dispatcher.
    Add<core::EventDispatcher>();
    GameNotification shown({}, "Title", "Text", {});
    core::EventExtensions::AddListener<GameNotification::ActivateEvent>(shown, &counter, &Counter::Count);
    shown.Activate();
    shown.Activate();
    EXPECT_EQ(counter.count, 1);
    // Activating is not consuming: the second call raises no event, and the flag stays unset after
    // both.
    EXPECT_FALSE(shown.Consumed());
}

}  // namespace
}  // namespace kvr::net
