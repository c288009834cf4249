/*
 * Runs cut-scene steps as commands and checks when each one completes and what it leaves on the
 * screen. A step finds its target by key in the highlight renderer, where the fixture registers a
 * banner view and a helper that spawns a glow. Steps that block wait for the signal "Unblock" from
 * the view or effect they play, while a highlight's end signal arrives through the manager's
 * signal view, shared by the whole scene.
 */
#include <gmock/gmock.h>

#include "boardview/effects/fx_unit.h"
#include "commands/runners/command_util.h"
#include "core/services/finder.h"
#include "playmat/cutscenes/cutscene.h"
#include "playmat/cutscenes/cutscene_actions.h"
#include "playmat/hud/highlight_renderer.h"
#include "support/logged.h"
#include "support/playmat/playmat_test.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using namespace kvr::testing;

/// Highlight and effect steps against the scene's signal view and a highlight renderer with a glow and a banner.
class CutSceneActionsTest : public PlaymatTest {
protected:
    CutSceneActionsTest() {
        // Written before the helper is built, whose spawn entry refers to this asset as
        // "@fx/glow".
        WriteAsset("fx/glow.json", R"({"name": "Glow", "PoolableItem": {}, "FXUnit": {}})");
        LoadScene();
        signals = core::Finder::FindOrThrow<CutSceneManager>()->vv;
        // A renderer that the scene brings along is used; another is added if there is none.
        renderer = core::Finder::TryFind<HighlightRenderer>();
        if (!renderer) renderer = Add<HighlightRenderer>();
        const Ref<SceneObject> helper =
            Build(R"({"name": "Glows", "FXHelper": {"spawns": [{"key": "glow", "unit": "@fx/glow"}]}})");
        renderer->RegisterHelper(helper->GetComponent<boardview::FXHelper>());
        banner = Build(R"({"name": "Banner", "ZindleView": {}, "Animator": {"controller": {"type": "AnimatorController",
            "inputs": [{"name": "Raised"}], "layers": [{"states": [{"name": "Idle"}]}]}}})")
                     ->GetComponent<boardview::ZindleView>();
        banner->InitProperties();
        renderer->RegisterView("banner", banner);
        actions = NewObject("Steps");
        Step();
    }

    template <class Action>
    Ref<Action> action() {
        return actions->AddComponent<Action>();
    }
    static RoutineHandle run(const Ref<CutSceneAction>& step) {
        return commands::CommandUtil::Execute(step->GetCommand());
    }
    // Asks the renderer anew each time, so the result is empty once the effect is gone.
    Ref<boardview::FXUnit> glow() const { return renderer->HelperFor("glow")->GetSpawnedFX("glow"); }

    Ref<boardview::ZindleView> signals;
    Ref<HighlightRenderer> renderer;
    Ref<boardview::ZindleView> banner;
    Ref<SceneObject> actions;
};

TEST_F(CutSceneActionsTest, AnAnimationSetsItsParameterAndMayWaitForTheView) {
    const Ref<CutScenePlayAnimation> play = action<CutScenePlayAnimation>();
    play->viewKey = "banner";
    play->param.name = "Raised";
    play->param.boolValue = true;
    play->blockOnAnimation = true;
    EXPECT_EQ(play->ToString(), "Play Animation banner param:Raised:Bool value: True");
    const RoutineHandle running = run(play);
    // The parameter is set as soon as the command starts, before any frame is stepped; just the
    // waiting takes frames.
    EXPECT_TRUE(banner->GetBool("Raised"));
    StepFor(0.5F);
    EXPECT_FALSE(running->IsDone());
    banner->AnimationSignal("Unblock");
    EXPECT_TRUE(StepUntil([&] { return running->IsDone(); }, 0.05F));

    // Blocking is still on, but a key without a view leaves nothing to wait for, so the step is
    // done at once.
    play->viewKey = "nothing";
    EXPECT_TRUE(run(play)->IsDone());
}

TEST_F(CutSceneActionsTest, AnEffectSpawnsFromTheHelperOfItsKeyAndAnUnknownKeyIsSkipped) {
    const Ref<CutScenePlayFX> play = action<CutScenePlayFX>();
    play->viewKey = "glow";
    play->blockOnAnimation = true;
    const RoutineHandle running = run(play);
    Step();
    EXPECT_FALSE(running->IsDone());
    const auto spawned = Scenes::FindComponents<boardview::FXUnit>();
    ASSERT_FALSE(spawned.empty());
    // The effect was spawned by the step, so the test looks it up in the scene and signals each
    // unit it finds.
    for (const auto& unit : spawned) unit->AnimationSignal("Unblock");
    EXPECT_TRUE(StepUntil([&] { return running->IsDone(); }, 0.05F));

    play->viewKey = "sparkle";
    EXPECT_TRUE(run(play)->IsDone());
    EXPECT_EQ(Logged::Take("no effect helper holds the key: sparkle"), 1);
}

TEST_F(CutSceneActionsTest, AHighlightWithAnEndSignalCompletesAfterAFrameAndGoesWhenTheSignalComes) {
    const Ref<CutSceneSetHighlight> set = action<CutSceneSetHighlight>();
    set->fxName = "glow";
    set->isVisible = true;
    set->respondToInteraction = true;
    set->EndSignal = "Tapped";
    EXPECT_EQ(set->ToString(), "Set Highlight: glow : True");
    const RoutineHandle running = run(set);
    // The step needs a frame to complete but does not wait for its end signal: a second later the
    // command is long done and the glow still shows.
    EXPECT_FALSE(running->IsDone());
    EXPECT_TRUE(StepUntil([&] { return running->IsDone(); }, 0.05F));
    StepFor(1);
    EXPECT_TRUE(glow());

    // Sent on the scene's signal view, not on the glow itself, which is where the highlight
    // listens for its end.
    signals->AnimationSignal("Tapped");
    Step(2);
    EXPECT_FALSE(glow());
}

TEST_F(CutSceneActionsTest, AHighlightShowsBeforeAMissingSignalViewFailsIt) {
    const Ref<CutSceneSetHighlight> set = action<CutSceneSetHighlight>();
    set->fxName = "glow";
    set->isVisible = true;
    set->respondToInteraction = true;
    set->EndSignal = "Tapped";
    const Ref<CutSceneManager> manager = core::Finder::FindOrThrow<CutSceneManager>();

    // The manager is still found here but has no view to listen to. The highlight is shown before
    // that is noticed, so the failed step leaves the glow behind.
    manager->vv = nullptr;
    RoutineHandle running = commands::CommandUtil::Execute(set->Play());
    EXPECT_TRUE(StepUntil([&] { return running->IsDone(); }, 0.05F));
    EXPECT_TRUE(running->Failed());
    EXPECT_EQ(Logged::Take("The cut-scene manager has no signal view"), 1);
    EXPECT_TRUE(glow());

    // Hides the glow of the first half; otherwise the last check could pass on what that run left.
    renderer->SetVisible("glow", false);
    Step();
    // Now the manager itself is missing, which gives another message but the same order: show
    // first, then fail.
    Destroy(manager);
    Step();
    running = commands::CommandUtil::Execute(set->Play());
    EXPECT_TRUE(StepUntil([&] { return running->IsDone(); }, 0.05F));
    EXPECT_TRUE(running->Failed());
    EXPECT_EQ(Logged::Take("Could not find CutSceneManager"), 1);
    EXPECT_TRUE(glow());
}

}  // namespace
}  // namespace kvr::playmat
