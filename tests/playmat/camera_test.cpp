/*
 * Drives the camera manager of a loaded scene through drags, keys, scrolling, cuts and timed
 * moves, and checks where the camera ends and who hears of it. Most checks compare the camera with
 * a named pose or with the table point its rays hit. The camera starts in the free environment,
 * whose pose "EnvDrag" follows the player's input, while poses such as "Seat0" or "Market" are
 * fixed. The last part sends server messages through the camera effect command, which turns an id
 * and a seat into the key of a pose.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>

#include "commands/runners/command_util.h"
#include "data/updates/update_manager.h"
#include "engine/assets/scenes.h"
#include "engine/types/type_registry.h"
#include "match/commands/message_commands.h"
#include "match/entities/entities_provider.h"
#include "net/json/type_scan.h"
#include "playmat/camera/camera_transition_effect_command.h"
#include "playmat/camera/environment_camera.h"
#include "support/logged.h"
#include "support/playmat/playmat_test.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using namespace kvr::testing;
using ::testing::FloatNear;

/// Background that lets no child of its own drag the camera.
class RefusingDraggable : public EnvironmentDraggable {
public:
    // True for the marked object itself and false for anything below it, which lets a test tell
    // the two apart on one marker.
    bool CanDrag(const Ref<Transform>& childTransform) override { return childTransform == &transform(); }
};

class CameraTest : public PlaymatTest {
protected:
    // The test's own component type is registered before anything adds it to an object. The 1.1
    // seconds after loading let the scene start before a test reads the camera.
    CameraTest() {
        Types::Register<RefusingDraggable>();
        LoadScene();
        camera = core::Finder::FindOrThrow<EnvironmentCameraManager>();
        StepFor(1.1F);
    }

    // A failed ASSERT here marks the test as failed but returns from this helper alone, so the
    // test's next lines still run.
    void moveTo(const std::string& key) { ASSERT_TRUE(RunToEnd(camera->TransitionTo(key))); }
    Vector3 cameraAt() const { return camera->CamT().Position(); }
    /// The table point under a screen point.
    Vector3 tableUnder(Vector2 screen) const { return onTable(camera->Cam()->ScreenPointToRay(screen)); }
    Vector3 tableUnderViewport(Vector2 viewport) const { return onTable(camera->Cam()->ViewportPointToRay(viewport)); }
    // Solves origin.y + t * direction.y = 0 for the table plane at height 0. From height 1000 with
    // a direction.y of -0.5, t is 2000. The ray must not be level, or the division is by zero; one
    // that points up from above the table gives a point behind the camera.
    static Vector3 onTable(const Ray& ray) { return ray.GetPoint(-ray.origin.y / ray.direction.y); }
    Ref<EnvironmentCameraPosition> pose(const std::string& key) const { return camera->PositionFor(key); }

    Ref<EnvironmentCameraManager> camera;
};

TEST_F(CameraTest, StartsInTheFreeEnvironmentAtTheStartingPose) {
    EXPECT_EQ(camera->CurrentPosition(), camera->EnvDragPosition());
    EXPECT_EQ(camera->CurrentPosition()->positionID, "EnvDrag");
    EXPECT_EQ(pose("EnvDrag"), camera->EnvDragPosition());
    EXPECT_FALSE(camera->IsTransitioning());
    EXPECT_TRUE(camera->CanTransition());
    EXPECT_TRUE(camera->CanDragEnvironment());
    // Already in the free environment, there is no way back to run and the result is empty. Other
    // tests dereference it, which needs the camera to stand at a fixed pose first.
    EXPECT_FALSE(camera->TransitionBackToEnvironment());
    camera->SetDragEnabled(false);
    EXPECT_FALSE(camera->CanDragEnvironment());
}

TEST_F(CameraTest, TheNearestDraggableMarkerDecidesWhetherAnObjectDragsTheCamera) {
    const Ref<SceneObject> ground = NewObject("Ground");
    ground->AddComponent<EnvironmentDraggable>();
    const Ref<SceneObject> rug = SceneObject::Create("Rug", ground->transform());
    const Ref<SceneObject> fringe = SceneObject::Create("Fringe", rug->transform());
    // No marker on the object or above it means no drag. The rug has none either, but finds the
    // one on the ground.
    EXPECT_FALSE(camera->HandleEnvironmentDrag(NewObject("Loose")->transform()));
    EXPECT_TRUE(camera->HandleEnvironmentDrag(rug->transform()));
    rug->AddComponent<RefusingDraggable>();
    EXPECT_TRUE(camera->HandleEnvironmentDrag(rug->transform()));
    // The rug's own marker is now nearer to the fringe than the ground's, and its refusal is
    // final: the search does not go on to the ground, which would allow it.
    EXPECT_FALSE(camera->HandleEnvironmentDrag(fringe->transform()));
}

TEST_F(CameraTest, KeysPanTheCameraAndTheFreePoseOnlyInTheFreeEnvironmentAndNotDuringADrag) {
    const Vector3 start = cameraAt();
    camera->UpdateAxialCameraMovement({10, 0, 0});
    EXPECT_EQ(cameraAt(), start + Vector3(10, 0, 0));
    // The free pose moves along with the camera, so a later return to it does not undo the
    // panning.
    EXPECT_EQ(camera->EnvDragPosition()->transform().Position(), cameraAt());

    camera->StartDrag({500, 300});
    camera->UpdateAxialCameraMovement({10, 0, 0});
    EXPECT_EQ(cameraAt(), start + Vector3(10, 0, 0));
    camera->EndDrag();
    StepFor(1);

    const RoutineHandle move = Start(camera->TransitionTo("Seat0"));
    // Three frames bring the camera into the middle of the move, where a key press must not shift
    // it.
    Step(3);
    const Vector3 moving = cameraAt();
    camera->UpdateAxialCameraMovement({10, 0, 0});
    EXPECT_EQ(cameraAt(), moving);
    EXPECT_TRUE(StepUntil([&] { return move->IsDone(); }, 2));
    // The move is over, yet keys still do nothing: a fixed pose is no free environment.
    camera->UpdateAxialCameraMovement({10, 0, 0});
    EXPECT_EQ(cameraAt(), pose("Seat0")->transform().Position());

    const RoutineHandle back = Start(*camera->TransitionBackToEnvironment());
    Step(3);
    const Vector3 returning = cameraAt();
    camera->UpdateAxialCameraMovement({10, 0, 0});
    EXPECT_EQ(cameraAt(), returning);
    EXPECT_TRUE(StepUntil([&] { return back->IsDone(); }, 2));
}

TEST_F(CameraTest, AViewWiderAndDeeperThanTheBoxIsCentredOnIt) {
    const Vector3 centre = camera->cameraBox->transform().TransformPoint(camera->cameraBox->center);
    // A box of 10 units is far smaller than what the camera sees of the table, so no position
    // keeps the view inside it and centring is what remains.
    camera->cameraBox->size = Vector3(10);
    camera->StartDrag({500, 300});
    camera->OnDrag({480, 310});
    const Vector3 left = tableUnderViewport({0, 0});
    const Vector3 right = tableUnderViewport({1, 0});
    const Vector3 top = tableUnderViewport({0.5F, 1});
    EXPECT_THAT((left.x + right.x) / 2, FloatNear(centre.x, 0.5F));
    // The bottom left corner gives the near edge's depth and the top middle the far edge's; their
    // mean must meet the box's centre, as the mean of left and right does in width.
    EXPECT_THAT((left.z + top.z) / 2, FloatNear(centre.z, 0.5F));
    camera->EndDrag();
}

TEST_F(CameraTest, APoseIsReachedExactlyAndLooksAtItsLookAt) {
    const RoutineHandle move = Start(camera->TransitionTo("Market"));
    Step(3);
    EXPECT_TRUE(camera->IsTransitioning());
    EXPECT_FALSE(camera->CanDragEnvironment());
    EXPECT_TRUE(StepUntil([&] { return move->IsDone(); }, 2));
    EXPECT_FALSE(camera->IsTransitioning());
    EXPECT_EQ(cameraAt(), pose("Market")->transform().Position());
    EXPECT_EQ(camera->Cam()->fieldOfView, 20);
    const Vector3 look = Scenes::Find("Table/MarketLook")->transform().Position();
    // Both directions have length 1, so the length of their difference is nearly the angle between
    // them in radians; 1e-4 allows hardly any error of aim.
    EXPECT_LT(Magnitude(Normalized(look - cameraAt()) - camera->CamT().Forward()), 1e-4F);

    // On the way back to the free pose, the wheel does not move the camera yet.
    const RoutineHandle back = Start(camera->TransitionTo("EnvDrag"));
    Step(3);
    ASSERT_TRUE(camera->IsTransitioning());
    EXPECT_FALSE(camera->HandleScroll(1));
    EXPECT_TRUE(StepUntil([&] { return back->IsDone(); }, 2));
    EXPECT_TRUE(camera->HandleScroll(1));
}

TEST_F(CameraTest, AnotherTransitionCutsInAndItsWaiterResumes) {
    const RoutineHandle first = Start(camera->TransitionTo("Market"));
    Step(5);
    const RoutineHandle second = Start(camera->TransitionTo("Seat1"));
    Step();
    // One frame after the second move starts, whoever waits for the first is released; a wait that
    // held on for a pose no longer aimed at would hang.
    EXPECT_TRUE(first->IsDone());
    EXPECT_TRUE(StepUntil([&] { return second->IsDone(); }, 2));
    EXPECT_EQ(cameraAt(), pose("Seat1")->transform().Position());
    EXPECT_EQ(camera->Cam()->fieldOfView, 24);
}

TEST_F(CameraTest, AnUnknownKeyIsLoggedAndLeavesThePose) {
    // The helper asserts success, so a key without a pose ends the transition normally, with a log
    // entry as the sole trace.
    moveTo("Nowhere");
    EXPECT_EQ(camera->CurrentPosition(), camera->EnvDragPosition());
    EXPECT_EQ(Logged::Take("No camera position is named \"Nowhere\""), 1);
}

TEST_F(CameraTest, ScrollingStopsExactlyAtEachZoomLimit) {
    for (const float notches : {1.0F, -1.0F}) {
        SCOPED_TRACE(notches);
        for (int i = 0; i < 60; ++i) camera->HandleScroll(notches);
        // A positive notch goes towards the table, so ZoomMax is the smaller distance and ZoomMin
        // the larger one. The scroll percentage runs the same way: 0 at ZoomMax, 1 at ZoomMin.
        const float limit = notches > 0 ? camera->ZoomMax() : camera->ZoomMin();
        EXPECT_THAT(camera->GetDistanceFromEnvironmentPlane(), FloatNear(limit, 0.01F));
        EXPECT_THAT(camera->GetScrollPercentage(), FloatNear(notches > 0 ? 0 : 1, 1e-4F));
    }
}

TEST_F(CameraTest, AScrollGlidesFromTheNextFrameAndStopsAtTheLimit) {
    for (const float notches : {1.0F, -1.0F}) {
        SCOPED_TRACE(notches);
        for (int i = 0; i < 20; ++i) camera->HandleScroll(notches);
        const float afterInput = camera->GetDistanceFromEnvironmentPlane();
        Step(2);
        // Multiplying by the notch lets one comparison serve both directions. Scrolling out from
        // 500 to 600 gives -600 < -500; scrolling in needs the plain distance to shrink.
        EXPECT_LT(notches * camera->GetDistanceFromEnvironmentPlane(), notches * afterInput);
        StepFor(3);
        const float limit = notches > 0 ? camera->ZoomMax() : camera->ZoomMin();
        EXPECT_THAT(camera->GetDistanceFromEnvironmentPlane(), FloatNear(limit, 0.01F));
    }
}

TEST_F(CameraTest, TheTablePointUnderTheFingerStaysUnderIt) {
    const Vector2 from{900, 500};
    const Vector2 to{1000, 560};
    // Taken before the drag starts, since the same screen point shows another part of the table
    // once the camera has moved.
    const Vector3 grabbed = tableUnder(from);
    camera->StartDrag(from);
    camera->OnDrag({950, 530});
    camera->OnDrag(to);
    EXPECT_LT(Magnitude(tableUnder(to) - grabbed), 0.5F);
    EXPECT_EQ(camera->EnvDragPosition()->transform().Position(), cameraAt());
    EXPECT_TRUE(camera->BlocksHover());
}

TEST_F(CameraTest, ADragGlidesAfterReleaseAndStopsAtTheBox) {
    camera->StartDrag({500, 300});
    camera->OnDrag({480, 300});
    camera->EndDrag();
    const Vector3 released = cameraAt();
    Step();
    // The finger went left, so the table follows it left and the camera goes right, and it keeps
    // going after the release.
    EXPECT_GT(cameraAt().x, released.x);
    EXPECT_TRUE(camera->BlocksHover());
    // The free-drag pose stays where the finger left the camera; only the camera glides on.
    EXPECT_EQ(camera->EnvDragPosition()->transform().Position(), released);
    // Forty drags of 400 pixels to the left push the camera against the right side of the box,
    // whatever the zoom.
    for (int i = 0; i < 40; ++i) {
        camera->StartDrag({500, 300});
        camera->OnDrag({100, 300});
        camera->EndDrag();
    }
    StepFor(3);
    // Nearer to the table, less of the box is usable.
    const float usable = 1 - 0.2F * (camera->ZoomMin() - camera->GetDistanceFromEnvironmentPlane()) /
                                 (camera->ZoomMin() - camera->ZoomMax());
    // Half of the box's width of 2400, measured from x = 0: the right edge lies between 960 and
    // 1200, depending on the zoom.
    const float rightEdge = usable * 1200;
    EXPECT_THAT(tableUnderViewport({1, 0}).x, FloatNear(rightEdge, 0.5F));
    EXPECT_FALSE(camera->BlocksHover());
}

TEST_F(CameraTest, WithoutGlidingADragStopsDeadAtRelease) {
    // An easing time of zero turns the glide off, so the position must be exactly equal after five
    // frames and needs no tolerance.
    camera->easeInputMovementTime = 0;
    camera->StartDrag({900, 500});
    camera->OnDrag({700, 500});
    camera->EndDrag();
    const Vector3 released = cameraAt();
    Step(5);
    EXPECT_EQ(cameraAt(), released);
}

TEST_F(CameraTest, LeavingAPoseForTheEnvironmentKeepsTheHeightAndTakesItsPlace) {
    // Read before the move, because the result mixes two poses: x and z come from the seat, the
    // height from the free pose.
    const float height = camera->EnvDragPosition()->transform().Position().y;
    moveTo("Seat0");
    ASSERT_TRUE(RunToEnd(*camera->TransitionBackToEnvironment()));
    const Vector3 seat = pose("Seat0")->transform().Position();
    EXPECT_EQ(cameraAt(), Vector3(seat.x, height, seat.z));
}

TEST_F(CameraTest, TheEnvironmentIsReAimedOnlyFromTheFreePoseWithDragOn) {
    moveTo("Seat0");
    const Vector3 before = cameraAt();
    // At a fixed pose the call completes successfully without moving anything, so success alone
    // does not tell that the camera went anywhere.
    ASSERT_TRUE(RunToEnd(camera->TransitionEnvironmentTo({300, 0, 0})));
    EXPECT_EQ(cameraAt(), before);

    ASSERT_TRUE(RunToEnd(camera->TransitionToEnvrionmentAt("Market")));
    const Vector3 market = Scenes::Find("Table/MarketLook")->transform().Position();
    const Ray sight(cameraAt(), camera->CamT().Forward());
    // Follows the camera's line of sight down to the table and allows 30 units between that point
    // and the one the Market pose looks at.
    EXPECT_LT(Magnitude(sight.GetPoint(-sight.origin.y / sight.direction.y) - market), 30);
}

TEST_F(CameraTest, ASavedPoseComesBackAndAMoveForgetsOneThatReverts) {
    moveTo("Market");
    camera->SavePosition("default");
    const Vector3 saved = cameraAt();
    const Ref<Transform> look = Scenes::Find("Table/MarketLook")->transform();
    const Vector3 looked = look->Position();
    // Shifts the look-at target after saving. Loading must restore this transform as well as the
    // camera, or the pose would aim 100 units off.
    look->SetPosition(looked + Vector3(100, 0, 0));
    camera->CutTo(pose("Seat1"));
    camera->CutTo(pose("Market"));
    ASSERT_TRUE(RunToEnd(camera->LoadPosition(std::nullopt)));
    EXPECT_EQ(cameraAt(), saved);
    EXPECT_EQ(look->Position(), looked);

    // A key under which nothing was saved still ends without failure, and "default" remains the
    // last loaded one.
    ASSERT_TRUE(RunToEnd(camera->LoadPosition("elsewhere")));
    EXPECT_EQ(camera->LastLoadedPosition(), "default");

    // Starting a pan counts as a movement of the player's own and drops the saved position.
    camera->StartPan();
    EXPECT_FALSE(camera->HasSavedPosition("default"));
}

TEST_F(CameraTest, AFieldOfViewOfZeroOrLessTakesTheDefault) {
    const Ref<EnvironmentCameraPosition> seat = pose("Seat0");
    for (const float fov : {0.0F, -5.0F}) {
        seat->fieldOfView = fov;
        camera->CutTo(seat);
        EXPECT_EQ(camera->Cam()->fieldOfView, 24) << fov;
    }
    // The loop left -5 here. Zero is set again to take the other path: a timed move must replace
    // it by 24 just as a cut does.
    seat->fieldOfView = 0;
    moveTo("Seat0");
    EXPECT_EQ(camera->Cam()->fieldOfView, 24);
}

TEST_F(CameraTest, ATargetedPoseStandsAboveItsTargetAtItsAngleAndKeepsItsHeight) {
    const Ref<SceneObject> aim = NewObject("Aim");
    aim->transform().SetPosition({0, 1000, 0});
    const auto targeted = aim->AddComponent<TargetedCameraPosition>();
    const Ref<SceneObject> target = NewObject("Target");
    target->transform().SetPosition({200, 0, 0});
    targeted->SetViewTarget(target->transform());
    Step();
    // A target the scene gave before the start places nothing: only setting one does.
    EXPECT_EQ(aim->transform().Position(), Vector3(0, 1000, 0));
    // The same target as before, set again: the placing comes from the call and not from a change
    // of target.
    targeted->SetViewTarget(target->transform());
    // Seen from 30 degrees behind the upright, like a camera that looks forward at it.
    EXPECT_LT(Distance(aim->transform().Position(), Vector3(200, 1000, -1000 * std::tan(glm::radians(30.0F)))), 0.01F);
}

TEST_F(CameraTest, TheCameraIsAnnouncedWhenItMovesOrZoomsAndNotWhileItRests) {
    const auto updates = core::Finder::FindOrThrow<CameraUpdateManager>();
    int raised = 0;
    updates->onCameraUpdate.Add(updates.Get(), [&raised] { ++raised; });
    Step(2);
    EXPECT_EQ(raised, 0);
    // A change of the field of view alone, without any movement, must be announced too.
    camera->Cam()->fieldOfView += 1;
    Step();
    EXPECT_EQ(raised, 1);
    camera->UpdateAxialCameraMovement({5, 0, 0});
    Step(2);
    // One movement followed by two frames adds a single announcement, as the second frame finds
    // the camera where the first left it.
    EXPECT_EQ(raised, 2);
}

/// Counts the updates that the manager's announcements bring.
class AnnouncementCounter : public data::DirtyBehaviour {
public:
    void DirtyUpdate() override { ++updates; }
    int updates = 0;
};

TEST_F(CameraTest, TheManagerIsAnnouncedByAScrollAndByAMoveToAPoseButNotByFreeMovementOrACut) {
    const auto counter = Add<AnnouncementCounter>();
    // Ties the counter to the manager: it is updated when the manager is marked as changed, which
    // is a different signal from the camera updates of the test above.
    core::Finder::FindOrThrow<data::UpdateManager>()->UpdateMeWhenThisIsDirty(*counter, camera);
    const auto announced = [&](const std::function<void()>& act, float seconds) {
        // Counting starts anew for each row, and the steps after the act include whatever it sets
        // going, such as a glide.
        counter->updates = 0;
        act();
        StepFor(seconds);
        return counter->updates > 0;
    };
    RoutineHandle move;
    const struct {
        const char* what;
        std::function<void()> act;
        bool expected;
    } rows[] = {
        {"drag",
         [&] {
             camera->StartDrag({900, 500});
             camera->OnDrag({800, 500});
             camera->OnDrag({700, 500});
         },
         false},
        {"glide after the drag", [&] { camera->EndDrag(); }, false},
        {"keys", [&] { camera->UpdateAxialCameraMovement({5, 0, 0}); }, false},
        {"scroll", [&] { camera->HandleScroll(1); }, true},
        {"cut", [&] { camera->CutTo(pose("Seat1")); }, false},
        {"move to a pose", [&] { move = Start(camera->TransitionTo("Market")); }, true},
    };
    for (const auto& row : rows) EXPECT_EQ(announced(row.act, 3), row.expected) << row.what;
}

TEST_F(CameraTest, AClonedPoseStandsBesideItsOriginalAndLooksWhereItIsTold) {
    const Ref<EnvironmentCameraPosition> market = pose("Market");
    const Ref<Transform> elsewhere = NewObject("Elsewhere")->transform();
    const Ref<EnvironmentCameraPosition> copy = camera->Clone(market, elsewhere);
    EXPECT_NE(copy, market);
    EXPECT_EQ(copy->transform().Parent(), market->transform().Parent());
    EXPECT_EQ(copy->transform().Position(), market->transform().Position());
    EXPECT_EQ(copy->lookAt, elsewhere);
    // Without a transform of its own to look at, a copy keeps the original's.
    EXPECT_EQ(camera->Clone(market, nullptr)->lookAt, market->lookAt);
}

/// One manager built by hand, for the values that the scene fixes.
class CameraSetupTest : public PlaymatTest {};

TEST_F(CameraSetupTest, OnlyTheFirstAdjustmentOfThePlatformApplies) {
    // The platform is chosen before the scene loads, so that loading and the later Init both see a
    // phone.
    RunOn(Phone);
    LoadScene();
    const auto camera = core::Finder::FindOrThrow<EnvironmentCameraManager>();
    EXPECT_EQ(camera->cameraBox->size, Vector3(2400, 10, 1500));
    camera->startingLocation = NewObject("Start")->transform();
    camera->startingLocation->SetLocalScale(Vector3(2));
    // The tablet entry does not match, and the first phone entry turns 2400 by 1500 into 3600 by
    // 2250. The second phone entry would give a width of 4800 in its place, or 7200 on top. Y is
    // not given and stays 10.
    camera->cameraBoxAdjustments = {
        {.Platform = Tablet, .X = 2}, {.Platform = Phone, .X = 1.5F, .Z = 1.5F}, {.Platform = Phone, .X = 2}};
    camera->Init();
    EXPECT_EQ(camera->cameraBox->size, Vector3(3600, 10, 2250));
    EXPECT_EQ(camera->CamT().LocalScale(), Vector3(2));
}

TEST_F(CameraSetupTest, EqualZoomLimitsUseTheWholeBoxAndAFullPercentage) {
    LoadScene();
    const auto camera = core::Finder::FindOrThrow<EnvironmentCameraManager>();
    // ZoomMax may not exceed ZoomMin, so setting one limit past the other drags the other along:
    // 3000 raises ZoomMin, and 100 below lowers ZoomMax. With equal limits there is no range to
    // divide by, and the percentage is 1.
    camera->SetZoomMax(3000);
    EXPECT_EQ(camera->ZoomMin(), 3000);
    EXPECT_EQ(camera->GetScrollPercentage(), 1);
    camera->SetZoomMin(100);
    EXPECT_EQ(camera->ZoomMax(), 100);
}

struct EffectCase {
    const char* cameraID;
    bool withPlayer;
    float delayAfter;
    /// Null when the camera id is no format, which fails the command.
    const char* expectedPose;
};

// GoogleTest finds this overload by its name and prints a failing case with it, for example
// "Seat{0} of a player then 0.2 s".
void PrintTo(const EffectCase& effect, std::ostream* out) {
    *out << effect.cameraID << (effect.withPlayer ? " of a player" : "") << " then " << effect.delayAfter << " s";
}

class CameraEffectTest : public CameraTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(CameraEffectTest, TheServersCameraKeyIsFormattedWithTheSeatAndTheDelayFollows) {
    const core::AccountID first = core::AccountID::New();
    const core::AccountID second = core::AccountID::New();
    const auto provider = Add<match::EntitiesProvider>();
    // The order of the accounts gives the seats: the second account has index 1, which is why
    // "Seat{0}" leads to "Seat1".
    provider->Initialize(std::make_shared<match::SimpleEntities>(std::vector{first, second}, nullptr));

    auto message = std::make_shared<net::CameraTransitionEffect>();
    message->CameraID = GetParam().cameraID;
    if (GetParam().withPlayer) message->PlayerID = second;
    message->DelayAfter = GetParam().delayAfter;
    const auto command = std::make_shared<CameraTransitionEffectCommand>(message);
    const bool valid = GetParam().expectedPose != nullptr;
    EXPECT_EQ(RunToEnd(command, 5), valid);
    EXPECT_EQ(camera->CurrentPosition()->positionID, valid ? GetParam().expectedPose : "EnvDrag");
    // The two messages belong to different mistakes, a malformed brace and a placeholder without
    // an argument. A failing id logs exactly one of them, so the sum is 1.
    EXPECT_EQ(Logged::Take("Input string was not in a correct format") +
                  Logged::Take("The index of a placeholder must be less than the number of arguments"),
              valid ? 0 : 1);
    // Ids that format well but name no pose log this line; it is taken here without a check of its
    // count.
    Logged::Take("No camera position is named");
}

// Doubled braces become literal ones, so "Seat{{0}}" asks for a pose called "Seat{0}", which does
// not exist. Without a player the id is not formatted at all: "{1}" is then merely an unknown key
// and no error. Infinite and NaN delays must not keep the command from ending.
INSTANTIATE_TEST_SUITE_P(
    Keys, CameraEffectTest,
    ::testing::Values(EffectCase{"Seat{0}", true, 0.2F, "Seat1"}, EffectCase{"Seat{0:D1}", true, 0, "Seat1"},
                      EffectCase{"Seat{{0}}", true, 0, "EnvDrag"}, EffectCase{"Market", false, 0, "Market"},
                      EffectCase{"{", true, 0, nullptr}, EffectCase{"{1}", true, 0, nullptr},
                      EffectCase{"%s", true, 0, "EnvDrag"}, EffectCase{"Seat{0}", false, 0, "EnvDrag"},
                      EffectCase{"{1}", false, 0, "EnvDrag"},
                      EffectCase{"Market", false, std::numeric_limits<float>::infinity(), "Market"},
                      EffectCase{"Market", false, std::nanf(""), "Market"}));

TEST_F(CameraTest, ACameraEffectWithoutTheEntityMirrorFailsAndLeavesTheCamera) {
    auto message = std::make_shared<net::CameraTransitionEffect>();
    message->CameraID = "Seat{0}";
    message->PlayerID = core::AccountID::New();
    message->DelayAfter = 0;
    const auto before = camera->CurrentPosition();
    EXPECT_FALSE(RunToEnd(std::make_shared<CameraTransitionEffectCommand>(message)));
    EXPECT_EQ(Logged::Take("Could not find EntitiesProvider"), 1);
    EXPECT_EQ(Logged::Take("No camera position is named"), 0);
    EXPECT_EQ(camera->CurrentPosition(), before);

    // A mirror not yet filled is no mirror either.
    Add<match::EntitiesProvider>();
    // Without a player and with a plain key no seat is needed, yet the command still asks for the
    // filled mirror first and fails.
    message->PlayerID.reset();
    message->CameraID = "Market";
    EXPECT_FALSE(RunToEnd(std::make_shared<CameraTransitionEffectCommand>(message)));
    EXPECT_EQ(Logged::Take("EntitiesProvider not initialized."), 1);
    EXPECT_EQ(camera->CurrentPosition(), before);
}

TEST(CameraKeys, TheCameraIdIsAFormatOfTheSeat) {
    EXPECT_EQ(CameraTransitionEffectCommand::DestinationKey("Seat{0}", 2), "Seat2");
    EXPECT_EQ(CameraTransitionEffectCommand::DestinationKey("Seat{0:D2}", 1), "Seat01");
    EXPECT_EQ(CameraTransitionEffectCommand::DestinationKey("{0}-{0}", 1), "1-1");
    EXPECT_EQ(CameraTransitionEffectCommand::DestinationKey("{{0}}", 1), "{0}");
    // A negative seat is formatted like any other number and not refused.
    EXPECT_EQ(CameraTransitionEffectCommand::DestinationKey("Seat{0}", -1), "Seat-1");
    // The seat is the single argument, with index 0, so index 1 is out of range even though the
    // braces are well formed.
    EXPECT_THROW(CameraTransitionEffectCommand::DestinationKey("{1}", 3), FormatException);
    EXPECT_THROW(CameraTransitionEffectCommand::DestinationKey("Seat{", 3), FormatException);
}

TEST_F(CameraTest, TheCameraEffectIsTheCommandOfItsMessage) {
    net::ReflectionTypeInitializer::Initialize();
    match::MessageCommands factory;
    // The cast gives null for another kind of command as well as for none, so this checks the
    // mapping itself.
    EXPECT_TRUE(std::dynamic_pointer_cast<CameraTransitionEffectCommand>(
        factory.CreateForGameMessage(std::make_shared<net::CameraTransitionEffect>())));
}

}  // namespace
}  // namespace kvr::playmat
