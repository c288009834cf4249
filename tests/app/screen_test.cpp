/*
 * Checks how the app reads and sets up the screen: telling phones from tablets, storing the
 * current resolution, and applying what scene components ask for. The tests change the fake
 * device's display or build components from JSON, step some frames and read the result back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/preferences/prefs.h"
#include "app/screen/screen_set_up.h"
#include "app/screen/watch_for_screen_settings_change.h"
#include "app/screen/wux_platform_util.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "support/app/app_test.h"
#include "support/logged.h"

namespace kvr::app {
namespace {

using namespace engine;
using namespace ::testing;
using namespace kvr::testing;
using ShellScreenTest = AppTest;

TEST_F(ShellScreenTest, SixAndAHalfInchesIsStillAPhone) {
    // The diagonal is 1300 pixels, since 1200² + 500² = 1300². At 200 dpi that is exactly 6.5
    // inches, still a phone; at 199 dpi it is about 6.53, a tablet.
    device->display.size = {1200, 500};
    for (const auto& [dpi, name] : {std::pair{200.0F, "Phone"}, {199.0F, "Tablet"}}) {
        device->display.dpi = dpi;
        WuxPlatformUtil platform;
        EXPECT_EQ(platform.CurrentPlatformAsString(), "Uninitialized");
        // The string form does not work the platform out by itself: it stays "Uninitialized" until
        // CurrentPlatform has been called.
        platform.CurrentPlatform();
        EXPECT_EQ(platform.CurrentPlatformAsString(), name);
    }
}

TEST_F(ShellScreenTest, TheStoredScreenFollowsTheRealOne) {
    Launch();
    Add<WatchForScreenSettingsChange>();
    Step();
    // The size changes after the watcher has run a frame, so the stored value has to come from
    // noticing the change.
    device->display.size = {1100, 800};
    Step();
    EXPECT_EQ(Prefs::Get().Screen.Get(), (settings::ScreenSettings{{1100, 800}, true}));
    EXPECT_EQ(WatchForScreenSettingsChange::getClosestSupportedResolution({1100, 800}).ToString(), "1024x768");
}

TEST_F(ShellScreenTest, SceneComponentsSetTheScreenUp) {
    Launch("AnalyticsEnabled = False\nEnableMultiTouch = False");
    const auto root = Build(R"({"GameScreenOrientation": {"aspectMode": "Portrait"}, "ConfigureMultiTouch": {},
        "children": [{"RemoveOnPlatform": {"platforms": ["Linux"]}}, {"RemoveOnPlatform": {"platforms": ["Android"]}}]})");
    EXPECT_FALSE(Input::MultiTouchEnabled());
    Step(3);
    // The portrait aspect keeps auto-rotation on but allows only two of the four directions.
    EXPECT_THAT(Screen::Rotation(), FieldsAre(ScreenOrientation::AutoRotation, true, true, false, false));
    // Of the two components, the one that names the running platform is gone with its object.
    EXPECT_EQ(root->GetComponentsInChildren<RemoveOnPlatform>().size(), 1U);
}

}  // namespace
}  // namespace kvr::app
