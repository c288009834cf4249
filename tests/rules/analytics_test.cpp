/*
 * Sends fixed messages through a ServerAnalyticsManager to small local servers and checks the
 * requests that arrive, or the log entry left when sending fails. Fixed supplies the address and
 * text the manager asks for, so a test decides both. Requests and log entries are read right after
 * logAnalyticsMessage returns, with no wait in the test itself.
 */
#include "net/analytics/analytics_message.h"
#include "rules/analytics/server_analytics_manager.h"
#include "support/engine/http_server.h"
#include "support/engine/test_authority.h"
#include "support/rules/rules_test.h"

namespace kvr::rules {
namespace {

using kvr::testing::ClosedPort;
using kvr::testing::HttpAnswer;
using kvr::testing::HttpServer;
using kvr::testing::ServerTls;
using kvr::testing::TestAuthority;

/// A message with a fixed address and body.
class Fixed : public net::IAnalyticsMessage {
public:
    Fixed(std::string address, std::string text) : address(std::move(address)), text(std::move(text)) {}

    std::string url(const net::IAnalyticsManager&) const override { return address; }
    std::string body(const net::IAnalyticsManager&) override { return text; }

private:
    std::string address;
    std::string text;
};

constexpr const char* failure = "We caught an exception when attempting to write out ServerAnalyticsManager ";

TEST(ServerAnalyticsManager, PostsTheBodyAsAFormInUtf8) {
    const TestAuthority authority;
    for (const bool secure : {false, true}) {
        const HttpServer server(HttpAnswer{.body = "ok"},
                                secure ? std::optional(ServerTls{authority.Issue()}) : std::nullopt);
        ServerAnalyticsManager manager(server.Url("/collect"), "nectra");
        // The secure server's certificate is issued by the test's own authority, so the manager
        // has to be given that authority for the second round.
        manager.Tls = authority.Trusted();
        manager.logAnalyticsMessage(std::make_shared<Fixed>(server.Url("/collect"), "name=Zoë&city=Kraków"));
        manager.logAnalyticsMessage(std::make_shared<Fixed>(server.Url("/collect"), ""));
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 2);
        EXPECT_EQ(requests[0].method, "POST");
        EXPECT_EQ(requests[0].headers.Find("Content-Type"), "application/x-www-form-urlencoded");
        // Bytes are counted, not characters: the text has 20 characters, and ë and ó take two
        // bytes each in UTF-8, which makes 22.
        EXPECT_EQ(requests[0].headers.Find("Content-Length"), "22");
        EXPECT_EQ(requests[0].body, "name=Zoë&city=Kraków");
        EXPECT_EQ(requests[1].headers.Find("Content-Length"), "0");
    }
    EXPECT_TRUE(ServerAnalyticsManager("https://collector.invalid", "nectra").Enabled());
}

TEST(ServerAnalyticsManager, LogsEachFailureOnceAndReturns) {
    const HttpServer refusing(HttpAnswer{.status = 500});
    const HttpServer silent(HttpAnswer{.body = "never all", .stallAfter = 2});
    const HttpServer cut(HttpAnswer{.body = "never all", .cutAfter = 3});
    const HttpServer refusingWithBody(HttpAnswer{.status = 503, .body = "{\"retry\":true}"});
    const ClosedPort closed;
    ServerAnalyticsManager manager("", "nectra");
    // Bounds the wait for the server that stalls after a part of its body.
    manager.Timeout = std::chrono::milliseconds(300);
    for (const std::string& address :
         {refusing.Url(), silent.Url(), cut.Url(), refusingWithBody.Url(),
          "http://127.0.0.1:" + std::to_string(closed.Port()), std::string("not an address")}) {
        manager.logAnalyticsMessage(std::make_shared<Fixed>(address, "a=1"));
        // Taken once per address, so one failure cannot stand in for another; reaching this line
        // also shows that the call did not throw.
        EXPECT_EQ(testing::Logged::Take(failure), 1) << address;
    }
}

}  // namespace
}  // namespace kvr::rules
