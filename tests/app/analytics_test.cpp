/*
 * Launches the app against a local HTTP collector and checks which analytics events arrive, in
 * what order and with which fields. The fixture puts the collector's address into the
 * configuration, one helper logs a small event, and another waits until an event of a given name
 * has come in. Tests that expect silence step a fixed number of frames and compare request counts
 * instead. The last two tests need no launch: they check a form body and the arithmetic of the
 * frame rate summary.
 */
#include <atomic>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/analytics/analytics_manager.h"
#include "app/analytics/performance_metrics.h"
#include "app/analytics/play_events.h"
#include "app/scenes/change_scene.h"
#include "commands/runners/command_util.h"
#include "core/services/finder.h"
#include "core/services/game_managers.h"
#include "engine/device/application.h"
#include "engine/time/time.h"
#include "support/app/app_test.h"
#include "support/engine/http_server.h"
#include "support/logged.h"

namespace kvr::app {
namespace {

using namespace engine;
using namespace ::testing;
using namespace kvr::testing;

std::vector<std::string> keysOf(const Value& body) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.As<Value::Map>()) keys.push_back(key);
    return keys;
}

class AnalyticsTest : public AppTest {
public:
    void LaunchReporting(const std::string& more = "") {
        Launch(more + "\nAnalyticsURL = " + collector.Url("/collect"));
    }

    /// The body of the first event of that name, once it has come.
    Value Received(const std::string& eventName) {
        // Rewritten for each request looked at, so after a timeout the caller gets the last body
        // seen, and the failure names the event that did not come.
        Value found;
        EXPECT_TRUE(WaitFor([&] {
            for (const ReceivedRequest& request : collector.Requests()) {
                found = Value::FromJson(request.body);
                if (found["eventName"] == Value(eventName)) return true;
            }
            return false;
        })) << eventName;
        return found;
    }

    static void Report(const std::string& eventName) {
        net::AnalyticsSingleton::getManager().logAnalyticsMessage(
            std::make_shared<net::ClientAnalyticsMessage>(eventName, Value::Map{{"score", 3}}));
    }

    /// A silent collector takes each request and never answers it.
    std::atomic<bool> silent = false;
    // The flag is read at each request, and it is declared before the server so that it outlives
    // it. The usual answer is status 500, so tests that receive several events also show that a
    // refused one does not hold up the next.
    HttpServer collector{[this](const ReceivedRequest&) {
        return silent ? HttpAnswer{.body = "never whole", .stallAfter = 0} : HttpAnswer{.status = 500};
    }};
};

TEST_F(AnalyticsTest, EachEventIsOnePostAndTheLaunchComesFirst) {
    LaunchReporting();
    Received("sceneChangeStart");
    Report("won");
    // The order counts here: the message's own fields come first, followed by those added to it on
    // the way out.
    EXPECT_THAT(keysOf(Received("won")), ElementsAre("score", "deviceId", "eventName", "game"));
    Application::NotifyFocus(false);
    EXPECT_TRUE(Received("ApplicationEnd")["timestamp"].Is<std::string>());

    const auto requests = collector.Requests();
    // Besides the three events awaited by name there is the launch's own, which comes first and
    // carries the details of the device.
    ASSERT_EQ(requests.size(), 4U);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_THAT(keysOf(Value::FromJson(requests[0].body)),
                ElementsAre("timestamp", "device_id", "os", "memory_size", "device_type", "device_model", "language",
                            "client_version", "eventName", "game"));
}

TEST_F(AnalyticsTest, NothingIsSentWhileSwitchedOff) {
    LaunchReporting("AnalyticsEnabled = False");
    Report("won");
    Application::NotifyFocus(false);
    // There is no event to wait for, so a fixed number of frames gives a stray one the time to
    // show up.
    Step(20);
    EXPECT_THAT(collector.Requests(), IsEmpty());
}

TEST_F(AnalyticsTest, AFullBundleIsSentInOrderAndAMessageWithoutAMapHasAnEmptyBody) {
    LaunchReporting();
    Received("sceneChangeStart");
    // The launch has already sent some events, so the counts below are relative to this one.
    const std::size_t sent = collector.Requests().size();
    // With a bundle of three, the first two messages stay queued and the third releases them
    // together, which takes the count from sent to sent + 3.
    core::Finder::FindOrThrow<AnalyticsManager>()->analyticsToBundleCount = 3;
    Report("first");
    Report("second");
    Step(5);
    EXPECT_EQ(collector.Requests().size(), sent) << "two of three wait";
    net::AnalyticsSingleton::getManager().logAnalyticsMessage(
        std::make_shared<net::BaseAnalyticsMessage>("bare", std::nullopt));
    ASSERT_TRUE(WaitFor([&] { return collector.Requests().size() == sent + 3; }));

    const auto requests = collector.Requests();
    EXPECT_EQ(Value::FromJson(requests[sent].body)["eventName"], Value("first"));
    EXPECT_EQ(Value::FromJson(requests[sent + 1].body)["eventName"], Value("second"));
    EXPECT_EQ(requests[sent + 2].method, "POST");
    EXPECT_EQ(requests[sent + 2].body, "");
}

TEST_F(AnalyticsTest, WhileTheAppQuitsTheStaticCallsDropTheirEvents) {
    LaunchReporting();
    Received("sceneChangeStart");
    const std::size_t sent = collector.Requests().size();
    // With a bundle of one, an accepted event would leave without waiting for others, so an
    // unchanged count means that both were dropped and not merely queued.
    core::Finder::FindOrThrow<AnalyticsManager>()->analyticsToBundleCount = 1;
    core::GameManagers::Get().HandleApplicationQuit();
    AnalyticsManager::LogAnalyticsMessage(std::make_shared<net::ClientAnalyticsMessage>("late", Value::Map{}));
    AnalyticsManager::LogMemoryWarningMessage({.MemoryBefore = 2, .MemoryAfter = 1});
    Step(10);
    EXPECT_EQ(collector.Requests().size(), sent);
}

TEST_F(AnalyticsTest, ACollectorThatNeverAnswersHoldsTheQueueForThirtySecondsAtMost) {
    // Has to be set before the launch, whose very first request is the one left without an answer.
    silent = true;
    LaunchReporting();
    ASSERT_TRUE(WaitFor([&] { return collector.Requests().size() == 1; }));
    Step(10);
    EXPECT_EQ(collector.Requests().size(), 1U) << "the launch's events leave one after another";
    // 29 seconds are short of the limit, so the second event still waits. Two more make 31, the
    // first request is given up and the next one leaves.
    Time::AdvanceHandClock(std::chrono::seconds(29));
    Step(10);
    EXPECT_EQ(collector.Requests().size(), 1U);
    Time::AdvanceHandClock(std::chrono::seconds(2));
    EXPECT_TRUE(WaitFor([&] { return collector.Requests().size() == 2; }));
}

TEST_F(AnalyticsTest, ASceneChangeReportsTheFrameRateOfTheSceneLeft) {
    LaunchReporting();
    Step(5);
    commands::CommandUtil::Execute(std::make_shared<ChangeScene>("Menus"));
    Step(10);
    const Value report = Received("sceneChangePerformance");
    EXPECT_EQ(report["averageFrameRate"], Value(64));
    EXPECT_EQ(report["LeavingScene"], Value("Menus"));
    EXPECT_TRUE(report["sceneChangeId"].Is<std::string>());
}

TEST_F(AnalyticsTest, ResultsAreFormFieldsForFourSeats) {
    // One player is given for four seats, so the other seats are filled with the name NoPlayer and
    // a score of -1. The ampersand in the name must be escaped as %26, or it would begin a new
    // field.
    AnalyticsOfflineGameResults results(Value::Map{{"a", 1}}, 1, 0, {{"Ann & Bo", 12}});
    EXPECT_THAT(results.body(net::DefaultAnalyticsManager()),
                AllOf(HasSubstr("&num_players=1&winning_player=0&p1_name=Ann+%26+Bo&p1_score=12&p2_name=NoPlayer"),
                      HasSubstr("&p4_score=-1&timestamp="), EndsWith("&data=eyJhIjoxfQ%3D%3D")));
}

TEST(AveragedPerformanceMetricTest, SummarisesSamplesAndFoldsPeriods) {
    AveragedPerformanceMetric period;
    for (const int sample : {30, 60, 90}) period.Sample(sample);
    // Count, least, greatest, mean, variance and deviation. The mean of 30, 60 and 90 is 60, the
    // squared distances add up to 1800, a third of that is 600, and its root is about 24.49.
    EXPECT_THAT(period, FieldsAre(3, 30, 90, 60, FloatEq(600), FloatNear(24.49F, 0.01F)));

    AveragedPerformanceMetric scene;
    // A folded period counts as one sample of its mean, 60, while its least and greatest values
    // are carried over. With 57 added the mean is 58.5, which is given as 58.
    scene.Fold(period);
    EXPECT_THAT(scene, FieldsAre(1, 30, 90, 60, 0, 0));
    scene.Sample(57);
    EXPECT_EQ(scene.RoundedAverage(), 58);
}

}  // namespace
}  // namespace kvr::app
