/*
 * Runs scene changes and application exits against a launched app and checks what they load, deny,
 * log and leave behind. The fixture writes small scene files, launches, then records the name of
 * each scene loaded from there on, so a test can compare the whole path of a change with the
 * model's current, previous and loading scene. Commands go either through RunToEnd, whose result
 * tells whether the command ended without failing, or through Execute, which leaves the frames to
 * the test. A listener that denies requests stands in for a part of the app that objects. The
 * curtain test drives the camera fade through a fake view instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/scenes/change_scene.h"
#include "app/scenes/exit_application.h"
#include "app/scenes/scene_names.h"
#include "app/scenes/scene_transition.h"
#include "commands/application/memory_watchdog.h"
#include "commands/runners/command_util.h"
#include "core/services/finder.h"
#include "engine/assets/resources.h"
#include "engine/assets/scenes.h"
#include "engine/device/application.h"
#include "net/session/session_provider.h"
#include "support/app/app_test.h"
#include "support/logged.h"
#include "ui/pools/pool_manager.h"

namespace kvr::app {
namespace {

using namespace engine;
using namespace ::testing;
using namespace kvr::testing;
using std::make_shared;

template <class Request>
struct Denier final : Tracked, core::IRequestHandler<Request> {
    // The handler awaits nothing: it denies the request and ends, so the asker needs no extra
    // frame to get the answer.
    Routine Handle(std::shared_ptr<Request> request) override {
        request->Deny();
        co_return;
    }
};

class SceneChangeTest : public AppTest {
public:
    // Scene files have to exist before a change names them. The loaded-scene listener is added
    // after Launch, so the scenes of the start-up itself never appear in `loaded`.
    void SetUp() override {
        for (const std::string name : {"Playmat", "Other"}) {
            WriteAsset("scenes/" + name + ".json", R"({"children": [{"use": "templates/pools"}]})");
        }
        // Loading carries a spinner besides its pools, because a weak device's way out of a match
        // looks for one there.
        WriteAsset("scenes/Loading.json", R"({"children": [{"use": "templates/pools"},
            {"use": "widgets/screen", "children": [{"use": "templates/ui/spinner"}]}]})");
        // Bare has no pools, which makes it a scene that can be entered but not left by an
        // ordinary change.
        WriteAsset("scenes/Bare.json", R"({"children": []})");
        WriteAsset("card.json", R"({"name": "Card", "PoolableItem": {}})");
        Launch();
        model = core::Finder::FindOrThrow<SceneChangeModel>();
        Scenes::Loaded().Add(model.Get(), [this](const std::string& name, LoadSceneMode) { loaded.push_back(name); });
    }

    Ref<SceneChangeModel> model;
    std::vector<std::string> loaded;
};

TEST_F(SceneChangeTest, OnlyAForcedChangePassesADenial) {
    Denier<SceneChangeRequest> denier;
    core::Finder::FindOrThrow<SceneChangeEndorser>()->Subscribe(denier);
    // A denied change still counts as a success: the command ends early without loading or
    // failing. Only the forced one shows up in `loaded`.
    EXPECT_TRUE(RunToEnd(make_shared<ChangeScene>("Playmat")));
    EXPECT_TRUE(RunToEnd(make_shared<ChangeScene>("Other", true)));
    EXPECT_THAT(loaded, ElementsAre("Other"));
    // The denied Playmat never became current, so the scene before Other is still the one the
    // launch ended in.
    EXPECT_EQ(model->previousScene, "Menus");
}

TEST_F(SceneChangeTest, TheEmptySceneThatAMatchLeavesThroughShipsWithTheApp) {
    EXPECT_TRUE(RunToEnd(make_shared<ChangeScene>(SceneNames::EmptyScene, true)));
    EXPECT_THAT(loaded, ElementsAre("EmptyScene"));
}

TEST_F(SceneChangeTest, ASecondChangeInTheSameFrameIsDenied) {
    commands::CommandUtil::Execute(make_shared<ChangeScene>("Other"));
    // Execute runs the command far enough to set LoadingScene before it returns. That is what the
    // second change meets in the same frame, so Playmat is dropped and 20 frames later only Other
    // has loaded.
    EXPECT_EQ(model->LoadingScene, "Other");
    commands::CommandUtil::Execute(make_shared<ChangeScene>("Playmat"));
    Step(20);
    EXPECT_THAT(loaded, ElementsAre("Other"));
}

TEST_F(SceneChangeTest, AChangeThatFailsOrIsDroppedBlocksNoLaterOne) {
    // Faulty has a file but names an unknown component, while Nowhere has no file at all, so the
    // two changes fail at different points.
    WriteAsset("scenes/Faulty.json", R"({"children": [{"NoSuchComponent": {}}]})");
    const auto unknown = make_shared<ChangeScene>("Nowhere");
    const auto faulty = make_shared<ChangeScene>("Faulty");
    const auto dropped = make_shared<ChangeScene>("Playmat");
    EXPECT_FALSE(RunToEnd(unknown));
    EXPECT_FALSE(RunToEnd(faulty));
    // Stopping the command right after it starts drops it midway, when it may already have claimed
    // the model.
    commands::CommandUtil::Execute(dropped)->Stop();
    EXPECT_EQ(Logged::Take("Nowhere"), 1);
    EXPECT_EQ(Logged::Take("Faulty"), 2);
    EXPECT_EQ(model->CurrentScene, "Menus");
    // LoadingScene must be cleared on failure and on a stop alike. A value left behind would deny
    // the change to Other below.
    EXPECT_EQ(model->LoadingScene, std::nullopt);

    EXPECT_TRUE(RunToEnd(make_shared<ChangeScene>("Other")));
    EXPECT_THAT(loaded, ElementsAre("Other"));
}

TEST_F(SceneChangeTest, AWeakDeviceLeavesAMatchThroughTheLoadingSceneAndCanComeBack) {
    // Forcing the minimum specification makes the test device count as weak, whatever memory the
    // machine has.
    core::Finder::FindOrThrow<commands::MemoryWatchdog>()->forceMinSpec = true;
    EXPECT_TRUE(RunToEnd(make_shared<ChangeScene>("Playmat")));
    EXPECT_TRUE(RunToEnd(make_shared<ChangeScene>("Menus")));
    // Leaving Playmat stored one state, which RestorePreviousState uses up: the count goes from 1
    // to 0.
    EXPECT_EQ(model->PreviousStateCount(), 1);

    model->RestorePreviousState();
    Step(20);
    // The way out passes through Loading, but the way back goes straight from Menus to Playmat.
    EXPECT_THAT(loaded, ElementsAre("Playmat", "Loading", "Menus", "Playmat"));
    EXPECT_EQ(model->PreviousStateCount(), 0);
}

TEST_F(SceneChangeTest, TheViewsOfTheScenesPoolsGoBackAndAChangeFromASceneWithoutPoolsFails) {
    struct Counter final : Tracked {
        int despawned = 0;
    } counter;
    const auto card = Resources::Load<SceneObject>("card")->GetComponent<ui::PoolableItem>();
    const auto item = core::Finder::FindOrThrow<ui::PoolManager>()->Spawn(card);
    // The counter sees the spawned view go back to its pool. Nothing here despawns it by hand, so
    // the one count comes from the scene change.
    item->OnDespawn.Add(&counter, [&](const auto&) { ++counter.despawned; });
    EXPECT_TRUE(RunToEnd(make_shared<ChangeScene>("Bare")));
    EXPECT_EQ(counter.despawned, 1);

    // The change needs the PoolManager of the scene it leaves, and Bare has none. It fails before
    // anything loads, so Bare stays current and no loading scene is left set.
    EXPECT_FALSE(RunToEnd(make_shared<ChangeScene>("Other")));
    EXPECT_EQ(Logged::Take("Could not find PoolManager"), 1);
    EXPECT_THAT(loaded, ElementsAre("Bare"));
    EXPECT_EQ(model->CurrentScene, "Bare");
    EXPECT_EQ(model->LoadingScene, std::nullopt);
}

TEST_F(SceneChangeTest, AWeakDeviceWithoutASpinnerInTheLoadingSceneStopsThere) {
    // Replaces the fixture's Loading scene with one that has pools but no spinner.
    WriteAsset("scenes/Loading.json", R"({"children": [{"use": "templates/pools"}]})");
    core::Finder::FindOrThrow<commands::MemoryWatchdog>()->forceMinSpec = true;
    EXPECT_TRUE(RunToEnd(make_shared<ChangeScene>("Playmat")));
    EXPECT_FALSE(RunToEnd(make_shared<ChangeScene>("Menus")));
    EXPECT_EQ(Logged::Take("Could not find WuxSpinner"), 1);
    // The failure comes after Loading has been entered, so Menus is never reached.
    EXPECT_THAT(loaded, ElementsAre("Playmat", "Loading"));
}

TEST_F(SceneChangeTest, AChangeMadeBeforeTheModelExistsFailsAndDeniesNoLaterOne) {
    const auto early = make_shared<ChangeScene>("Other");
    // The command was built while the model was there, and it looks the model up again or for the
    // first time when it runs, so destroying it in between is enough to make it fail.
    DestroyImmediate(model.Get());
    EXPECT_FALSE(RunToEnd(early));
    EXPECT_EQ(Logged::Take("Could not find SceneChangeModel"), 1);
    // `model` still refers to the destroyed component, so the later change has to find this new
    // one.
    net::SessionProvider::Find()->sceneObject().AddComponent<SceneChangeModel>();
    EXPECT_TRUE(RunToEnd(make_shared<ChangeScene>("Other"))) << "the failed change denies no later one";
}

TEST_F(SceneChangeTest, AFadeWaitsForTheCurtain) {
    struct Curtain final : Tracked, ICurtainView {
        bool GetAnimationFlag(const std::string&) const override { return visible; }
        void SetAnimationFlag(const std::string&, bool value) override { visible = value; }
        SequencePtr WaitForSignal(const std::string& signal) override {
            // The wait ends once `emitted` equals the awaited signal, which lets the test choose
            // the frame in which the curtain reports back.
            return WaitUntil([this, signal] { return emitted == signal; });
        }
        bool visible = false;
        std::string emitted;
    } curtain;
    // Without a curtain the camera counts as black. Once one is set, its animation flag decides,
    // and `visible` starts as false.
    EXPECT_TRUE(TambleCameraFade::IsBlack());
    Add<SceneTransitionManager>()->curtain = curtain;
    EXPECT_FALSE(TambleCameraFade::IsBlack());
    TambleCameraFade::JumpToBlack();
    EXPECT_FALSE(TambleCameraFade::IsBlack()) << "only a fade moves the curtain";

    const RoutineHandle fade = Start(TambleCameraFade::GetFadeToBlack());
    // The fade raises the flag early but stays unfinished for five frames, since it waits for the
    // signal and not for a length of time.
    Step(5);
    EXPECT_TRUE(TambleCameraFade::IsBlack());
    EXPECT_FALSE(fade->IsDone());
    curtain.emitted = "Unblock";
    Step();
    EXPECT_TRUE(fade->IsDone());
}

TEST_F(SceneChangeTest, OnlyAForcedExitPassesADenial) {
    Denier<ExitApplicationRequest> denier;
    core::Finder::FindOrThrow<ExitApplicationEndorser>()->Subscribe(denier);
    EXPECT_TRUE(RunToEnd(make_shared<ExitApplication>()));
    EXPECT_FALSE(Application::IsQuitting());
    // The forced exit is only started here, and frames are stepped until the application reports
    // that it is quitting.
    commands::CommandUtil::Execute(make_shared<ExitApplication>(true));
    EXPECT_TRUE(StepUntil([] { return Application::IsQuitting(); }));
}

}  // namespace
}  // namespace kvr::app
