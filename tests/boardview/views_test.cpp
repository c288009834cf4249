/*
 * Drives entity views through pooling, binding, layer registration and dirty updates, and checks
 * what is observable from outside: positions, counters, log messages and lookups. The test cases
 * share the fixture's pools, views, updates and mirror. The usual path is to spawn a unit, bind it
 * with Init, announce a change with updates->Add, and call Step to let components start and
 * observers run before anything is asserted. Small observer subclasses count the calls that reach
 * them, so a missed or doubled update shows up as a wrong number. Despawned units are handed out
 * again by later spawns, and several cases depend on that to find state left from an earlier
 * binding.
 */
#include <gmock/gmock.h>

#include "boardview/paths/path_groups.h"
#include "boardview/views/observers.h"
#include "boardview/views/registration_observers.h"
#include "boardview/views/unit_view.h"
#include "boardview/views/view_manager.h"
#include "data/attributes/rv_attributes.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/drawing/sprite_renderer.h"
#include "support/boardview/board_test.h"
#include "support/core/thrown.h"

namespace kvr::boardview {
namespace {

using namespace kvr::testing;
using engine::Ref;
using ::testing::ElementsAre;

/// Counts its updates, and throws on them when told to.
class Counting : public Observer {
public:
    // Counts before throwing, so an update that fails is still included in the total.
    void DirtyUpdate() override {
        ++updates;
        if (fail) throw engine::InvalidOperationException("no drawing");
    }
    int updates = 0;
    bool fail = false;
};

/// Keeps the entity's version it last drew.
class VersionDrawn : public VersionedDataComponentObserver<data::EntityComponent> {
public:
    int changes = 0;

protected:
    void versionChanged() override { ++changes; }
};

// Gives whatever answer the test has set and counts how often it was asked, which separates a
// retry after a failure from a repeat after a success.
class Registering : public ObserveOnce {
public:
    bool answer = false;
    int tries = 0;

protected:
    bool Initialize() override {
        ++tries;
        return answer;
    }
};

// Observes the update manager itself, so a test can trigger it by announcing that manager instead
// of an entity.
class Notified : public NotifiedObserverOf<data::UpdateManager> {
public:
    int updates = 0;

protected:
    void start() override {}
    void dirtyUpdate() override { ++updates; }
};

class ViewsTest : public BoardTest {
public:
    // Without an entity the unit comes back unbound, which lets a test add observers and step them
    // into life before the first Init. After a despawn the next call can return the same object,
    // still carrying the components a test added to it.
    Ref<UnitView> SpawnUnit(const data::EntityPtr& entity = nullptr) {
        const auto unit = pools->Spawn(views->defaultUnit);
        if (entity) unit->Init(entity, nullptr);
        return unit;
    }
    // Uses the layer number as the x coordinate, so a unit's x tells which request placed it. The
    // result is not filed with any unit; tests pass it to AddPosition and may change its position
    // afterwards through the shared pointer.
    UnitPositionPtr Request(int layer, bool show = true) {
        auto request = std::make_shared<ui::UnitPosition>();
        request->Init(views.Get(), core::LocalTransform({float(layer), 0, 0}, engine::Vector3(1), {}), {}, layer, show);
        return request;
    }
};

TEST_F(ViewsTest, TheHighestLayerIsShownAndTheEarliestWinsATie) {
    const auto unit = SpawnUnit(AddEntity(1));
    int requested = 0;
    int removed = 0;
    // The handlers are added after the unit was bound, so the base request that comes with the
    // binding is not counted.
    unit->OnPositionRequested.Add(unit.Get(), [&](auto, auto) { ++requested; });
    unit->OnPositionRemoved.Add(unit.Get(), [&](auto, auto) { ++removed; });
    const auto first = Request(MoveLayers::Moving);
    const auto second = Request(MoveLayers::Moving);
    const auto drag = Request(MoveLayers::ClickAndDrag);
    unit->AddPosition(first);
    // Filing the same request again is not announced: three AddPosition calls here give two
    // announcements. The second request shares the first one's layer, so the first stays current.
    unit->AddPosition(first);
    unit->AddPosition(second);
    EXPECT_EQ(requested, 2);
    EXPECT_EQ(unit->CurrentPosition(), first);

    unit->AddPosition(drag);
    Step();
    EXPECT_EQ(unit->transform().LocalPosition().x, MoveLayers::ClickAndDrag);
    unit->RemovePosition(drag);
    // Changes the filed request in place without telling the unit. The step must read the present
    // value, 9, and not the x that the request was created with.
    first->Position.position.x = 9;
    Step();
    EXPECT_EQ(unit->transform().LocalPosition().x, 9);
    unit->RemovePosition(first);
    EXPECT_EQ(unit->CurrentPosition(), second);

    // A request that is not filed is still reported as removed, and changes nothing.
    unit->RemovePosition(drag);
    // The three removals are drag, first, and drag once more although it was no longer filed.
    EXPECT_EQ(removed, 3);
    EXPECT_EQ(unit->CurrentPosition(), second);
}

TEST_F(ViewsTest, ThePositionInfoNamesTheShownRequestAndListsAllFromTheHighestLayer) {
    const auto unit = SpawnUnit(AddEntity(1));
    unit->AddPosition(Request(MoveLayers::Default));
    unit->AddPosition(Request(MoveLayers::Moving));
    const std::string info = unit->GetPositionInfo();
    const std::string all = "All Positions:";
    ASSERT_THAT(info, ::testing::StartsWith("Current Position:\nrequester: "));
    const auto listed = info.find(all);
    ASSERT_NE(listed, std::string::npos);
    // The current request is printed before the list, so the first match for layer 3 lies ahead of
    // the heading. The searches that follow start at the heading so that they cannot find that
    // match again.
    EXPECT_LT(info.find("MoveLayer: 3"), listed);
    const auto moving = info.find("MoveLayer: 3", listed);
    const auto held = info.find("MoveLayer: 0", listed);
    const auto base = info.find("MoveLayer: -1", listed);
    // npos is the largest value of its type, so the strict ordering together with a found base
    // proves that all three entries were found. The base entry, at -1, is the request that came
    // with the binding.
    EXPECT_TRUE(moving < held && held < base && base != std::string::npos) << info;
}

TEST_F(ViewsTest, DestroyNowDespawnsThroughThePoolItemOrDestroysAnObjectThatHasNone) {
    const auto placed = Add<ZindleView>();
    placed->DestroyNow();
    Step();
    EXPECT_FALSE(placed);

    const auto bare = Add<ZindleView>();
    // Removed immediately, so the pool item is already gone when DestroyNow looks for it in the
    // same frame.
    engine::DestroyImmediate(Ref<engine::Object>(bare->GetComponent<ui::PoolableItem>()));
    bare->DestroyNow();
    EXPECT_EQ(Logged::Take("[ZindleView] Attempting to despawn NULL poolable on ZindleView"), 1);
    Step();
    EXPECT_FALSE(bare);
}

TEST_F(ViewsTest, OnlyTheShownRequestMovesTheUnitAndShowDecidesWhetherItIsActive) {
    const auto unit = SpawnUnit(AddEntity(1));
    // The Hidden layer outranks Default, and this request also asks for the unit not to be shown.
    // The unit should therefore take its x from here and turn inactive.
    const auto hidden = Request(MoveLayers::Hidden, false);
    const auto below = Request(MoveLayers::Default);
    unit->AddPosition(below);
    unit->AddPosition(hidden);
    Step();
    EXPECT_FALSE(unit->sceneObject().ActiveSelf());
    below->Position.position.x = 5;
    // The updated request is covered by the hidden one, so its new x of 5 must not reach the unit
    // until the covering request is removed.
    unit->UpdatePosition(below);
    Step();
    EXPECT_EQ(unit->transform().LocalPosition().x, MoveLayers::Hidden);

    unit->RemovePosition(hidden);
    Step();
    EXPECT_TRUE(unit->sceneObject().ActiveSelf());
    EXPECT_EQ(unit->transform().LocalPosition().x, 5);

    // Without requests the unit stays where it was.
    for (const auto& request : std::vector(unit->Positions())) {
        // The loop walks a copy because RemovePosition changes the list being read. The request at
        // x 5 is left for last; if the base request outlived it, the unit could move to the base
        // position before the final check.
        if (request != below) unit->RemovePosition(request);
    }
    unit->RemovePosition(below);
    Step();
    EXPECT_EQ(unit->transform().LocalPosition().x, 5);
}

TEST_F(ViewsTest, ABaseRequestComesWithTheFirstBindingAndGoesBackWithTheDespawn) {
    // Taken before the spawn, so the later comparison covers the whole cycle: one request is
    // borrowed at the first Init, none at the second, and the one is returned by the despawn.
    const int free = FreePositions();
    const auto unit = SpawnUnit(AddEntity(1));
    unit->Init(AddEntity(2), nullptr);
    ASSERT_EQ(unit->Positions().size(), 1U);
    EXPECT_EQ(unit->Positions().front()->MoveLayer, MoveLayers::None);
    EXPECT_EQ(FreePositions(), free - 1);

    // This handler is deliberately left attached. The AddPosition after the despawn would run it
    // and fail the test if the unit still held its old listeners.
    unit->OnPositionRequested.Add(unit.Get(), [](auto, auto) { FAIL() << "kept after its despawn"; });
    unit->poolable().Despawn();
    EXPECT_EQ(FreePositions(), free);
    EXPECT_TRUE(unit->Positions().empty());
    EXPECT_EQ(unit->CurrentPosition(), nullptr);
    EXPECT_EQ(unit->data, nullptr);
    unit->AddPosition(Request(MoveLayers::Moving));
}

TEST_F(ViewsTest, AViewFollowsOnlyItsPresentEntityAndAFailingObserverSparesTheOthers) {
    const auto a = AddEntity(1);
    const auto b = AddEntity(2);
    const auto unit = SpawnUnit();
    const auto failing = unit->sceneObject().AddComponent<Counting>();
    const auto counting = unit->sceneObject().AddComponent<Counting>();
    failing->fail = true;
    // Steps once while unbound, so both observers have started before the unit changes entity.
    Step();
    unit->Init(a, nullptr);
    unit->Init(b, nullptr);
    Step();
    EXPECT_EQ(Logged::Take("no drawing"), 2);
    // Read after the bindings have settled, so that only the announcements below are measured.
    // Announcing the entity the unit has left adds nothing, and announcing its present one adds
    // exactly one.
    const int before = counting->updates;

    updates->Add(*a);
    Step();
    EXPECT_EQ(counting->updates, before);
    updates->Add(*b);
    Step();
    EXPECT_EQ(counting->updates, before + 1);
    EXPECT_EQ(Logged::Take("no drawing"), 1);
}

TEST_F(ViewsTest, AContextWithoutDataOrProviderLeavesTheViewUnbound) {
    const auto unit = SpawnUnit();
    unit->InitFromContext(EntityInitializationContext(mirror, nullptr));
    EXPECT_EQ(unit->data, nullptr);
    // The context still names no entity, so the playmat found afterwards can only come from the
    // provider added here.
    unit->sceneObject().AddComponent<PlaymatViewDataProvider>();
    unit->InitFromContext(EntityInitializationContext(mirror, nullptr));
    EXPECT_EQ(unit->data, playmat);

    // A bound view given a context with nothing to bind stays as it was.
    const auto bound = SpawnUnit(AddEntity(1));
    bound->InitFromContext(EntityInitializationContext(mirror, nullptr));
    EXPECT_EQ(bound->data, (*mirror)[Id(1)]);
}

TEST_F(ViewsTest, ParentsAreFollowedWithTheirChildrenAsTheyComeAndGo) {
    const auto pile = AddEntity(1);
    const auto a = AddEntity(2, 1);
    const auto b = AddEntity(3, 1);
    const auto c = AddEntity(4);
    const auto unit = SpawnUnit();
    const auto counting = unit->sceneObject().AddComponent<Counting>();
    Step();
    // Binds to nothing, so the updates counted later come from the parent and children being
    // observed and not from the view's own entity.
    unit->Init(nullptr, nullptr);
    unit->ObserveParentAndChildren(pile);
    mirror->Remove(a->EntityID);
    pile->AddChild(c);
    // Announcing the parent is what makes the unit look at its children again. After the step the
    // removed child has no registration and the newly added one has.
    updates->Add(*pile);
    Step();
    EXPECT_THAT(updates->OutputDirtyObservers(), ::testing::Not(::testing::HasSubstr(a->ToString())));
    // Pairs each entity with the updates it should cause: the removed child 0, the child that
    // stayed 1, the child that joined 1.
    for (const auto& [entity, expected] : {std::pair{a, 0}, {b, 1}, {c, 1}}) {
        const int before = counting->updates;
        updates->Add(*entity);
        Step();
        EXPECT_EQ(counting->updates - before, expected) << entity->ToString();
    }
    // A child that leaves, yet is observed directly or is itself a parent, keeps its registration.
    const auto direct = AddEntity(5, 1);
    const auto nested = AddEntity(6, 1);
    unit->ObserveEntity(direct);
    unit->ObserveParentAndChildren(nested);
    // Lets the unit take both new entities in as children of the pile before they are moved under
    // another parent. Otherwise their departure would not be noticed and the case would prove
    // nothing.
    updates->Add(*pile);
    Step();
    c->AddChild(direct);
    c->AddChild(nested);
    updates->Add(*pile);
    Step();
    for (const auto& entity : {direct, nested}) {
        const int before = counting->updates;
        updates->Add(*entity);
        Step();
        // Exactly one update means the registration was neither dropped with the departure nor
        // doubled by being observed in two ways.
        EXPECT_EQ(counting->updates - before, 1) << entity->ToString();
    }
    // A reset follows nothing more, until told to.
    unit->poolable().Despawn();
    EXPECT_EQ(updates->GetStatistics(), "IAmDirty Objects:0\nObjects:0\nObservers:0\n");
}

TEST_F(ViewsTest, AnObserverWithNoViewAboveItFailsToStart) {
    const auto observer = NewObject("Loose")->AddComponent<Counting>();
    Step();
    EXPECT_EQ(Logged::Take("A reference that is needed has not been set."), 1);
    EXPECT_EQ(observer->updates, 0);
}

TEST_F(ViewsTest, RegistrationsAreCheckedAndGoWithTheirView) {
    const auto entity = AddEntity(1, 0);
    const auto unit = SpawnUnit(entity);
    views->AddView(*unit, ViewLayers::Default);
    EXPECT_THAT([&] { views->AddView(*unit, ViewLayers::Default); },
                Fails<engine::InvalidOperationException>("View already registered for " + Id(1).ToString()));
    // Registrations are kept per entity and layer, so the same view may be filed for the same
    // entity on a second layer, while a repeat on one layer throws.
    views->AddView(*unit, ViewLayers::UI);
    EXPECT_EQ(views->ViewFor(Id(1), ViewLayers::UI), unit);
    EXPECT_FALSE(views->HasContainerViewFor(Id(1)));

    unit->poolable().Despawn();
    EXPECT_FALSE(views->HasViewFor(Id(1)) || views->HasViewFor(Id(1), ViewLayers::UI));
    EXPECT_THAT(
        [&] { views->ViewFor(Id(1)); },
        Fails<engine::KeyNotFoundException>("View Not Found For " + entity->GetPath() + " : " + Id(1).ToString()));
    // No entity has this id, so the message can give only the id, where the message for a known
    // entity also gives its path.
    EXPECT_THAT([&] { views->ViewFor(Id(7)); },
                Fails<engine::KeyNotFoundException>("View Not Found For " + Id(7).ToString()));

    // A pooled view bound to another entity registers afresh.
    const auto again = SpawnUnit(AddEntity(2));
    EXPECT_EQ(again, unit);
    views->AddView(*again, ViewLayers::Default);
    EXPECT_EQ(views->ViewFor(Id(2)), again);
}

TEST_F(ViewsTest, ContainersAreFoundWhateverTheLayerAndClearedWithTheirRegistrations) {
    const auto entity = AddEntity(1);
    AddEntity(2, 1);
    const auto pile = AddContainer(entity);
    const auto layered = pile->sceneObject().AddComponent<SetViewLayer>();
    layered->ViewLayer = ViewLayers::Playmat;
    Step();
    // Asks with a layer the container was not registered on; the container lookup must find it
    // regardless.
    EXPECT_TRUE(views->HasContainerViewFor(Id(1), ViewLayers::Gryt));
    EXPECT_TRUE(views->HasViewFor(Id(2)));
    EXPECT_EQ(views->ViewFor(Id(1), ViewLayers::Playmat), pile);

    bool emptyWhenRaised = false;
    // The result is stored and checked after Clear returns. It records whether the default entry,
    // the layered entry, the container entry and the child's entry were all gone by the time
    // listeners were called.
    views->OnStateUninitialize.Add(views.Get(), [&] {
        emptyWhenRaised = !views->HasViewFor(Id(1)) && !views->HasViewFor(Id(1), ViewLayers::Playmat) &&
                          !views->HasContainerViewFor(Id(1)) && !views->HasViewFor(Id(2));
    });
    views->Clear();
    EXPECT_TRUE(emptyWhenRaised);
    // Clearing also unbinds the container and drops its child views, so it has to be given its
    // entity again before it can register.
    EXPECT_EQ(pile->data, nullptr);
    EXPECT_EQ(pile->ViewCount(), 0);

    pile->Init(entity, nullptr);
    Step();
    EXPECT_EQ(views->ViewFor(Id(1), ViewLayers::Playmat), pile);
    // Bound again to the same entity, as when the scene is read once more, it keeps its entries on other layers.
    pile->Init(entity, nullptr);
    Step();
    EXPECT_EQ(views->ViewFor(Id(1), ViewLayers::Playmat), pile);
    EXPECT_EQ(views->ViewFor(Id(1)), pile);

    // Disabled, the view keeps its entry; bound to another entity, it leaves the entry of its old binding.
    layered->SetEnabled(false);
    EXPECT_EQ(views->ViewFor(Id(1), ViewLayers::Playmat), pile);
    layered->SetEnabled(true);
    // Announces a change while the entry already exists. The update that follows must leave it
    // standing, although adding a view twice on one layer throws.
    updates->Add(*entity);
    Step();
    EXPECT_EQ(views->ViewFor(Id(1), ViewLayers::Playmat), pile);
    const auto unit = pools->Spawn(views->defaultUnit);
    unit->Init(AddEntity(4), nullptr);
    unit->sceneObject().AddComponent<SetViewLayer>()->ViewLayer = ViewLayers::UI;
    Step();
    EXPECT_EQ(views->ViewFor(Id(4), ViewLayers::UI), unit);
    unit->Init(AddEntity(5), nullptr);
    Step();
    EXPECT_FALSE(views->HasViewFor(Id(4), ViewLayers::UI));
    EXPECT_EQ(views->ViewFor(Id(5), ViewLayers::UI), unit);
}

TEST_F(ViewsTest, ALayeredViewStaysRegisteredWhileHiddenAndLeavesItsLayerWhenItGoes) {
    const auto entity = AddEntity(4);
    const auto unit = SpawnUnit(entity);
    // The layer is chosen before the first step, so the registration made during that step goes to
    // UI.
    unit->sceneObject().AddComponent<SetViewLayer>()->ViewLayer = ViewLayers::UI;
    Step();
    ASSERT_EQ(views->ViewFor(Id(4), ViewLayers::UI), unit);

    // Hidden and shown again, with no change announced, and then announced: it is found all along.
    unit->sceneObject().SetActive(false);
    EXPECT_EQ(views->ViewFor(Id(4), ViewLayers::UI), unit);
    unit->sceneObject().SetActive(true);
    Step();
    EXPECT_EQ(views->ViewFor(Id(4), ViewLayers::UI), unit);
    updates->Add(*entity);
    Step();
    EXPECT_EQ(views->ViewFor(Id(4), ViewLayers::UI), unit);

    // Back in its pool it names nothing, and the next view of that entity takes its place.
    unit->poolable().Despawn();
    // Looks into the layer directly because ViewFor throws when an entity has no view.
    EXPECT_FALSE(views->LayerFor(ViewLayers::UI).contains(Id(4)));
    // The pool hands back the unit despawned above, which still carries its SetViewLayer. That is
    // why the new view reaches the UI layer without a component being added here.
    const auto next = SpawnUnit(entity);
    Step();
    EXPECT_EQ(views->ViewFor(Id(4), ViewLayers::UI), next);

    // Nor is a destroyed view left on the layer.
    engine::DestroyImmediate(Ref<engine::Object>(&next->sceneObject()));
    EXPECT_FALSE(views->LayerFor(ViewLayers::UI).contains(Id(4)));
}

TEST_F(ViewsTest, AManagerHandsItselfToItsPathGroupBeforeItsSubclassSetsUp) {
    const auto object = NewObject("Board");
    // Kept inactive while it is assembled, so the manager does not set itself up before it has its
    // path group. Activating the object then starts both.
    object->SetActive(false);
    const auto manager = object->AddComponent<TestViewManager>();
    const auto group = object->AddComponent<UnitPathGroup>();
    manager->pathGroup = group;
    object->SetActive(true);
    EXPECT_EQ(group->vm, manager);
    EXPECT_EQ(manager->inits, 1);
}

TEST_F(ViewsTest, DeserializingOverTimeBindsFiveViewsAFrameAndAnnouncesOnce) {
    std::vector<Ref<UnitView>> placed;
    for (int i = 0; i < 12; ++i) {
        placed.push_back(NewObject()->AddComponent<UnitView>());
        placed.back()->sceneObject().AddComponent<PlaymatViewDataProvider>();
    }
    int announced = 0;
    views->OnStateInitialize.Add(views.Get(), [&] { ++announced; });
    // The first batch is bound as soon as the routine starts, before any step. Twelve views at
    // five a frame give 5, 10 and 12, and the announcement falls in the same frame as the last
    // batch.
    Start(views->DeserializeOverTime());
    for (const int bound : {5, 10, 12}) {
        EXPECT_EQ(std::ranges::count_if(placed, [](const auto& view) { return view->data != nullptr; }), bound);
        EXPECT_EQ(announced, bound == 12 ? 1 : 0);
        // The step after the last batch gives a second announcement the chance to appear, which
        // the check after the loop would catch.
        Step();
    }
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(views->inits, 1);
}

TEST_F(ViewsTest, ASignalWaitSeesOnlyLaterSignalsAndEndsWithTheView) {
    const auto unit = SpawnUnit(AddEntity(1));
    const auto other = SpawnUnit(AddEntity(2));
    std::vector<std::string> heard;
    other->OnAnimationSignal.Add(other.Get(), [&](const std::string& signal) { heard.push_back(signal); });
    unit->AnimationSignal(ZindleView::Unblock);
    // Set up after the signal above was raised, so that one is not passed on. The next Unblock
    // from the unit is relayed, and the other view's listener hears it once.
    unit->BubbleUpSignal(ZindleView::Unblock, other);
    const auto waiting = Start(unit->WaitForSignal(ZindleView::Stagger));
    Step();
    EXPECT_THAT(heard, ElementsAre());
    unit->AnimationSignal(ZindleView::Unblock);
    Step();
    EXPECT_THAT(heard, ElementsAre(ZindleView::Unblock));
    // The signal raised was Unblock and the wait is for Stagger, so it must go on waiting.
    EXPECT_FALSE(waiting->IsDone());

    // Once the view is back in its pool, or destroyed, nothing will raise the signal for its wait.
    unit->poolable().Despawn();
    Step();
    EXPECT_TRUE(waiting->IsDone());
    const auto destroyed = Start(other->WaitForSignal(ZindleView::Stagger));
    engine::Destroy(Ref<engine::Object>(&other->sceneObject()));
    Step();
    Step();
    EXPECT_TRUE(destroyed->IsDone());
}

TEST_F(ViewsTest, AModelComesBackWhenAPooledViewIsBoundToTheSameEntityAgain) {
    const auto entity = AddEntity(1);
    const auto unit = SpawnUnit();
    const auto drawn = unit->sceneObject().AddComponent<VersionDrawn>();
    Step();
    unit->Init(entity, nullptr);
    Step();
    EXPECT_EQ(drawn->Model(), entity);
    EXPECT_EQ(drawn->changes, 1);
    entity->SetEntityName("Renamed");
    updates->Add(*entity);
    Step();
    EXPECT_EQ(drawn->changes, 2);

    unit->poolable().Despawn();
    EXPECT_EQ(drawn->Model(), nullptr);
    EXPECT_EQ(SpawnUnit(entity), unit);
    Step();
    EXPECT_EQ(drawn->Model(), entity);
    // The entity has not changed since the second count. The third comes from the new binding
    // alone, so a view must draw again after a respawn even when it has already drawn this
    // version.
    EXPECT_EQ(drawn->changes, 3);
}

TEST_F(ViewsTest, ObserveOnceTriesUntilItSucceedsAndAgainForANewBinding) {
    const auto unit = SpawnUnit(AddEntity(1));
    const auto once = unit->sceneObject().AddComponent<Registering>();
    Step();
    // Kept as a baseline because the number of tries made while starting is not what is being
    // tested; later counts are relative to it.
    const int tried = once->tries;
    updates->Add(*unit->data);
    Step();
    EXPECT_EQ(once->tries, tried + 1);
    once->answer = true;
    // Two announcements follow the switch to success, but the total rises only from one to two:
    // the first try succeeds and the second announcement is ignored.
    for (int i = 0; i < 2; ++i) {
        updates->Add(*unit->data);
        Step();
    }
    EXPECT_EQ(once->tries, tried + 2);
    unit->Init(AddEntity(2), nullptr);
    Step();
    EXPECT_EQ(once->tries, tried + 3);

    // A respawn tries again, even bound to the same entity as before.
    const data::EntityPtr entity = unit->data;
    unit->poolable().Despawn();
    ASSERT_EQ(SpawnUnit(entity), unit);
    Step();
    EXPECT_EQ(once->tries, tried + 4);
    updates->Add(*unit->data);
    Step();
    EXPECT_EQ(once->tries, tried + 4);
}

TEST_F(ViewsTest, RegisterEntityViewRegistersOncePerBinding) {
    const auto unit = SpawnUnit();
    unit->sceneObject().AddComponent<RegisterEntityView>();
    Step();
    EXPECT_TRUE(views->LayerFor(ViewLayers::Default).empty());
    unit->Init(AddEntity(1), nullptr);
    Step();
    // A further update after the entity is registered must not register it again, since AddView
    // throws when the entity already has a view on that layer.
    updates->Add(*unit->data);
    Step();
    EXPECT_EQ(views->ViewFor(Id(1)), unit);
}

TEST_F(ViewsTest, ANotifiedObserverAnnouncesItselfOnceItHasStarted) {
    struct Watcher : data::DirtyBehaviour {
        void DirtyUpdate() override { ++heard; }
        int heard = 0;
    };
    const auto watcher = NewObject()->AddComponent<Watcher>();
    const auto notified = NewObject()->AddComponent<Notified>();
    // Subscribed before the first step, so the watcher is already listening when the other
    // component starts and announces itself.
    updates->UpdateMeWhenThisIsDirty(*watcher, notified);
    Step();
    EXPECT_EQ(notified->updates, 1);
    EXPECT_EQ(watcher->heard, 1);
}

TEST_F(ViewsTest, ANotifiedObserverSkipsItsUpdatesWhileDisabledOnlyWhenAsked) {
    for (const bool updateWhenDisabled : {true, false}) {
        const auto notified = NewObject()->AddComponent<Notified>();
        notified->updateWhenDisabled = updateWhenDisabled;
        Step();
        EXPECT_EQ(notified->updates, 1);
        notified->SetEnabled(false);
        // Marks the update manager itself as changed, since that is what this observer follows.
        // With the flag set the count goes from 1 to 2; without it the disabled observer stays at
        // 1.
        updates->Add(*updates);
        Step();
        EXPECT_EQ(notified->updates, updateWhenDisabled ? 2 : 1);
    }
}

TEST_F(ViewsTest, ChildrenStayHiddenWhileTheViewIsUnboundAndTheExcludedAreLeftAlone) {
    const auto unit = SpawnUnit();
    const auto face = NewObject("Face");
    face->transform().SetParent(&unit->transform());
    const auto shown = face->AddComponent<engine::SpriteRenderer>();
    // Sits on the same object as the renderer that is hidden, which shows that exclusion applies
    // to single renderers and not to whole objects.
    const auto excluded = face->AddComponent<engine::SpriteRenderer>();
    unit->sceneObject().AddComponent<HideChildrenUntilDataObserver>(
        [&](HideChildrenUntilDataObserver& hider) { hider.excludeRenderers = {excluded}; });
    Step();
    EXPECT_FALSE(shown->Enabled());
    EXPECT_TRUE(excluded->Enabled());
    unit->Init(AddEntity(1), nullptr);
    Step();
    EXPECT_TRUE(shown->Enabled());
}

TEST_F(ViewsTest, AnAttributeRendererFillsItsFormatAndKeepsTheLabelForANullValue) {
    const auto entity = AddEntity(1);
    data::MutableAttributes attributes;
    attributes.GetAttribute(data::RVAttributes::Level)->SetValue(4);
    mirror->Introduce(Id(1), "Card", &attributes);
    const auto unit = SpawnUnit();
    const auto label = NewObject()->AddComponent<engine::RichLabel>();
    const auto renderer = unit->sceneObject().AddComponent<AttributeValueRenderer>();
    renderer->label = label;
    renderer->format = "Level {0}";
    renderer->attributeKey = data::RVAttributes::Level.Key();
    Step();
    // While the view is unbound the label stays empty; the bare format with its placeholder must
    // not be shown.
    EXPECT_EQ(label->Text(), "");
    unit->Init(entity, nullptr);
    Step();
    EXPECT_EQ(label->Text(), "Level 4");

    data::MutableAttributes cleared;
    cleared.GetAttribute(data::RVAttributes::Level)->Clear();
    mirror->ModifyAttribute(Id(1), *cleared.GetAttribute(data::RVAttributes::Level));
    // Announced so that the renderer really runs with the cleared value. The old text then remains
    // because the renderer left it, and not because no update arrived.
    updates->Add(*entity);
    Step();
    EXPECT_EQ(label->Text(), "Level 4");
}

}  // namespace
}  // namespace kvr::boardview
