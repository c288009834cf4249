/*
 * Cut-scenes are played here by key, by object, by click and by server message, and checked for
 * order, waiting, delays and early ends. Most tests build a cut-scene from recording actions,
 * which write their object's name to one shared log and can be held open by a flag. Commands are
 * either run by the runner over game frames or stepped by hand to show that they need no frame at
 * all. The last tests cover the camera's drag setting and the signal that a point sends when it
 * comes into view.
 */
#include <gmock/gmock.h>

#include "commands/blocks/leaves.h"
#include "commands/runners/command_util.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/types/type_registry.h"
#include "match/commands/message_commands.h"
#include "net/json/type_scan.h"
#include "playmat/camera/environment_camera.h"
#include "playmat/cutscenes/cutscene.h"
#include "playmat/cutscenes/cutscene_actions.h"
#include "support/logged.h"
#include "support/playmat/playmat_test.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using namespace kvr::testing;
using commands::CommandPtr;
using ::testing::ElementsAre;

/// Notes each play in a shared log, and holds its work until released.
class RecordingAction : public CutSceneAction {
public:
    // The command is kept as well as returned, so a test can ask whether the work ended even after
    // the cut-scene has stopped waiting for it. The context is only touched when the action is
    // meant to stop the scene, so it may be null otherwise.
    CommandPtr Play(CutsceneContextPtr context) override {
        played.push_back(Name());
        if (stops) context->ShouldContinue = false;
        work = commands::AsCommand(hold());
        return work;
    }
    std::string ToString() const override { return "Record " + Name(); }

    // Static, so it outlives a test; the fixture clears it before each one.
    inline static std::vector<std::string> played;
    bool held = false;
    bool stops = false;
    // Null until the action has played, and replaced by each further play.
    CommandPtr work;

private:
    // The flag is read again each frame, so clearing it ends the work on the next one. If it was
    // never set, the work ends on its first step.
    Routine hold() {
        while (held) co_yield NextFrame;
    }
};

class CutScenesTest : public PlaymatTest {
protected:
    CutScenesTest() {
        Types::Register<RecordingAction>();
        RecordingAction::played.clear();
        LoadScene();
        manager = core::Finder::FindOrThrow<CutSceneManager>();
        camera = core::Finder::FindOrThrow<EnvironmentCameraManager>();
        // Long enough for the camera to finish gliding to its first pose, so that positions read
        // by the tests are at rest.
        StepFor(1.1F);
    }

    /// A cut-scene of that many recording actions, on an object named after its key.
    Ref<CutScene> cutScene(const std::string& key, int actions) {
        // The object bears the key as its name, and the actions log that name, so the log tells
        // which cut-scene played. The key is set before the step in which the cut-scene starts and
        // is registered under it.
        const Ref<SceneObject> object = NewObject(key);
        object->AddComponent<CutScene>()->key = key;
        for (int i = 0; i < actions; ++i) object->AddComponent<RecordingAction>();
        Step();
        return object->GetComponent<CutScene>();
    }
    Ref<RecordingAction> action(const Ref<CutScene>& scene, std::size_t index) const {
        return scene->sceneObject().GetComponents<RecordingAction>().at(index);
    }
    /// Steps the command by hand, as the runner would in one frame.
    static int stepsToEnd(const CommandPtr& command) {
        // Counts only the steps that asked for another, so 0 means the command ended on its first.
        // A command that never ends would loop here for ever.
        int steps = 0;
        while (command->MoveNext()) ++steps;
        return steps;
    }

    Ref<CutSceneManager> manager;
    Ref<EnvironmentCameraManager> camera;
};

TEST_F(CutScenesTest, ACutSceneMovesTheCameraSignalsAndRestoresIt) {
    const Vector3 start = camera->CamT().Position();
    std::vector<std::string> signals;
    manager->vv->OnAnimationSignal.Add(&*manager, [&](std::string signal) {
        signals.push_back(signal + " at " + camera->CurrentPosition()->positionID);
    });

    const RoutineHandle run = commands::CommandUtil::Execute(manager->PlayCutScene("outer", nullptr));
    EXPECT_TRUE(StepUntil([&] { return run->IsDone(); }, 5));
    // "outer" plays "tour", which signals at Market, moves on to Seat1 and then loads the
    // remembered camera. Loading brings back the camera's place but not the name of its position,
    // so the second signal still reads Seat1.
    EXPECT_THAT(signals, ElementsAre("Arrived at Market", "OuterDone at Seat1"));
    EXPECT_LT(Magnitude(camera->CamT().Position() - start), 0.01F);
}

TEST_F(CutScenesTest, ATextListsEveryStep) {
    EXPECT_EQ(manager->CutSceneForKey("tour")->ToString(),
              "Remember Camera\nMove Camera to:Market\nEmit Signal: Arrived\nMove Camera to:Seat1\nLoad Camera");
    EXPECT_EQ(manager->CutSceneForKey("outer")->ToString(), "Play Cutscene:tour\nEmit Signal: OuterDone");
}

TEST_F(CutScenesTest, AnIgnoredCutSceneCompletesAtOnceAndSaysSoEachTime) {
    manager->Session()->Add(*manager->CutSceneForKey("tour"));
    for (int request = 0; request < 2; ++request) {
        const CommandPtr play = manager->PlayCutScene("tour", nullptr);
        EXPECT_EQ(stepsToEnd(play), 0);
    }
    EXPECT_EQ(Logged::Take("[CutSceneManager] ignoring cutscene:tour"), 2);
}

TEST_F(CutScenesTest, AnUnregisteredKeyIsLoggedAndCompletesAtOnce) {
    EXPECT_FALSE(manager->HasCutScene("missing"));
    EXPECT_FALSE(manager->CutSceneForKey("missing"));
    const auto show = std::make_shared<ShowCutSceneCommand>("missing", nullptr);
    EXPECT_EQ(stepsToEnd(show), 0);
    // One message in all: the two queries above log none, only the command does.
    EXPECT_EQ(Logged::Take("no cutscene registered for key: missing"), 1);
}

TEST_F(CutScenesTest, ACutSceneWithoutActionsCompletesOnItsFirstStep) {
    const Ref<CutScene> empty = cutScene("empty", 0);
    EXPECT_EQ(stepsToEnd(manager->PlayCutScene(empty, nullptr)), 0);
}

TEST_F(CutScenesTest, AnActionThatDoesNotWaitLetsTheNextStartInTheSameFrame) {
    const Ref<CutScene> scene = cutScene("parallel", 2);
    action(scene, 0)->wait = false;
    action(scene, 0)->held = true;
    action(scene, 1)->held = true;
    const RoutineHandle run = commands::CommandUtil::Execute(manager->PlayCutScene(scene, nullptr));
    // No frame has passed since the command was started, so both plays fell within the start
    // itself.
    EXPECT_THAT(RecordingAction::played, ElementsAre("parallel", "parallel"));
    action(scene, 1)->held = false;
    EXPECT_TRUE(StepUntil([&] { return run->IsDone(); }, 1));
    // The cut-scene is done while its first action still holds, since nothing waits for that one.
    // Its work runs on alone and ends once released.
    EXPECT_FALSE(action(scene, 0)->work->Completed());
    action(scene, 0)->held = false;
    Step(2);
    EXPECT_TRUE(action(scene, 0)->work->Completed());
}

TEST_F(CutScenesTest, DelaysAreGameSeconds) {
    const Ref<CutScene> scene = cutScene("slow", 2);
    action(scene, 0)->initialDelay = 0.5F;
    action(scene, 0)->postDelay = 0.25F;
    const RoutineHandle run = commands::CommandUtil::Execute(manager->PlayCutScene(scene, nullptr));
    // The first action plays at 0.5 seconds and its delay afterwards ends at 0.75. The checks fall
    // at 0.45, 0.55, 0.7 and 0.8, just before and after each of these.
    StepFor(0.45F);
    EXPECT_TRUE(RecordingAction::played.empty());
    StepFor(0.1F);
    EXPECT_EQ(RecordingAction::played.size(), 1u);
    StepFor(0.15F);
    EXPECT_EQ(RecordingAction::played.size(), 1u);
    StepFor(0.1F);
    EXPECT_EQ(RecordingAction::played.size(), 2u);
    EXPECT_TRUE(StepUntil([&] { return run->IsDone(); }, 1));
}

TEST_F(CutScenesTest, AClearedContinueFlagStopsThisCutSceneAndTheOneThatPlayedIt) {
    const Ref<CutScene> inner = cutScene("inner", 2);
    action(inner, 0)->stops = true;
    const Ref<SceneObject> outerObject = NewObject("outer2");
    outerObject->AddComponent<CutScene>()->key = "outer2";
    outerObject->AddComponent<CutScenePlayCutscene>()->cutSceneKey = "inner";
    outerObject->AddComponent<RecordingAction>();
    Step();
    ASSERT_TRUE(RunToEnd(manager->PlayCutScene("outer2", nullptr), 2));
    // The flag cleared in the inner cut-scene skips its second action and also the outer one's
    // recorder, which would have logged "outer2".
    EXPECT_THAT(RecordingAction::played, ElementsAre("inner"));
}

TEST_F(CutScenesTest, TheCutSceneThatStartedLastHoldsItsKey) {
    const Ref<CutScene> first = cutScene("same", 1);
    const Ref<CutScene> second = cutScene("same2", 1);
    // It started as "same2", so after the change of key it is added by hand to take the key from
    // the first.
    second->key = "same";
    manager->AddCutScene(second);
    EXPECT_EQ(manager->CutSceneForKey("same"), second);
}

TEST_F(CutScenesTest, ASceneUnloadEndsTheWaitAfterThePostDelay) {
    const Ref<CutScene> scene = cutScene("long", 1);
    action(scene, 0)->held = true;
    action(scene, 0)->postDelay = 0.3F;
    const auto command = action(scene, 0)->GetCommand();
    const RoutineHandle run = commands::CommandUtil::Execute(command);
    Step(3);
    // From here the held work is no longer waited for, but the delay of 0.3 seconds still runs in
    // full: the command is open after 0.2 and done after 0.35, with the work itself unfinished.
    Scenes::Unloaded().Raise("PlaymatTest");
    EXPECT_TRUE(command->SkipToEnd());
    StepFor(0.2F);
    EXPECT_FALSE(run->IsDone());
    StepFor(0.15F);
    EXPECT_TRUE(run->IsDone());
    EXPECT_FALSE(action(scene, 0)->work->Completed());
}

TEST_F(CutScenesTest, TheServersShowCutSceneMessagePlaysTheCutScene) {
    // The message types are scanned before the factory is asked for a command.
    net::ReflectionTypeInitializer::Initialize();
    match::MessageCommands factory;
    const auto command =
        std::dynamic_pointer_cast<ShowCutSceneCommand>(factory.Create(std::make_shared<net::ShowCutScene>("tour")));
    ASSERT_TRUE(command);
    EXPECT_EQ(command->CutSceneKey(), "tour");
}

TEST_F(CutScenesTest, EachClickStartsTheCutSceneAgain) {
    const Ref<CutScene> scene = cutScene("clicked", 1);
    const auto onClick = NewObject()->AddComponent<ShowCutSceneOnClick>();
    onClick->cutSceneKey = "clicked";
    onClick->OnClick();
    onClick->OnClick();
    Step();
    EXPECT_THAT(RecordingAction::played, ElementsAre("clicked", "clicked"));
}

TEST_F(CutScenesTest, TheContextGivesAParameterOnlyAsItsOwnType) {
    // The last argument sets the continue flag. A parameter asked for as another type gives an
    // empty result, while a name that was never given throws.
    const CutsceneContext context(CutsceneContext::Sequence, std::string("turn"), false);
    EXPECT_FALSE(context.ShouldContinue);
    EXPECT_EQ(context.Get<std::string>("sequence"), "turn");
    EXPECT_EQ(context.Get<int>("sequence"), std::nullopt);
    EXPECT_THROW(context.Get<int>("absent"), KeyNotFoundException);
}

TEST_F(CutScenesTest, TheCameraDragActionClearsOrReturnsToTheEnvironment) {
    const Ref<SceneObject> object = NewObject("drag");
    const auto drag = object->AddComponent<CutSceneCameraDrag>();
    Step();
    ASSERT_TRUE(RunToEnd(drag->Play(), 0.1F));
    EXPECT_FALSE(camera->dragEnabled);
    EXPECT_EQ(drag->ToString(), "Set Camera Drag:False");

    // The camera leaves for a seat first, so that switching drag on has a way back to travel.
    ASSERT_TRUE(RunToEnd(camera->TransitionTo("Seat0")));
    drag->dragEnabled = true;
    const CommandPtr back = drag->Play();
    const RoutineHandle run = commands::CommandUtil::Execute(back);
    EXPECT_TRUE(StepUntil([&] { return run->IsDone(); }, 2));
    EXPECT_TRUE(camera->dragEnabled);
    EXPECT_EQ(camera->CurrentPosition(), camera->EnvDragPosition());
}

TEST_F(CutScenesTest, APointSignalsOnlyWhileStrictlyInsideTheView) {
    int heard = 0;
    manager->vv->OnAnimationSignal.Add(&*manager, [&](std::string signal) { heard += signal == "Seen"; });
    const Ref<SceneObject> marker = NewObject("marker");
    marker->AddComponent<EmitSignalWhenVisible>()->signal = "Seen";
    marker->transform().SetPosition(camera->Cam()->ViewportToWorldPoint({0.5F, 0.5F, 1000}));
    Step();
    camera->CutTo(camera->PositionFor("Market"));
    Step();
    // The marker began in the middle of the view, yet that alone sent nothing. The signal comes
    // with the cut back to this pose.
    EXPECT_EQ(heard, 0);
    camera->CutTo(camera->EnvDragPosition());
    Step();
    EXPECT_EQ(heard, 1);
    // Placed while the camera still has the environment's pose, so the point lies exactly on the
    // left edge when the camera returns to it.
    marker->transform().SetPosition(camera->Cam()->ViewportToWorldPoint({0, 0.5F, 1000}));
    camera->CutTo(camera->PositionFor("Seat0"));
    camera->CutTo(camera->EnvDragPosition());
    Step();
    EXPECT_EQ(heard, 1);
}

TEST_F(CutScenesTest, VisibilityIsJudgedThroughTheCameraOfTheCameraUpdates) {
    int heard = 0;
    manager->vv->OnAnimationSignal.Add(&*manager, [&](std::string signal) { heard += signal == "Seen"; });
    const Ref<SceneObject> eye = Build(R"({"name": "Eye", "Transform": {"position": [0, 0, -5000]}, "Camera": {}})");
    core::Finder::FindOrThrow<CameraUpdateManager>()->cam = eye->GetComponent<Camera>();
    NewObject("marker")->AddComponent<EmitSignalWhenVisible>()->signal = "Seen";
    Step();
    // Forgets what the first frame may have sent, so that only the moves below count. The marker
    // stays at the origin: the eye at -4000 has it ahead, and at 4000 behind.
    heard = 0;
    eye->transform().SetPosition({0, 0, -4000});
    Step();
    EXPECT_EQ(heard, 1) << "in front of that camera";
    eye->transform().SetPosition({0, 0, 4000});
    Step();
    EXPECT_EQ(heard, 1) << "behind it, whatever the table's camera sees";
}

TEST(StrictlyInViewTable, OnlyAPointInFrontAndOffEveryEdgeIsInView) {
    struct Row {
        Vector3 viewport;
        bool inView;
    };
    // Each failing row breaks one condition alone: x or y on 0 or 1, or a depth of zero or less.
    // The last row lies just inside two edges and passes, so there is no margin.
    for (const Row& row : {Row{{0.5F, 0.5F, 1}, true}, Row{{0, 0.5F, 1}, false}, Row{{1, 0.5F, 1}, false},
                           Row{{0.5F, 0, 1}, false}, Row{{0.5F, 1, 1}, false}, Row{{0.5F, 0.5F, 0}, false},
                           Row{{0.5F, 0.5F, -1}, false}, Row{{0.001F, 0.999F, 0.1F}, true}}) {
        EXPECT_EQ(StrictlyInView(row.viewport), row.inView)
            << row.viewport.x << ", " << row.viewport.y << ", " << row.viewport.z;
    }
}

}  // namespace
}  // namespace kvr::playmat
