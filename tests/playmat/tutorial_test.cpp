#include <gmock/gmock.h>

#include "commands/runners/command_util.h"
#include "core/events/event_dispatcher.h"
#include "core/services/finder.h"
#include "match/commands/message_commands.h"
#include "net/json/json.h"
#include "net/json/type_scan.h"
#include "playmat/tutorial/canvas_arrow.h"
#include "playmat/tutorial/client_events.h"
#include "playmat/tutorial/collider_mouse_events.h"
#include "playmat/tutorial/tutorial_actions.h"
#include "playmat/tutorial/tutorial_renderer.h"
#include "support/playmat/playmat_test.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using namespace kvr::testing;
using match::ClientEvent;

/// A trigger that every event reaches.
class AnyTrigger : public ClientTrigger {
protected:
    // Since this accepts whatever it is asked about, the result of Matches depends on the event's
    // own rules alone.
    bool matches(const std::shared_ptr<ClientEvent>& /*event*/) const override { return true; }
};

struct FixedState : ConditionalState {
    explicit FixedState(bool holds) : holds(holds) {}
    bool Satisfied() const override { return holds; }
    bool holds;
};

struct CheckedEvent : StateCheckEvent {
    // Makes one fixed state per flag, in order; an empty list gives an event without checks.
    explicit CheckedEvent(std::vector<bool> checks) {
        for (const bool holds : checks) StateChecks.push_back(std::make_shared<FixedState>(holds));
    }
};

template <class... Events>
std::shared_ptr<OrClientEvent> anyOf(std::shared_ptr<Events>... events) {
    // The fold appends the arguments in order. Called without arguments it gives an or-event with
    // no subevents, which matches nothing.
    auto event = std::make_shared<OrClientEvent>();
    (event->subevents.push_back(std::move(events)), ...);
    return event;
}

TEST(ClientTriggers, AnyNeverOrAndStateChecksDecideAsTheyShould) {
    const auto never = std::make_shared<NeverClientEvent>();
    const auto any = std::make_shared<AnyClientEvent>();
    // Each row gives the answer expected from the trigger that accepts everything and from the
    // pre-draw trigger. An or-event needs one matching subevent, so an empty one fails; state
    // checks must all hold, so an empty list passes. The any-event matches even the pre-draw
    // trigger, and the never-event refuses both. A null event is left to the trigger's own
    // decision.
    const struct {
        const char* name;
        std::shared_ptr<ClientEvent> event;
        bool byAll;
        bool byPreDraw;
    } rows[] = {
        {"any", any, true, true},
        {"never", never, false, false},
        {"never or any", anyOf(never, any), true, true},
        {"only nevers", anyOf(never, never), false, false},
        {"empty or", anyOf(), false, false},
        {"or of a pre-draw", anyOf(never, std::make_shared<PreDrawSelection>()), true, true},
        {"pre-draw", std::make_shared<PreDrawSelection>(), true, true},
        {"custom choice", std::make_shared<CustomChoiceSelected>(), true, false},
        {"failing check", std::make_shared<CheckedEvent>(std::vector{true, false}), false, false},
        {"holding checks", std::make_shared<CheckedEvent>(std::vector{true, true}), true, false},
        {"no checks", std::make_shared<CheckedEvent>(std::vector<bool>{}), true, false},
        {"missing", nullptr, true, false},
    };
    const AnyTrigger all;
    const PreDrawSelectionTrigger preDraw;
    for (const auto& row : rows) {
        EXPECT_EQ(all.Matches(row.event), row.byAll) << row.name;
        EXPECT_EQ(preDraw.Matches(row.event), row.byPreDraw) << row.name;
    }
    // The derived trigger has no text of its own and reports the base class's name.
    EXPECT_EQ(preDraw.ToString(), "ClientTrigger");
}

class TutorialTest : public PlaymatTest {
protected:
    TutorialTest() {
        net::ReflectionTypeInitializer::Initialize();
        LoadScene();
        renderer = core::Finder::FindOrThrow<TutorialRenderer>();
        arrow = At<CanvasArrow>("TutorialLayer/Pointer");
    }

    // A null argument leaves its field unset, which differs from an empty text: with both unset
    // the message closes the pop-up instead of showing one.
    RoutineHandle popup(const char* text, const char* title, bool blocking) {
        auto message = std::make_shared<net::ShowPopup>();
        if (text) message->text = std::make_shared<core::LocalizableText>(text);
        if (title) message->title = std::make_shared<core::LocalizableText>(title);
        message->blocking = blocking;
        return commands::CommandUtil::Execute(match::MessageCommands().CreateForGameMessage(message));
    }
    Ref<Animator> wide() const { return renderer->wideanimator; }
    /// The arrow's tester, with the scene's event dispatcher that brings it the presses.
    void addTester() {
        NewObject("Events")->AddComponent<core::EventDispatcher>();
        arrow->sceneObject().AddComponent<CanvasArrowTester>();
    }
    // While this is true the pop-up's canvas group catches pointer input that would otherwise go
    // to what lies beneath it.
    bool blocksInput() const { return renderer->canvasGroup->blocksRaycasts; }

    Ref<TutorialRenderer> renderer;
    Ref<CanvasArrow> arrow;
};

TEST_F(TutorialTest, EventsAndArrowActionsTravelWithTheirClassNames) {
    // The name field selects the class to create, at the top and again for each subevent.
    const auto event =
        net::JSON::Deserialize<ClientEvent>(R"({"name":"OrClientEvent","subevents":[{"name":"NeverClientEvent"},)"
                                            R"({"name":"CustomChoiceSelected","key":"lane","choice":2}]})");
    const auto any = std::dynamic_pointer_cast<OrClientEvent>(event);
    ASSERT_TRUE(any);
    ASSERT_EQ(any->Subevents().size(), 2U);
    const auto choice = std::dynamic_pointer_cast<CustomChoiceSelected>(any->Subevents()[1]);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->Key, "lane");
    EXPECT_EQ(choice->Choice, 2);
    // When written back, the name comes after the event's own fields, so the text differs in order
    // from the one that was read.
    EXPECT_EQ(net::JSON::ToJSON(event),
              R"({"subevents":[{"name":"NeverClientEvent"},)"
              R"({"key":"lane","choice":2,"name":"CustomChoiceSelected"}],"name":"OrClientEvent"})");

    const auto show =
        net::JSON::Deserialize(
            R"({"name":"ShowArrow","value":{"entityIDs":[],"additionalParams":"up","waitMilliseconds":1500}})")
            .As<ShowArrow>();
    ASSERT_TRUE(show);
    EXPECT_EQ(show->WaitMilliseconds, 1500);
    // Fields missing from the JSON stay empty and are no error.
    EXPECT_TRUE(show->Kwargs.empty());
    EXPECT_FALSE(show->Handle);
    const auto command = std::make_shared<ShowArrowCommand>(show);
    // With no entities to point at, the command is over on its first step, in spite of its wait of
    // 1500 milliseconds.
    EXPECT_FALSE(command->MoveNext());
}

// Builds an any-event wrapped in the given number of or-events. With 2 levels the text opens two
// or-events, holds the any-event and closes both again, so the brackets balance for any count from
// 0 up.
std::string nested(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name":"OrClientEvent","subevents":[)";
    text += R"({"name":"AnyClientEvent"})";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

TEST_F(TutorialTest, OrEventsMatchThroughTheirNestingAndTooDeepANestingIsRefused) {
    const auto deep = net::JSON::Deserialize<ClientEvent>(nested(60));
    ASSERT_TRUE(deep);
    EXPECT_TRUE(PreDrawSelectionTrigger().Matches(deep));
    // At 5000 levels the reader gives back null, whereas the 60 above are read and matched down to
    // the innermost event.
    EXPECT_FALSE(net::JSON::Deserialize<ClientEvent>(nested(5000)));
}

TEST_F(TutorialTest, APopupIgnoresTouchesForItsBlockingTimeThenClosesOnTheNext) {
    const RoutineHandle shown = popup("A <b>bold</b> move.", "Warning", false);
    Step();
    EXPECT_EQ(renderer->widePromptText->Text(), "A <color=#008080ff><b>bold</b></color> move.");
    EXPECT_TRUE(wide()->sceneObject().ActiveSelf());
    EXPECT_TRUE(wide()->GetBool("active"));
    EXPECT_FALSE(blocksInput());

    StepFor(1);
    // This tap comes about one second in, during the blocking time, and must be neither obeyed nor
    // remembered: the pop-up is still open half a second later.
    user.Tap(CentreOf("TutorialLayer/Tutorial/Wide/Panel"));
    StepFor(0.5F);
    EXPECT_FALSE(shown->IsDone());
    // About 2.1 seconds have passed. The pop-up now catches input, so the next tap closes it, even
    // one away from its panel.
    StepFor(0.6F);
    EXPECT_TRUE(blocksInput());
    EXPECT_FALSE(shown->IsDone());
    user.Tap({200, 200});
    ASSERT_TRUE(StepUntil([&] { return shown->IsDone(); }, 0.2F));
    EXPECT_FALSE(wide()->GetBool("active"));
    EXPECT_FALSE(blocksInput());
}

TEST_F(TutorialTest, ABlockingPopupEndsItsCommandAndStaysUntilClosed) {
    const RoutineHandle shown = popup("playmat.lesson", nullptr, true);
    // The command is still running after two seconds and ends within the next tenth. The pop-up
    // outlives it and doesn't catch input, so play can go on beneath it.
    StepFor(2);
    EXPECT_FALSE(shown->IsDone());
    ASSERT_TRUE(StepUntil([&] { return shown->IsDone(); }, 0.1F));
    EXPECT_TRUE(wide()->GetBool("active"));
    EXPECT_FALSE(blocksInput());

    const RoutineHandle closed = popup(nullptr, nullptr, false);
    EXPECT_TRUE(closed->IsDone());
    // Closing ends its command at once, but the panel's object is switched off only some frames
    // later.
    ASSERT_TRUE(StepUntil([&] { return !wide()->sceneObject().ActiveSelf(); }, 1));

    // A title alone is still a pop-up to show.
    const RoutineHandle titled = popup(nullptr, "Warning", true);
    Step();
    EXPECT_FALSE(titled->IsDone());
    EXPECT_TRUE(wide()->sceneObject().ActiveSelf());
    EXPECT_TRUE(wide()->GetBool("active"));
}

TEST_F(TutorialTest, WaitingForTheMouseEndsWithTheFirstPress) {
    const RoutineHandle wait =
        commands::CommandUtil::Execute(std::make_shared<WaitForMouseCommand>(std::make_shared<WaitForMouse>()));
    StepFor(1);
    EXPECT_FALSE(wait->IsDone());
    // The position doesn't matter here: there is no target to hit, the press itself ends the wait.
    user.Tap({300, 300});
    ASSERT_TRUE(StepUntil([&] { return wait->IsDone(); }, 0.1F));
}

TEST_F(TutorialTest, TheArrowStretchesALongBodyAndFadesItsTailWhenShort) {
    const Vector2 source = CentreOf("TutorialLayer/Pointer");
    // Lengths on the canvas are multiplied by its scale to give screen positions, so the expected
    // sizes hold at any display size.
    const float scale = At<Canvas>("TutorialLayer")->ScaleFactor();
    arrow->Show(source, source + Vector2{0, 100 * scale}, false);
    // At 100 units there is no room for a body, so its length is 0 and the tail is faded out
    // completely.
    EXPECT_NEAR(arrow->bodyMask->SizeDelta().y, 0, 0.01F);
    EXPECT_EQ(arrow->tailGroup->alpha, 0);
    EXPECT_TRUE(arrow->ShowsHead());
    EXPECT_EQ(arrow->head->alpha, 1);
    arrow->Show(source, source + Vector2{0, 100 * scale}, true);
    // The reticle takes the place of the arrow's head; the two are not shown together.
    EXPECT_FALSE(arrow->ShowsHead());

    arrow->Hide();
    arrow->Show(source, source + Vector2{1000 * scale, 0}, true);
    EXPECT_NEAR(arrow->bodyMask->SizeDelta().y, 512, 0.05F);
    // The body is 512 units long and stretched by 1.71875, which makes 880. That leaves 120 of the
    // 1000 units for the rest of the arrow.
    EXPECT_NEAR(arrow->bodyMask->LocalScale().y, 1.71875F, 1e-4F);
    EXPECT_EQ(arrow->tailGroup->alpha, 1);
    EXPECT_EQ(arrow->reticle->alpha, 1);
    // The arrow is drawn pointing up, so a target to the right must turn the up vector onto the x
    // axis.
    const Vector3 up = arrow->rotationRoot->LocalRotation() * Vector3{0, 1, 0};
    EXPECT_NEAR(up.x, 1, 1e-4F);
    Step(2);
    EXPECT_TRUE(arrow->reticleEmitter->emitting);
    StepFor(0.3F);
    EXPECT_GT(arrow->reticleEmitter->ParticleCount(), 0);

    // Without a Hide before it, this call takes the reticle away gradually: after one frame it is
    // already fainter, and the emitter has stopped.
    arrow->Show(source, source + Vector2{1000 * scale, 0}, false);
    Step();
    EXPECT_LT(arrow->reticle->alpha, 1);
    EXPECT_FALSE(arrow->reticleEmitter->emitting);
}

TEST_F(TutorialTest, TheArrowTesterDrawsTheArrowAlongThePressWithTheReticleUnderControl) {
    addTester();
    Step();
    const Ref<RectTransform> root = arrow->arrowRoot;
    user.MoveMouse({400, 300});
    user.MouseDown();
    Step();
    // The arrow runs from where the press began to where the mouse is now, so it needs this move
    // to have a length.
    user.MoveMouse({900, 500});
    Step();
    EXPECT_TRUE(root->sceneObject().ActiveSelf());
    EXPECT_FALSE(arrow->ShowsReticle());
    user.KeyDown(KeyCode::LeftControl);
    Step();
    EXPECT_TRUE(arrow->ShowsReticle());
    user.KeyUp(KeyCode::LeftControl);
    user.MouseUp();
    // Letting go of the button hides the arrow; the frames let the release arrive first.
    Step(2);
    EXPECT_FALSE(root->sceneObject().ActiveSelf());
}

TEST_F(TutorialTest, TheArrowTesterTracksOnlyAPressThatStartsWhileItListens) {
    user.MoveMouse({400, 300});
    user.MouseDown();
    Step();
    // The tester joins after the button went down. It has seen no press begin, so the later move
    // must not draw an arrow from an unknown start.
    addTester();
    Step();
    user.MoveMouse({900, 500});
    Step();
    EXPECT_FALSE(arrow->arrowRoot->sceneObject().ActiveSelf());
}

TEST_F(TutorialTest, MouseEventsOnAColliderReachTheirWiredEvents) {
    SceneObject& cloth = ObjectAt("Table/Cloth");
    std::vector<std::string> heard;
    // The parameter is generic because the three components are different types that share the
    // name onMouseEvent. The handlers keep a reference to heard, so the list must live as long as
    // they can be called.
    const auto listen = [&](auto component, const char* name) {
        component->onMouseEvent.Add(component.Get(), [&heard, name] { heard.emplace_back(name); });
    };
    listen(cloth.AddComponent<EventsForMouseDownOnCollider>(), "down");
    listen(cloth.AddComponent<EventsForMouseDragOnCollider>(), "drag");
    listen(cloth.AddComponent<EventsForMouseUpOnCollider>(), "up");
    Step();
    const Vector2 middle = Vector2(device->display.size) / 2.0F;
    user.MoveMouse(middle);
    Step();
    user.MouseDown();
    Step();
    // The move is small, so that the pointer stays near the middle of the cloth while the button
    // is held.
    user.MoveMouse(middle + Vector2{40, 0});
    Step();
    user.MouseUp();
    Step();
    // A held press drags in every frame, as the engine reports it.
    ASSERT_GE(heard.size(), 3U);
    EXPECT_EQ(heard.front(), "down");
    EXPECT_EQ(heard.back(), "up");
    // The first and last entries are cut off, leaving what came in between. The size check above
    // matters here: Each accepts an empty range, so without it a missing drag would go unnoticed.
    EXPECT_THAT(std::vector(heard.begin() + 1, heard.end() - 1), ::testing::Each("drag"));
}

}  // namespace
}  // namespace kvr::playmat
