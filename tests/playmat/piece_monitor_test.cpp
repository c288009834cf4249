/*
 * Drives a piece monitor through pick-up, targeting, drop and clearing, and then checks the
 * validators, resolvers, id provider and name component used around it. The fixture puts two units
 * in one container and registers a counting watcher with the dirty updates. The monitor's own
 * state can be read straight after a call, while the watcher and the validators catch up only when
 * the board is stepped, which is why steps stand before those checks.
 */
#include <gmock/gmock.h>

#include "data/attributes/core_attributes.h"
#include "playmat/monitor/name_label.h"
#include "playmat/monitor/piece_monitor.h"
#include "playmat/monitor/validators.h"
#include "playmat/register_types.h"
#include "support/boardview/board_test.h"
#include "support/core/thrown.h"
#include "support/match/selection_test.h"

namespace kvr::playmat {
namespace {

using namespace kvr::testing;
using engine::Ref;

/// Counts the monitor's announcements.
class Watcher : public data::DirtyBehaviour {
public:
    void DirtyUpdate() override { ++updates; }
    int updates = 0;
};

class PieceMonitorTest : public BoardTest {
protected:
    PieceMonitorTest() {
        playmat::RegisterTypes();
        monitor = Add<BoardgamePieceMonitor>();
        watcher = Add<Watcher>();
        updates->UpdateMeWhenThisIsDirty(*watcher, monitor);
        // Entity 1 is the container, and entities 2 and 3 are placed in it before Init runs on its
        // view. unit(0) is therefore the view of entity 2 and unit(1) that of entity 3, and the
        // tests rely on this order.
        hand = AddContainer(AddEntity(1));
        AddEntity(2, 1);
        AddEntity(3, 1);
        hand->Init(hand->data, nullptr);
        Step();
    }

    Ref<boardview::UnitView> unit(int index) { return hand->Views().at(index); }

    Ref<BoardgamePieceMonitor> monitor;
    Ref<Watcher> watcher;
    Ref<boardview::ContainerView> hand;
};

TEST_F(PieceMonitorTest, ThePieceGoesFromPickedUpToCommittedUnderOneLockAndAnotherRouteIsIgnored) {
    // PickupPiece takes an entity id and PickUpPiece takes a view; the two names differ only in
    // one capital letter.
    monitor->PickupPiece(Id(2), "Pointer");
    EXPECT_EQ(monitor->ActivePiece(), unit(0));
    EXPECT_EQ(monitor->OriginContainer(), hand);
    EXPECT_EQ(monitor->InputLockId(), "Pointer");

    monitor->SetDropTarget(Id(3), "Pointer");
    // "Pointer" took the lock with its pick-up, so these three calls under "Gamepad" must change
    // nothing: the target stays 3, the piece stays unit(0) and nothing is committed.
    monitor->SetDropTarget(Id(1), "Gamepad");
    monitor->PickUpPiece(unit(1), "Gamepad");
    monitor->DropPiece("Gamepad");
    EXPECT_EQ(monitor->DropTarget(), Id(3));
    EXPECT_EQ(monitor->ActivePiece(), unit(0));
    EXPECT_FALSE(monitor->IsCommitted());

    monitor->DropPiece("Pointer");
    EXPECT_EQ(monitor->CommittedPiece(), unit(0));
    Step();
    // Several changes have been made by now, and the check leaves open how many updates they were
    // gathered into.
    EXPECT_GE(watcher->updates, 1);

    // A new pick-up forgets the committed piece; `Clear` frees the lock for the other route.
    monitor->PickUpPiece(unit(1), "Pointer");
    EXPECT_FALSE(monitor->IsCommitted());
    monitor->Clear();
    EXPECT_EQ(monitor->InputLockId(), "");
    EXPECT_FALSE(monitor->DropTarget());
    EXPECT_FALSE(monitor->ActivePiece());
    EXPECT_EQ(monitor->OriginContainer(), hand) << "the next pick-up names the origin";
    monitor->PickUpPiece(unit(0), "Gamepad");
    EXPECT_EQ(monitor->InputLockId(), "Gamepad");
}

// An unchanged value still counts as news here: a shortcut that skips equal targets would break
// this. The count is taken after a step, so the first setting is already included in it and the
// second must add exactly one.
TEST_F(PieceMonitorTest, SettingTheSameDropTargetAgainIsAnnouncedAgain) {
    monitor->PickupPiece(Id(2), "Pointer");
    monitor->SetDropTarget(Id(3), "Pointer");
    Step();
    const int before = watcher->updates;
    monitor->SetDropTarget(Id(3), "Pointer");
    Step();
    EXPECT_EQ(watcher->updates, before + 1);
}

TEST_F(PieceMonitorTest, ADropWithoutAPieceCommitsNothingAndAnUnknownEntityThrows) {
    monitor->DropPiece("Pointer");
    EXPECT_FALSE(monitor->IsCommitted());
    // No entity 9 was added, so the lookup by id throws instead of quietly picking up nothing.
    EXPECT_THROW(monitor->PickupPiece(Id(9), "Pointer"), engine::KeyNotFoundException);
    // The container's own view is no unit view, so nothing is picked up.
    monitor->PickupPiece(Id(1), "Pointer");
    EXPECT_FALSE(monitor->ActivePiece());
    EXPECT_FALSE(monitor->OriginContainer());
}

// Walks through no list, an empty list, a list with the piece's id and no list again. Only the
// third is valid, so a missing list does not mean that everything is allowed.
TEST_F(PieceMonitorTest, TheTargetsValidatorNeedsAListThatHoldsOneOfItsIdsAndResolversCombineValidators) {
    const Ref<boardview::UnitView> piece = unit(0);
    const auto validator = piece->sceneObject().AddComponent<BoardgamePieceMonitorValidTargetsValidator>();
    // The provider on the same object supplies the id, here 2, that the validator looks for in the
    // monitor's list.
    piece->sceneObject().AddComponent<SelectionIDProvider>();
    const auto resolver = piece->sceneObject().AddComponent<SelectableValidationResolver>();
    const auto toggled = NewObject("Toggled")->AddComponent<engine::Selectable>();
    // The resolver sits on the piece but switches a selectable on another object, so the link has
    // to be set by hand.
    resolver->validatable = toggled;
    Step(2);
    EXPECT_FALSE(validator->Valid());
    EXPECT_FALSE(toggled->Interactable());

    monitor->SetValidTargets(std::make_shared<std::vector<core::EntityID>>());
    Step(2);
    EXPECT_FALSE(validator->Valid());

    // The piece's id comes second, so the match may stand anywhere in the list.
    monitor->SetValidTargets(std::make_shared<std::vector<core::EntityID>>(std::vector{Id(3), Id(2)}));
    Step(2);
    EXPECT_TRUE(validator->Valid());
    EXPECT_TRUE(toggled->Interactable());

    monitor->SetValidTargets(nullptr);
    Step(2);
    EXPECT_FALSE(toggled->Interactable());
}

TEST_F(PieceMonitorTest, TheListValidatorNeedsAnOfferedEntityListThatHoldsOneOfItsIds) {
    Add<WrittenAnswers>();
    const auto selection = Add<match::Selection>();
    const auto notifier = Add<SelectionNodeChangedNotifier>();
    const auto announced = Add<Watcher>();
    updates->UpdateMeWhenThisIsDirty(*announced, notifier);
    const Ref<boardview::UnitView> piece = unit(0);
    const auto validator = piece->sceneObject().AddComponent<EntityListSelectableValidator>();
    piece->sceneObject().AddComponent<SelectionIDProvider>();
    Step(2);
    EXPECT_FALSE(validator->Valid());

    // Replaces the current offer with one whose targets are the given entities, steps the board
    // and returns the validator's verdict. The old offer is ended first, so each call is judged on
    // its own entities.
    const auto offering = [&](std::vector<int> entities) {
        auto offer = std::make_shared<net::SelectionWithTargetsRequired>();
        for (const int entity : entities) offer->TargetMap.insert_or_assign(Id(entity), net::TargetInformations{});
        selection->EndOfferSilently();
        selection->BeginOffer(offer);
        Step(2);
        return validator->Valid();
    };
    EXPECT_FALSE(offering({3}));
    // The count is taken after the first offer has been announced. Five steps without a new offer
    // must leave it alone, and the next offer must raise it.
    const int seen = announced->updates;
    Step(5);
    EXPECT_EQ(announced->updates, seen) << "the same node is announced once";
    EXPECT_TRUE(offering({3, 2}));
    EXPECT_GT(announced->updates, seen);
}

// With nothing to ask, All comes out true and Any false, as for a conjunction and a disjunction
// over an empty set.
TEST_F(PieceMonitorTest, ResolversWithoutValidatorsFollowTheirRule) {
    struct Row {
        ui::AbstractValidationResolver<IValidator>::ActiveType rule;
        bool interactable;
    };
    for (const Row row : {Row{ui::AbstractValidationResolver<IValidator>::ActiveType::All, true},
                          Row{ui::AbstractValidationResolver<IValidator>::ActiveType::Any, false}}) {
        const auto holder = NewObject("Resolver");
        const auto resolver = holder->AddComponent<SelectableValidationResolver>();
        resolver->type = row.rule;
        resolver->validatable = holder->AddComponent<engine::Selectable>();
        // Starts from the opposite of the expected value, so the check passes only if the resolver
        // really wrote its result.
        resolver->validatable->SetInteractable(!row.interactable);
        const auto dirty = NewObject("Dirty");
        const auto selectable = dirty->AddComponent<engine::Selectable>();
        selectable->SetInteractable(!row.interactable);
        // DirtySelectableValidator has an ActiveType of its own, so the row's rule is translated
        // rather than passed on.
        dirty->AddComponent<DirtySelectableValidator>()->type =
            row.interactable ? DirtySelectableValidator::ActiveType::All : DirtySelectableValidator::ActiveType::Any;
        Step(2);
        EXPECT_EQ(resolver->validatable->Interactable(), row.interactable);
        EXPECT_EQ(selectable->Interactable(), row.interactable);
    }
}

TEST_F(PieceMonitorTest, AnIdProviderTakesItsIdsAgainAfterARespawnOfTheSameEntity) {
    /// Counts how often its ids are taken.
    class CountingProvider : public SelectionIDProvider {
    public:
        int acquired = 0;

    protected:
        void AcquireSelectionKeys() override {
            // Counts first and then lets the base class do the work, so the provider still ends up
            // with its real ids.
            ++acquired;
            SelectionIDProvider::AcquireSelectionKeys();
        }
    };
    const Ref<boardview::UnitView> piece = unit(0);
    const auto provider = piece->sceneObject().AddComponent<CountingProvider>();
    Step(2);
    EXPECT_EQ(provider->acquired, 1);
    EXPECT_THAT(provider->SelectionIDs(), ::testing::ElementsAre(Id(2)));
    // The entity is kept before the despawn is raised, so that Init gets the very same one. A
    // provider that compared entities only would see no change and keep its count at 1.
    const data::EntityPtr entity = piece->data;
    piece->GetComponent<ui::PoolableItem>()->OnDespawn.Raise(piece->GetComponent<ui::PoolableItem>());
    piece->Init(entity, hand);
    Step(2);
    EXPECT_EQ(provider->acquired, 2);
}

TEST_F(PieceMonitorTest, TheNameComponentFollowsTheEntitysName) {
    const data::EntityPtr entity = unit(0)->data;
    entity->SetIntroduced(true);
    entity->ModifyAttribute(*data::CoreAttributes::Name.Factory(std::make_shared<core::LocalizableText>("Wren")));
    const auto name = std::make_shared<NameDataComponent>(entity.get());
    Step();
    // Stops the test on a null name, which the next line would dereference.
    ASSERT_TRUE(name->Name());
    EXPECT_EQ(name->Name()->ID(), "Wren");

    entity->ModifyAttribute(*data::CoreAttributes::Name.Factory(std::make_shared<core::LocalizableText>("Tobin")));
    // Queues the entity for the next update pass, in which the component picks up the changed
    // name.
    updates->Add(*entity);
    Step();
    EXPECT_EQ(name->Name()->ID(), "Tobin");
}

}  // namespace
}  // namespace kvr::playmat
