#include <gmock/gmock.h>

#include "core/events/event_dispatcher.h"
#include "core/services/finder.h"
#include "engine/types/type_registry.h"
#include "input/base/event_system_extensions.h"
#include "playmat/views/detail_views.h"
#include "support/engine/input_driver.h"
#include "support/playmat/board_test.h"
#include "support/playmat/playmat_test.h"
#include "ui/pools/pool_manager.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using namespace kvr::testing;

TEST(GrytSidesTable, TheCardSitsAwayFromTheNearerEdge) {
    struct Row {
        Vector2 viewport;
        Vector2 sides;
    };
    for (const Row& row : {Row{{0.1F, 0.5F}, {1, 0}}, Row{{0.9F, 0.5F}, {-1, 0}}, Row{{0.5F, 0.9F}, {0, -1}},
                           Row{{0.5F, 0.1F}, {0, 1}}, Row{{0.4F, 0.5F}, {1, 0}}, Row{{0.6F, 0.5F}, {-1, 0}},
                           // Exactly half way rounds to even, and so goes to the right.
                           Row{{0.5F, 0.5F}, {1, 0}},
                           // On a band's edge is neither in the band nor beyond it.
                           Row{{0.4F, 0.75F}, {0, 0}}, Row{{0.4F, 0.25F}, {0, 0}}}) {
        EXPECT_EQ(GrytSides(row.viewport, 0.25F), row.sides) << row.viewport.x << ", " << row.viewport.y;
    }
}

/// Shows what another input than the pointer's hold points at, as a controller's focus would.
class FocusedGryt : public GrytInstantiator {
public:
    static void Describe(Type<FocusedGryt>& type) { type.Base<GrytInstantiator>(); }

    data::EntityPtr focused;
    Ref<boardview::EntityView> focusedView;

protected:
    data::EntityPtr getGrytEntity() const override { return focused; }
    Ref<boardview::EntityView> getGrytEntityView() const override { return focusedView; }
    bool alternativeInputGryt() const override { return true; }
};

class DetailViewsTest : public PlaymatBoardTest {
protected:
    DetailViewsTest() {
        Types::Register<FocusedGryt>();
        device->profile.platform = RuntimePlatform::Android;
        DealBoard();
        details = At<GrytInstantiator>("Board/Details/Card");
        Step();
    }

    bool cardShown() const { return details->UnitInstance() && details->UnitInstance()->sceneObject().ActiveSelf(); }
    void hold(int number, float seconds) {
        user.Finger(0, TouchPhase::Began, ScreenPointOf(number));
        StepFor(seconds);
    }
    void release(int number) {
        user.Finger(0, TouchPhase::Ended, ScreenPointOf(number));
        Step(2);
    }

    Ref<GrytInstantiator> details;
};

TEST_F(DetailViewsTest, AHeldPieceShowsItsDetailAfterTheDelayAndTheReleaseHidesIt) {
    ASSERT_TRUE(details->UnitInstance());
    EXPECT_FALSE(cardShown());
    hold(11, 0.7F);
    EXPECT_FALSE(cardShown());
    StepFor(0.3F);
    ASSERT_TRUE(cardShown());
    ASSERT_TRUE(details->ActiveGryt());
    EXPECT_EQ(details->ActiveGryt()->EntityView()->data, Piece(11)->data);
    // The content lays out at once, its text being empty, and its box takes the size of its text views.
    const Ref<GrytText> content = details->ActiveGryt();
    Step();
    EXPECT_FALSE(content->Initializing());
    const Vector2 size = content->container->SizeDelta();
    EXPECT_EQ(size.x, 260);
    EXPECT_GE(size.y, 360) << "the text view's margin and its label";
    EXPECT_EQ(content->Colliders()->grytCollider->size, Vector3(size.x, size.y, 1));
    release(11);
    EXPECT_FALSE(cardShown());
    EXPECT_FALSE(details->ActiveGryt());
}

TEST_F(DetailViewsTest, APieceWithoutDetailsShowsTheFirstShowableItemSpawnedUnderItOnlyWithTheMarker) {
    const auto pools = core::Finder::FindOrThrow<ui::PoolManager>();
    const Ref<boardview::UnitView> piece(pools->PoolDefinitions.front().Template->GetComponent<boardview::UnitView>());
    // Spawned under the piece, but hung far from it in the scene: only the pool's tree leads there.
    const Ref<SceneObject> away = NewObject("Away");
    away->transform().SetPosition({5000, 0, 0});
    for (const auto& [number, marked] : {std::pair{10, false}, std::pair{11, true}}) {
        const Ref<boardview::UnitView> outer = Piece(number);
        DestroyImmediate(outer->GetComponent<GrytParameters>());
        if (marked) outer->sceneObject().AddComponent<GrytOnChildren>();
        const auto inner = pools->Spawn(piece, outer->GetComponent<ui::PoolableItem>(), away->transform());
        ASSERT_TRUE(inner);
        hold(number, 1.2F);
        EXPECT_EQ(cardShown(), marked) << marked;
        EXPECT_EQ(details->CurrentGrytTarget(), marked ? Ref<boardview::EntityView>(inner) : nullptr) << marked;
        release(number);
    }
}

TEST_F(DetailViewsTest, AHoldShorterThanTheDelayShowsNothing) {
    hold(10, 0.65F);
    EXPECT_EQ(pointer->CurrentGesture(), WuxClickAndDrag::Gesture::TapAndHold);
    EXPECT_FALSE(cardShown());
    release(10);
    StepFor(0.5F);
    EXPECT_FALSE(cardShown());
    EXPECT_FALSE(details->CurrentGrytTarget());
}

TEST_F(DetailViewsTest, ANewHoldDuringTheDelayStartsTheDelayAgain) {
    hold(10, 0.7F);
    ASSERT_FALSE(cardShown());
    release(10);
    user.Finger(0, TouchPhase::Began, ScreenPointOf(12));
    EXPECT_FALSE(StepUntil([&] { return cardShown(); }, 0.4F)) << "the first hold's show went on";
    ASSERT_TRUE(StepUntil([&] { return cardShown() && details->ActiveGryt(); }, 1));
    EXPECT_EQ(details->ActiveGryt()->EntityView()->data, Piece(12)->data);
}

// A release that comes about when the delay ends, before or after it, leaves nothing behind that keeps a second hold
// on the same piece from showing it.
TEST_F(DetailViewsTest, ASecondHoldOnThePieceShowsItWhereverTheFirstWasReleased) {
    details->grytDelay = FrameSeconds / 2;
    for (const int framesHeld : {0, 1, 2, 3}) {
        user.Finger(0, TouchPhase::Began, ScreenPointOf(11));
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(details->CurrentGrytTarget()); }, 2)) << framesHeld;
        Step(framesHeld);
        release(11);
        hold(11, 1.2F);
        EXPECT_TRUE(cardShown()) << framesHeld;
        ASSERT_TRUE(details->ActiveGryt()) << framesHeld;
        EXPECT_EQ(details->ActiveGryt()->EntityView()->data, Piece(11)->data) << framesHeld;
        release(11);
        EXPECT_FALSE(cardShown()) << framesHeld;
    }
}

// The content is spawned a frame after the card was asked to show, even when a release has hidden the card since.
TEST_F(DetailViewsTest, AReleaseInTheFrameAfterTheShowStillSpawnsTheContent) {
    details->grytDelay = FrameSeconds / 2;
    user.Finger(0, TouchPhase::Began, ScreenPointOf(11));
    ASSERT_TRUE(StepUntil([&] { return details->PositionRequest()->Show; }, 2));
    user.Finger(0, TouchPhase::Ended, ScreenPointOf(11));
    Step(2);
    EXPECT_FALSE(details->PositionRequest()->Show);
    ASSERT_TRUE(details->ActiveGryt()) << "no content in the hidden card";
    EXPECT_EQ(details->ActiveGryt()->EntityView()->data, Piece(11)->data);
}

// Another input may point at a view without naming its entity: the target it chose then stays while nothing is named.
TEST_F(DetailViewsTest, AnAlternativeInputWithoutAnEntityKeepsItsTarget) {
    details->SetEnabled(false);
    const auto focus = details->sceneObject().AddComponent<FocusedGryt>();
    focus->grytViewTemplate = details->grytViewTemplate;
    focus->container = details->container;
    focus->grytDelay = details->grytDelay;
    Step(2);
    DestroyImmediate(Piece(10)->GetComponent<GrytParameters>());
    focus->focused = Piece(10)->data;
    focus->focusedView = Piece(10);
    Step();
    ASSERT_FALSE(focus->CurrentGrytTarget()) << "piece 10 has no details";
    focus->focused = nullptr;
    focus->focusedView = Piece(11);
    StepFor(1.2F);
    EXPECT_EQ(focus->CurrentGrytTarget(), Ref<boardview::EntityView>(Piece(11)));
    EXPECT_TRUE(focus->UnitInstance()->sceneObject().ActiveSelf());
    ASSERT_TRUE(focus->ActiveGryt());
    EXPECT_EQ(focus->ActiveGryt()->EntityView()->data, Piece(11)->data);
}

// The text views come from the pool manager that spawned the content, which need not be the scene's; content whose
// entity changes while it is hidden lays out again once it shows.
TEST_F(DetailViewsTest, ContentLaysOutWithTextViewsFromItsOwnPoolManagerAndWhileHiddenOnceShown) {
    const auto scenePools = core::Finder::FindOrThrow<ui::PoolManager>();
    const auto own = NewObject("OwnPools")->AddComponent<ui::PoolManager>();
    const Ref<SceneObject> holder = NewObject("Holder");
    Step();
    ASSERT_NE(scenePools, own);
    const Ref<GrytText> content =
        own->Spawn(Piece(11)->GetComponent<GrytParameters>()->GrytTemplate(), nullptr, holder->transform());
    content->EntityView()->Init(Piece(11)->data, nullptr);
    Step(2);
    ASSERT_FALSE(content->Initializing());
    const Ref<GrytTextView> tip = content->container->sceneObject().GetComponentInChildren<GrytTextView>();
    ASSERT_TRUE(tip);
    EXPECT_EQ(&tip->GetComponent<ui::PoolableItem>()->Manager(), own.Get());

    holder->SetActive(false);
    content->container->SetSizeDelta({260, 0});
    content->EntityView()->Init(Piece(12)->data, nullptr);
    Step(2);
    EXPECT_EQ(content->container->SizeDelta().y, 0) << "laid out while hidden";
    holder->SetActive(true);
    Step(2);
    EXPECT_GE(content->container->SizeDelta().y, 360);
}

TEST_F(DetailViewsTest, ADisabledInstantiatorGivesItsPositionRequestBackAndAnEnableTakesOneAgain) {
    const boardview::UnitPositionPtr request = details->PositionRequest();
    ASSERT_TRUE(request);
    details->SetEnabled(false);
    EXPECT_FALSE(details->PositionRequest());
    const auto pools = core::Finder::FindOrThrow<ui::PoolManager>();
    const boardview::UnitPositionPtr taken = pools->Positions().Get();
    EXPECT_EQ(taken, request);
    details->SetEnabled(true);
    ASSERT_TRUE(details->PositionRequest());
    EXPECT_NE(details->PositionRequest(), taken) << "the request now belongs to another";
    hold(11, 1.2F);
    EXPECT_TRUE(cardShown());
    release(11);
    EXPECT_FALSE(cardShown());
}

// A label with no character to show may never take a rendered size (at a font size of 0 it has neither width nor
// height), and the layout must not wait for one.
TEST_F(DetailViewsTest, AHeldPieceWhoseLabelHasNoCharacterStillShowsAndLaysOut) {
    const Ref<GrytText> content = Piece(11)->GetComponent<GrytParameters>()->GrytTemplate();
    content->mainText = "<b></b>";
    for (const float fontSize : {36.0F, 0.0F}) {
        content->tipViewTemplate->label->fontSize = fontSize;
        hold(11, 1.2F);
        ASSERT_TRUE(cardShown()) << fontSize;
        ASSERT_TRUE(details->ActiveGryt()) << fontSize;
        EXPECT_EQ(details->ActiveGryt()->mainText, "<b></b>");
        Step(2);
        EXPECT_FALSE(details->ActiveGryt()->Initializing()) << fontSize;
        EXPECT_GE(details->ActiveGryt()->container->SizeDelta().y, 360) << fontSize;
        release(11);
    }
}

// The card hangs from the edge of the held piece that faces the open screen, so a finger that rests higher or lower on
// the piece leaves it where it is.
TEST_F(DetailViewsTest, TheCardHangsFromTheEdgeOfThePieceThatFacesTheOpenScreen) {
    const auto shownAt = [&](Vector2 point) {
        user.Finger(0, TouchPhase::Began, point);
        StepFor(1.2F);
        EXPECT_TRUE(cardShown());
        const Vector3 at = details->UnitInstance()->transform().LocalPosition();
        user.Finger(0, TouchPhase::Ended, point);
        Step(2);
        return at;
    };
    const Vector3 middle = shownAt(ScreenPointOf(10));
    const Vector3 aside = shownAt(ScreenPointOf(10) + Vector2(0, 6));
    EXPECT_NEAR(middle.x, aside.x, 1e-3);
    EXPECT_NEAR(middle.y, aside.y, 1e-3);

    // Only the box marked on the view itself counts; one marked on a part of it leaves the card at the pointer.
    DestroyImmediate(Piece(10)->GetComponent<GrytColliderView>());
    Piece(10)->transform().Find("Body")->sceneObject().AddComponent<GrytColliderView>();
    Step();
    const Vector3 low = shownAt(ScreenPointOf(10));
    const Vector3 high = shownAt(ScreenPointOf(10) + Vector2(0, 6));
    EXPECT_GT(std::abs(high.y - low.y), 1e-2) << "the card hung from the part's box";
}

/// The mouse, whose resting cursor holds as a finger does.
class DetailViewsMouseTest : public PlaymatBoardTest {
protected:
    DetailViewsMouseTest() {
        DealBoard();
        // No hover starts while the camera glides to its first pose.
        StepFor(1.1F);
    }
};

TEST_F(DetailViewsMouseTest, ARestingCursorZoomsButNotUnderTheGamepad) {
    const auto details = At<GrytInstantiator>("Board/Details/Card");
    const auto shown = [&] { return details->UnitInstance()->sceneObject().ActiveSelf(); };
    user.MoveMouse(ScreenPointOf(12) + Vector2(8, 0));
    user.MoveMouse(ScreenPointOf(12));
    StepFor(1.2F);
    EXPECT_TRUE(shown());
    user.MoveMouse(BareTable());
    Step(3);
    EXPECT_FALSE(shown());

    user.MoveMouse(ScreenPointOf(11));
    user.Press(GamepadButton::South);
    ASSERT_EQ(input::GetCurrentModuleType(EventSystem::Current()), "Gamepad");
    StepFor(1.2F);
    EXPECT_EQ(pointer->CurrentGesture(), WuxClickAndDrag::Gesture::TapAndHold);
    EXPECT_FALSE(shown());
}

TEST_F(DetailViewsTest, TheCardHangsBesideThePointerOnTheOpenSide) {
    hold(10, 1.2F);
    ASSERT_TRUE(cardShown());
    const float left = details->UnitInstance()->transform().LocalPosition().x;
    release(10);
    hold(12, 1.2F);
    ASSERT_TRUE(cardShown());
    const float right = details->UnitInstance()->transform().LocalPosition().x;
    release(12);
    EXPECT_LT(left, right);
}

using ColliderProxyTest = PlaymatTest;

TEST_F(ColliderProxyTest, OnlyAClickOnTheBoxRaisesItsEventAndOnlyWhileItIsEnabled) {
    Add<core::EventDispatcher>();
    Build(R"({"tag": "FastFind", "Camera": {}, "InputManager": {}, "ClickDispatcher": {}})");
    const auto proxy =
        Build(R"({"Transform": {"position": [0, 0, 5]}, "BoxCollider": {}})")->AddComponent<ColliderProxy>();
    int raised = 0;
    const auto subscription = proxy->onMouseUp.Subscribe([&] { ++raised; });
    InputDriver user(*this);
    const Vector2 box{640, 360};
    user.Click(box);
    EXPECT_EQ(raised, 1);
    user.Click({10, 10});
    EXPECT_EQ(raised, 1) << "away from the box";

    user.MoveMouse(box);
    user.MouseDown();
    StepFor(1);
    user.MouseUp();
    Step();
    EXPECT_EQ(raised, 1) << "held past the click's time";
    user.Drag(box, {10, 10});
    EXPECT_EQ(raised, 1) << "dragged off";

    proxy->SetEnabled(false);
    user.Click(box);
    EXPECT_EQ(raised, 1) << "while disabled";
    proxy->SetEnabled(true);
    Build(R"({"RectTransform": {}, "Canvas": {}, "children": [
                {"RectTransform": {"inset": [0, 0, 0, 0]}, "Image": {}}]})");
    Step();
    user.Click(box);
    EXPECT_EQ(raised, 1) << "under the user interface";
}

}  // namespace
}  // namespace kvr::playmat
