/*
 * Feeds mouse, finger and wheel input to the playmat's pointer controller on a dealt board and
 * checks which gesture comes of it. The outcome is read from the controller, the piece monitor,
 * the camera and the sounds played. Pieces take part in clicks and drags once their ids have been
 * enabled or a handler sits on them. A drop stays recorded until it is cleared or answered, and
 * until then further presses reach no piece. Events sent with Input::Submit wait for the next
 * step, which lets a test pack several into one frame.
 */
#include <gmock/gmock.h>

#include "engine/device/screen.h"
#include "engine/time/time.h"
#include "playmat/camera/environment_camera.h"
#include "support/playmat/board_test.h"
#include "support/playmat/selection_stand_in.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using namespace kvr::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Gesture = WuxClickAndDrag::Gesture;

/// Writes down what the controller asks of it, and takes what it is told to.
class RecordingHandler final : public IWuxInputHandler, public IWuxDragHandler {
public:
    // The log is held by reference and may be shared, so its entries show the order of calls
    // across several handlers. It must outlive them.
    RecordingHandler(std::string name, int priority, std::vector<std::string>& log)
        : name(std::move(name)), priority(priority), log(log) {}

    int Priority() const override { return priority; }
    bool HandlePress(const Ref<Component>& /*view*/) override { return note("press", takesPress); }
    void HandleUp() override { note("up", false); }
    bool HandleDrag(const Ref<Component>& /*view*/) override { return note("drag", takesDrag); }
    bool HandleEnvironmentDrag(const Ref<Transform>& /*hit*/) override { return note("table", false); }
    // Start and move leave no entry, so the expected log does not depend on how many frames a drag
    // lasts.
    void StartDrag(Vector2 /*pressPos*/) override {}
    void OnDrag(Vector2 /*pressPos*/) override {}
    void EndDrag() override { note("end", false); }

    bool takesPress = false;
    bool takesDrag = false;

private:
    // Writes the entry whether or not the handler takes the input, so the log shows who was asked,
    // not just who accepted.
    bool note(const std::string& what, bool taken) {
        log.push_back(name + " " + what);
        return taken;
    }

    std::string name;
    int priority;
    std::vector<std::string>& log;
};

class PointerTest : public PlaymatBoardTest {
protected:
    // The list covers the whole test and is not emptied by reading: after a drag and a drop it
    // holds both sounds, in order.
    std::vector<std::string> Played() const { return device->speakers.Played(); }

    /// A handler on the piece's own object, as a tutorial step puts it there.
    Ref<ClickAndDragInputHandler> handlerOn(int number, bool blocker = false) {
        const auto handler = Piece(number)->sceneObject().AddComponent<ClickAndDragInputHandler>();
        handler->isBlocker = blocker;
        handler->OnClick().Add(handler.Get(), [this](data::EntityPtr entity) { raised.push_back(entity); });
        return handler;
    }
    // Call this before DealBoard, as the tests do, so that the board comes up on a touch platform.
    // A density of 0 makes the controller use its fallback.
    void useTouch() {
        device->profile.platform = RuntimePlatform::Android;
        device->display.dpi = 0;
    }
    // Presses at the first point and moves in even steps, without letting go, so that a test can
    // look at the drag under way and choose when to release. From (0, 0) to (80, 0) in 8 frames
    // the pointer stops at 10, 20 and so on up to 80.
    void drag(Vector2 from, Vector2 to, int frames = 8) {
        user.MoveMouse(from);
        user.MouseDown();
        for (int frame = 1; frame <= frames; ++frame) user.MoveMouse(Lerp(from, to, float(frame) / float(frames)));
    }
    std::shared_ptr<std::vector<core::EntityID>> targets(std::vector<core::EntityID> ids) {
        return std::make_shared<std::vector<core::EntityID>>(std::move(ids));
    }

    // Entities passed on by the handlers from handlerOn, in the order of the clicks.
    std::vector<data::EntityPtr> raised;
};

TEST_F(PointerTest, AClickOnAClickablePieceSoundsAndBecomesTheDropTargetAndAnotherRaisesItsHandler) {
    DealBoard();
    handlerOn(10);
    pointer->EnableClick(std::vector{Id(11)});
    user.Click(ScreenPointOf(11));
    Step();
    EXPECT_EQ(pointer->LastClicked(), Piece(11)->data);
    EXPECT_EQ(monitor->DropTarget(), Id(11));
    EXPECT_THAT(Played(), ElementsAre(HasSubstr("tap")));

    // Piece 10 is not on the click list and is reached through its own handler alone. That route
    // leaves LastClicked and the drop target on piece 11.
    user.Click(ScreenPointOf(10));
    Step();
    EXPECT_EQ(pointer->LastClicked(), Piece(11)->data);
    EXPECT_EQ(monitor->DropTarget(), Id(11));
    EXPECT_THAT(raised, ElementsAre(Piece(10)->data));
}

TEST_F(PointerTest, TheScenesWiringOfAHandlersClickRunsOnAClick) {
    DealBoard();
    // The click's wiring is data: a method, the object to call it on and the argument. Marker
    // starts active, so finding it inactive shows that SetActive(false) ran.
    const Ref<SceneObject> tap = Build(R"({"name": "Tap", "BoxCollider": {"size": [500, 700, 16], "center": [0, 0, -4]},
        "ClickAndDragInputHandler": {"onClick": {"call": "SetActive", "on": "Marker", "with": false}},
        "children": [{"name": "Marker"}]})",
                                       Piece(10)->transform().Find("Body"));
    Step();
    user.Click(ScreenPointOf(10));
    Step();
    EXPECT_FALSE(tap->transform().Find("Marker")->sceneObject().ActiveSelf());
}

TEST_F(PointerTest, AClickWhosePressAndReleaseFallInOneFrameIsAClickStill) {
    DealBoard();
    handlerOn(10);
    pointer->EnableClick(std::vector{Id(11)});
    // A quick tap on a slow frame: both reach the same frame.
    const auto quickClick = [this](Vector2 at) {
        // The cursor is moved beforehand, so only the press and the release share the step below.
        // Code that looked just at whether the button is down at the end of a frame would miss
        // this click.
        user.MoveMouse(at);
        Input::Submit(input_event::MouseButton{0, true});
        Input::Submit(input_event::MouseButton{0, false});
        Step();
    };
    quickClick(ScreenPointOf(11));
    Step();
    EXPECT_EQ(pointer->LastClicked(), Piece(11)->data);
    EXPECT_EQ(monitor->DropTarget(), Id(11));
    EXPECT_THAT(Played(), ElementsAre(HasSubstr("tap")));

    quickClick(ScreenPointOf(10));
    Step();
    EXPECT_THAT(raised, ElementsAre(Piece(10)->data));
}

TEST_F(PointerTest, APressThatBecomesADragAndEndsInOneFrameClicksAPieceThatCantBeDragged) {
    DealBoard();
    // The piece is enabled for clicks but not for drags. The 80-pixel move therefore has nothing
    // to drag, and the release still counts as a click on the piece that was pressed.
    pointer->EnableClick(std::vector{Id(11)});
    user.MoveMouse(ScreenPointOf(11));
    Input::Submit(input_event::MouseButton{0, true});
    user.MoveMouse(ScreenPointOf(11) + Vector2(80, 0));
    Input::Submit(input_event::MouseButton{0, false});
    Step(2);
    EXPECT_EQ(pointer->LastClicked(), Piece(11)->data);
    EXPECT_EQ(monitor->DropTarget(), Id(11));
}

TEST_F(PointerTest, ABlockerInFrontStopsTheClickAndTheEnvironmentDrag) {
    DealBoard();
    pointer->EnableClick(std::vector{Id(11)});
    // The blocker has a wide collider between the camera and the pieces, and carries a handler
    // whose only job is to swallow what hits it.
    const auto blocker = Build(R"({"name": "Blocker", "Transform": {"position": [0, 400, -380]},
        "BoxCollider": {"size": [2000, 10, 1200]}, "ClickAndDragInputHandler": {"isBlocker": true}})");
    Step();
    user.Click(ScreenPointOf(11));
    Step();
    EXPECT_FALSE(pointer->LastClicked());
    EXPECT_FALSE(monitor->DropTarget());

    const Vector3 camera = Camera::Main()->transform().Position();
    drag(ScreenPointOf(10) + Vector2(0, 60), ScreenPointOf(10) + Vector2(300, 60));
    // The movement is still recognised as a drag, but nobody is given it, so the camera must stay
    // exactly where it was.
    EXPECT_EQ(pointer->CurrentGesture(), Gesture::Dragging);
    EXPECT_FALSE(pointer->DragIsHandled());
    user.MouseUp();
    Step(3);
    EXPECT_EQ(Camera::Main()->transform().Position(), camera);
}

TEST_F(PointerTest, ATouchHeldStillOnAPieceHoldsItAndOneThatMovesFirstDrags) {
    useTouch();
    DealBoard();
    EXPECT_TRUE(pointer->TouchDevice());
    const Vector2 at = ScreenPointOf(12);
    user.Finger(0, TouchPhase::Began, at);
    // The hold begins somewhere between 0.45 and 0.55 of resting, so the first check comes just
    // before it and the next just after.
    StepFor(0.45F);
    EXPECT_EQ(pointer->CurrentGesture(), Gesture::None);
    // This shift is about 19.2 pixels long, the root of 15 squared plus 12 squared, and so stays
    // under the drag distance that the 21-pixel move below crosses.
    user.Finger(0, TouchPhase::Moved, at + Vector2(15, 12));
    StepFor(0.1F);
    EXPECT_EQ(pointer->CurrentGesture(), Gesture::TapAndHold);
    EXPECT_EQ(pointer->TapAndHolding(), Piece(12)->data);
    user.Finger(0, TouchPhase::Ended, at);
    Step(2);
    EXPECT_EQ(pointer->CurrentGesture(), Gesture::None);

    // 21 pixels at the fallback density of 200 dpi is a drag.
    user.Finger(0, TouchPhase::Began, at);
    user.Finger(0, TouchPhase::Moved, at + Vector2(21, 0));
    // Waits longer than a hold takes, to show that a finger that has begun to drag does not turn
    // into a hold.
    StepFor(0.6F);
    EXPECT_EQ(pointer->CurrentGesture(), Gesture::Dragging);
    user.Finger(0, TouchPhase::Ended, at);
}

TEST_F(PointerTest, AHeldMousePressNeverHoldsButARestingCursorDoes) {
    DealBoard();
    EXPECT_FALSE(pointer->TouchDevice());
    user.MoveMouse(ScreenPointOf(10));
    user.MouseDown();
    // A hover would have set in well within this time, so the pressed button is what keeps the
    // gesture at None.
    StepFor(1);
    EXPECT_EQ(pointer->CurrentGesture(), Gesture::None);
    user.MouseUp();
    Step();
    user.MoveMouse(ScreenPointOf(11));
    // Half of the wait leaves the hover still pending and the second half completes it, 0.6 in
    // all.
    StepFor(0.3F);
    EXPECT_FALSE(pointer->TapAndHolding());
    StepFor(0.3F);
    EXPECT_EQ(pointer->CurrentGesture(), Gesture::TapAndHold);
    EXPECT_EQ(pointer->TapAndHolding(), Piece(11)->data);

    // Leaving the piece ends the hover.
    user.MoveMouse(BareTable());
    Step(3);
    EXPECT_EQ(pointer->CurrentGesture(), Gesture::None);
    EXPECT_FALSE(pointer->TapAndHolding());
}

TEST_F(PointerTest, SwitchingHoverOffEndsAHoverAndARestingCursorThenHoldsNothing) {
    DealBoard();
    // Once the camera has come to rest, which holds hovering off.
    StepFor(2);
    user.MoveMouse(ScreenPointOf(11));
    StepFor(0.6F);
    ASSERT_EQ(pointer->CurrentGesture(), Gesture::TapAndHold);
    pointer->SetHoverEnabled(false);
    // Read without a step in between: switching hover off has to end the gesture within the call.
    EXPECT_EQ(pointer->CurrentGesture(), Gesture::None);
    user.MoveMouse(ScreenPointOf(12));
    StepFor(1);
    EXPECT_EQ(pointer->CurrentGesture(), Gesture::None);
    EXPECT_NE(pointer->TapAndHolding(), Piece(12)->data);

    // Switched on again, the cursor that comes to rest holds the piece under it.
    pointer->SetHoverEnabled(true);
    // The cursor already rests on piece 12, so it is nudged by 2 pixels; a hover needs a movement
    // before it starts waiting again.
    user.MoveMouse(ScreenPointOf(12) + Vector2(2, 0));
    StepFor(0.6F);
    EXPECT_EQ(pointer->CurrentGesture(), Gesture::TapAndHold);
    EXPECT_EQ(pointer->TapAndHolding(), Piece(12)->data);
}

TEST_F(PointerTest, ADraggedPieceFollowsThePointerOnTheDragPlaneAndCommitsOverAValidTarget) {
    DealBoard();
    pointer->EnableClickAndDrag(std::vector{Id(10)});
    monitor->SetValidTargets(targets({Id(31)}));
    const Vector2 target = ScreenPointOf(31);
    drag(ScreenPointOf(10), target, 10);
    Step();
    ASSERT_EQ(pointer->Dragging(), Piece(10)->data);
    EXPECT_EQ(monitor->ActivePiece(), Piece(10));
    // The controller picks the piece up under its own lock id, so other input routes cannot change
    // the target during the drag.
    EXPECT_EQ(monitor->InputLockId(), "WuxClickAndDrag");
    EXPECT_EQ(monitor->DropTarget(), Id(31));
    // On the plane through the drag container, lifted towards the camera by the plane offset.
    const Vector3 piece = Piece(10)->transform().Position();
    const Ray ray = Camera::Main()->ScreenPointToRay(target);
    // Solves for the distance at which the ray reaches height 12, where the drag plane lies. With
    // a camera at height 812 and a downward slope of 0.8 per unit this gives -800 / -0.8 = 1000,
    // and the piece is expected 40 nearer, at 960.
    const float along = (12 - ray.origin.y) / ray.direction.y;
    EXPECT_NEAR(Distance(piece, ray.GetPoint(along - 40)), 0, 0.5F);
    EXPECT_THAT(Played(), ElementsAre(HasSubstr("card_slide")));

    user.MouseUp();
    Step(2);
    EXPECT_FALSE(pointer->Dragging());
    EXPECT_EQ(pointer->Dropped(), Piece(10)->data);
    EXPECT_EQ(monitor->CommittedPiece(), Piece(10));
    EXPECT_EQ(monitor->DropTarget(), Id(31));
    EXPECT_THAT(Played(), ElementsAre(HasSubstr("card_slide"), HasSubstr("card_land")));
    // The piece stays where it was let go until the move that answers the drop.
    EXPECT_EQ(Piece(10)->transform().Position(), piece);
}

// A hand that moves on and lets go within one slow frame lets go where it ended, both ways.
TEST_F(PointerTest, ADropWhoseLastMoveAndReleaseFallInOneFrameLandsWhereThePointerWasLetGo) {
    DealBoard();
    pointer->EnableClickAndDrag(std::vector{Id(10)});
    monitor->SetValidTargets(targets({Id(31)}));
    drag(ScreenPointOf(10), BareTable());
    Step();
    ASSERT_EQ(pointer->Dragging(), Piece(10)->data);
    EXPECT_FALSE(monitor->DropTarget());
    // No frame passes between the last move and the release, so the frame before still knew only
    // the bare table. The drop has to be judged at the final position and the piece has to be
    // moved there too.
    Input::Submit(input_event::MouseMoved{ScreenPointOf(31)});
    Input::Submit(input_event::MouseButton{0, false});
    Step(2);
    EXPECT_EQ(pointer->Dropped(), Piece(10)->data);
    EXPECT_EQ(monitor->DropTarget(), Id(31));
    const Ray ray = Camera::Main()->ScreenPointToRay(ScreenPointOf(31));
    const float along = (12 - ray.origin.y) / ray.direction.y;
    EXPECT_NEAR(Distance(Piece(10)->transform().Position(), ray.GetPoint(along - 40)), 0, 0.5F);

    // The monitor and the controller each keep their own record of the finished drop. Both are
    // reset here, since a drop left standing would keep the next press from reaching a piece.
    monitor->Clear();
    pointer->ClearDropped();
    pointer->ClearDragging();
    Step(2);
    drag(ScreenPointOf(10), ScreenPointOf(31));
    Step();
    ASSERT_EQ(monitor->DropTarget(), Id(31));
    // The reverse case: the target found in the frame before must be dropped again, as the pointer
    // ends over bare table.
    Input::Submit(input_event::MouseMoved{BareTable()});
    Input::Submit(input_event::MouseButton{0, false});
    Step(2);
    EXPECT_EQ(pointer->Dropped(), Piece(10)->data);
    EXPECT_FALSE(monitor->DropTarget());
}

TEST_F(PointerTest, ADropOverNoValidTargetSetsNoneAndAServerMoveTakesThePieceBack) {
    DealBoard();
    pointer->clearDragViewWhenDragCompleted = true;
    pointer->EnableClickAndDrag(std::vector{Id(10)});
    monitor->SetValidTargets(targets({Id(31)}));
    drag(ScreenPointOf(10), BareTable());
    user.MouseUp();
    Step(2);
    EXPECT_FALSE(monitor->DropTarget());
    // The piece is committed even without a target, so code that reads the commit must check the
    // target separately.
    EXPECT_EQ(monitor->CommittedPiece(), Piece(10));

    // Plays the part of a server move: a position in the Moving layer, 5 units along the hand's
    // own x axis. It must win over the drag position still on the piece, and the drag view must be
    // gone afterwards.
    const auto back = std::make_shared<ui::UnitPosition>();
    back->Init(hand.Get(), core::LocalTransform({5, 0, 0}, Vector3(1), {}), hand->transform(),
               boardview::MoveLayers::Moving, true);
    Piece(10)->AddPosition(back);
    Step(2);
    EXPECT_EQ(Piece(10)->CurrentPosition(), back);
    EXPECT_EQ(Piece(10)->transform().LocalPosition(), Vector3(5, 0, 0));
    EXPECT_FALSE(pointer->DragView());
}

TEST_F(PointerTest, ANewDragTakesTheDragPositionOffThePieceDroppedBefore) {
    DealBoard();
    // With this off, the drag position outlives the drop and stays on piece 10. It is then up to
    // the next drag to remove it.
    pointer->clearDragViewWhenDragCompleted = false;
    pointer->EnableClickAndDrag(std::vector{Id(10), Id(11)});
    drag(ScreenPointOf(10), BareTable());
    user.MouseUp();
    Step(2);
    ASSERT_EQ(pointer->Dropped(), Piece(10)->data);
    const Vector3 droppedAt = Piece(10)->transform().Position();
    pointer->ClearDropped();
    drag(ScreenPointOf(11), ScreenPointOf(31));
    Step();
    ASSERT_EQ(pointer->Dragging(), Piece(11)->data);
    EXPECT_NE(Piece(10)->CurrentPosition()->MoveLayer, boardview::MoveLayers::ClickAndDrag);
    // Had piece 10 kept the drag position, it would follow the pointer along with piece 11 and the
    // two would lie together. The next check rules out that it merely stayed where it was dropped.
    EXPECT_GT(Distance(Piece(10)->transform().Position(), Piece(11)->transform().Position()), 50);
    EXPECT_GT(Distance(Piece(10)->transform().Position(), droppedAt), 50);
    user.MouseUp();
}

TEST_F(PointerTest, DisablingSelectionsEndsTheDragAtOnce) {
    DealBoard();
    pointer->EnableClickAndDrag(std::vector{Id(11)});
    const Vector3 resting = Piece(11)->transform().Position();
    drag(ScreenPointOf(11), BareTable());
    ASSERT_TRUE(pointer->Dragging());
    pointer->SetDisableSelections(true);
    // The state is checked before any step, since the call itself must end the drag. Only the
    // piece's return to its place is given frames.
    EXPECT_EQ(pointer->CurrentGesture(), Gesture::None);
    EXPECT_FALSE(pointer->Dragging());
    EXPECT_FALSE(pointer->DragView());
    Step(2);
    EXPECT_EQ(Piece(11)->transform().Position(), resting);
    // The button was still down when the drag was cut off, and its late release must not be taken
    // for a drop.
    user.MouseUp();
    Step(2);
    EXPECT_FALSE(pointer->Dropped());
}

TEST_F(PointerTest, ADragOnTheTableOrOnAPieceThatMayNotMovePansTheCamera) {
    DealBoard();
    const auto camera = At<EnvironmentCameraManager>("CameraRig");
    // The camera reaches its first pose.
    StepFor(1.1F);
    ASSERT_TRUE(camera->CanDragEnvironment());
    // Tries the empty table and piece 30, which has not been enabled. Pulling 120 pixels to the
    // left must carry the camera to the right in both cases.
    for (const Vector2& from : {BareTable(), ScreenPointOf(30)}) {
        const Vector3 before = Camera::Main()->transform().Position();
        drag(from, from + Vector2(-120, 0));
        EXPECT_TRUE(pointer->DragIsHandled());
        EXPECT_FALSE(pointer->Dragging());
        user.MouseUp();
        StepFor(1);
        EXPECT_GT(Camera::Main()->transform().Position().x, before.x + 20);
    }
}

TEST_F(PointerTest, AFingerDragBegunOnAPanelOverTheTableLeavesTheCamera) {
    useTouch();
    DealBoard();
    StepFor(1.1F);
    // Pans with one finger and returns whether the drag was handled in any frame and how far the
    // camera travelled. The flag is gathered along the way, before the finger lifts and the drag
    // is over.
    const auto fingerDrag = [this] {
        const Vector3 before = Camera::Main()->transform().Position();
        bool handled = false;
        user.Finger(0, TouchPhase::Began, BareTable());
        for (int step = 1; step <= 8; ++step) {
            user.Finger(0, TouchPhase::Moved, BareTable() + Vector2(-15.0F * float(step), 0));
            handled = handled || pointer->DragIsHandled();
        }
        user.Finger(0, TouchPhase::Ended, BareTable() + Vector2(-120, 0));
        StepFor(1);
        return std::pair{handled, Distance(Camera::Main()->transform().Position(), before)};
    };
    // Anchors from 0 to 1 with no extra size stretch the panel over the whole canvas, so the
    // finger cannot miss it.
    const Ref<SceneObject> canvas = BuildCanvas(
        R"([{"name": "Panel", "RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "Image": {}}])");
    const auto [handledOverPanel, movedOverPanel] = fingerDrag();
    EXPECT_FALSE(handledOverPanel);
    EXPECT_EQ(movedOverPanel, 0);

    // Without the panel the same finger pans.
    Destroy(canvas);
    Step();
    const auto [handled, moved] = fingerDrag();
    EXPECT_TRUE(handled);
    EXPECT_GT(moved, 20);
}

TEST_F(PointerTest, TheWheelZoomsOverTheTableAndNotOverTheInterface) {
    DealBoard();
    const auto camera = At<EnvironmentCameraManager>("CameraRig");
    StepFor(1.1F);
    const float before = camera->GetScrollPercentage();
    user.MoveMouse(BareTable() + Vector2(4, 0));
    user.MoveMouse(BareTable());
    user.Scroll({0, 1});
    StepFor(1);
    const float zoomed = camera->GetScrollPercentage();
    // A lower scroll percentage means a closer view, so zooming in makes the number fall.
    EXPECT_LT(zoomed, before);

    BuildCanvas(R"([{"name": "Panel", "RectTransform": {"anchor": [0, 0], "pivot": [0, 0], "sizeDelta": [400, 400]},
        "Image": {}}])");
    // Puts the cursor over the panel in the bottom left corner. The same turn of the wheel must
    // now leave the zoom where it was, apart from a small tolerance.
    user.MoveMouse({100, 100});
    user.Scroll({0, 1});
    StepFor(1);
    EXPECT_NEAR(camera->GetScrollPercentage(), zoomed, 0.002F);
}

TEST_F(PointerTest, SpreadingTwoFingersZoomsIn) {
    useTouch();
    DealBoard();
    const auto camera = At<EnvironmentCameraManager>("CameraRig");
    StepFor(1.1F);
    const float before = camera->GetScrollPercentage();
    const Vector2 middle = BareTable();
    user.Finger(0, TouchPhase::Began, middle - Vector2(40, 0));
    user.Finger(1, TouchPhase::Began, middle + Vector2(40, 0));
    // The fingers start 80 pixels apart and each moves out by 20 a step, so after six steps they
    // are 2 * 160 = 320 pixels apart.
    for (int step = 1; step <= 6; ++step) {
        user.Finger(0, TouchPhase::Moved, middle - Vector2(40 + 20 * step, 0));
        user.Finger(1, TouchPhase::Moved, middle + Vector2(40 + 20 * step, 0));
    }
    EXPECT_EQ(pointer->CurrentGesture(), Gesture::Pinch);
    EXPECT_LT(camera->GetScrollPercentage(), before);
    user.Finger(0, TouchPhase::Ended, middle);
    user.Finger(1, TouchPhase::Ended, middle);
    Step(2);
    EXPECT_EQ(pointer->CurrentGesture(), Gesture::None);
}

TEST_F(PointerTest, NoPressIsHitTestedUntilTheSelectionHasAnsweredTheDrop) {
    DealBoard();
    const auto selection = Add<SelectionStandIn>();
    Step();
    pointer->EnableClick(std::vector{Id(12)});
    selection->OfferDrag({Id(10)}, {Id(30), Id(31)});
    drag(ScreenPointOf(10), ScreenPointOf(30));
    user.MouseUp();
    Step(2);
    ASSERT_EQ(selection->answers.size(), 1U);
    EXPECT_EQ(selection->answers[0].first, Id(10));
    EXPECT_EQ(selection->answers[0].second, Id(30));
    EXPECT_FALSE(pointer->Dropped());

    // With the drop answered, the next press is a click again.
    user.Click(ScreenPointOf(12));
    Step();
    EXPECT_EQ(pointer->LastClicked(), Piece(12)->data);

    Destroy(selection->sceneObject());
    Step();
    pointer->EnableClickAndDrag(std::vector{Id(11)});
    drag(ScreenPointOf(11), BareTable());
    user.MouseUp();
    Step(2);
    ASSERT_TRUE(pointer->Dropped());
    pointer->DisableClick();
    pointer->EnableClick(std::vector{Id(12)});
    user.Click(ScreenPointOf(12));
    Step();
    // LastClicked named piece 12 earlier in this test. It must have been reset since, and the
    // blocked click must not have set it again.
    EXPECT_FALSE(pointer->LastClicked());
}

TEST_F(PointerTest, TheDropRayIsCastOnceAFrameForTheFirstOffset) {
    DealBoard();
    pointer->EnableClickAndDrag(std::vector{Id(10)});
    drag(ScreenPointOf(10), ScreenPointOf(31));
    // The result is the entity's place among the hits, counted from 0, and -1 stands for not hit.
    EXPECT_GE(pointer->IsDroppedOver(Id(31)), 0);
    const Vector2 dropPoint = pointer->LastRaycastedScreenPoint();
    // The first call in a frame decides where the ray goes; later calls reuse its hits and ignore
    // their own offset. After the step below, the same offset is the first to be asked for and
    // misses the piece.
    EXPECT_EQ(pointer->IsDroppedOver(Id(31), {0.3F, 0}), pointer->IsDroppedOver(Id(31)));
    EXPECT_EQ(pointer->LastRaycastedScreenPoint(), dropPoint);
    EXPECT_EQ(pointer->GetDroppedOver({Id(30), Id(11)}), std::nullopt);
    Step();
    EXPECT_EQ(pointer->IsDroppedOver(Id(31), {0.3F, 0}), -1);
    user.MouseUp();
}

TEST_F(PointerTest, HandlersAreAskedFromTheLowestPriorityUpUntilOneTakesIt) {
    DealBoard();
    std::vector<std::string> log;
    RecordingHandler late("late", 5, log);
    RecordingHandler early("early", 0, log);
    // The handlers are added in the opposite order to their priorities, so the log can match only
    // if the controller sorts them.
    for (RecordingHandler* handler : {&late, &early}) {
        pointer->AddInputHandler(*handler);
        pointer->AddDragHandler(*handler);
    }
    early.takesDrag = true;
    pointer->EnableClickAndDrag(std::vector{Id(10)});
    drag(ScreenPointOf(10), BareTable());
    EXPECT_TRUE(pointer->DragIsHandled());
    EXPECT_FALSE(pointer->Dragging());
    user.MouseUp();
    Step(2);
    // Nobody takes the press, so both are asked. The early handler takes the drag, which keeps it
    // from the late one and from piece 10. The release goes to both, but the end of the drag only
    // to the one that took it.
    EXPECT_THAT(log, ElementsAre("early press", "late press", "early drag", "early up", "late up", "early end"));

    log.clear();
    early.takesPress = true;
    user.Click(BareTable());
    Step();
    EXPECT_THAT(log, ElementsAre("early press", "early up", "late up"));
    // The controller was given references to these local objects, so they are taken out before
    // they go out of scope.
    for (RecordingHandler* handler : {&late, &early}) {
        pointer->RemoveInputHandler(*handler);
        pointer->RemoveDragHandler(*handler);
    }
}

TEST_F(PointerTest, TheDragAngleRunsFromTheDownPointAndTheCursorCountsOnlyOnTheScreen) {
    DealBoard();
    const Vector2 at = BareTable();
    user.MoveMouse(at);
    user.MouseDown();
    // The angle is 0 for a pull straight down, 90 to the left, -90 to the right and 180 straight
    // up.
    for (const auto& [move, degrees] :
         std::vector<std::pair<Vector2, float>>{{{0, -50}, 0}, {{-50, 0}, 90}, {{50, 0}, -90}, {{0, 50}, 180}}) {
        user.MoveMouse(at + move);
        EXPECT_NEAR(pointer->DragAngle(), degrees, 0.01F) << move.x << ", " << move.y;
        EXPECT_TRUE(pointer->InScreenBounds());
    }
    user.MouseUp();
    Step();
    const auto width = static_cast<float>(Screen::Width());
    // The right edge is exclusive: on a screen 1920 pixels wide, x = 1919 is inside and 1920 is
    // outside, while 0 still counts as inside on the left.
    for (const auto& [cursor, inside] : std::vector<std::pair<Vector2, bool>>{
             {{0, 0}, true}, {{width - 1, 10}, true}, {{width, 10}, false}, {{-1, 10}, false}}) {
        user.MoveMouse(cursor);
        EXPECT_EQ(pointer->InScreenBounds(), inside) << cursor.x << ", " << cursor.y;
    }
}

TEST_F(PointerTest, TheWheelEndsAHoverAndIsLeftAloneWhileHoveringIsOff) {
    DealBoard();
    const auto camera = At<EnvironmentCameraManager>("CameraRig");
    StepFor(2);
    user.MoveMouse(ScreenPointOf(11));
    StepFor(0.6F);
    ASSERT_EQ(pointer->CurrentGesture(), Gesture::TapAndHold);
    user.Scroll({0, 1});
    // The wheel ends the hover right away, without a further step.
    EXPECT_EQ(pointer->CurrentGesture(), Gesture::None);
    StepFor(2);

    // Taken after the first zoom has had time to run out, so any later change would have to come
    // from the second turn of the wheel.
    const float zoomed = camera->GetScrollPercentage();
    pointer->SetHoverEnabled(false);
    user.Scroll({0, 1});
    StepFor(1);
    EXPECT_NEAR(camera->GetScrollPercentage(), zoomed, 0.002F);
}

TEST_F(PointerTest, TheDropRayKeepsTheFarthestHitOfAnEntityWithSeveralParts) {
    DealBoard();
    pointer->EnableClickAndDrag(std::vector{Id(10)});
    drag(ScreenPointOf(10), ScreenPointOf(31));
    const int alone = pointer->IsDroppedOver(Id(31));
    ASSERT_GE(alone, 0);
    // The ray's hits are kept for the rest of the frame, so a new frame is needed before the added
    // part can be found.
    Step();
    // A second part of the same piece, under its first.
    const auto part = SceneObject::Create("Underside", Piece(31)->transform());
    part->AddComponent<BoxCollider>()->size = Vector3(20, 1, 20);
    // Lying 4 units lower, the part is met later on the ray than the piece's first collider. The
    // entity then has two hits, and the larger index must be the one reported.
    part->transform().SetLocalPosition({0, -4, 0});
    Step();
    EXPECT_GT(pointer->IsDroppedOver(Id(31)), alone);
    user.MouseUp();
}

TEST_F(PointerTest, ADraggedPieceLiesTurnedAndSizedLikeTheDragPlaneAndShiftedByTheDragOffset) {
    DealBoard();
    const Ref<Transform> plane = At<Transform>("DragPlane");
    // Turning the plane about the vertical axis leaves its height at 12, so the ray formula
    // further down still holds.
    plane->SetRotation(AngleAxis(30, {0, 1, 0}) * plane->Rotation());
    plane->SetLocalScale(Vector3(1.5F));
    pointer->DragOffset = {0, 4, 0};
    pointer->EnableClickAndDrag(std::vector{Id(10)});
    drag(ScreenPointOf(10), BareTable());
    Step();
    const Ref<Transform> piece = Piece(10)->transform();
    EXPECT_LT(Angle(piece->Rotation(), plane->Rotation()), 0.5F);
    EXPECT_NEAR(Distance(piece->LossyScale(), Vector3(1.5F)), 0, 0.01F);
    const Ray ray = Camera::Main()->ScreenPointToRay(BareTable());
    const Vector3 onPlane = ray.GetPoint((12 - ray.origin.y) / ray.direction.y - 40);
    const Ref<Transform> parent = piece->Parent();
    // The offset is added in the parent's local space, so the parent's scale applies to it: under
    // a parent scaled by 1.5, the 4 units become 6 in the world.
    EXPECT_NEAR(
        Distance(piece->Position(), parent->TransformPoint(parent->InverseTransformPoint(onPlane) + Vector3(0, 4, 0))),
        0, 0.5F);
    user.MouseUp();
}

TEST_F(PointerTest, AHoverThatFindsNothingWaitsForTheCursorToMoveAndAPressEndsAHoverAndClicks) {
    DealBoard();
    StepFor(2);
    pointer->EnableClick(std::vector{Id(11)});
    const Ref<BoxCollider> collider = Piece(11)->sceneObject().GetComponentInChildren<BoxCollider>();
    // Without its collider the piece cannot be hit, so the cursor comes to rest over it and the
    // hover finds nothing.
    collider->SetEnabled(false);
    user.MoveMouse(ScreenPointOf(11));
    StepFor(0.6F);
    EXPECT_EQ(pointer->CurrentGesture(), Gesture::None);
    // The piece comes back under a cursor that has not moved since.
    collider->SetEnabled(true);
    // Long enough for a new hover, which must not start: an attempt that found nothing is not
    // repeated while the cursor stays put.
    StepFor(1);
    EXPECT_FALSE(pointer->TapAndHolding());
    user.MoveMouse(ScreenPointOf(11) + Vector2(2, 0));
    StepFor(0.6F);
    ASSERT_EQ(pointer->CurrentGesture(), Gesture::TapAndHold);

    // Clicks at the very point where the cursor is hovering, so the press has to end the hover and
    // still count as the start of a click.
    user.Click(ScreenPointOf(11) + Vector2(2, 0));
    Step();
    EXPECT_EQ(pointer->LastClicked(), Piece(11)->data);
}

}  // namespace
}  // namespace kvr::playmat
