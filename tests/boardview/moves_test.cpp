/*
 * Runs the commands that carry pieces between piles and checks where the views end up, when a
 * command counts as ended and that borrowed position requests come back. A test builds piles,
 * moves the entities in the mirror first, describes the views and their slots in a move context,
 * and then steps the scene until the paths have landed. The order matters, since the views follow
 * a mirror that has already changed. Many tests make a step fail on purpose, and then ask that
 * each unit is still shown by exactly the container that holds it.
 */
#include <gmock/gmock.h>

#include <climits>

#include "boardview/moves/move_commands.h"
#include "boardview/paths/path_zindle.h"
#include "boardview/piles/pile_view.h"
#include "boardview/rendering/zindle_render_animator.h"
#include "engine/assets/scenes.h"
#include "support/boardview/board_test.h"

namespace kvr::boardview {
namespace {

using namespace kvr::testing;
using engine::Ref;
namespace Scenes = engine::Scenes;
using engine::Vector3;

// Builds piles and the commands that move pieces between them, the way a runner would. The checks
// rest on the default pile layout, in which the card at index k stands at x = k, so a position
// tells which slot a unit took.
class MovesTest : public BoardTest {
public:
    Ref<PileView> Pile(int number, int count, int first) {
        return AddPile(number, count, first, "Pile" + std::to_string(number));
    }
    /// What the runner builds for moves from `start` to `dest`, after the mirror has moved the entities there.
    std::shared_ptr<EntitiesMovedGroupCommand> Move(const Ref<ContainerView>& start, const Ref<ContainerView>& dest,
                                                    const std::vector<int>& units) {
        auto context = std::make_shared<MoveContext>();
        context->start = start;
        context->dest = dest;
        // The count is taken before any arrival, and `AddView` then adds one for each unit. A pile
        // with one card and two arrivals ends at 3.
        context->newSize = dest->ViewCount();
        auto move = std::make_shared<EntitiesMovedGroupCommand>(context);
        for (const int number : units) {
            // The child has to be added to the mirror before its index is asked for, as that index
            // is the slot the view will travel to. The view itself still belongs to the start at
            // this point.
            dest->data->AddChild((*mirror)[Id(number)]);
            move->AddView(dest->data->Children().IndexOf((*mirror)[Id(number)]), Unit(number));
        }
        return move;
    }
    std::shared_ptr<EntitiesIntroducedGroupCommand> Introduce(const Ref<ContainerView>& dest,
                                                              const std::vector<int>& units) {
        auto context = std::make_shared<MoveContext>();
        context->dest = dest;
        context->newSize = dest->ViewCount();
        auto introduce = std::make_shared<EntitiesIntroducedGroupCommand>(context);
        for (const int number : units)
            introduce->CreateView(mirror->Add(Id(number), std::nullopt, dest->data->EntityID));
        // The views are made as the command is built, so tests can look at them, or link a move to
        // them, before it is executed.
        return introduce;
    }
    /// Each unit shows its container's request, and holds no other than its own base request.
    static void ExpectSettled(const ContainerView& container) {
        for (const auto& unit : container.Views()) {
            // A unit that was left on a path's request, or on that of its former container, fails
            // here even if it happens to stand in the right place.
            EXPECT_EQ(unit->CurrentPosition(), container.GetUnitPositionFor(*unit)) << unit->Name();
            EXPECT_EQ(unit->Positions().size(), 2U) << unit->Name();
            EXPECT_TRUE(unit->sceneObject().ActiveSelf()) << unit->Name();
        }
    }
};

TEST_F(MovesTest, AGroupMoveCarriesItsUnitsAlongPathsAndTheQueueGoesOnAtTheUnblockPoint) {
    // Counted before the piles exist, so that resetting both piles at the end must bring the
    // number back to this value.
    const int free = FreePositions();
    const auto from = Pile(1, 3, 10);
    const auto to = Pile(2, 1, 20);
    // Paths unblock halfway, so the command can end while its copies are still flying.
    paths->path.As<StraightPath>()->unblockAt = 0.5F;
    const auto move = Move(from, to, {10, 11});
    EXPECT_EQ(move->Context()->newSize, 3);
    EXPECT_EQ(move->ToString(), "[EntitiesMovedGroupCommand   2]");
    // A context left at "as many as it holds now" counts each added unit from there.
    const auto plain = std::make_shared<EntitiesMovedGroupCommand>(std::make_shared<MoveContext>());
    plain->AddView(0, nullptr);
    plain->AddView(1, nullptr);
    // Two additions bring an untouched context to 1, so its size starts at -1.
    EXPECT_EQ(plain->Context()->newSize, 1);

    executor->Execute(move);
    Step();
    EXPECT_FALSE(ViewManager::IsStill());
    // The destination's own card makes room first; then the arriving cards start.
    ASSERT_TRUE(StepUntil([&] { return Unit(10)->CurrentPosition()->MoveLayer != MoveLayers::Default; }, 1));
    const auto request = Unit(10)->CurrentPosition();
    EXPECT_EQ(request->MoveLayer, MoveLayers::Moving);
    EXPECT_EQ(Unit(11)->CurrentPosition()->MoveLayer, MoveLayers::Moving) << "without a stagger all start at once";
    // The request in flight names the move as its requester, which ties the unit to this command.
    EXPECT_EQ(request->Requester, engine::AnyRef(move.get()));
    ASSERT_TRUE(StepUntil([&] { return move->HasEnded(); }, 1));
    EXPECT_FALSE(Scenes::FindComponents<StraightPath>().empty()) << "the move ends before its paths do";
    // Each copy is named after its template, its sequence (none for the arrivals) and its unit.
    for (const auto& copy : Scenes::FindComponents<StraightPath>()) {
        // Units 10 and 11 are the arrivals. The cards that make room or close the gap also fly on
        // copies, but under the sequence name. An empty sequence leaves two underscores in a row.
        const bool arriving = copy->unit == Unit(10) || copy->unit == Unit(11);
        const std::string sequence = arriving ? "" : "SecondaryMove";
        EXPECT_EQ(copy->Name(), paths->path->Name() + "_Path_" + sequence + "_" + copy->unit->Name());
    }
    // The hand-over to the new container is already complete here, although the paths have not
    // landed.
    EXPECT_THAT(to->Views(), ::testing::ElementsAre(Unit(20), Unit(10), Unit(11)));
    EXPECT_THAT(from->Views(), ::testing::ElementsAre(Unit(12)));

    ASSERT_TRUE(StepUntilLanded());
    Step();
    EXPECT_TRUE(ViewManager::IsStill());
    // Card 20 holds index 0, so the two arrivals take x = 1 and x = 2.
    EXPECT_EQ(X(Unit(10)), 1);
    EXPECT_EQ(X(Unit(11)), 2);
    EXPECT_EQ(&Unit(11)->transform().Parent()->sceneObject(), &to->sceneObject());
    // The start closed its gap: the card left behind moved from x = 2 to the first place.
    EXPECT_EQ(X(Unit(12)), 0);
    ExpectSettled(*from);
    ExpectSettled(*to);
    from->Reset();
    to->Reset();
    // Resetting the piles frees the requests they still held. A smaller number here would mean
    // that a path or container kept one.
    EXPECT_EQ(FreePositions(), free);
}

TEST_F(MovesTest, AMoveWithinOnePileRetargetsItsUnitsWithoutMovingTheOthers) {
    const auto pile = Pile(1, 3, 10);
    auto context = std::make_shared<MoveContext>(std::vector<Ref<UnitView>>{Unit(10)}, std::vector<int>{2}, pile, pile);
    // Start and destination are the same pile, so the size stays at three and is set by hand.
    context->newSize = 3;
    const auto move = std::make_shared<EntitiesMovedGroupCommand>(context);
    executor->Execute(move);
    std::size_t flying = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            const std::size_t now = Scenes::FindComponents<StraightPath>().size();
            // Keeps the largest number of copies seen in any frame, since by the end there are
            // none left to count.
            flying = std::max(flying, now);
            return now == 0;
        },
        10));
    EXPECT_EQ(flying, 1U) << "no room is made, and no gap closed";
    Step();
    // The order of the views is untouched; only the target of unit 10 changed, to x = 2. Unit 11
    // stays at x = 1, which shows that the gap at 0 was not closed.
    EXPECT_THAT(pile->Views(), ::testing::ElementsAre(Unit(10), Unit(11), Unit(12)));
    EXPECT_EQ(X(Unit(10)), 2);
    EXPECT_EQ(X(Unit(11)), 1);
}

TEST_F(MovesTest, AStaggerDelaysTheStartOfEachFurtherUnit) {
    const auto from = Pile(1, 2, 10);
    const auto to = Pile(2, 0, 0);
    paths->stagger = 0.1F;
    const auto move = Move(from, to, {10, 11});
    executor->Execute(move);
    // The first unit sets off within `Execute`, before any step. The second waits for the stagger
    // of 0.1 seconds, which the step of 0.11 passes.
    EXPECT_EQ(Unit(10)->CurrentPosition()->MoveLayer, MoveLayers::Moving);
    EXPECT_NE(Unit(11)->CurrentPosition()->MoveLayer, MoveLayers::Moving);
    StepFor(0.11F);
    EXPECT_EQ(Unit(11)->CurrentPosition()->MoveLayer, MoveLayers::Moving);
    ASSERT_TRUE(StepUntilLanded());
    ExpectSettled(*to);
}

TEST_F(MovesTest, ADestinationPileMakesRoomForArrivalsAndTakesOddSlotsAsItsEnd) {
    struct Row {
        int slot;
        int place;
    };
    int number = 0;
    // The pile holds two cards, so 0 and 1 are real places between them and 2 is the end. The
    // slots -1, 3 and the largest int must all give place 2, without overflow as room is made.
    for (const auto& [slot, place] : {Row{0, 0}, Row{1, 1}, Row{-1, 2}, Row{3, 2}, Row{INT_MAX, 2}}) {
        number += 10;
        const auto from = Pile(number, 1, number * 10);
        const auto to = Pile(number + 1, 2, number * 10 + 5);
        auto context = std::make_shared<MoveContext>();
        context->start = from;
        context->dest = to;
        // Two cards are there now, and adding the view below makes it three.
        context->newSize = 2;
        const auto move = std::make_shared<EntitiesMovedGroupCommand>(context);
        const auto unit = Unit(number * 10);
        // The mirror gets the same odd slot as the view, so both have to settle on the same place.
        to->data->AddChild(unit->data, slot);
        move->AddView(slot, unit);
        executor->Execute(move);
        ASSERT_TRUE(StepUntilLanded()) << slot;
        Step();
        EXPECT_EQ(to->Views()[place], unit) << slot;
        // Whatever slot was asked for, the three cards end at x = 0, 1 and 2 with no gap and no
        // overlap.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(X(to->Views()[i]), i) << slot;
        ExpectSettled(*to);
    }
}

TEST_F(MovesTest, UnitsThatCannotTravelLandAtOnceAndStillCountTowardTheEnd) {
    struct Row {
        const char* name;
        bool unboundUnit;
        bool listedTwice;
    };
    int number = 0;
    for (const auto& [name, unboundUnit, listedTwice] :
         {Row{"an unbound unit", true, false}, Row{"a unit listed twice", false, true}}) {
        number += 10;
        const auto from = Pile(number, 2, number * 10);
        const auto to = Pile(number + 1, 0, 0);
        const auto move = Move(from, to, {number * 10, number * 10 + 1});
        // Swaps in a fresh view that was never bound to an entity, in place of the second unit.
        if (unboundUnit) move->Context()->views[1] = pools->Spawn(views->defaultUnit);
        // Lists the first unit again, at slot 2, after it already has slot 0.
        if (listedTwice) move->AddView(2, Unit(number * 10));
        executor->Execute(move);
        // The command waits for as many arrivals as it has entries, so an entry that cannot fly
        // must still be counted or the move would never end.
        ASSERT_TRUE(StepUntil([&] { return move->HasEnded(); }, 2)) << name;
        ASSERT_TRUE(StepUntilLanded()) << name;
        Step();
        EXPECT_EQ(X(Unit(number * 10)), 0) << name;
        ExpectSettled(*to);
        EXPECT_TRUE(ViewManager::IsStill()) << name;
    }
}

TEST_F(MovesTest, AMoveWithoutAPathFailsAtItsFirstUnitAndLeavesEveryUnitToItsContainer) {
    const auto path = paths->path;
    // A render path without a render root has nothing for its unit to follow, and a path without waypoints would
    // never play: both fail as they are set up.
    const auto rootless = NewObject("Rootless")->AddComponent<ZindleRenderAnimator>();
    const auto bare = NewObject("Bare")->AddComponent<PathZindle>();
    struct Row {
        int number;
        bool introduced;
        Ref<PathAnimator> path;
        const char* error;
    };
    for (const auto& [number, introduced, template_, error] :
         {Row{10, false, nullptr, "absent"}, Row{20, true, nullptr, "absent"},
          Row{30, false, rootless, "A reference that is needed has not been set."},
          Row{40, false, bare, "The path Bare_Path__Unit has no waypoints to carry Unit on."}}) {
        const auto from = Pile(number, introduced ? 0 : 2, number * 10);
        const auto to = Pile(number + 1, 0, 0);
        // Introduced pieces stay hidden until their move sets them off.
        const auto introduce = introduced ? Introduce(from, {number * 10, number * 10 + 1}) : nullptr;
        paths->path = template_;
        const auto move = Move(from, to, {number * 10, number * 10 + 1});
        if (introduce) {
            // The two commands are linked in both directions before either is executed, so the
            // introduction knows which pieces the move will take over.
            move->prevMove = introduce;
            introduce->nextMove = move;
            executor->Execute(introduce);
        }
        const engine::RoutineHandle running = executor->Execute(move);
        ASSERT_TRUE(StepUntil([&] { return move->HasEnded(); }, 2)) << number;
        EXPECT_TRUE(running->Failed()) << number;
        // Exactly one error: the move stops at its first unit and does not try the second.
        EXPECT_EQ(Logged::Take(error), 1) << number;
        Step();
        // The one that remains is the template made above, which stays in the scene through all
        // rows.
        EXPECT_EQ(Scenes::FindComponents<ZindleRenderAnimator>().size(), 1U) << "no copy is left";
        EXPECT_EQ(Scenes::FindComponents<PathZindle>().size(), 1U) << "no copy is left";
        // The first unit was handed over before its path failed; the second never set off.
        EXPECT_THAT(to->Views(), ::testing::ElementsAre(Unit(number * 10))) << number;
        EXPECT_THAT(from->Views(), ::testing::ElementsAre(Unit(number * 10 + 1))) << number;
        ExpectSettled(*from);
        ExpectSettled(*to);
        // A failed move must also give up its claim that something is moving, or the board would
        // never count as still again.
        EXPECT_TRUE(ViewManager::IsStill()) << number;
        // Puts the working path back, as the variable is shared by the rows.
        paths->path = path;
    }
}

TEST_F(MovesTest, AnEffectThatFailsAsAPathSetsOffFailsTheMoveAndEveryUnitStillLands) {
    const auto path = paths->path;
    // An effect without a template, wired to the first waypoint, fails inside the first path's `Play`.
    paths->path = Build(R"({"name": "Sparks", "PathZindle": {"waypoints": [
            {"position": [0, 0, 0], "velocity": 100, "reached": {"call": "OnWaypointReached", "on": "."}},
            {"position": [0, 0, 1], "velocity": 100}]}, "SpawnEffectZindle": {}})")
                      ->GetComponent<PathZindle>();
    const auto from = Pile(1, 2, 10);
    const auto to = Pile(2, 0, 0);
    const auto move = Move(from, to, {10, 11});
    const engine::RoutineHandle running = executor->Execute(move);
    ASSERT_TRUE(StepUntil([&] { return move->HasEnded(); }, 2));
    EXPECT_TRUE(running->Failed());
    // The log holds the effect's failure and nothing else, so landing the units caused no further
    // error.
    EXPECT_EQ(Logged::TakeAll().size(), 1U);
    // The template itself is one of the components found, so a count of 1 means that no copy is
    // left.
    ASSERT_TRUE(StepUntil([&] { return Scenes::FindComponents<PathZindle>().size() == 1; }, 2));
    Step();
    // The first unit's path flew on; the second never set off.
    EXPECT_THAT(to->Views(), ::testing::ElementsAre(Unit(10)));
    EXPECT_THAT(from->Views(), ::testing::ElementsAre(Unit(11)));
    ExpectSettled(*from);
    ExpectSettled(*to);
    EXPECT_TRUE(ViewManager::IsStill());
    paths->path = path;
}

TEST_F(MovesTest, AnIntroductionShowsItsNewPiecesOnlyAsTheirPathsStart) {
    const auto pile = Pile(1, 0, 10);
    const auto introduce = Introduce(pile, {10, 11});
    // The destination is empty, so it will hold the two new pieces.
    EXPECT_EQ(introduce->Context()->newSize, 2);
    const auto made = introduce->Context()->views;
    ASSERT_EQ(made.size(), 2U);
    Step();
    // A frame has passed since the views were made, yet they stay hidden because the command has
    // not run.
    EXPECT_FALSE(made[0]->sceneObject().ActiveSelf());

    executor->Execute(introduce);
    ASSERT_TRUE(StepUntilLanded());
    Step();
    EXPECT_TRUE(introduce->HasEnded());
    EXPECT_EQ(X(made[0]), 0);
    EXPECT_EQ(X(made[1]), 1);
    ExpectSettled(*pile);
}

TEST_F(MovesTest, AMoveThenAnIntroductionOfTheSamePieceMakesNoSecondView) {
    const auto from = Pile(1, 1, 10);
    const auto to = Pile(2, 0, 20);
    const auto move = Move(from, to, {10});
    auto context = std::make_shared<MoveContext>();
    context->dest = to;
    context->newSize = 0;
    const auto introduce = std::make_shared<EntitiesIntroducedGroupCommand>(context);
    // Unit 10 already has a view, in the start pile. A second one for the same entity would leave
    // two views on the board, so the context stays empty.
    introduce->CreateView((*mirror)[Id(10)]);
    EXPECT_TRUE(context->views.empty());
    executor->Execute(move);
    executor->Execute(introduce);
    ASSERT_TRUE(StepUntilLanded());
    EXPECT_THAT(to->Views(), ::testing::ElementsAre(Unit(10)));
    ExpectSettled(*to);
}

TEST_F(MovesTest, ALinkedIntroductionLeavesItsMovingPiecesToTheMoveAndShowsTheRest) {
    for (const bool moveFails : {false, true}) {
        const int number = moveFails ? 3 : 1;
        const auto pile = Pile(number, 0, 0);
        const auto other = Pile(number + 1, 0, 0);
        const auto introduce = Introduce(pile, {number * 10, number * 10 + 1});
        // This works before the introduction has run because its views exist already. Only the
        // first of the two new pieces is taken along.
        const auto move = Move(pile, other, {number * 10});
        move->prevMove = introduce;
        introduce->nextMove = move;
        // The destination is removed after the move was built, so the mirror has the piece in the
        // other pile while its view cannot get there.
        if (moveFails) move->Context()->dest = nullptr;
        executor->Execute(introduce);
        const engine::RoutineHandle running = executor->Execute(move);
        ASSERT_TRUE(StepUntilLanded());
        Step();
        // A move without a destination fails, yet first shows the pieces it was to carry, where they appeared.
        EXPECT_EQ(running->Failed(), moveFails);
        EXPECT_EQ(Logged::Take("A reference that is needed has not been set."), moveFails ? 1 : 0);
        // If the move succeeds, one piece has gone on and one stays. If it fails, both stay, at x
        // = 0 and x = 1.
        EXPECT_EQ(pile->ViewCount(), moveFails ? 2 : 1);
        EXPECT_EQ(other->ViewCount(), moveFails ? 0 : 1);
        // Each piece left in the pile shows at its own place, none on top of another.
        for (int k = 0; k < pile->ViewCount(); ++k) EXPECT_EQ(X(pile->Views()[k]), k) << moveFails;
        ExpectSettled(*pile);
        ExpectSettled(*other);
    }
}

TEST_F(MovesTest, ALinkedIntroductionWhoseMoveCarriesAllItsPiecesLeavesThePilesOwnPiecesInPlace) {
    for (const bool moveFails : {false, true}) {
        const int number = moveFails ? 3 : 1;
        const int first = number * 10;
        const auto pile = Pile(number, 2, first);
        pile->bounds = {10, 1, 1};
        // With pivot and alignment in the middle the cards are centred: two stand at -0.5 and 0.5,
        // three at -1, 0 and 1. The position thus shows for how many cards the pile was laid out.
        pile->pivot = pile->align = Vector3(0.5F);
        pile->LayoutViews();
        ASSERT_EQ(pile->GetUnitPositionFor(*Unit(first))->Position.position.x, -0.5F);
        const auto other = Pile(number + 1, 0, 0);
        const auto introduce = Introduce(pile, {first + 2});
        // The size counts the piece that passes through, 2 + 1 = 3, so it alone cannot decide
        // whether the pile is laid out anew.
        EXPECT_EQ(introduce->Context()->newSize, 3);
        const auto move = Move(pile, other, {first + 2});
        move->prevMove = introduce;
        introduce->nextMove = move;
        if (moveFails) move->Context()->dest = nullptr;
        executor->Execute(introduce);
        Step();
        ASSERT_TRUE(introduce->HasEnded());
        // The new piece is held by the pile until the move takes it, although the layout leaves it
        // out.
        EXPECT_EQ(pile->ViewCount(), 3);
        // The new piece only passes through: the pile's two are not laid out for three.
        EXPECT_EQ(pile->GetUnitPositionFor(*Unit(first))->Position.position.x, -0.5F);
        EXPECT_EQ(pile->GetUnitPositionFor(*Unit(first + 1))->Position.position.x, 0.5F);
        const engine::RoutineHandle running = executor->Execute(move);
        ASSERT_TRUE(StepUntilLanded());
        Step();
        EXPECT_EQ(running->Failed(), moveFails);
        EXPECT_EQ(Logged::Take("A reference that is needed has not been set."), moveFails ? 1 : 0);
        if (moveFails) {
            // The piece the move was to carry shows in the pile, at a place of its own beside the other two.
            EXPECT_THAT(pile->Views(), ::testing::ElementsAre(Unit(first), Unit(first + 1), Unit(first + 2)));
            // Now the piece stays for good, so the pile is laid out for three and the cards stand
            // at -1, 0 and 1.
            for (int k = 0; k < 3; ++k) EXPECT_EQ(X(pile->Views()[k]), static_cast<float>(k - 1)) << k;
        } else {
            EXPECT_THAT(other->Views(), ::testing::ElementsAre(Unit(first + 2)));
            EXPECT_EQ(X(Unit(first)), -0.5F);
            EXPECT_EQ(X(Unit(first + 1)), 0.5F);
        }
        ExpectSettled(*pile);
        ExpectSettled(*other);
    }
}

TEST_F(MovesTest, AMoveWhoseStartOrDestinationIsMissingOrGoesFailsAndLeavesItsUnitsToTheirContainers) {
    // The first two are missing from the beginning. The others are destroyed while the move runs:
    // the destination between the first and the second unit, the start once both have set off.
    enum class Lacks { Start, Destination, DestinationMidMove, StartAfterLastUnit };
    int number = 0;
    for (const Lacks lacks : {Lacks::Start, Lacks::Destination, Lacks::DestinationMidMove, Lacks::StartAfterLastUnit}) {
        const auto name = static_cast<int>(lacks);
        number += 10;
        const auto from = Pile(number, 2, number * 10);
        const auto to = Pile(number + 1, 0, 0);
        const int first = number * 10;
        const auto move = Move(from, to, {first, first + 1});
        // The stagger opens a gap in time between the two units, in which a pile can be destroyed
        // while the move is still at work.
        paths->stagger = lacks == Lacks::DestinationMidMove || lacks == Lacks::StartAfterLastUnit ? 0.1F : 0;
        if (lacks == Lacks::Start) move->Context()->start = nullptr;
        if (lacks == Lacks::Destination) move->Context()->dest = nullptr;
        const engine::RoutineHandle running = executor->Execute(move);
        if (lacks == Lacks::DestinationMidMove) {
            // Waits until the first unit flies; the second is still held back by the stagger when
            // the destination goes.
            ASSERT_TRUE(StepUntil([&] { return Unit(first)->CurrentPosition()->MoveLayer == MoveLayers::Moving; }, 1));
            engine::Destroy(Ref<engine::Object>(&to->sceneObject()));
        }
        if (lacks == Lacks::StartAfterLastUnit) {
            ASSERT_TRUE(
                StepUntil([&] { return Unit(first + 1)->CurrentPosition()->MoveLayer == MoveLayers::Moving; }, 1));
            engine::Destroy(Ref<engine::Object>(&from->sceneObject()));
        }
        // Longer than the stagger of 0.1 seconds, so a move that waited for its second unit has
        // gone on and met the destroyed pile.
        StepFor(0.2F);
        ASSERT_TRUE(move->HasEnded()) << name;
        EXPECT_TRUE(running->Failed()) << name;
        const bool destroyed = lacks == Lacks::DestinationMidMove || lacks == Lacks::StartAfterLastUnit;
        // A reference that was never set and one whose object was destroyed give different errors,
        // and each is logged once.
        EXPECT_EQ(Logged::Take(destroyed ? "The object has been destroyed but is still being used."
                                         : "A reference that is needed has not been set."),
                  1)
            << name;
        ASSERT_TRUE(StepUntilLanded()) << name;
        Step();
        if (lacks == Lacks::StartAfterLastUnit) {
            // Both units had set off; they land in the destination.
            EXPECT_THAT(to->Views(), ::testing::ElementsAre(Unit(first), Unit(first + 1))) << name;
            ExpectSettled(*to);
        } else {
            // The unit that had not set off stays in its start, shown at its container's request.
            EXPECT_TRUE(from->Views().size() == 1 || lacks != Lacks::DestinationMidMove) << name;
            EXPECT_EQ(from->Views().back(), Unit(first + 1)) << name;
            ExpectSettled(*from);
        }
        EXPECT_TRUE(ViewManager::IsStill()) << name;
    }
    paths->stagger = 0;
}

TEST_F(MovesTest, AnExplicitMoveSharesOneRequestAndGivesItBackOnce) {
    const auto from = Pile(1, 2, 10);
    const auto to = Pile(2, 0, 20);
    // Counted after the piles took their requests and before the caller borrows one, so a correct
    // move ends at the same number.
    const int free = FreePositions();
    auto context = std::make_shared<MoveContext>();
    context->start = from;
    context->dest = to;
    context->AddView(0, Unit(10));
    context->AddView(1, Unit(11));
    // The caller borrows this request and passes it to the command, which has to give it back once
    // even though two units travel to it.
    const auto request = pools->Positions().Get();
    request->Position = {{5, 5, 0}, Vector3(1), {}};
    request->MoveLayer = MoveLayers::Moving;
    const auto move = std::make_shared<EntityExplicitMovedCommand>(context, request);
    executor->Execute(move);
    ASSERT_TRUE(StepUntilLanded());
    Step();
    EXPECT_EQ(Unit(10)->transform().LocalPosition(), Vector3(5, 5, 0));
    // Both units stand on the same spot, as they share one target and not a slot each. They keep
    // it after the move, while the views are listed in slot order.
    EXPECT_EQ(Unit(11)->transform().LocalPosition(), Vector3(5, 5, 0));
    EXPECT_THAT(to->Views(), ::testing::ElementsAre(Unit(10), Unit(11)));
    // The caller's request came back once; the start's requests moved to the destination.
    EXPECT_EQ(FreePositions(), free);
    ExpectSettled(*to);

    // Without a request there is no target: the move fails and its units stay where they are.
    const auto back = std::make_shared<MoveContext>();
    back->start = to;
    back->dest = from;
    back->AddView(0, Unit(10));
    // The context is complete, so the missing request alone makes this move fail, before any unit
    // is handed over.
    EXPECT_FALSE(RunToEnd(std::make_shared<EntityExplicitMovedCommand>(back, nullptr)));
    EXPECT_EQ(Logged::Take("An explicit move needs the request that its units travel to."), 1);
    EXPECT_THAT(to->Views(), ::testing::ElementsAre(Unit(10), Unit(11)));
    ExpectSettled(*to);
}

TEST_F(MovesTest, APathCopyDestroyedInFlightCountsAsArrivedAndGivesItsRequestBack) {
    const auto from = Pile(1, 1, 10);
    const auto to = Pile(2, 0, 20);
    const auto move = Move(from, to, {10});
    executor->Execute(move);
    Step();
    const auto flying = Scenes::FindComponents<StraightPath>();
    ASSERT_EQ(flying.size(), 1U);
    // Destroys the copy that carries the unit, not the unit. It will not report its end any more,
    // so its loss has to count as the arrival.
    engine::Destroy(Ref<engine::Object>(&flying[0]->sceneObject()));
    ASSERT_TRUE(StepUntil([&] { return move->HasEnded(); }, 1));
    EXPECT_TRUE(ViewManager::IsStill());
    // The unit is shown by the destination's request, and the one it travelled on is no longer
    // among its positions.
    ExpectSettled(*to);
}

TEST_F(MovesTest, APreviewFliesCopiesHidesTheDestinationForAWhileAndLeavesNothingBehind) {
    const auto from = Pile(1, 3, 10);
    const auto to = Pile(2, 1, 20);
    to->data->SetEntityName("Discard");
    const int free = FreePositions();
    PathPreviewContext preview;
    preview.destinationPath = "Discard";
    preview.startView = from;
    // The pile has three children, so 0 and 2 are valid. The others are -1, below the range, 3,
    // the first index past the end, and 7.
    preview.childIndices = {0, -1, 2, 3, 7};
    preview.postDelay = 0.5F;
    preview.hidePile = true;
    const auto command = std::make_shared<PathPreviewMoveCommand>(preview);
    executor->Execute(command);
    // An index below the first child is out of range as well, not a child read before the list.
    EXPECT_EQ(Logged::Take("Data for index -1 is out of range!") + Logged::Take("Data for index 3 is out of range!") +
                  Logged::Take("Data for index 7 is out of range!"),
              3);
    EXPECT_EQ(Scenes::FindComponents<StraightPath>().size(), 2U) << "one copy each of children 0 and 2";
    Step();
    // Hiding the pile means hiding the views in it, here its single card.
    EXPECT_FALSE(Unit(20)->sceneObject().ActiveSelf());
    EXPECT_EQ(from->ViewCount(), 3);
    // The flag has to be set again after the copies were made, or later views of this pile would
    // be affected by the preview.
    EXPECT_TRUE(from->register_);
    EXPECT_EQ(views->ViewFor(Id(10)), Unit(10)) << "the copies are not registered";
    ASSERT_TRUE(StepUntilLanded());
    // The copies have landed, but the delay of 0.5 seconds keeps the command running and the pile
    // hidden.
    EXPECT_FALSE(command->HasEnded());
    ASSERT_TRUE(StepUntil([&] { return command->HasEnded(); }, 1));
    Step();
    EXPECT_TRUE(Unit(20)->sceneObject().ActiveSelf());
    EXPECT_EQ(to->ViewCount(), 1);
    // The copies used requests of their own, and each has gone back by now.
    EXPECT_EQ(FreePositions(), free);
    ExpectSettled(*from);
    ExpectSettled(*to);

    // A data source that names no pile previews nothing.
    preview.dataSourcePath = "Nowhere";
    const auto nothing = std::make_shared<PathPreviewMoveCommand>(preview);
    executor->Execute(nothing);
    // It ends within `Execute` and without an error, so an unknown source differs from an unknown
    // destination, which fails below.
    EXPECT_TRUE(nothing->HasEnded());

    // A start view is needed unless a data source is given; and even then the copies start from it.
    preview.dataSourcePath.clear();
    preview.startView = nullptr;
    for (const bool withSource : {false, true}) {
        preview.dataSource = withSource ? from->data : nullptr;
        EXPECT_FALSE(RunToEnd(std::make_shared<PathPreviewMoveCommand>(preview))) << withSource;
        EXPECT_EQ(Logged::Take("A reference that is needed has not been set."), 1) << withSource;
    }
    preview.startView = from;
    preview.dataSource = nullptr;

    // A destination path that names no pile fails with the mirror's error.
    preview.destinationPath = "Nowhere";
    EXPECT_FALSE(RunToEnd(std::make_shared<PathPreviewMoveCommand>(preview)));
    EXPECT_EQ(Logged::Take("Couldn't find a playmat pile named Nowhere"), 1);

    // A destination pile without a view fails the preview with the view manager's error, before any copy is made.
    AddEntity(30)->SetEntityName("Exile");
    preview.dataSourcePath.clear();
    preview.destinationPath = "Exile";
    EXPECT_FALSE(RunToEnd(std::make_shared<PathPreviewMoveCommand>(preview)));
    EXPECT_EQ(Logged::Take("View Not Found For "), 1);
    // The failure came before or after no change to the flag: the start pile must still register
    // its views.
    EXPECT_TRUE(from->register_);
}

TEST_F(MovesTest, WaitingForSignalsEndsOnceEachCameOrTheViewIsDespawned) {
    const auto pile = Pile(1, 2, 10);
    for (const bool despawn : {false, true}) {
        // Each round takes a unit of its own, because the second one despawns its unit.
        const auto unit = Unit(despawn ? 11 : 10);
        const auto wait =
            std::make_shared<WaitForSignals>(unit, std::vector<std::string>{ZindleView::In, ZindleView::Unblock});
        executor->Execute(wait);
        Step();
        unit->AnimationSignal(ZindleView::In);
        Step(2);
        // One of the two signals has come, and the wait needs both, so it must outlast these
        // frames.
        EXPECT_FALSE(wait->HasEnded());
        if (despawn) {
            // Despawning stands in for the signal that is still outstanding and ends the wait as a
            // success of its own.
            unit->UnparentAndDespawn();
        } else {
            unit->AnimationSignal(ZindleView::Unblock);
        }
        ASSERT_TRUE(StepUntil([&] { return wait->HasEnded(); }, 1)) << despawn;
    }
    // Without a view there is nothing to wait on.
    EXPECT_FALSE(RunToEnd(std::make_shared<WaitForSignals>(nullptr, std::vector<std::string>{ZindleView::In})));
    EXPECT_EQ(Logged::Take("A reference that is needed has not been set."), 1);
}

}  // namespace
}  // namespace kvr::boardview
