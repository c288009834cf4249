/*
 * Checks the helpers for paths, query URLs, device identity, clipboard, screen density and
 * coroutines run as tasks. The device cases set a field of the simulated device and then ask the
 * helper; Step and StepFor run the frames that late answers need.
 */
#include "core/ids/guid.h"
#include "core/platform/clipboard.h"
#include "core/platform/device_identity.h"
#include "core/platform/paths.h"
#include "core/platform/player_prefs.h"
#include "core/platform/screen_resolution.h"
#include "core/platform/www_util.h"
#include "core/routines/command_util.h"
#include "support/core/thrown.h"
#include "support/engine_test.h"

namespace kvr::core {
namespace {

using namespace engine;
using testing::Fails;
using Platform = testing::EngineTest;
using TimedRoutines = testing::EngineTest;

TEST(Paths, ARelativePathNeedsARealDescendant) {
    EXPECT_EQ(Paths::GetRelativePath("/a/b", "/a/b/c/d.txt"), "c/d.txt");
    EXPECT_EQ(Paths::GetRelativePath("/a/b/", "/a/b"), "");
    // "/a/bc" shares the leading text but not the folder, and "/a/b/../c" resolves to "/a/c", so a
    // plain prefix test would wrongly accept both.
    for (const char* outside : {"/a/bc/d.txt", "/x/y", "/a/b/../c", "/a"}) {
        EXPECT_THAT([&] { Paths::GetRelativePath("/a/b", outside); }, Fails("File is not a child of directory."));
    }
}

TEST(WWWUtil, QueryValuesAreEscapedAndKeysMustBeAlready) {
    EXPECT_EQ(WWWUtil::BuildGetQueryURL("base", {}), "base");
    EXPECT_EQ(WWWUtil::BuildGetQueryURL("base", {{"a", "x&y"}, {"b", ""}}), "base?a=x%26y&b=");
    EXPECT_THROW(WWWUtil::BuildGetQueryURL("base", {{"a b", ""}}), ArgumentException);
}

TEST_F(Platform, APhoneKeepsItsRandomIdentityAcrossLaunches) {
    device->profile.platform = RuntimePlatform::Android;
    // A stored empty identity counts as none.
    KVRPlayerPrefs::SetString("DeviceID", "");
    const std::string first = DeviceUniqueIdentifier::ID();
    // Parsing and printing again must give the same text, so the identity is a GUID in its usual
    // form.
    EXPECT_EQ(Guid::Parse(first).ToString(), first);
    EXPECT_EQ(KVRPlayerPrefs::GetString("DeviceID"), first);
    Restart();
    EXPECT_EQ(DeviceUniqueIdentifier::ID(), first);
}

TEST_F(Platform, TheClipboardIsReadInTheNextFrameEvenWhenEmpty) {
    for (const std::string text : {"copied", ""}) {
        device->clipboard = text;
        // The outer optional tells whether the callback has run, the inner one what it brought. An
        // empty clipboard must arrive as an empty string, not as an absent one.
        std::optional<std::optional<std::string>> answer;
        Clipboard::GetTextAsync([&](std::optional<std::string> read) { answer = std::move(read); });
        EXPECT_FALSE(answer);
        Step();
        EXPECT_EQ(answer, std::optional(std::optional(text)));
    }
}

TEST_F(Platform, AnUnknownDensityWarnsOnceUntilItIsKnownAgain) {
    // The first 0 warns, the second is silent, 300 arms the warning again and the last 0 warns
    // once more, which makes two.
    for (const float dpi : {0.F, 0.F, 300.F, 0.F}) {
        device->display.dpi = dpi;
        EXPECT_EQ(ScreenResolution::DPI(), dpi == 0 ? 72 : dpi);
    }
    EXPECT_EQ(testing::Logged::Take("DPI of this device"), 2);
}

// Yields at counts 1 and 2 and throws at 3. The shared counter lets the caller see how far it got.
Routine countThenFail(std::shared_ptr<int> steps) {
    while (++*steps < 3) co_yield WaitForSeconds{60};
    throw TimeoutException("stuck");
}

TEST_F(TimedRoutines, APauseHoldsAllButTheFirstStepAndWaitsAreIgnored) {
    const auto steps = std::make_shared<int>(0);
    CommandUtil::SetPaused(true);
    const Task<> run = CommandUtil::RunCoroutine(countThenFail(steps));
    StepFor(1);
    // The first step runs in spite of the pause; a whole second of frames adds none.
    EXPECT_EQ(*steps, 1);
    CommandUtil::SetPaused(false);
    // The two waits ask for 120 seconds together, so finishing within 0.2 shows that they are not
    // obeyed.
    ASSERT_TRUE(StepUntil([&] { return run.IsCompleted(); }, 0.2F));
    EXPECT_THROW(run.Result(), TimeoutException);
}

TEST_F(TimedRoutines, ExecuteLogsAFailure) {
    CommandUtil::Execute(countThenFail(std::make_shared<int>(0)));
    StepFor(0.1F);
    EXPECT_EQ(testing::Logged::Take("stuck"), 1);
}

}  // namespace
}  // namespace kvr::core
