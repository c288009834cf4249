/*
 * Runs the playmat's effect and highlight commands on a small board with made-up effect assets and
 * watches what appears in the scene. The fixture registers one helper with the highlight renderer
 * under the keys flash, banner and ring. Commands go through the executor, whose handle tells
 * whether a command is still running, while the effect itself is found by name in the scene or
 * through the helper that keeps it. Some results need a frame or two, so the tests step between an
 * act and its check where that is so.
 */
#include <gmock/gmock.h>

#include "boardview/effects/fx_unit.h"
#include "boardview/views/view_manager.h"
#include "commands/runners/command_executor.h"
#include "playmat/hud/effect_commands.h"
#include "playmat/hud/highlight_renderer.h"
#include "support/logged.h"
#include "support/playmat/board_test.h"
#include "ui/pools/pool_manager.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using namespace kvr::testing;

class EffectsTest : public PlaymatBoardTest {
protected:
    EffectsTest() {
        // The assets are written first because the helper built below names them by their @fx/
        // paths. Flash is bare, ring carries an animator, and banner has a label that is found by
        // the name of its child, "Text".
        WriteAsset("fx/flash.json", R"({"name": "Flash", "PoolableItem": {}, "FXUnit": {}})");
        WriteAsset("fx/ring.json",
                   R"({"name": "Ring", "PoolableItem": {}, "Animator": {"controller": "fx/marks"}, "FXUnit": {}})");
        WriteAsset("fx/banner.json", R"({"name": "Banner", "PoolableItem": {}, "FXUnitWithLabel": {"label": "Text"},
            "children": [{"name": "Text", "RectTransform": {}, "Canvas": {}, "RichLabel": {}}]})");
        // The inputs are the flags the tests read back: Lit for a played highlight, Out for an
        // effect that leaves, Interactive for a responder. The single Idle state is enough, since
        // no animation is looked at.
        WriteAsset("fx/marks.json", R"({"type": "AnimatorController", "inputs": [{"name": "Lit"}, {"name": "Out"},
            {"name": "Interactive"}],
            "layers": [{"states": [{"name": "Idle"}]}]})");
        DealBoard();
        renderer = Add<HighlightRenderer>();
        const auto helper = Build(R"({"name": "Highlights", "FXHelper": {"spawns": [
            {"key": "flash", "unit": "@fx/flash"}, {"key": "banner", "unit": "@fx/banner"},
            {"key": "ring", "unit": "@fx/ring"}]}})");
        // The renderer finds an effect's key through its registered helpers, so without this call
        // none of the three keys would be known.
        renderer->RegisterHelper(helper->GetComponent<boardview::FXHelper>());
        Step();
    }

    // Sends one PlayFXUnit message through the executor. With a location the effect is meant for
    // the view of that entity, without one for the renderer's helpers. A text also makes the
    // effect persist, so that it can be looked up until its despawn.
    RoutineHandle play(std::optional<std::string> fx, bool block, std::optional<core::EntityID> at = std::nullopt,
                       const char* text = nullptr) {
        auto message = std::make_shared<net::PlayFXUnit>();
        message->FX = std::move(fx);
        message->ShouldBlock = block;
        message->LocationID = at;
        if (text) message->Text = std::make_shared<core::LocalizableTextVariables>(text);
        message->Persist = text != nullptr;
        return commands::CommandExecutor::Find()->Execute(std::make_shared<PlayFXUnitCommand>(message));
    }
    Ref<boardview::FXUnit> spawned(const char* name) {
        for (const auto& unit : Scenes::FindComponents<boardview::FXUnit>()) {
            // Matches the beginning of the name, so a suffix on a spawned copy does no harm.
            // Inactive objects are passed over, so an effect that has been switched off counts as
            // gone.
            if (unit->sceneObject().Name().starts_with(name) && unit->sceneObject().ActiveInHierarchy()) return unit;
        }
        return nullptr;
    }

    Ref<HighlightRenderer> renderer;
};

TEST_F(EffectsTest, ABlockingEffectWaitsForItsUnblockSignal) {
    const RoutineHandle running = play("flash", true);
    Step(2);
    ASSERT_TRUE(spawned("Flash"));
    // Two frames have passed and the command still runs, so what ends it below is the signal and
    // not the passing of time.
    EXPECT_FALSE(running->IsDone());
    spawned("Flash")->AnimationSignal("Unblock");
    Step();
    EXPECT_TRUE(running->IsDone());
}

TEST_F(EffectsTest, UnknownKeysAndViewsWithoutHelpersNeitherShowNorBlock) {
    // Three ways to have nothing to show: an unknown key, a view without a helper, and no key at
    // all. Each asks to block, and as no effect is there to send "Unblock", a command that waited
    // for it would never end.
    EXPECT_TRUE(play("sparkle", true)->IsDone());
    EXPECT_TRUE(play("flash", true, Id(10))->IsDone());
    EXPECT_TRUE(play(std::nullopt, true)->IsDone());
    Step();
    EXPECT_FALSE(spawned("Flash"));
}

TEST_F(EffectsTest, AnEntityWithoutAViewFailsPlayAndDespawnAlike) {
    EXPECT_TRUE(play("flash", true, Id(99))->IsDone());
    // Take also removes what it counts, so the despawn further down starts from zero and must log
    // its own message.
    EXPECT_EQ(Logged::Take("View Not Found For"), 1);

    auto despawn = std::make_shared<match::DespawnFXUnit>();
    despawn->FX = "flash";
    despawn->LocationID = Id(99);
    const RoutineHandle ending =
        commands::CommandExecutor::Find()->Execute(std::make_shared<DespawnFXUnitCommand>(despawn));
    EXPECT_TRUE(ending->IsDone());
    EXPECT_EQ(Logged::Take("View Not Found For"), 1);

    // Without any view manager the lookup fails the same way.
    DestroyImmediate(Scenes::FindComponents<boardview::ViewManager>().front());
    EXPECT_TRUE(play("flash", false, Id(10))->IsDone());
    EXPECT_EQ(Logged::Take("Could not find ViewManager"), 1);
}

TEST_F(EffectsTest, ALabelledEffectShowsItsTextAndIsKeptUntilItsDespawn) {
    const RoutineHandle running = play("banner", false, std::nullopt, "Your move");
    // The command does not block and is done at once, yet the banner stays because its message
    // asked it to persist.
    EXPECT_TRUE(running->IsDone());
    const auto banner = spawned("Banner");
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->transform().Find("Text")->GetComponent<RichLabel>()->Text(), "Your move");
    // The helper must hold the very object found in the scene and not a second copy.
    EXPECT_EQ(renderer->HelperFor("banner")->GetSpawnedFX("banner"), banner);

    auto despawn = std::make_shared<match::DespawnFXUnit>();
    despawn->FX = "banner";
    const RoutineHandle ending =
        commands::CommandExecutor::Find()->Execute(std::make_shared<DespawnFXUnitCommand>(despawn));
    // Unlike the play commands above, a despawn is not finished when Execute returns; it takes one
    // more frame.
    EXPECT_FALSE(ending->IsDone());
    Step();
    EXPECT_TRUE(ending->IsDone());
    EXPECT_FALSE(renderer->HelperFor("banner")->GetSpawnedFX("banner"));

    // A key that was never kept ends after its frame all the same.
    despawn->FX = "flash";
    // The message object is used again with another key, which is possible because the first
    // despawn has already finished.
    const RoutineHandle nothing =
        commands::CommandExecutor::Find()->Execute(std::make_shared<DespawnFXUnitCommand>(despawn));
    Step();
    EXPECT_TRUE(nothing->IsDone());
}

TEST_F(EffectsTest, OnlyTheHighlightsRegisteredAsRespondersAnswerTheInteraction) {
    renderer->SetVisible("ring", true);
    Step();
    const auto ring = spawned("Ring");
    ASSERT_TRUE(ring);
    const auto interactive = [&] { return ring->GetComponent<Animator>()->GetBool("Interactive"); };
    // The ring is on show and its animator has the input, so only the missing registration can
    // keep the flag down.
    renderer->RespondToInteraction(true);
    EXPECT_FALSE(interactive()) << "not yet a responder";
    renderer->AddInteractionResponder("ring", true);
    renderer->RespondToInteraction(true);
    EXPECT_TRUE(interactive());
    // Puts the flag back to false before the ring is removed from the responders; otherwise the
    // last check would read a value left over from here.
    renderer->RespondToInteraction(false);
    EXPECT_FALSE(interactive());
    renderer->AddInteractionResponder("ring", false);
    renderer->RespondToInteraction(true);
    EXPECT_FALSE(interactive()) << "no longer a responder";
}

TEST(AnimationParameterText, NamesTheKindAndTheValue) {
    using Kind = AnimationParameter::Kind;
    // After the name and the kind, each parameter holds a float, an int and a bool, and the kind
    // decides which of them is printed: Level prints its 3 and neither the 0 nor the false. A
    // trigger has no value to print.
    struct Row {
        AnimationParameter parameter;
        const char* text;
    };
    for (const Row& row : {Row{{"Glow", Kind::Bool, 0, 0, true}, "param:Glow:Bool value: True"},
                           Row{{"Speed", Kind::Float, 1.5F, 0, false}, "param:Speed:Float value: 1.5"},
                           Row{{"Level", Kind::Int, 0, 3, false}, "param:Level:Int value: 3"},
                           Row{{"Pulse", Kind::Trigger, 0, 0, false}, "param:Pulse:Trigger value: no value"}}) {
        EXPECT_EQ(row.parameter.ToString(), row.text);
    }
}

TEST_F(EffectsTest, AHighlightMessageShowsItsKeysEffectAndHidesItAgain) {
    auto message = std::make_shared<match::ShowHighlightMessage>();
    message->key = "flash";
    // The same message is sent twice with the flag turned round, so the second pass can hide only
    // what the first has shown. Both commands end at once, and the effect gets two frames to
    // follow.
    for (const bool show : {true, false}) {
        message->show = show;
        EXPECT_TRUE(commands::CommandExecutor::Find()
                        ->Execute(std::make_shared<ShowHighlightMessageCommand>(message))
                        ->IsDone());
        Step(2);
        EXPECT_EQ(static_cast<bool>(renderer->HelperFor("flash")->GetSpawnedFX("flash")), show) << show;
    }
}

TEST_F(EffectsTest, AViewRegisteredOnEachSpawnPlaysTheParameterOfItsKey) {
    const Ref<SceneObject> glow =
        Build(R"({"name": "Glow", "PoolableItem": {}, "Animator": {"controller": "fx/marks"}, "ZindleView": {},
        "RegisterViewAsHighlight": {"viewKey": "glow"}})");
    // Building the object is not a spawn. The key becomes known only when the pool hands the
    // object out, which is why the lookup is repeated after Spawn.
    EXPECT_FALSE(renderer->GetView("glow")) << "registered on a spawn";
    const Ref<ui::PoolableItem> spawned =
        core::Finder::FindOrThrow<ui::PoolManager>()->Spawn(glow->GetComponent<ui::PoolableItem>());
    ASSERT_TRUE(renderer->GetView("glow"));
    // The view and the pool item are two components, so the scene objects they sit on are compared
    // by address.
    EXPECT_EQ(&renderer->GetView("glow")->sceneObject(), &spawned->sceneObject());

    const Ref<FXPlayHighlight> player = Add<FXPlayHighlight>();
    // Two lookups lead to the animator: "pulse" finds this entry, and its highlightID "glow" finds
    // the registered view, on which the parameter then sets Lit to true.
    player->highlights = {{.key = "pulse",
                           .highlightID = "glow",
                           .param = {.name = "Lit", .paramType = AnimationParameter::Kind::Bool, .boolValue = true}}};
    EXPECT_FALSE(player->GetHighlight("other"));
    // A key without an entry must do nothing, so Lit is still false before the known key is
    // played.
    player->PlayHighlightFX("other");
    const Ref<Animator> animator = spawned->GetComponent<Animator>();
    EXPECT_FALSE(animator->GetBool("Lit"));
    player->PlayHighlightFX("pulse");
    EXPECT_TRUE(animator->GetBool("Lit"));
}

TEST_F(EffectsTest, AFollowingEffectTakesTheDestinationsParentAndGlidesThereThenGoesOut) {
    // Goal lies 10 from a table at x 100, so its place in the world is x 110, and the effect
    // starts at x 0, y 5.
    const Ref<SceneObject> table = Build(R"({"name": "Table", "Transform": {"position": [100, 0, 0]},
        "children": [{"name": "Goal", "Transform": {"position": [10, 0, 0]}}]})");
    const Ref<SceneObject> spark =
        Build(R"({"name": "Spark", "Transform": {"position": [0, 5, 0]}, "Animator": {"controller": "fx/marks"},
        "FXUnit": {}, "FXFollow": {"duration": 0.5, "easing": "Linear", "transitionOutOnArrival": true}})");
    spark->GetComponent<boardview::FXUnit>()->Init();
    const Ref<Transform> goal = table->transform().Find("Goal");
    spark->GetComponent<FXFollow>()->Init(goal);
    // The effect becomes a sibling of the goal and not its child. Its height is still 5, so it has
    // not jumped to the goal.
    EXPECT_EQ(spark->transform().Parent().Get(), &table->transform());
    EXPECT_NEAR(spark->transform().Position().y, 5, 1e-4);
    StepFor(0.25F);
    // Half of the 0.5 seconds has passed, and a linear glide from 0 to 110 is then at 55. Had the
    // move to the new parent shifted the effect by the table's 100, it would be near 105. The
    // tolerance of 3 allows for the length of a frame.
    EXPECT_NEAR(spark->transform().Position().x, 55, 3);
    EXPECT_FALSE(spark->GetComponent<Animator>()->GetBool("Out"));
    StepFor(0.35F);
    // By now 0.25 + 0.35 = 0.6 seconds have passed, more than the duration. The glide must stop on
    // the goal; going on at the same speed would give 132.
    EXPECT_NEAR(spark->transform().Position().x, 110, 1e-3);
    EXPECT_NEAR(spark->transform().Position().y, 0, 1e-3);
    // The Out flag was still false halfway, so it is the arrival that sets it, as
    // transitionOutOnArrival asks.
    EXPECT_TRUE(spark->GetComponent<Animator>()->GetBool("Out"));
}

}  // namespace
}  // namespace kvr::playmat
