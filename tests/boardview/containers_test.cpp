/*
 * Checks how containers turn the children of a mirrored entity into unit views, place them and let
 * them go again. Two plain tests cover the arithmetic of a pile's layout; the others build
 * entities in the mirror, bind a container to one with Init and look at its views, slots and
 * position requests. Children present at Init get their views at once, while placement, nested
 * bindings and refreshes are looked at after a Step. The tests of despawning and resetting compare
 * the number of free position requests before and after, so that a request left behind shows up.
 */
#include <gmock/gmock.h>

#include <limits>

#include "boardview/containers/container_observers.h"
#include "boardview/piles/pile_view.h"
#include "engine/assets/resources.h"
#include "support/boardview/board_test.h"

namespace kvr::boardview {
namespace {

using namespace kvr::testing;
using engine::Ref;
using engine::Vector3;

// Builds entities, reads back what a container shows and makes slots. Units usually count up from
// ten times their container's number, so pile 2 holds 20, 21 and so on, and several piles can
// share one mirror without a clash.
class ContainersTest : public BoardTest {
public:
    /// A pile entity with `count` cards, numbered from `first`.
    data::EntityPtr Pile(int number, int count, int first) {
        // The parent must be in the mirror before its cards name it. With a count of 0 the pile
        // stays empty, and a test can set up the layout before any unit comes in.
        const auto pile = AddEntity(number);
        for (int i = 0; i < count; ++i) AddEntity(first + i, number);
        return pile;
    }
    // Keeps the order of the views, so a comparison with it checks the slots as well as the
    // contents.
    static std::vector<data::EntityPtr> Entities(const ContainerView& container) {
        std::vector<data::EntityPtr> shown;
        for (const auto& view : container.Views()) shown.push_back(view->data);
        return shown;
    }
    Ref<engine::Transform> Slot(const Ref<ContainerView>& container, float x) {
        const Ref<engine::Transform> slot = &NewObject("Slot")->transform();
        // The parent is set first, so that x is measured from the container and can be compared
        // directly with a unit's local position.
        slot->SetParent(&container->transform());
        slot->SetLocalPosition({x, 0, 0});
        return slot;
    }
};

TEST(PileLayoutTest, StepsShrinkToFitTheBoxAndTheRowSitsAtItsAlignment) {
    const Vector3 half(0.5F);
    struct Row {
        int count;
        float step;
        float offset;
    };
    // Three units at 0.1 span 0.2, and centring starts them at -0.1. Twenty would span 1.9 in a
    // box of 1, so the step shrinks to 1 / 20 = 0.05 and the row starts at -(19 * 0.05) / 2 =
    // -0.475. A single unit spans nothing and sits at 0.
    for (const auto& [count, step, offset] : {Row{3, 0.1F, -0.1F}, Row{20, 0.05F, -0.475F}, Row{1, 0.1F, 0}}) {
        const PileLayout layout = LayOutPile({0, 0, 0.1F}, Vector3(1), half, half, count);
        EXPECT_NEAR(layout.step.z, step, 1e-6) << count;
        EXPECT_NEAR(layout.offset.z, offset, 1e-6) << count;
        EXPECT_NEAR(layout.Place(count - 1).z, offset + step * static_cast<float>(count - 1), 1e-6) << count;
    }
    // An empty pile must give a plain zero offset, although there is no count to divide the box
    // by.
    EXPECT_EQ(LayOutPile(Vector3(0), Vector3(1), half, half, 0).offset, Vector3(0));
}

TEST(PileMapTest, RemapsLinearlyPerComponentAndAnEmptyRangeGivesTheOutputsStart) {
    // Values outside the input range are extrapolated, not clamped: -5 in 0..10 is -0.5 of the
    // way, and 200 - 0.5 * (100 - 200) = 250. The range 3..3 would divide by zero, so it yields
    // the output's start, 7.
    EXPECT_FLOAT_EQ(PileView::map(5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(PileView::map(-5, 0, 10, 200, 100), 250);
    EXPECT_FLOAT_EQ(PileView::map(3, 3, 3, 7, 9), 7);
    EXPECT_EQ(PileView::map(Vector3(1, 2, 3), Vector3(0), Vector3(4), Vector3(0), Vector3(8, 4, 0)), Vector3(2, 2, 0));
}

TEST_F(ContainersTest, AContainerShowsItsChildrenAndTakesUnitsInAtTheirSlotsOrAtTheEnd) {
    const auto entity = Pile(1, 2, 10);
    const auto pile = AddContainer(entity);
    EXPECT_EQ(Entities(*pile), (std::vector{(*mirror)[Id(10)], (*mirror)[Id(11)]}));
    EXPECT_EQ(views->ViewFor(Id(10)), pile->Views()[0]);
    EXPECT_EQ(pile->Views()[0]->parent, pile);

    pile->CreateViews({AddEntity(12, 1), AddEntity(13, 1)}, nullptr);
    EXPECT_EQ(Entities(*pile).back(), (*mirror)[Id(13)]);

    // A negative slot and one past the end both mean the end. The largest int is among them
    // because adding one to it would overflow.
    for (const int slot : {-1, 99, std::numeric_limits<int>::max()}) {
        const auto unit = pile->Views()[0];
        pile->RemoveView(*unit);
        pile->AddView(*unit, slot);
        EXPECT_EQ(pile->Views().back(), unit) << slot;
        EXPECT_EQ(pile->ViewCount(), 4);
    }
    // Taking in a view held already moves it, with one request.
    const auto unit = pile->Views()[3];
    pile->AddView(*unit, 0);
    EXPECT_EQ(pile->Views()[0], unit);
    EXPECT_EQ(pile->ViewCount(), 4);
    // The count is taken per requester, because a second request by the same pile would outlive a
    // single removal.
    EXPECT_EQ(std::ranges::count_if(unit->Positions(), [&](const auto& request) { return request->Requester == pile; }),
              1);

    // Taking back a view that it does not hold is reported, and changes nothing.
    const auto stranger = pools->Spawn(views->defaultUnit);
    pile->RemoveView(*stranger);
    EXPECT_EQ(Logged::Take("[ContainerView] Error view does not exist in positionMap : " + stranger->Name()), 1);
    EXPECT_EQ(pile->ViewCount(), 4);
}

TEST_F(ContainersTest, AnOverrideProviderSpawnsItsOwnTemplateOnItsOwnLayer) {
    WriteAsset("token.json", R"({"name": "Token", "PoolableItem": {}, "UnitView": {}})");
    const auto object = NewObject("Tokens");
    const auto override_ = object->AddComponent<UnitViewOverrideProvider>();
    override_->viewTemplateOverride =
        engine::Resources::Load<engine::SceneObject>("token.json")->GetComponent<UnitView>();
    override_->viewLayer = ViewLayers::UI;
    const auto tokens = object->AddComponent<ContainerView>();
    // The override is filled in before Init, since Init spawns the views of the two children
    // straight away.
    tokens->Init(Pile(1, 2, 10), nullptr);
    ASSERT_EQ(tokens->ViewCount(), 2);
    for (const auto& token : tokens->Views()) {
        EXPECT_THAT(token->Name(), ::testing::HasSubstr("Token"));
        EXPECT_EQ(token->Layer, ViewLayers::UI);
    }
}

TEST_F(ContainersTest, NestedViewsAreBoundToTheirParentsEntityOncePerBinding) {
    const auto object = NewObject("Seat");
    const auto seat = object->AddComponent<ContainerView>();
    const auto initializer = object->AddComponent<SubViewInitializer>();
    const auto nested = NewObject("Badge");
    nested->transform().SetParent(&object->transform());
    const auto badge = nested->AddComponent<EntityView>();
    initializer->subViews = {badge};
    seat->Init(Pile(1, 0, 10), nullptr);
    Step();
    EXPECT_EQ(badge->data, (*mirror)[Id(1)]);
    EXPECT_EQ(badge->parent, seat);

    // Another change of the same entity binds nothing again.
    badge->Init(nullptr, nullptr);
    updates->Add(*(*mirror)[Id(1)]);
    Step();
    EXPECT_EQ(badge->data, nullptr);
    seat->Init(Pile(2, 0, 20), nullptr);
    Step();
    EXPECT_EQ(badge->data, (*mirror)[Id(2)]);

    // With no mirror to bind from, the update fails and says so.
    provider->Clear();
    seat->Init(Pile(3, 0, 30), nullptr);
    Step();
    EXPECT_EQ(Logged::Take("EntitiesProvider not initialized."), 1);
    // The failed update leaves the badge with the entity of its last successful binding.
    EXPECT_EQ(badge->data, (*mirror)[Id(2)]);
}

TEST_F(ContainersTest, ResettingOrDespawningElsewhereLeavesNoRequestOrRegistrationBehind) {
    // Taken before the container exists, so that the final comparison covers the requests of both
    // bindings.
    const int free = FreePositions();
    const auto pile = AddContainer(Pile(1, 3, 10));
    const auto gone = pile->Views()[1];
    // The unit goes back to its pool without the container being asked, yet the container must
    // drop the view and its registration too.
    gone->poolable().Despawn();
    EXPECT_EQ(pile->ViewCount(), 2);
    EXPECT_EQ(pile->ViewForComponent((*mirror)[Id(11)]), nullptr);
    EXPECT_FALSE(views->HasViewFor(Id(11)));

    // Binding to another entity must first undo the old one: its container view and its units lose
    // their registrations before those of entity 2 are checked.
    pile->Init(Pile(2, 1, 20), nullptr);
    EXPECT_FALSE(views->HasViewFor(Id(1)) || views->HasViewFor(Id(10)) || views->HasContainerViewFor(Id(1)));
    EXPECT_TRUE(views->HasContainerViewFor(Id(2)) && views->HasViewFor(Id(20)));
    pile->Reset();
    EXPECT_EQ(FreePositions(), free);
    EXPECT_TRUE(views->LayerFor(ViewLayers::Default).empty());
}

TEST_F(ContainersTest, ADespawnedContainerTakesItsUnitsWithItAndGivesBackEveryRequest) {
    const int free = FreePositions();
    const auto pile = AddContainer(Pile(1, 3, 10));
    // A copy, because the pile's own list is empty after the despawn while the units are still
    // examined.
    const std::vector<Ref<UnitView>> units = pile->Views();
    ASSERT_EQ(units.size(), 3U);
    int despawned = 0;
    int removed = 0;
    for (const auto& unit : units) {
        unit->poolable().OnDespawn.Add(unit.Get(), [&](auto) { ++despawned; });
        unit->OnPositionRemoved.Add(unit.Get(), [&](auto, auto) { ++removed; });
    }
    pile->poolable().Despawn();
    EXPECT_EQ(despawned, 3);
    // The units drop their requests as they go; none is taken back from them one by one.
    EXPECT_EQ(removed, 0);
    for (const auto& unit : units) {
        EXPECT_FALSE(unit->poolable().IsSpawned());
        EXPECT_TRUE(unit->Positions().empty());
    }
    EXPECT_EQ(pile->ViewCount(), 0);
    EXPECT_EQ(FreePositions(), free);
}

TEST_F(ContainersTest, APileLaysItsUnitsOutAndAnswersPlacesForTheSizeAfterAMove) {
    const auto pile = AddContainer<PileView>(Pile(1, 0, 10));
    pile->step = {0, 0, 0.1F};
    pile->pivot = pile->align = Vector3(0.5F);
    // The step and alignment are set while the pile is still empty. Three units then stand at
    // -0.1, 0 and 0.1 along z.
    pile->CreateViews({AddEntity(10, 1), AddEntity(11, 1), AddEntity(12, 1)}, nullptr);
    Step();
    EXPECT_NEAR(pile->Views()[0]->transform().LocalPosition().z, -0.1F, 1e-6);
    EXPECT_NEAR(pile->Views()[2]->transform().LocalPosition().z, 0.1F, 1e-6);

    MoveContext context;
    // One place is written for each slot asked for, so the output holds as many entries as there
    // are slots: places[1] belongs to slot 2.
    context.slots = {0, 2};
    std::vector<core::LocalTransform> places(2);
    pile->GetPositionsFor(context, places);
    EXPECT_NEAR(places[1].position.z, 0.1F, 1e-6);
    // The layout is worked out for twenty units though three are present: the step becomes 0.05,
    // and slot 2 lies at -0.475 + 2 * 0.05 = -0.375. A moving card can thus aim at where the pile
    // will be.
    context.newSize = 20;
    pile->GetPositionsFor(context, places);
    EXPECT_NEAR(places[1].position.z, -0.475F + 0.1F, 1e-6);
}

TEST_F(ContainersTest, SlotsFollowTheChildCountAndAUnitPastTheLastSlotTakesTheLast) {
    const auto entity = Pile(1, 2, 10);
    const auto object = NewObject("Slotted");
    // The object stays inactive until its slots are wired, so the component does not become active
    // with empty lists.
    object->SetActive(false);
    const auto pile = object->AddComponent<CountDependentSlottedPileView>();
    const std::vector two{Slot(pile, 1), Slot(pile, 2)};
    const std::vector three{Slot(pile, 3), Slot(pile, 4), Slot(pile, 5)};
    pile->slots = two;
    // A set applies when its number of slots equals the number of units, whatever its place in the
    // list: three units take the first entry, two take the second.
    pile->countSlotOverrides = {{three}, {two}};
    // Switched off by hand, so that the later check proves that the pile turns the chosen set on.
    for (const auto& slot : three) slot->sceneObject().SetActive(false);
    object->SetActive(true);
    pile->register_ = true;
    pile->Init(entity, nullptr);
    Step();
    EXPECT_EQ(pile->Views()[1]->transform().LocalPosition().x, 2);
    EXPECT_FALSE(three[0]->sceneObject().ActiveSelf());

    AddEntity(12, 1);
    pile->CreateViews({(*mirror)[Id(12)]}, nullptr);
    Step();
    EXPECT_TRUE(three[0]->sceneObject().ActiveSelf());
    EXPECT_FALSE(two[0]->sceneObject().ActiveSelf());
    EXPECT_EQ(pile->Views()[2]->transform().LocalPosition().x, 5);

    // A fourth unit has no slot of its own in the default set.
    AddEntity(13, 1);
    pile->CreateViews({(*mirror)[Id(13)]}, nullptr);
    Step();
    // No override has four slots, so the default pair is used again and the fourth unit shares its
    // last slot, at x = 2.
    EXPECT_EQ(pile->Views()[3]->transform().LocalPosition().x, 2);
    EXPECT_EQ(Logged::Take("the last is used"), 1);
}

TEST_F(ContainersTest, PilesAndSlotsAreWrittenInSceneData) {
    const auto slotted =
        Build(R"({"name": "Row", "CountDependentSlottedPileView": {"register": true, "slots": ["A", "B"],
        "countSlotOverrides": [{"slots": ["C"]}]}, "children": [{"name": "A", "Transform": {"position": [1, 0, 0]}},
        {"name": "B", "Transform": {"position": [2, 0, 0]}}, {"name": "C", "Transform": {"position": [3, 0, 0]}}]})")
            ->GetComponent<CountDependentSlottedPileView>();
    slotted->Init(Pile(1, 1, 10), nullptr);
    Step();
    // One unit matches the override with one slot, C at x = 3. With two units no override fits,
    // and the second goes to B of the default slots, at x = 2.
    EXPECT_EQ(slotted->Views()[0]->transform().LocalPosition().x, 3);
    slotted->CreateViews({AddEntity(11, 1)}, nullptr);
    Step();
    EXPECT_EQ(slotted->Views()[1]->transform().LocalPosition().x, 2);

    const auto pile =
        Build(R"({"name": "Deck", "PileView": {"step": [0, 0.5, 0], "bounds": [1, 1, 1], "align": [0, 0, 0]}})")
            ->GetComponent<PileView>();
    pile->Init(Pile(2, 2, 20), nullptr);
    Step();
    // Two steps of 0.5 still fit the bounds of 1, so nothing shrinks, and with an alignment of 0
    // the second unit lies one whole step up.
    EXPECT_EQ(pile->Views()[1]->transform().LocalPosition().y, 0.5F);
}

TEST_F(ContainersTest, ARefresherKeepsOnlyAnUnregisteredContainerInLineWithItsChildren) {
    for (const bool registered : {false, true}) {
        const int number = registered ? 2 : 1;
        const int first = number * 10;
        const auto entity = Pile(number, 2, first);
        const auto object = NewObject("Refreshed");
        const auto pile = object->AddComponent<ContainerView>();
        object->AddComponent<PileRefresher>();
        // Set before Init, which is where the container takes up its entity and registers its
        // views.
        pile->register_ = registered;
        pile->Init(entity, nullptr);
        Step();
        // The mirror is changed directly and the entity is then marked as updated. Without that
        // mark the refresher would have no change to react to.
        mirror->Remove(Id(first));
        AddEntity(first + 9, number);
        updates->Add(*entity);
        Step();
        std::vector<core::EntityID> shown;
        for (const auto& view : pile->Views()) shown.push_back(view->data->EntityID);
        if (registered) {
            // The registered container still shows card 20, which the mirror has lost, and not the
            // new 29; the unregistered one has swapped 10 for 19.
            EXPECT_THAT(shown, ::testing::ElementsAre(Id(first), Id(first + 1)));
        } else {
            EXPECT_THAT(shown, ::testing::UnorderedElementsAre(Id(first + 1), Id(first + 9)));
        }
    }
}

}  // namespace
}  // namespace kvr::boardview
