/*
 * Runs the companion against a local HTTP server and checks what an offer and a status file do to
 * its landing. The fixture zips the sample broadcast into a served folder and writes a
 * configuration whose addresses lead back to that server. A test then writes the status file,
 * relaunches and taps. Results are read from the screen, from the addresses the fake device was
 * asked to open and from the request bodies the server recorded.
 */
#include <gmock/gmock.h>

#include <thread>

#include "engine/files/files.h"
#include "support/companion/companion_test.h"
#include "support/engine/http_server.h"
#include "support/source_folder.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace ::testing;

/// Serves the sample bundle as the script zips it, the status file and the analytics collector.
class OfferTest : public CompanionTest {
protected:
    void launchWithStatus(const std::string& status) {
        folder.Write("served/prod/plon.json", status);
        Relaunch();
    }

    void SetUp() override {
        const std::string root = SourceFolder().string();
        // The single quotes keep paths with spaces whole. The script's normal output is dropped,
        // and a non-zero exit ends the test before anything launches.
        const std::string bundle =
            "'" + root + "/scripts/bundle' '" + root + "/samples/broadcast' '" + served.string() + "' >/dev/null";
        ASSERT_EQ(std::system(bundle.c_str()), 0);
        device->profile.folders.package = folder.Path() / "package";
        folder.Write("package/assets/Localization/en_US.txt",
                     Files::ReadAll(SourceFolder() / "assets/Localization/en_US.txt"));
        folder.Write("package/assets/game.cfg",
                     "Environment = Prod\nAnalyticsEnabled = True\nAnalyticsURL = " + server.Url("/analytics") +
                         "\nBroadcastingVersionURL = " + server.Url("/manifest.zip") +
                         "\nBroadcastingAssetURL = " + server.Url("/broadcast.zip") +
                         "\nSwitchboardURL = " + server.Url("/") + "\nWebAppURL = https://elsewhere.invalid/");
    }

    // Searches the recorded bodies after each engine step, for at most 120 rounds. The 20 ms sleep
    // gives the real HTTP traffic time to arrive, so a missing event takes at least 2.4 seconds to
    // fail.
    bool reported(std::string_view event) {
        for (int second = 0; second < 120; ++second) {
            runningEngine->Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            for (const auto& request : server.Requests()) {
                if (request.body.find(event) != std::string::npos) return true;
            }
        }
        return false;
    }

    // Declared before the server because the handler reads it: members are built in this order and
    // destroyed in reverse.
    const std::filesystem::path served = folder.Path() / "served";
    const HttpServer server{[this](const ReceivedRequest& request) {
        // Drops the leading slash and any query: in "/manifest.zip?a=1" the mark is at 13, so 12
        // characters remain, "manifest.zip". Without a mark the count is huge and substr stops at
        // the end.
        const auto file = served / request.target.substr(1, request.target.find('?') - 1);
        return HttpAnswer{.body = std::filesystem::is_regular_file(file) ? Files::ReadAll(file) : "{}"};
    }};
};

TEST_F(OfferTest, TheOfferIsShownOverTheLandingAndReported) {
    launchWithStatus("{}");
    Tap({"MoreInfo", "Close"});
    EXPECT_TRUE(PointOf("Solo"));
    EXPECT_TRUE(reported("UpSellModalDisplayed"));
    EXPECT_TRUE(reported("UpSellModalClicked"));
    EXPECT_THAT(device->openedAddresses, ElementsAre("https://www.playden.invalid"));
}

// The web app's address is the product's own; a "WebAppURL" in the configuration does not move it.
TEST_F(OfferTest, TheStatusFileSwitchesTheWebButtonAndGarbageChangesNothing) {
    for (const auto& [status, shown] :
         {std::pair{R"({"enabled": true})", true}, {"<html>", true}, {R"({"enabled": false})", false}}) {
        launchWithStatus(status);
        Tap("Close");
        // Waits for presence or absence alike, depending on the expected value.
        EXPECT_TRUE(WaitFor([shown] { return PointOf("PlayOnline").has_value() == shown; })) << status;
        if (shown) Tap("PlayOnline");
    }
    // Two of the three rounds tap the button, and the list is kept across relaunches, hence two
    // equal entries.
    EXPECT_THAT(device->openedAddresses, ElementsAre("https://play.playden.invalid/", "https://play.playden.invalid/"));
}

}  // namespace
}  // namespace kvr::testing
