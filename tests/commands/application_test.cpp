/*
 * Drives the quit flow and the memory commands through the static Application events, with the
 * fixture's device supplying the memory and processor figures. Quitting goes through a request
 * that can be denied, then blocking handlers whose commands must finish, then the final
 * notification. The listener here records these stages in one list, so a test compares order and
 * count together. Errors thrown by handlers are expected in the log, and the tests count them
 * there.
 */
#include "engine/device/application.h"
#include "commands/application/exit_application_control.h"
#include "commands/application/free_memory_command.h"
#include "commands/application/memory_watchdog.h"
#include "commands/endorsement/subscribable_endorser.h"
#include "core/client/application_quit_handler.h"
#include "engine/assets/asset.h"
#include "engine/assets/resources.h"
#include "support/commands/command_test.h"

namespace kvr::commands {
namespace {

using namespace engine;
using ::testing::ElementsAre;
namespace Logged = testing::Logged;

class QuitEndorser final : public SubscribableEndorser<ExitApplicationRequest> {};

// Takes part in all three stages of a quit. A plain run leaves "asked", "flushed", "told" in
// `heard`, and a forced one lacks "asked".
class QuitListener final : public Component,
                           public core::IRequestHandler<ExitApplicationRequest>,
                           public IBlockingApplicationQuitHandler,
                           public core::IApplicationQuitHandler {
public:
    Routine Handle(std::shared_ptr<ExitApplicationRequest> request) override {
        heard.push_back("asked");
        // The answer comes a frame after the request, so the quit has to wait for this routine to
        // end before it reads the outcome.
        co_yield NextFrame;
        if (denies) request->Deny();
    }

    CommandPtr HandleBlockingApplicationQuit() override {
        if (throws) throw InvalidOperationException("Jammed");
        return Wait(1) | Then([this] { heard.push_back("flushed"); }) | AsCommand();
    }

    void HandleApplicationQuit() override {
        if (throws) throw InvalidOperationException("Jammed");
        heard.push_back("told");
    }

    bool denies = false;
    bool throws = false;
    std::vector<std::string> heard;
};

class Quitting : public testing::CommandTest {
public:
    Quitting() {
        Add<ExitApplicationControl>();
        // Member initialisers run before this body, so `listener` already exists. `first` is not
        // subscribed and therefore is not asked.
        Add<QuitEndorser>()->Subscribe(listener);
    }

    Ref<QuitListener> first = Add<QuitListener>();
    Ref<QuitListener> listener = Add<QuitListener>();
};

TEST_F(Quitting, ADenialKeepsTheAppRunningAndTheNextAttemptAsksAgain) {
    listener->denies = true;
    Application::Quit();
    // A second call while the first request is still open joins that attempt: the pair adds one
    // "asked", and the later attempt adds the other.
    Application::Quit();
    StepFor(2);
    EXPECT_FALSE(Application::IsQuitting());

    listener->denies = false;
    Application::Quit();
    ASSERT_TRUE(StepUntil(&Application::IsQuitting));
    EXPECT_THAT(listener->heard, ElementsAre("asked", "asked", "flushed", "told"));
}

TEST_F(Quitting, AForcedQuitAsksNobodyAndRunsEachHandlerOnceWhateverOthersThrow) {
    // `first` throws from both its blocking and its final handler, which accounts for the two log
    // entries, and `listener` must still be reached in both stages.
    first->throws = true;
    ExitApplicationControl::GlobalForceQuit();
    ExitApplicationControl::GlobalForceQuit();
    Application::Quit();
    ASSERT_TRUE(StepUntil(&Application::IsQuitting));
    EXPECT_THAT(listener->heard, ElementsAre("flushed", "told"));
    EXPECT_EQ(Logged::Take("Jammed"), 2);
}

using Memory = testing::CommandTest;

TEST_F(Memory, WarningsDuringAPassAreDroppedAndAThrowingListenerStopsNothing) {
    const auto watchdog = Add<MemoryWatchdog>();
    std::vector<MemoryCleanupEvent> passes;
    watchdog->OnMemoryWarningResolution.Add(watchdog.Get(), [] { throw InvalidOperationException("Jammed"); });
    // Total memory falls from 100 to 30 while free stays at 10, so the drop is 70 whether total or
    // used memory is compared. It also shows that this listener ran after the throwing one.
    watchdog->OnMemoryWarningResolution.Add(watchdog.Get(), [&] { device->memory = {.total = 30, .free = 10}; });
    watchdog->OnPostMemoryWarning.Add(watchdog.Get(), [&](MemoryCleanupEvent pass) { passes.push_back(pass); });
    device->memory = {.total = 100, .free = 10};
    Step();

    Application::LowMemory().Raise();
    Application::LowMemory().Raise();
    Step(3);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0].MemoryBefore - passes[0].MemoryAfter, 70u);

    // By now the first pass is over, so this warning starts a new one and its listeners run inside
    // Raise, without a step. That gives the second "Jammed"; the dropped warning gave none.
    Application::LowMemory().Raise();
    EXPECT_EQ(Logged::Take("Jammed"), 2);
}

TEST_F(Memory, TheMinimumSpecificationHasExactLimits) {
    const auto watchdog = Add<MemoryWatchdog>();
    // The two rows sit on either side of the limits: 767 MB with 2 cores is weak, 768 MB with 3 is
    // not. The clock speed is the same in both, so it cannot explain the change.
    for (const auto [megabytes, cores, isWeak] : {std::tuple(767, 2, true), std::tuple(768, 3, false)}) {
        device->system = {.processorCount = cores, .processorMHz = 1499, .systemMemoryMB = megabytes};
        EXPECT_EQ(watchdog->isMemoryMinSpecDevice(), isWeak);
        EXPECT_EQ(MemoryWatchdog::IsCpuMinSpecDevice(), isWeak);
    }
}

TEST_F(Memory, FreeingMemoryReleasesTheAssetsThatNothingReferences) {
    using enum FreeMemoryOptions;
    WriteAsset("note.txt", "text");
    // Just the number is kept. Holding on to the asset would count as a reference, and the second
    // load could then answer the same instance.
    const int before = Resources::Load<TextAsset>("note").InstanceID();
    ASSERT_TRUE(RunToEnd(std::make_shared<FreeMemoryCommand>(UnloadUnusedResources | GarbageCollect)));
    EXPECT_NE(Resources::Load<TextAsset>("note").InstanceID(), before);
    EXPECT_EQ(Logged::Take("Using both FreeMemoryOptions"), 1);
}

}  // namespace
}  // namespace kvr::commands
