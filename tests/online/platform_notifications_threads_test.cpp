/*
 * Runs the platform notifications source against a local HTTP server that answers from a scripted
 * series of lists and records what it was asked. A test calls Request, steps frames until the
 * source is initialized, and only then reads the list, since reading it earlier throws. The hand
 * clock is moved to make the next poll due, and the recorded targets show which loads and
 * acknowledgements went out. Version is compared before and after a step to see whether observers
 * would notice a change.
 */
#include <atomic>

#include "engine/time/time.h"
#include "net/notifications/notifications.h"
#include "online/notifications/platform_notifications_source.h"
#include "support/core/thrown.h"
#include "support/engine/http_server.h"
#include "support/net/session_test.h"
#include "support/online/online_test.h"
#include "support/online/platform_test.h"

namespace kvr::testing {
namespace {

using namespace online;
using ::testing::ElementsAre;

// The type goes in as a bare number and the payload stays empty. The same id gives the same GUID
// text, so Notice(2) in two lists is one notification to the source.
std::string Notice(int id, int type = 0) {
    return R"({"notificationID":")" + GuidText(id) + R"(","notificationType":)" + std::to_string(type) +
           R"(,"payload":""})";
}

/// The notification service, answering each "get" with the next list given, and the last one ever after.
class NotificationService {
public:
    /// With `cutFirst` the first answer breaks off after its list, before the rest of the length it announced.
    NotificationService(std::vector<std::string> lists, ServerTls tls, int status = 200, bool cutFirst = false)
        : lists(std::move(lists)),
          server(
              [this, status, cutFirst](const ReceivedRequest& request) {
                  // Acknowledgements such as "/n/ack?..." and "/n/ackAll" get a default answer and
                  // use up no list, so the index below counts loads only.
                  if (!request.target.starts_with("/n/get")) return HttpAnswer{};
                  const std::scoped_lock lock(mutex);
                  // With two lists, the loads take index 0, 1, 1, 1 and so on. At least one list
                  // is needed: with none, size() - 1 wraps around and index 0 reads past the end.
                  const std::size_t index = std::min(gets, this->lists.size() - 1);
                  // Only the first load can get the error status or the cut. Later ones succeed,
                  // which lets a test fail the first load and recover by polling.
                  if (gets++ > 0) return HttpAnswer{.body = this->lists[index]};
                  // The two spaces are valid JSON whitespace and count towards the announced
                  // length, but the cut comes before them. The list itself is complete, so only
                  // the broken transfer can make the load fail.
                  if (cutFirst)
                      return HttpAnswer{.body = this->lists[index] + "  ", .cutAfter = this->lists[index].size()};
                  return HttpAnswer{.status = status, .body = this->lists[index]};
              },
              std::move(tls)) {}

    std::string Url() const { return server.Url("/n/"); }
    std::vector<std::string> Targets() const {
        std::vector<std::string> targets;
        for (const auto& request : server.Requests()) targets.push_back(request.target);
        return targets;
    }
    std::vector<ReceivedRequest> Requests() const { return server.Requests(); }

private:
    // Guards gets, so that reading the index and advancing the count are one step for requests
    // served at the same time.
    std::mutex mutex;
    std::size_t gets = 0;
    const std::vector<std::string> lists;
    // Declared last, so it is built after the members its handler uses and destroyed before them.
    HttpServer server;
};

class PlatformNotifications : public PlatformTest {
protected:
    /// The poll waits in real time, which the hand clock keeps.
    void PassRealSeconds(int seconds) {
        // The clock moves before the frame runs, so that this one frame already sees the time as
        // passed.
        engine::Time::AdvanceHandClock(std::chrono::seconds(seconds));
        Step();
    }

    // The default predicate leaves each notice in the list until the test acknowledges it. "plon"
    // comes back in the requests as client=plon.
    std::shared_ptr<PlatformNotificationsSource> Source(
        const std::string& url,
        PlatformNotificationsSource::Predicate acknowledge = PlatformNotificationsSource::NEVER_AUTO_ACKNOWLEDGE) {
        return std::make_shared<PlatformNotificationsSource>(url, std::move(acknowledge), "plon");
    }
};

TEST_F(PlatformNotifications, WithoutAnAddressStartEmptyAndAskNothing) {
    const auto source = Source("");
    const auto notice =
        std::make_shared<net::Notification>(core::NotificationID::CreateID(GuidText(1)), std::nullopt, "");
    // Taken in before Request, this notice leaves no trace: All() throws now and is empty once
    // initialized.
    source->Handle(notice);
    EXPECT_THAT([&] { source->All(); }, Fails("Notifications not initialized!"));
    const std::uint64_t before = source->Version();
    source->Request();
    // No wait is needed here: without an address Request initializes the source before it returns.
    EXPECT_TRUE(source->Initialized());
    EXPECT_TRUE(source->All().empty());
    EXPECT_NE(source->Version(), before);
    source->Handle(notice);
    // The same ID a second time adds nothing, hence one entry below.
    source->Handle(notice);
    EXPECT_EQ(source->All().size(), 1);
}

TEST_F(PlatformNotifications, LoadOnRequestAndPollForWhatIsNew) {
    // The third entry has no ID, so it is logged and skipped while the two beside it are kept. The
    // second list repeats notice 2, which is acknowledged by the time it is served.
    const NotificationService service(
        {"[" + Notice(1) + "," + Notice(2) + R"(,{"payload":""}])", "[" + Notice(2) + "," + Notice(3) + "]"}, Tls());
    // No predicate acknowledges none by itself.
    const auto source = Source(service.Url(), {});
    StepFor(30);
    EXPECT_TRUE(service.Targets().empty());
    source->Request();
    ASSERT_TRUE(WaitFor([&] { return source->Initialized(); }));
    EXPECT_EQ(Logged::Take("without \"notificationID\""), 1);
    EXPECT_EQ(source->All().size(), 2);
    const auto first = service.Requests().at(0);
    EXPECT_EQ(first.target, "/n/get?client=plon");
    EXPECT_EQ(first.headers.Find("kvr_platform_token"), PlatformProvider::TokenString());

    const net::NotificationPtr two = source->All().at(1);
    source->Acknowledge(two);
    const std::uint64_t seen = source->Version();
    ASSERT_TRUE(WaitFor([&] { return service.Targets().size() == 2; }));
    // Nine seconds are too few for a poll, so the count stays at the load and the acknowledgement.
    // The tenth makes it due.
    PassRealSeconds(9);
    EXPECT_EQ(service.Targets().size(), 2);
    PassRealSeconds(1);
    // Acknowledging 2 left [1]. The poll answers [2, 3]: 2 does not return, 3 is appended, and 1
    // stays although the new list lacks it.
    ASSERT_TRUE(WaitFor([&] { return source->All().size() == 2; }));
    EXPECT_EQ(source->All().at(1)->NotificationID->ToString(), GuidText(3));
    EXPECT_NE(source->Version(), seen);
    EXPECT_THAT(service.Targets(),
                ElementsAre("/n/get?client=plon", "/n/ack?notificationID=" + GuidText(2) + "&client=plon",
                            "/n/get?client=plon"));
}

TEST_F(PlatformNotifications, StartEmptyAfterAFailedFirstLoadAndCatchUpByPolling) {
    // An error status, and a list that arrives whole before the answer breaks off.
    for (const bool cut : {false, true}) {
        // The status applies to the pass without a cut only; the cut answer is sent without it.
        const NotificationService service({"[" + Notice(1) + "]"}, Tls(), 500, cut);
        const auto source = Source(service.Url());
        source->Request();
        // A failed load initializes the source too, with an empty list.
        ASSERT_TRUE(WaitFor([&] { return source->Initialized(); })) << cut;
        EXPECT_TRUE(source->All().empty()) << cut;
        PassRealSeconds(10);
        ASSERT_TRUE(WaitFor([&] { return source->All().size() == 1; })) << cut;
    }
}

TEST_F(PlatformNotifications, PollNothingWithoutAValidToken) {
    const NotificationService service({"[]"}, Tls());
    const auto source = Source(service.Url());
    source->Request();
    ASSERT_TRUE(WaitFor([&] { return source->Initialized(); }));
    PlatformProvider::ClearToken();
    for (int i = 0; i < 3; ++i) PassRealSeconds(10);
    // The network goes before the token returns, so these thirty seconds hold a valid token but
    // still bring no poll.
    device->reachability = engine::NetworkReachability::NotReachable;
    PlatformProvider::SetToken(AdaToken());
    for (int i = 0; i < 3; ++i) PassRealSeconds(10);
    Step();
    EXPECT_EQ(service.Targets().size(), 1);
}

TEST_F(PlatformNotifications, AcknowledgeAtOnceWhatThePredicatePicks) {
    const NotificationService service({"[" + Notice(1) + "," + Notice(2, 1) + "]"}, Tls());
    // As a source given no predicate at all has it.
    const auto source = std::make_shared<PlatformNotificationsSource>(service.Url(), "plon");
    source->Request();
    // One load and two acknowledgements, for type 0 and type 1 alike.
    ASSERT_TRUE(WaitFor([&] { return service.Targets().size() == 3; }));
    EXPECT_TRUE(source->All().empty());
    const auto targets = service.Targets();
    // The load is first for certain, but the two acknowledgements may arrive in either order.
    EXPECT_THAT(std::vector(targets.begin() + 1, targets.end()),
                ::testing::UnorderedElementsAre("/n/ack?notificationID=" + GuidText(1) + "&client=plon",
                                                "/n/ack?notificationID=" + GuidText(2) + "&client=plon"));
}

TEST_F(PlatformNotifications, CountAnAcknowledgementAsAChangeWithoutAnAddressToo) {
    const NotificationService service({"[" + Notice(1) + "," + Notice(2) + "]"}, Tls());
    const auto source = Source(service.Url());
    source->Request();
    // Initialized is tested first because All() throws before that.
    ASSERT_TRUE(WaitFor([&] { return source->Initialized() && source->All().size() == 2; }));
    std::uint64_t seen = source->Version();
    source->AcknowledgeAll();
    EXPECT_NE(source->Version(), seen);
    ASSERT_TRUE(WaitFor([&] { return service.Targets().size() == 2; }));
    EXPECT_EQ(service.Targets().at(1), "/n/ackAll");

    const auto offline = Source("");
    offline->Request();
    seen = offline->Version();
    offline->AcknowledgeAll();
    // Nothing was in the list, so acknowledging all is no change.
    EXPECT_EQ(offline->Version(), seen);
    // One taken in by hand goes from the list, which observers must see, though there is nobody to tell.
    const auto notice =
        std::make_shared<net::Notification>(core::NotificationID::CreateID(GuidText(7)), std::nullopt, "");
    offline->Handle(notice);
    EXPECT_NE(offline->Version(), seen);
    seen = offline->Version();
    offline->Acknowledge(notice);
    EXPECT_TRUE(offline->All().empty());
    EXPECT_NE(offline->Version(), seen);
    // The notice is already gone, so acknowledging it again must leave the version alone.
    seen = offline->Version();
    offline->Acknowledge(notice);
    EXPECT_EQ(offline->Version(), seen);
}

class ShippedNotifications : public OnlineTest {};

TEST_F(ShippedNotifications, AskNothingUntilRequested) {
    const TestAuthority authority;
    // The certificate comes from the authority that the launch below is told to trust.
    const NotificationService service({"[" + Notice(1) + "]"}, ServerTls{.identity = authority.Issue()});
    // As the shipped scene has it: beside the managers, so that start-up finds it.
    WriteAsset("scenes/Main.json", R"({"children": [{"use": "templates/managers", "GameInit": {"client": "plon"},
                                                    "PlatformNotificationsConnector": {}}, {"use": "templates/pools"}]})");
    LaunchOnline("NotificationURL = " + service.Url(), authority.Trusted());
    online::PlatformProvider::SetToken(AdaToken());
    const auto notifications = core::Finder::FindOrThrow<net::Notifications>();
    StepFor(30);
    EXPECT_TRUE(service.Targets().empty());
    EXPECT_FALSE(notifications->Initialized());
    // Launching, a valid token and thirty seconds of frames caused no load; this call is what
    // starts it.
    notifications->Request();
    ASSERT_TRUE(WaitFor([&] { return notifications->Initialized(); }));
    EXPECT_EQ(notifications->All().size(), 1);
}

}  // namespace
}  // namespace kvr::testing
