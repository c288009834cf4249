/*
 * Exercises effects that are spawned by key from a helper's table or by the waypoints of a path,
 * and checks when they appear, who keeps them and how they end. The helper tests build their table
 * through the fixture, spawn either through a call that acts in the next frame or through
 * `SpawnInternal`, which returns its unit at once, and then read the children of the spawn points.
 * The later tests drive the zindles that set triggers or spawn effects, first by direct calls and
 * then through a played path. Units come from a pool, so several tests depend on one object being
 * spawned twice.
 */
#include <gmock/gmock.h>

#include "boardview/effects/fx_helper.h"
#include "boardview/effects/view_effects.h"
#include "boardview/paths/path_zindle.h"
#include "boardview/views/unit_view.h"
#include "engine/assets/resources.h"
#include "support/boardview/board_test.h"

namespace kvr::boardview {
namespace {

using engine::Ref;
using engine::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// An effect whose animation knows "Out" and "Glowing".
constexpr const char* GlowTemplate = R"({"name": "Glow", "PoolableItem": {}, "FXUnit": {"despawnAfter": "$limit"},
    "Animator": {"controller": {"type": "AnimatorController", "inputs": [["Out", "Trigger"], ["Glowing", "Bool"]],
                                "layers": [{"states": [{"name": "Idle"}]}]}},
    "parameters": {"limit": 0}})";

// Registers two effect templates with the pool and reads back what became of the units. A unit
// that was told to end shows its `Out` trigger, while a unit that is really gone is no longer
// spawned, so tests must pick the check that fits.
class EffectsTest : public kvr::testing::BoardTest {
protected:
    EffectsTest() {
        WriteAsset("fx/glow.json", GlowTemplate);
        // Builds on the glow template and passes 2 for `limit`, which ends up in `despawnAfter`.
        // Plain glow keeps the default of 0 from its parameters.
        WriteAsset("fx/timed.json", R"({"use": "fx/glow", "with": {"limit": 2}})");
        // Both assets must be written before this loop, because `load` reads them to find the
        // poolable component that each pool definition needs.
        for (const char* file : {"fx/glow", "fx/timed"})
            pools->PoolDefinitions.push_back({load(file)->GetComponent<ui::PoolableItem>(), 0, -1});
    }

    /// A helper on a pooled view, with the effects named, each spawned at a point of its own.
    Ref<FXHelper> helper(const std::string& name, std::vector<std::pair<std::string, std::string>> effects) {
        const auto object = NewObject(name);
        // The helper's own object is poolable, so a test can despawn the view and see its effects
        // go with it.
        object->AddComponent<ui::PoolableItem>();
        return object->AddComponent<FXHelper>([&](FXHelper& helper) {
            for (const auto& [key, file] : effects) {
                const auto point = NewObject(key + "Point");
                // Each point hangs under the helper under the name key plus "Point", which is how
                // the tests find it again: the key "glow" gives "glowPoint".
                point->transform().SetParent(object->transform());
                helper.spawns.push_back({key, point->transform(), load(file)});
            }
        });
    }

    static Ref<FXUnit> load(const std::string& file) {
        return engine::Resources::Load<engine::SceneObject>(file)->GetComponent<FXUnit>();
    }
    // `Out` is a trigger, yet it can be read like a bool. The controller has a single state and no
    // transitions that would use the trigger up, so it stays readable after it was set.
    static bool outPlayed(const Ref<FXUnit>& unit) { return unit->GetComponent<engine::Animator>()->GetBool("Out"); }
    static bool spawned(const Ref<FXUnit>& unit) { return unit->GetComponent<ui::PoolableItem>()->IsSpawned(); }
};

TEST_F(EffectsTest, EffectsSpawnByKeyInTheNextFrameAndPersistedOnesEndByKey) {
    const auto own = helper("Card", {{"glow", "fx/glow"}});
    const auto fallback = helper("Board", {{"burst", "fx/glow"}});
    own->AddFallback(fallback);

    own->FXSpawn("glow");
    // The call has only noted the spawn; the unit appears under its point after the next step.
    EXPECT_EQ(own->transform().Find("glowPoint")->ChildCount(), 0);
    Step();
    ASSERT_EQ(own->transform().Find("glowPoint")->ChildCount(), 1);
    // A plain spawn is not recorded under its key, so there is nothing to look up or to end by key
    // later.
    EXPECT_EQ(own->GetSpawnedFX("glow"), nullptr);

    // Both calls of one frame spawn; the second unit is the one kept.
    own->FXSpawnAndPersist("glow");
    own->FXSpawnAndPersist("glow");
    Step();
    // One unit from the plain spawn and two from the persisting calls make three.
    EXPECT_EQ(own->transform().Find("glowPoint")->ChildCount(), 3);
    const Ref<FXUnit> kept = own->GetSpawnedFX("glow");
    ASSERT_TRUE(kept);
    // Index 2 is the last child added, so the second persisting call replaced the entry of the
    // first.
    EXPECT_EQ(&kept->transform(), &own->transform().Find("glowPoint")->Child(2));
    own->FXSpawnAndPersist("glow");
    Step();
    // The key already had an entry when this call was made, so no fourth unit is spawned.
    EXPECT_EQ(own->transform().Find("glowPoint")->ChildCount(), 3);

    // A key that nothing spawns stays taken by an empty entry.
    own->FXSpawnAndPersist("nothing");
    Step();
    EXPECT_THAT(own->GetSpawnedFXKeys(), ElementsAre("glow", "nothing"));
    // An empty entry has no unit to return, and asking for its end does not free the key either.
    EXPECT_EQ(own->FXDespawnPersisted("nothing"), nullptr);
    EXPECT_THAT(own->GetSpawnedFXKeys(), ElementsAre("glow", "nothing"));

    // Ending by key hands back the unit, plays its exit and frees the key, in contrast to the
    // empty entry above.
    EXPECT_EQ(own->FXDespawnPersisted("glow"), kept);
    EXPECT_TRUE(outPlayed(kept));
    EXPECT_THAT(own->GetSpawnedFXKeys(), ElementsAre("nothing"));

    // The fallback's table serves keys the helper lacks, and its persisted effects are ended through the helper.
    EXPECT_FALSE(own->ContainsKey("burst"));
    const Ref<FXUnit> burst = own->SpawnInternal("burst");
    ASSERT_TRUE(burst);
    // The unit sits under the fallback's point, not under one of the helper that was asked.
    EXPECT_EQ(&burst->transform().Parent()->sceneObject(), &fallback->transform().Find("burstPoint")->sceneObject());
    fallback->Persist("burst", burst);
    EXPECT_EQ(own->FXDespawnPersisted("burst"), burst);
    EXPECT_TRUE(outPlayed(burst));
    // Ending through the helper plays the exit but leaves the fallback's own entry in place,
    // unlike an entry that the helper holds itself.
    EXPECT_EQ(fallback->GetSpawnedFX("burst"), burst);
    EXPECT_EQ(own->SpawnInternal("unknown"), nullptr);

    // Spawned effects go with the helper's view.
    own->GetComponent<ui::PoolableItem>()->Despawn();
    EXPECT_FALSE(spawned(kept));
}

TEST_F(EffectsTest, ATimeLimitAndAPersistedEntryActOnlyOnTheSpawnTheyRecorded) {
    const auto own = helper("Card", {{"timed", "fx/timed"}, {"glow", "fx/glow"}});
    const Ref<FXUnit> first = own->SpawnInternal("timed");
    // The limit is 2 seconds: at 1.9 the unit must still be there, and at 2.1 it must be gone.
    StepFor(1.9F);
    EXPECT_TRUE(spawned(first));
    StepFor(0.2F);
    EXPECT_FALSE(spawned(first));

    // Despawned early and spawned again for another, the unit outlives its first spawn's time limit.
    const Ref<FXUnit> early = own->SpawnInternal("timed");
    StepFor(1);
    early->FXDespawn();
    const Ref<FXUnit> again = own->SpawnInternal("timed");
    // The rest of this part means something only if the pool handed out the same object again.
    ASSERT_EQ(again, early);
    // The second spawn came 1 second after the first, so its limit falls at 3. After this step the
    // clock stands at 2.5, past the first limit at 2, and after the next at 3.1, past the second.
    StepFor(1.5F);
    EXPECT_TRUE(spawned(again));
    StepFor(0.6F);
    EXPECT_FALSE(spawned(again));

    // Spawned under an inactive point, it goes at once.
    own->transform().Find("timedPoint")->sceneObject().SetActive(false);
    EXPECT_FALSE(spawned(own->SpawnInternal("timed")));

    // A persisted effect that went by itself is forgotten, and its unit, spawned anew for another, is left alone.
    own->FXSpawnAndPersist("glow");
    Step();
    const Ref<FXUnit> persisted = own->GetSpawnedFX("glow");
    persisted->FXDespawn();
    EXPECT_EQ(own->GetSpawnedFX("glow"), nullptr);
    const Ref<FXUnit> reused = own->SpawnInternal("glow");
    // Again the same object is needed: the old entry then points at a unit that is spawned but
    // belongs to another spawn.
    ASSERT_EQ(reused, persisted);
    EXPECT_EQ(own->FXDespawnPersisted("glow"), nullptr);
    EXPECT_FALSE(outPlayed(reused));
    EXPECT_THAT(own->GetSpawnedFXKeys(), IsEmpty());
}

TEST_F(EffectsTest, AWaitForASignalEndsOnThatSignalOrWithTheSpawn) {
    const auto own = helper("Card", {{"glow", "fx/glow"}});
    const Ref<FXUnit> unit = own->SpawnInternal("glow");
    const auto waiting = Start(unit->WaitForSignal("Unblock"));
    unit->AnimationSignal("Stagger");
    // Signal names are compared with their case, so this one must not end the wait, nor must the
    // unrelated one before it.
    unit->AnimationSignal("unblock");
    Step(2);
    EXPECT_FALSE(waiting->IsDone());
    unit->AnimationSignal("Unblock");
    Step();
    EXPECT_TRUE(waiting->IsDone());

    const auto abandoned = Start(unit->WaitForSignal("Unblock"));
    // The signal will not come from a unit that is gone, so the wait has to end with the spawn or
    // its routine would hang.
    unit->FXDespawn();
    Step();
    EXPECT_TRUE(abandoned->IsDone());
}

TEST_F(EffectsTest, AnEffectStaysUnderItsPointOrLeavesIt) {
    struct Row {
        FXPosition position;
        bool attached;
        Vector3 scale;
    };
    // The point is scaled by 2. An attached unit takes that scale from its parent, `Global` keeps
    // it after leaving the parent, and `GlobalIndependent` drops it to 1. The place stays at x = 3
    // in each row.
    for (const Row& row : {Row{FXPosition::Local, true, Vector3(2)}, Row{FXPosition::Global, false, Vector3(2)},
                           Row{FXPosition::GlobalIndependent, false, Vector3(1)}}) {
        const auto point = NewObject("point");
        point->transform().SetPosition({3, 0, 0});
        point->transform().SetLocalScale(Vector3(2));
        const auto unit = NewObject("unit")->AddComponent<FXUnit>([&](FXUnit& unit) { unit.position = row.position; });
        // Keeping the local pose puts the unit at the point's origin and lets it take on the
        // point's scale before `Init` decides about the parent.
        unit->transform().SetParent(point->transform(), engine::Keep::Local);
        unit->Init();
        EXPECT_EQ(unit->transform().Parent() != nullptr, row.attached) << static_cast<int>(row.position);
        EXPECT_TRUE(engine::Approximately(unit->transform().Position(), Vector3(3, 0, 0)))
            << static_cast<int>(row.position);
        EXPECT_TRUE(engine::Approximately(unit->transform().LossyScale(), row.scale)) << static_cast<int>(row.position);
    }

    const auto loose = NewObject("loose")->AddComponent<FXUnit>();
    loose->Init();
    // Without a poolable component there is no pool to return to, so the call logs and the object
    // lives on.
    loose->FXDespawn();
    EXPECT_EQ(kvr::testing::Logged::Take("[FXUnit] Cannot despawn, no poolable on loose"), 1);
    EXPECT_TRUE(loose);
}

TEST_F(EffectsTest, ATriggerZindleSetsItsTriggerOnThePieceAndAnEmptyOneSetsNone) {
    // Even an input without a name stays unset by an empty trigger.
    const auto unit = Build(R"({"UnitView": {}, "Animator": {"controller": {"type": "AnimatorController",
        "inputs": [["", "Trigger"], ["Land", "Trigger"]], "layers": [{"states": [{"name": "Idle"}]}]}}})")
                          ->GetComponent<UnitView>();
    const auto animator = unit->GetComponent<engine::Animator>();
    const auto zindle = NewObject("path")->AddComponent<SetTriggerZindle>();
    zindle->Init(unit);
    zindle->OnWaypointReached();
    EXPECT_FALSE(animator->GetBool(""));
    zindle->trigger = "Land";
    zindle->OnWaypointReached();
    EXPECT_TRUE(animator->GetBool("Land"));
}

TEST_F(EffectsTest, APathSpawnsAnEffectOnItsPieceAtEachWaypointItIsWiredTo) {
    const auto unit = pools->Spawn(views->defaultUnit);
    unit->Init(AddEntity(1), nullptr);
    unit->sceneObject().AddComponent<engine::Animator>();
    const auto travel = Build(R"({"PathZindle": {"waypoints": [
            {"position": [0, 0, 0], "velocity": 10, "reached": {"call": "OnWaypointReached", "on": "."}},
            {"position": [0, 0, 1], "velocity": 10, "reached": {"call": "OnWaypointReached", "on": "."}}]},
        "SpawnEffectZindle": {"fxTemplate": "@fx/glow"}, "SetTriggerZindle": {}})")
                            ->GetComponent<PathZindle>();
    const auto request = pools->Positions().Get();
    request->Init(travel.Get(), core::LocalTransform(unit->transform()), nullptr, MoveLayers::Moving, true);
    // The request is added to the unit before the path is set up with that same request.
    unit->AddPosition(request);
    travel->InitWithContext(unit, request, core::LocalTransform({4, 0, 0}, Vector3(1), {}));
    const auto effect = travel->GetComponent<SpawnEffectZindle>();
    // Setting up the path also hands its unit to the zindles that sit on the same object; no
    // separate `Init` is called for them here.
    EXPECT_EQ(effect->view, unit);
    EXPECT_EQ(travel->GetComponent<SetTriggerZindle>()->view, unit);

    travel->Play();
    ASSERT_TRUE(StepUntil([&] { return !travel->IsPlaying(); }, 3));
    ASSERT_EQ(unit->transform().ChildCount(), 2);
    const Ref<FXUnit> first = unit->transform().Child(0).sceneObject().GetComponent<FXUnit>();
    // `instance` holds just the latest unit, so the effect of the second waypoint replaced that of
    // the first. The calls below therefore reach the second child and leave the first alone.
    EXPECT_EQ(effect->instance, unit->transform().Child(1).sceneObject().GetComponent<FXUnit>());
    effect->TransitionOut();
    EXPECT_TRUE(outPlayed(effect->instance));
    EXPECT_FALSE(outPlayed(first));
    effect->DetachAndTransitionOut();
    EXPECT_EQ(effect->instance->transform().Parent(), nullptr);

    // They went with their piece's pool item; an empty trigger sets nothing.
    unit->poolable().Despawn();
    EXPECT_FALSE(spawned(first));
    EXPECT_TRUE(EntityZindle::validMethods[0] == std::string("OnWaypointReached"));
}

TEST_F(EffectsTest, AnEffectWithoutItsViewTemplateOrInstanceFailsWhereItIsCalled) {
    const auto unit = pools->Spawn(views->defaultUnit);
    unit->Init(AddEntity(1), nullptr);
    const auto object = NewObject("effects");
    const auto trigger = object->AddComponent<SetTriggerZindle>();
    const auto spawner = object->AddComponent<SpawnEffectZindle>();
    // No view has been given yet, so each of these calls must throw to its caller instead of doing
    // nothing.
    EXPECT_THROW(trigger->OnWaypointReached(), engine::MissingReference);
    EXPECT_THROW(spawner->OnWaypointReached(), engine::MissingReference);
    EXPECT_THROW(spawner->TransitionOut(), engine::MissingReference);
    EXPECT_THROW(spawner->DetachAndTransitionOut(), engine::MissingReference);
    spawner->Init(unit);
    EXPECT_ANY_THROW(spawner->OnWaypointReached()) << "no template";
    // The failed spawn must not leave a half-made child on the piece.
    EXPECT_EQ(unit->transform().ChildCount(), 0);

    // Wired to a path, the failure leaves the call that raised the waypoint: `Play` for the first, a frame, which
    // logs it, for the next. Each waypoint's listeners are called once.
    const auto travel = Build(R"({"PathZindle": {"waypoints": [
            {"position": [0, 0, 0], "velocity": 10, "reached": {"call": "OnWaypointReached", "on": "."}},
            {"position": [0, 0, 1], "velocity": 10, "reached": {"call": "OnWaypointReached", "on": "."}}]},
        "SetTriggerZindle": {}})")
                            ->GetComponent<PathZindle>();
    // The first waypoint is reached inside `Play`, so the caller gets the exception. The path
    // still plays on to its end, and the second waypoint's failure shows up in the log.
    EXPECT_THROW(travel->Play(), engine::MissingReference);
    ASSERT_TRUE(StepUntil([&] { return !travel->IsPlaying(); }, 3));
    EXPECT_EQ(kvr::testing::Logged::Take("A reference that is needed has not been set."), 1);
}

}  // namespace
}  // namespace kvr::boardview
