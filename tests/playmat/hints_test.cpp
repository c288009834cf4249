/*
 * Follows a hint from whoever asks for it to the animator input that lights it. The manager finds
 * a hinter by entity id, the hinter finds a view by flavour or passes the request to a fallback,
 * and the view's animator gets a bool for a strength or a trigger. Hinters come and go with pooled
 * pieces, so several tests raise spawn and despawn by hand to check which registrations and
 * fallbacks outlive them. The last tests tie hints to the gamepad's selection.
 */
#include <gmock/gmock.h>

#include "engine/assets/scenes.h"
#include "engine/controls/selectable.h"
#include "input/base/event_system_extensions.h"
#include "playmat/hints/hints.h"
#include "support/logged.h"
#include "support/playmat/board_test.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using namespace kvr::testing;

// The bools carry the strengths that the tests set. There is one state and no transition, so
// nothing uses up the Pulse trigger and it can be read back like a bool.
constexpr const char* GlowAnimator = R"({"controller": {"type": "AnimatorController",
    "inputs": [["Weak", "Bool"], ["Hinted", "Bool"], ["Strong", "Bool"], ["Pulse", "Trigger"]],
    "layers": [{"states": [{"name": "Idle"}]}]}})";

class HintsTest : public PlaymatBoardTest {
protected:
    HintsTest() {
        // The asset that the Spark hint names as its template. It is pooled, unlike the Glow view
        // that each hinter has placed under it.
        WriteAsset("hints/spark.json", std::string(R"({"name": "Spark", "PoolableItem": {}, "HintView": {},
            "Animator": )") + GlowAnimator +
                                           "}");
        DealBoard();
        manager = Add<HintManager>();
    }

    /// A hinter under the piece, with a placed view of the flavour "Default" and a spawned one of "Spark".
    Ref<Hinter> hinterOn(const Ref<boardview::EntityView>& view, const char* flavor = "Default") {
        const auto holder = Build(std::string(R"({"name": "Hints", "children": [
            {"name": "Glow", "HintView": {}, "Animator": )") +
                                      GlowAnimator + R"(}],
            "Hinter": {"hints": [{"flavor": ")" +
                                      flavor + R"(", "instance": "Glow"},
                                 {"flavor": "Spark", "instantiationMode": "Template", "template": "@hints/spark"}]}})",
                                  view->transform());
        // The hinter needs these steps to start and register; before them the manager would not
        // know its entity.
        Step(2);
        return holder->GetComponent<Hinter>();
    }
    static bool lit(const Ref<Hinter>& hinter, const char* strength = HintManager::Hinted) {
        // Reads the input on the placed Glow view, so it says nothing about a spawned Spark.
        return hinter->transform().Find("Glow")->GetComponent<Animator>()->GetBool(strength);
    }

    Ref<HintManager> manager;
};

TEST_F(HintsTest, AHintByIdReachesTheRegisteredHinterAndAnIdWithoutOneIsPassedOver) {
    const auto hinter = hinterOn(Piece(10));
    ASSERT_EQ(hinter->EntityID(), Id(10));
    // The id without a hinter stands first, so giving up on it would leave piece 10 dark.
    manager->SetHint(std::vector{Id(11), Id(10)}, HintManager::Default, HintManager::Hinted, true);
    EXPECT_TRUE(lit(hinter));
    // A flavour that neither the hinter nor a fallback knows lights no view, and in particular not
    // the default one.
    manager->SetHint(Id(10), "Unknown", HintManager::Strong, true);
    EXPECT_FALSE(lit(hinter, HintManager::Strong));
}

TEST_F(HintsTest, OnlyTheMainLayerViewRegistersAndATakenOverIdSurvivesTheFirstHintersDespawn) {
    // Moved off the main layer before its hinter exists, so the hinter starts there and never
    // takes an id.
    Piece(11)->SetLayer(1);
    const auto side = hinterOn(Piece(11));
    EXPECT_FALSE(side->EntityID());
    EXPECT_FALSE(manager->HinterFor(Id(11)));

    const auto first = hinterOn(Piece(12));
    // Another view of the same entity on the main layer takes the id over.
    const auto second = hinterOn(Piece(11));
    Piece(11)->SetLayer(0);
    // Piece 11 now shows the entity of piece 12, so two hinters stand for one id and the later one
    // holds it.
    Piece(11)->Init(Piece(12)->data, hand);
    Step(2);
    EXPECT_EQ(manager->HinterFor(Id(12)), second);
    // The first view's despawn may clear the id only if it still holds it; otherwise the second
    // hinter would be lost to the manager.
    Piece(12)->GetComponent<ui::PoolableItem>()->OnDespawn.Raise(Piece(12)->GetComponent<ui::PoolableItem>());
    EXPECT_EQ(manager->HinterFor(Id(12)), second);
    // The first hinter still exists, so the entry was not kept merely because the other one had
    // been destroyed.
    EXPECT_TRUE(first);
}

TEST_F(HintsTest, AnUnknownFlavourGoesToTheFallbackThatKnowsIt) {
    const auto hinter = hinterOn(Piece(10), "Default");
    const auto other = hinterOn(Piece(30), "Tutorial");
    // Without a fallback the request ends here, although a hinter that knows the flavour is in the
    // scene.
    hinter->SetHint("Tutorial", HintManager::Strong, true);
    EXPECT_FALSE(lit(other, HintManager::Strong));
    hinter->AddFallback(other);
    hinter->SetHint("Tutorial", HintManager::Strong, true);
    EXPECT_TRUE(lit(other, HintManager::Strong));
    hinter->SetTrigger("Tutorial", "Pulse");
    EXPECT_TRUE(lit(other, "Pulse"));
    // Passing a trigger on must not fire it on the hinter that was asked as well.
    EXPECT_FALSE(lit(hinter, "Pulse"));
}

TEST_F(HintsTest, AViewHinterLightsItsOwnFlavoursAndPassesOthersToItsFallback) {
    // Built on its own and not under a piece: it is reached directly, with no entity id or manager
    // between.
    const auto viewHinter = [&](const std::string& flavor) {
        return Build(R"({"name": "Hints", "children": [{"name": "Glow", "HintView": {}, "Animator": )" +
                     std::string(GlowAnimator) + R"(}], "ViewHinter": {"hints": [{"flavor": ")" + flavor +
                     R"(", "instance": "Glow"}]}})")
            ->GetComponent<ViewHinter>();
    };
    const auto glows = [](const Ref<ViewHinter>& hinter, const char* input) {
        return hinter->transform().Find("Glow")->GetComponent<Animator>()->GetBool(input);
    };
    const auto near = viewHinter("Default");
    const auto far = viewHinter("Tutorial");
    Step();
    near->SetHint("Default", HintManager::Strong, true);
    EXPECT_TRUE(glows(near, HintManager::Strong));
    near->SetHint("Tutorial", HintManager::Hinted, true);
    EXPECT_FALSE(glows(far, HintManager::Hinted)) << "without a fallback, an unknown flavour goes nowhere";

    near->AddFallback(far);
    near->SetHint("Tutorial", HintManager::Hinted, true);
    near->SetTrigger("Tutorial", "Pulse");
    EXPECT_TRUE(glows(far, HintManager::Hinted));
    EXPECT_TRUE(glows(far, "Pulse"));
    // What goes to the fallback leaves the near view as it was, for strengths and triggers alike.
    EXPECT_FALSE(glows(near, HintManager::Hinted));
    EXPECT_FALSE(glows(near, "Pulse"));
}

TEST_F(HintsTest, ASpawnedHintViewStaysWhileItsStrengthIsSetAndGoesOnceItIsNot) {
    const auto hinter = hinterOn(Piece(10));
    hinter->SetHint("Spark", HintManager::Hinted, true);
    const auto sparks = [&] {
        int count = 0;
        for (const auto& view : Scenes::FindComponents<HintView>()) {
            // Adds 1 only for views that are active, so one that has gone back to its pool is not
            // counted.
            count += view->sceneObject().Name().starts_with("Spark") && view->sceneObject().ActiveInHierarchy();
        }
        return count;
    };
    ASSERT_EQ(sparks(), 1);
    Ref<HintView> spawned;
    for (const auto& view : Scenes::FindComponents<HintView>()) {
        if (view->sceneObject().Name().starts_with("Spark")) spawned = view;
    }
    // The strength is still set, so completion must not take the view away.
    spawned->OnHintCompleteOnStrength(HintManager::Hinted);
    EXPECT_TRUE(spawned);
    hinter->SetHint("Spark", HintManager::Hinted, false);
    // The same call as before, now with the strength cleared, and this time the view goes.
    spawned->OnHintCompleteOnStrength(HintManager::Hinted);
    EXPECT_FALSE(spawned);
    // The next hint spawns a new view.
    hinter->SetHint("Spark", HintManager::Hinted, true);
    EXPECT_EQ(sparks(), 1);
}

TEST_F(HintsTest, AnOnScreenValidatorStopsWithItsDespawnAndIsInvalidWithoutACamera) {
    const auto piece = Piece(10);
    const auto body = piece->transform().Find("Body");
    const auto validator = body->sceneObject().AddComponent<OnScreenSelectableValidator>();
    const auto item = body->GetComponent<ui::PoolableItem>();
    // Raised by hand, as the pool would when it hands the piece out.
    item->OnSpawn.Raise(item);
    EXPECT_TRUE(validator->Validate());
    // From here the piece is out of the camera's view, so the validator has to look again and not
    // keep its first answer.
    Camera::Main()->transform().SetPosition({0, 2243, 9000});
    EXPECT_FALSE(validator->Validate());
    item->OnDespawn.Raise(item);
    // Moves the camera off the spot that failed above, so that the despawn and not the view
    // accounts for the last result.
    Camera::Main()->transform().SetPosition({0, 2243, -1192});
    EXPECT_FALSE(validator->Validate());
}

TEST_F(HintsTest, TheSelectedPiecesHintLightsUnderTheGamepadAndGoesOutWithTheMouse) {
    EventSystem::Current()->sceneObject().AddComponent<CurrentEventSystemSelection>();
    const auto hinter = hinterOn(Piece(10));
    // The gamepad's navigation reaches the piece through a selectable on it.
    Piece(10)->sceneObject().AddComponent<Selectable>();
    const auto activator = Piece(10)->sceneObject().AddComponent<SelectableHintActivator>();
    activator->hintRoot = Piece(10)->sceneObject();
    const auto item = Piece(10)->GetComponent<ui::PoolableItem>();
    item->OnSpawn.Raise(item);
    // Found through hintRoot, so the root is set before the spawn is raised.
    ASSERT_EQ(activator->GetHinter(), hinter);

    // The press makes the gamepad the current input module; selecting the piece alone would not
    // say which device is in use.
    user.Press(GamepadButton::South);
    EventSystem::Current()->SetSelected(Piece(10)->sceneObject());
    Step(2);
    const auto selection = EventSystem::Current()->GetComponent<CurrentEventSystemSelection>();
    EXPECT_EQ(selection->CurrentSelectedSceneObject(), &Piece(10)->sceneObject());
    EXPECT_EQ(input::GetModuleType(selection->CurrentInputModule()), "Gamepad");
    EXPECT_TRUE(lit(hinter));

    user.MoveMouse({300, 300});
    user.MoveMouse({320, 300});
    Step(2);
    EXPECT_FALSE(lit(hinter));
    // The hint goes out altogether and does not drop to the weaker strength.
    EXPECT_FALSE(lit(hinter, HintManager::Weak));
}

TEST_F(HintsTest, APieceAlreadySelectedUnderTheGamepadLightsWhenItsActivatorStarts) {
    EventSystem::Current()->sceneObject().AddComponent<CurrentEventSystemSelection>();
    const auto hinter = hinterOn(Piece(10));
    Piece(10)->sceneObject().AddComponent<Selectable>();
    user.Press(GamepadButton::South);
    EventSystem::Current()->SetSelected(Piece(10)->sceneObject());
    Step(2);

    // The selection was made before the activator existed and does not change again, so the
    // activator has to read the present state when it starts instead of waiting for an event.
    const auto activator = Piece(10)->sceneObject().AddComponent<SelectableHintActivator>();
    activator->hintRoot = Piece(10)->sceneObject();
    Step(2);
    EXPECT_TRUE(lit(hinter));
}

TEST_F(HintsTest, AHinterDespawnedBeforeItsFirstStartLetsGoOfItsFallback) {
    const auto other = hinterOn(Piece(11));
    // No step follows the build, so the despawn reaches a hinter that has not started yet.
    const auto holder = Build(R"({"name": "Late", "Hinter": {}})", Piece(10)->transform());
    const auto late = holder->GetComponent<Hinter>();
    late->AddFallback(other);
    const auto item = Piece(10)->GetComponent<ui::PoolableItem>();
    item->OnDespawn.Raise(item);
    // This hinter has no views of its own, so the hint could only show on its fallback; that one
    // staying dark means the link was dropped.
    late->SetHint(HintManager::Default, HintManager::Hinted, true);
    EXPECT_FALSE(lit(other));
}

}  // namespace
}  // namespace kvr::playmat
