/*
 * Checks two small services: the label that shows the client version, and the wait for data
 * sources that logs which ones are still pending. Both tests go through a small table of cases in
 * one launched app.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/services/load_async_data_with_logging.h"
#include "app/services/version_number_text.h"
#include "core/platform/client_version.h"
#include "data/providers/data_provider.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/types/type_registry.h"
#include "support/app/app_test.h"
#include "support/logged.h"

namespace kvr::app {
namespace {

using namespace engine;
using namespace kvr::testing;

// A source that never finishes by itself: Request does nothing, and setInitialized is made public
// so the test decides when the data counts as there.
struct SlowSource : data::DataProvider, virtual data::IAsyncData {
    using DataProvider::setInitialized;

    void Request() override {}
};

class ShellServicesTest : public AppTest {
public:
    void SetUp() override {
        Types::Register<SlowSource>();
        Launch();
    }
};

TEST_F(ShellServicesTest, TheVersionLabelShowsThePrefixOnlyWhenItHasAKey) {
    core::ClientVersion::SetVersion("1.0.3.81");
    for (const auto& [key, shown] : {std::pair{"", "1.0.3.81"}, {"greeting", "Hello 1.0.3.81"}}) {
        const auto label = NewObject("Version");
        label->AddComponent<RichLabel>();
        label->AddComponent<VersionNumberText>()->prefixLocaleKey = key;
        Step();
        EXPECT_EQ(label->GetComponent<RichLabel>()->text, shown) << key;
    }
}

TEST_F(ShellServicesTest, WaitingForDataNamesThePendingSourcesOnlyWhenItHasAnInterval) {
    // Twelve seconds hold two whole intervals of five, so the source is named at about 5 and 10
    // seconds. An interval of 0 turns the reports off but not the waiting.
    for (const auto& [interval, reports] : {std::pair{0.0F, 0}, {5.0F, 2}}) {
        const auto source = Add<SlowSource>();
        const RoutineHandle waiting =
            Start(std::make_shared<LoadAsyncDataWithLogging>(interval, commands::LoadAsyncData::Sources{source}));
        StepFor(12);
        EXPECT_FALSE(waiting->IsDone()) << interval;

        source->setInitialized(true);
        Step(2);
        EXPECT_TRUE(waiting->IsDone()) << interval;
        // Take is called after the wait has ended, so a report made while finishing would be
        // counted too.
        EXPECT_EQ(Logged::Take("Still waiting for SlowSource"), reports) << interval;
    }
}

}  // namespace
}  // namespace kvr::app
