/*
 * Moves small dialogs through going on, pushing, stacking, hiding and going back, and checks which
 * ones show, which is the top, and whether pointer and keys are blocked. The fixture writes JSON
 * templates, builds the dialogs from them on one canvas and shows the default menu, so a test
 * starts with Main on screen. Transitions take several frames: Settle lets them end, while tests
 * that step less look at them half way. Tests that loop over cases reuse the same dialogs, so a
 * round has to end, or the next begin, by putting the links and the screen back.
 */
#include "data/updates/update_manager.h"
#include "engine/controls/button.h"
#include "engine/types/type.h"
#include "engine/types/type_registry.h"
#include "input/base/event_system_extensions.h"
#include "input/contexts/input_context_manager.h"
#include "support/logged.h"
#include "support/ui/ui_test.h"
#include "ui/dialogs/click_shield.h"
#include "ui/dialogs/dialog_renderer_stack.h"
#include "ui/dialogs/dialog_renderer_view_model.h"
#include "ui/dialogs/multi_result_dialog.h"

namespace kvr::ui {
namespace {

using namespace engine;

using testing::Logged::Take;

// The default menu, where going back leads when a dialog that is not modal has no other way back.
struct MainMenu : DefaultDialogRenderer {};
struct Options : DialogRenderer {};
struct Credits : DialogRenderer {};
/// Has no back events of its own.
struct Quiet : DialogRenderer {};
// A way back passes over an interstitial: Credits reached from Options through Login leads back to
// Options. Without a continuation, Finish hides the dialog, while FinishOrGoToCredits goes on to
// Credits.
struct Login : DialogRenderer, IInterstitial {
    void Finish() { ContinueOrHide(true); }
    void FinishOrGoToCredits() { ContinueOrGoto<Credits>(); }
};
/// An answer whose OK goes on to where it continues, leaving no way back to it.
struct Notice : DialogRenderer {
    void Ok() { ContinueOrHide(false); }
};
/// Shows only while open, as a screen whose server cannot be reached.
struct Gate : DialogRenderer {
    Routine Show() override {
        if (!open) {
            // The base's Show is not reached on this path, so the dialog itself has to report that
            // no show will come. The tests below then expect the top to be back with the dialog
            // beneath.
            showNotMade();
            co_return;
        }
        co_yield DialogRenderer::Show();
    }

    bool open = false;
};
/// Goes on to another dialog without showing, as a screen whose server fails goes on to the error.
struct Detour : DialogRenderer {
    Routine Show() override {
        showNotMade();
        Goto<Login>();
        co_return;
    }
};
/// Fails as soon as it is asked to show, before a show has begun.
struct Broken : DialogRenderer {
    // Without a co_ keyword this is a plain function and no coroutine, so it throws at the call of
    // Show itself, not at a later step of a routine.
    Routine Show() override { throw InvalidOperationException("Broken has nothing to show."); }
};
// A Result of 0 stands for no answer yet, so 0 cannot be offered as an answer. Being cancelled
// resolves the question as well.
struct PickNumber : MultiResultDialogOf<int> {
    void clearResult() override { Result = 0; }
    bool isDialogResolved() const override { return wasCanceled || Result != 0; }
    void GoBack() override {
        // Counted so that a test can tell that one answer leaves the dialog once and not twice.
        ++timesLeft;
        MultiResultDialogOf::GoBack();
    }

    int timesLeft = 0;
};

/// Reaches the links that only dialogs set on themselves and on each other.
struct Links : DialogRenderer {
    // The member pointer is named through Links, which may do so as a derived class, and is then
    // applied to a dialog of another type. A reference comes back, so tests can set the link as
    // well as read it.
    static Ref<DialogRenderer>& ReturnTo(DialogRenderer& dialog) { return dialog.*&Links::returnTo; }
    static bool& IsModal(DialogRenderer& dialog) { return dialog.*&Links::isModal; }
};

class DialogRendererTest : public testing::UiTest {
public:
    DialogRendererTest() {
        // Registered first, since the JSON below names these types as components.
        Types::Register<MainMenu, Options, Credits, Quiet, Login, Notice, Gate, Detour, Broken, PickNumber>();
        // Content starts switched off, so a dialog is built hidden. The back key reaches a dialog
        // through the event wired to ReactToBackKey here, which quiet.json leaves out.
        WriteAsset("menu.json", R"({"tag": "FastFind", "RectTransform": {"inset": [0, 0, 0, 0]}, "children": [
            {"name": "Content", "use": "widgets/fader", "active": false,
             "DialogRendererHardwareBackEvents": {"onHardwareBack": "ReactToBackKey"}}]})");
        WriteAsset("quiet.json", R"({"tag": "FastFind", "RectTransform": {"inset": [0, 0, 0, 0]}, "children": [
            {"name": "Content", "use": "widgets/fader", "active": false}]})");
        WriteAsset("answer.json", R"({"RectTransform": {}, "Button": {}, "RichLabel": {}})");
        // Each dialog has its Content as animator. Main sets canBack to false, so the back key
        // leaves it where it is. Pick adds an Answers object inside its Content to hold the
        // buttons, and lists two button templates, which limits a question to two answers.
        BuildCanvas(R"([
            {"name": "Main", "use": "menu", "MainMenu": {"animator": "Content", "canBack": false}},
            {"name": "Options", "use": "menu", "Options": {"animator": "Content"}},
            {"name": "Credits", "use": "menu", "Credits": {"animator": "Content"}},
            {"name": "Quiet", "use": "quiet", "Quiet": {"animator": "Content"}},
            {"name": "Login", "use": "menu", "Login": {"animator": "Content"}},
            {"name": "Notice", "use": "menu", "Notice": {"animator": "Content"}},
            {"name": "Gate", "use": "menu", "Gate": {"animator": "Content"}},
            {"name": "Detour", "use": "menu", "Detour": {"animator": "Content"}},
            {"name": "Broken", "use": "menu", "Broken": {"animator": "Content"}},
            {"name": "Pick", "use": "menu", "RichLabel": {}, "PickNumber": {"animator": "Content", "message": ".",
             "buttonParent": "Answers", "actionButtonTemplates": ["@answer", "@answer"]},
             "override": {"Content": {"children": [{"name": "Answers"}]}}},
            {"use": "templates/ui/click_shield"}])");
        executor->Execute(The<MainMenu>()->Show());
        Settle();
    }

    template <class T>
    static Ref<T> The() {
        return core::Finder::FindOrThrow<T>();
    }
    // Long enough for a hide and the show that follows it, as the tests check the result of a
    // whole transition after one call.
    void Settle() { StepFor(0.5F); }

    // Joins the names of the visible dialogs in the present order of the canvas's children,
    // passing over those without a dialog. The tests expect the one shown last at the end: Main
    // shown while Options is up reads OptionsMain, though the canvas is built with Main first.
    static std::string Shown() {
        std::string names;
        for (const auto& child : ObjectAt("Canvas").transform().Children()) {
            const auto dialog = child->GetComponent<DialogRenderer>();
            if (dialog && dialog->Visible()) names += dialog->Name();
        }
        return names;
    }
    // The shield stops the pointer and an active input context stops the keys. A transition has to
    // raise and release both, so most tests ask for them together.
    static bool PointerIsBlocked() { return The<ClickShield>()->shield->blocksRaycasts; }
    static bool KeysAreBlocked() {
        return input::OnEventSystem<input::InputContextManager>()->ActiveContext() != nullptr;
    }
};

TEST_F(DialogRendererTest, ATransitionHidesFirstAndBlocksInputMeanwhile) {
    The<MainMenu>()->Goto<Options>();
    // Two frames in, Main is still on its way out and Options has not begun to show, yet both
    // blocks are already up.
    Step(2);
    EXPECT_EQ(Shown(), "Main");
    EXPECT_TRUE(PointerIsBlocked() && KeysAreBlocked());

    Settle();
    EXPECT_EQ(Shown(), "Options");
    EXPECT_EQ(DialogRenderer::Top(), The<Options>());
    EXPECT_FALSE(The<MainMenu>()->animator->sceneObject().ActiveSelf());
    EXPECT_FALSE(PointerIsBlocked() || KeysAreBlocked());
}

TEST_F(DialogRendererTest, EscapeUnwindsTheChainOneDialogAtATimePassingOverInterstitials) {
    The<MainMenu>()->Goto<Options>();
    Settle();
    The<Options>()->Goto<Login>();
    Settle();
    The<Login>()->Goto<Credits>();
    Settle();

    // Credits was reached through Login, an interstitial, so the first Escape goes to Options. The
    // second follows the way back from Options to Main, and the third changes nothing there.
    for (const char* expected : {"Options", "Main", "Main"}) {
        user.Press(KeyCode::Escape);
        Settle();
        EXPECT_EQ(Shown(), expected);
    }
}

// Whether the pushed dialog hides itself or first goes on to another, as a question goes on to its answer, or to where
// it continues; and a dialog shown on the stack over one that still shows, as a result over the form that asked for it.
TEST_F(DialogRendererTest, OnceADialogPushedOverAnotherHasGoneEscapeGoesBackFromTheOneBeneath) {
    enum class Way { ContinuedTo, ContinuedByDefault, Stacked, HiddenItself, GoneOn };
    // Those that link Credits to the one beneath only as they show it come first, before a push has linked it.
    for (const Way way : {Way::ContinuedTo, Way::ContinuedByDefault, Way::Stacked, Way::HiddenItself, Way::GoneOn}) {
        SCOPED_TRACE(way == Way::Stacked        ? "stacked"
                     : way == Way::HiddenItself ? "hidden itself"
                     : way == Way::GoneOn       ? "gone on to another first"
                     : way == Way::ContinuedTo  ? "continued to another"
                                                : "gone on to another where it has no continuation");
        // Where a continuation left it leading back to, the back key on Credits would go there.
        Links::ReturnTo(*The<Credits>()) = nullptr;
        The<MainMenu>()->Goto<Options>();
        Settle();
        switch (way) {
            case Way::Stacked:
                Add<DialogRendererStack>();
                // Credits is linked to Options because Options still shows at this moment; no Push
                // is involved.
                ASSERT_TRUE(RunToEnd(The<Credits>()->ShowOnStack()));
                Settle();
                ASSERT_EQ(Shown(), "OptionsCredits");
                user.Press(KeyCode::Escape);
                break;
            case Way::HiddenItself:
                The<Options>()->Push<Credits>();
                Settle();
                ASSERT_EQ(Shown(), "OptionsCredits");
                // Credits has no way back, and then the back key hides it, where a call of GoBack
                // would bring up the default menu.
                user.Press(KeyCode::Escape);
                break;
            case Way::GoneOn:
                The<Options>()->Push<Credits>();
                Settle();
                // Login takes over the place of Credits above Options. It has no continuation, so
                // Finish below hides it and the top has to go back to Options, not to Credits.
                The<Credits>()->Goto<Login>();
                Settle();
                ASSERT_EQ(Shown(), "OptionsLogin");
                The<Login>()->Finish();
                break;
            case Way::ContinuedTo:
            case Way::ContinuedByDefault:
                The<Options>()->Push<Login>();
                if (way == Way::ContinuedTo) The<Login>()->ThenContinueTo<Credits>();
                Settle();
                // With a continuation set, Finish goes to it; without one, the other call falls
                // back to Credits. Either way Credits ends up in the place Login had above
                // Options.
                way == Way::ContinuedTo ? The<Login>()->Finish() : The<Login>()->FinishOrGoToCredits();
                Settle();
                ASSERT_EQ(Shown(), "OptionsCredits");
                // Hidden directly, as the back key would follow a way back that the continuation
                // may have left on Credits.
                The<Credits>()->Hide();
                break;
        }
        Settle();
        EXPECT_EQ(Shown(), "Options");
        // The back key acts on the top, so the last Escape can lead to Main just because Options
        // has become the top again.
        EXPECT_EQ(DialogRenderer::Top(), The<Options>());
        user.Press(KeyCode::Escape);
        Settle();
        EXPECT_EQ(Shown(), "Main");
    }
}

// Once its link has ended, the dialog stays the top when it hides, though the one it stood over still shows.
TEST_F(DialogRendererTest, ADialogOnceOverAnotherStandsOverNothingWhenShownOtherwiseLater) {
    Add<DialogRendererStack>();
    enum class Way { Stacked, Pushed, ReachedFromPushed };
    enum class Later { Plainly, FromOneOverNothing, OnTheStackOverNothingThatShows };
    for (const Way way : {Way::Stacked, Way::Pushed, Way::ReachedFromPushed}) {
        for (const Later later : {Later::Plainly, Later::FromOneOverNothing, Later::OnTheStackOverNothingThatShows}) {
            SCOPED_TRACE(way == Way::Stacked ? "stacked" : way == Way::Pushed ? "pushed" : "reached from a pushed one");
            SCOPED_TRACE(later == Later::Plainly              ? "shown plainly later"
                         : later == Later::FromOneOverNothing ? "reached later from one over nothing"
                                                              : "stacked later over nothing that shows");
            The<MainMenu>()->Goto<Options>();
            Settle();
            // The dialog that ends up above Options: Credits when stacked or pushed, and Login
            // when Credits goes on to it.
            Ref<DialogRenderer> over = The<Credits>();
            if (way == Way::Stacked) {
                ASSERT_TRUE(RunToEnd(over->ShowOnStack()));
            } else {
                The<Options>()->Push<Credits>();
            }
            Settle();
            if (way == Way::ReachedFromPushed) {
                over = The<Credits>()->Goto<Login>();
                Settle();
            }
            ASSERT_EQ(Shown(), "Options" + over->Name());
            over->Hide();
            Settle();
            // The first link has done its work here: hiding handed the top back to Options. What
            // follows checks that it does not do so a second time.
            ASSERT_EQ(DialogRenderer::Top(), The<Options>());

            // Whichever of Login and Credits is not the one under test, so that it can lead there
            // or be the hidden top.
            const Ref<DialogRenderer> other =
                over == The<Credits>() ? Ref<DialogRenderer>(The<Login>()) : Ref<DialogRenderer>(The<Credits>());
            if (later != Later::Plainly) {
                executor->Execute(other->Show());
                Settle();
            }
            // The other dialog was shown plainly and so stands over nothing, which leaves it no
            // place above Options to pass on.
            if (later == Later::FromOneOverNothing) other->Goto(over);
            // Once hidden, the other dialog is still the top but no longer shows, so stacking
            // finds nothing to link to, even though Options is visible.
            if (later == Later::OnTheStackOverNothingThatShows) {
                other->Hide();
                Settle();
                ASSERT_EQ(DialogRenderer::Top(), other);
                ASSERT_TRUE(RunToEnd(over->ShowOnStack()));
            }
            if (later == Later::Plainly) executor->Execute(over->Show());
            Settle();
            ASSERT_EQ(Shown(), "Options" + over->Name());
            over->Hide();
            Settle();
            // Had the old link survived, the top would now be Options.
            EXPECT_EQ(DialogRenderer::Top(), over);
            // Called on Options directly, since the back key would go to the top, which is a
            // hidden dialog here. It also brings Main back for the next round.
            The<Options>()->GoBack();
            Settle();
            ASSERT_EQ(Shown(), "Main");
        }
    }
}

// A question pushed over a list goes on to its answer, whose OK goes on to the list. Shown again later over the list,
// pushed or on the stack, the answer no longer goes back to the question answered before.
TEST_F(DialogRendererTest, AnAnswerGoneOnFromLeadsNoLongerBackToItsQuestionWhenShownAgain) {
    The<MainMenu>()->Goto<Options>();
    Settle();
    for (const bool stacked : {false, true}) {
        SCOPED_TRACE(stacked ? "stacked again" : "pushed again");
        The<Options>()->Push<Credits>();
        Settle();
        // Goto answers its target at once, so the continuation is set on Notice before Credits has
        // finished hiding.
        The<Credits>()->Goto<Notice>()->ThenContinueTo(The<Options>());
        Settle();
        ASSERT_EQ(Shown(), "OptionsNotice");
        // The continuation is already on screen, so going on to Options amounts to Notice leaving
        // it.
        The<Notice>()->Ok();
        Settle();
        ASSERT_EQ(Shown(), "Options");

        if (stacked) {
            Add<DialogRendererStack>();
            ASSERT_TRUE(RunToEnd(The<Notice>()->ShowOnStack()));
        } else {
            The<Options>()->Push<Notice>();
        }
        Settle();
        ASSERT_EQ(Shown(), "OptionsNotice");
        // If Notice had kept its way back to Credits, Escape would bring the answered question up
        // again instead of leaving Options alone.
        user.Press(KeyCode::Escape);
        Settle();
        EXPECT_EQ(Shown(), "Options");
        EXPECT_EQ(DialogRenderer::Top(), The<Options>());
    }
}

// A push or a transition to a dialog that then does not show leaves it over nothing at its next plain show.
TEST_F(DialogRendererTest, ADialogThatDidNotShowWhenPushedOrReachedStandsOverNothingAtItsNextPlainShow) {
    for (const bool pushed : {true, false}) {
        SCOPED_TRACE(pushed ? "pushed" : "reached from a pushed one");
        The<MainMenu>()->Goto<Options>();
        Settle();
        // The round before left the gate open, so it is closed again.
        The<Gate>()->open = false;
        if (pushed) {
            The<Options>()->Push<Gate>();
        } else {
            The<Options>()->Push<Credits>();
            Settle();
            // Credits hides before Gate is asked to show, and Gate then refuses. Neither is left,
            // so the top has to fall to Options although the dialog that was pushed is not the one
            // that failed.
            The<Credits>()->Goto<Gate>();
        }
        Settle();
        ASSERT_EQ(Shown(), "Options");
        EXPECT_EQ(DialogRenderer::Top(), The<Options>()) << "the back key works on the one beneath";

        The<Gate>()->open = true;
        executor->Execute(The<Gate>()->Show());
        Settle();
        ASSERT_EQ(Shown(), "OptionsGate");
        The<Gate>()->Hide();
        Settle();
        // Options still shows, yet the top stays with Gate, because the failed push or transition
        // left no link behind.
        EXPECT_EQ(DialogRenderer::Top(), The<Gate>());
        The<Options>()->GoBack();
        Settle();
        ASSERT_EQ(Shown(), "Main");
    }
}

// A question pushed over a list goes on to its answer, and the answer goes back to it: it still stands over the list.
TEST_F(DialogRendererTest, AQuestionGoneBackToFromItsAnswerStillHandsTheTopBackOnceItHides) {
    The<MainMenu>()->Goto<Options>();
    Settle();
    The<Options>()->Push<Credits>();
    Settle();
    The<Credits>()->Goto<Login>();
    Settle();
    // Going back is a transition too: the place above Options, which passed from Credits to Login,
    // has to return to Credits with it.
    The<Login>()->GoBack();
    Settle();
    ASSERT_EQ(Shown(), "OptionsCredits");
    ASSERT_EQ(DialogRenderer::Top(), The<Credits>());
    The<Credits>()->Hide();
    Settle();
    EXPECT_EQ(DialogRenderer::Top(), The<Options>());
    user.Press(KeyCode::Escape);
    Settle();
    EXPECT_EQ(Shown(), "Main");
}

// The pushed dialog hides before the next one shows: the back key in between reaches neither the one beneath nor them.
TEST_F(DialogRendererTest, TheBackKeyWhileAPushedDialogGoesOnToAnotherGoesBackFromNone) {
    The<MainMenu>()->Goto<Options>();
    Settle();
    The<Options>()->Push<Credits>();
    Settle();
    The<Credits>()->Goto<Login>();
    // Stops in the gap where Credits is gone and Login is not yet visible.
    ASSERT_TRUE(StepUntil([] { return !The<Credits>()->Visible(); }));
    user.Press(KeyCode::Escape);
    Settle();
    // Had Options been the top in that gap, Escape would have sent it back to Main while Login was
    // coming up.
    EXPECT_EQ(Shown(), "OptionsLogin");
    EXPECT_EQ(DialogRenderer::Top(), The<Login>());
}

// And so does it when it goes on through a dialog that does not show but goes on itself.
TEST_F(DialogRendererTest, TheBackKeyWhileAPushedDialogGoesOnThroughOneThatDoesNotShowGoesBackFromNone) {
    The<MainMenu>()->Goto<Options>();
    Settle();
    The<Options>()->Push<Credits>();
    Settle();
    // The place above Options is passed on twice, from Credits to Detour and from there to Login,
    // though Detour itself is not shown in between.
    The<Credits>()->Goto<Detour>();
    ASSERT_TRUE(StepUntil([] { return !The<Credits>()->Visible(); }));
    user.Press(KeyCode::Escape);
    Settle();
    EXPECT_EQ(Shown(), "OptionsLogin");
    EXPECT_EQ(DialogRenderer::Top(), The<Login>());
}

TEST_F(DialogRendererTest, APushedDialogGoingOnToOneDestroyedMeanwhileHandsTheTopBack) {
    The<MainMenu>()->Goto<Options>();
    Settle();
    The<Options>()->Push<Credits>();
    Settle();
    The<Credits>()->Goto<Login>();
    // The target goes while Credits is still hiding, so the transition ends with nothing to show.
    // It still has to release the input and give the top to Options.
    Destroy(The<Login>()->sceneObject());
    Settle();
    EXPECT_EQ(Shown(), "Options");
    EXPECT_EQ(DialogRenderer::Top(), The<Options>());
    EXPECT_FALSE(PointerIsBlocked() || KeysAreBlocked());
}

// Modal from the push on until its show has ended, and then no longer: going back leads to the default menu.
TEST_F(DialogRendererTest, APushedDialogIsModalOnlyUntilItShows) {
    The<MainMenu>()->Goto<Options>();
    Settle();
    The<Options>()->Push<Credits>();
    // Read before a frame has passed: the push sets the mark at the call, not when the show
    // begins.
    EXPECT_TRUE(Links::IsModal(*The<Credits>()));
    Settle();
    EXPECT_FALSE(Links::IsModal(*The<Credits>()));
    // Credits is no longer modal and has no way back, so it gives way to the default menu.
    // Options, which was beneath, stays on screen.
    The<Credits>()->GoBack();
    Settle();
    EXPECT_EQ(Shown(), "OptionsMain");
}

TEST_F(DialogRendererTest, TheBackKeyWhileADialogWithoutBackEventsIsOnTopReachesNoneBeneath) {
    The<MainMenu>()->Goto<Options>();
    Settle();
    // Shown plainly, so Options stays visible beneath while Quiet becomes the top.
    executor->Execute(The<Quiet>()->Show());
    Settle();
    ASSERT_EQ(DialogRenderer::Top(), The<Quiet>());
    // Quiet has no component to take the key. It must not fall through to Options, which would
    // then go back to Main.
    user.Press(KeyCode::Escape);
    Settle();
    EXPECT_EQ(Shown(), "OptionsQuiet");
}

TEST_F(DialogRendererTest, AGotoToTheDialogItselfChangesNothing) {
    The<MainMenu>()->Goto<Options>();
    Settle();
    const auto options = The<Options>();
    // Together with the way back to Main from the transition above, this gives the dialog three
    // links that a real transition could use up or change. They are compared again below.
    Links::IsModal(*options) = true;
    options->ThenContinueTo<Credits>();
    options->Goto(options);
    EXPECT_FALSE(PointerIsBlocked() || KeysAreBlocked());
    Settle();
    EXPECT_EQ(Shown(), "Options");
    EXPECT_TRUE(Links::IsModal(*options));
    EXPECT_EQ(Links::ReturnTo(*options), The<MainMenu>());
    EXPECT_EQ(options->ContinueTo(), The<Credits>());
}

// Each row starts from Main or Options, sets the links by hand and leaves the dialog by GoBack or
// by the back key. A way back to the dialog itself counts as none, and for the default menu it
// means staying where it is.
TEST_F(DialogRendererTest, WithoutAWayBackADialogGoesToTheDefaultMenuOrWhenModalHides) {
    const struct {
        const char* what;
        bool fromDefaultMenu;
        bool modal;
        bool leadsToItself;
        bool backKey;
        const char* shown;
    } rows[] = {
        {"no way back", false, false, false, false, "Main"},
        {"modal", false, true, false, false, ""},
        {"a way back to itself", false, false, true, false, "Main"},
        {"the back key with a way back to itself", false, false, true, true, ""},
        {"the default menu itself", true, false, true, false, "Main"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Ref<DialogRenderer> dialog = The<MainMenu>();
        if (!row.fromDefaultMenu) {
            dialog = The<MainMenu>()->Goto<Options>();
            Settle();
            ASSERT_EQ(Shown(), "Options");
        }
        // Set after the transition, which has just given Options a way back to Main that would
        // otherwise be followed.
        Links::IsModal(*dialog) = row.modal;
        Links::ReturnTo(*dialog) = row.leadsToItself ? dialog : nullptr;
        row.backKey ? dialog->ReactToBackKey() : dialog->GoBack();
        Settle();
        EXPECT_EQ(Shown(), row.shown);
        // Going back clears the way back, where a plain hide leaves it.
        EXPECT_EQ(static_cast<bool>(Links::ReturnTo(*dialog)), row.backKey);
        EXPECT_FALSE(PointerIsBlocked() || KeysAreBlocked());

        // Leaves Main alone on screen for the next row, whatever this one ended with.
        The<Options>()->Hide();
        if (!The<MainMenu>()->Visible()) executor->Execute(The<MainMenu>()->Show());
        Settle();
    }
}

TEST_F(DialogRendererTest, HidingADialogWhoseContentIsNotOnEndsAtOnceAndLeavesTheContentAsItWas) {
    const auto credits = The<Credits>();
    // A false from the first MoveNext means that the routine ended without waiting a single frame.
    EXPECT_FALSE(credits->HideAndWait().MoveNext()) << "never shown";

    executor->Execute(credits->Show());
    Settle();
    ASSERT_TRUE(credits->Visible());
    // This switches off the dialog's own object, not Content beneath it. Content keeps its own
    // flag but is no longer active in the scene, so there is no fade to wait for, and hiding must
    // leave that flag alone.
    credits->sceneObject().SetActive(false);
    EXPECT_FALSE(credits->HideAndWait().MoveNext()) << "shown inside what was then switched off";
    EXPECT_FALSE(credits->Visible());
    EXPECT_TRUE(credits->animator->sceneObject().ActiveSelf());
}

// Once the top dialog has gone, the back key reaches every dialog, and the one still shown goes back.
TEST_F(DialogRendererTest, WithNoDialogOnTopTheBackKeyActsOnThoseThatShow) {
    The<MainMenu>()->Goto<Options>();
    Settle();
    The<Options>()->Push<Credits>();
    Settle();
    ASSERT_EQ(DialogRenderer::Top(), The<Credits>());
    // Destroyed, not hidden: the link to Options is not followed, and the top is empty after the
    // next frame.
    Destroy(The<Credits>()->sceneObject());
    Step(1);
    ASSERT_FALSE(DialogRenderer::Top());
    user.Press(KeyCode::Escape);
    Settle();
    EXPECT_EQ(Shown(), "Main");
}

TEST_F(DialogRendererTest, SkipOnReturnLeavesADialogOutOfTheChain) {
    The<MainMenu>()->Goto<Options>();
    Settle();
    // The true leaves Options out of the way back: Credits takes over the one Options had, which
    // is Main.
    The<Options>()->Goto<Credits>(true);
    Settle();
    The<Credits>()->GoBack();
    Settle();
    EXPECT_EQ(Shown(), "Main");
}

TEST_F(DialogRendererTest, SkippingOnToTheDialogThatLedHereLeavesNoWayBackButTheDefaultMenu) {
    // Showing Options plainly, with Main hidden, gives it no way back of its own at the start.
    The<MainMenu>()->Hide();
    executor->Execute(The<Options>()->Show());
    Settle();
    The<Options>()->Goto<Credits>();
    Settle();
    // Leaving out Credits would make its way back, Options, the way back of Options itself. That
    // counts as none, so GoBack ends at the default menu.
    The<Credits>()->Goto<Options>(true);
    Settle();
    ASSERT_EQ(Shown(), "Options");
    The<Options>()->GoBack();
    Settle();
    EXPECT_EQ(Shown(), "Main");
}

TEST_F(DialogRendererTest, ACircleOfInterstitialsLeadsBackToTheDefaultMenu) {
    // Options is made an interstitial by its flag, where Login is one by its type.
    The<Options>()->isInterstitial = true;
    for (const Ref<DialogRenderer>& next :
         std::vector<Ref<DialogRenderer>>{The<Options>(), The<Login>(), The<Options>()}) {
        // Going on from the top each time gives the chain Main, Options, Login, Options. Passing
        // over interstitials from the last one runs in a circle, and going back must still end at
        // Main.
        DialogRenderer::Top()->Goto(next);
        Settle();
    }
    The<Options>()->GoBack();
    Settle();
    EXPECT_EQ(Shown(), "Main");
}

TEST_F(DialogRendererTest, AContinuationIsUsedOnce) {
    int continued = 0;
    The<MainMenu>()->Goto<Login>()->ThenContinueTo<Credits>([&] { ++continued; });
    Settle();
    The<Login>()->Finish();
    // The callback waits for the transition: right after the call, before a frame has passed, it
    // has not run.
    EXPECT_EQ(continued, 0);
    Settle();
    EXPECT_EQ(Shown(), "Credits");

    // Login appears a second time without a new continuation. Finish then hides it, and the
    // callback's count stays at 1.
    The<Credits>()->Push<Login>();
    Settle();
    EXPECT_EQ(Shown(), "CreditsLogin");
    The<Login>()->Finish();
    Settle();
    EXPECT_EQ(Shown(), "Credits");
    EXPECT_EQ(continued, 1);
}

TEST_F(DialogRendererTest, ADialogOrAnimatorDestroyedWhileHidingLeavesNothingBlocked) {
    The<MainMenu>()->Goto<Options>();
    // First the object with the animator goes while its dialog is hiding, and further down the
    // whole dialog does. In both cases the transition has to carry on to its target.
    Destroy(The<MainMenu>()->animator->sceneObject());
    Settle();
    EXPECT_EQ(Shown(), "Options");

    The<Options>()->Goto<Credits>();
    Destroy(The<Options>()->sceneObject());
    Settle();
    EXPECT_EQ(Shown(), "Credits");
    EXPECT_FALSE(PointerIsBlocked() || KeysAreBlocked());
}

// The dialog that raised the shield lives on, so nothing but the transition's own end can lower it.
TEST_F(DialogRendererTest, ATransitionThatIsStoppedOrWhoseTargetFailsToShowLeavesNothingBlocked) {
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "stopped while hiding" : "the target's show throws");
        // A round may leave Main hidden, so it is shown again where needed.
        if (!The<MainMenu>()->Visible()) executor->Execute(The<MainMenu>()->Show());
        Settle();
        ASSERT_EQ(Shown(), "Main");
        if (stopped) {
            The<MainMenu>()->Goto<Options>();
            Step(1);
            ASSERT_TRUE(PointerIsBlocked() && KeysAreBlocked());
            // The routine is dropped half way and does not reach its last line, so releasing the
            // input cannot depend on the transition running to its end.
            executor->StopAllRoutines();
        } else {
            The<MainMenu>()->Goto<Broken>();
        }
        Settle();
        EXPECT_FALSE(PointerIsBlocked() || KeysAreBlocked());
        // Take counts the logged messages that hold the text. A transition stopped early has not
        // asked Broken to show, so it logs none.
        EXPECT_EQ(Take("Broken has nothing to show"), stopped ? 0 : 1);
    }
}

TEST_F(DialogRendererTest, WithoutAShieldATransitionFailsBeforeAnythingIsHidden) {
    // Removed at once, so the shield is already missing when the transition looks for it.
    DestroyImmediate(ObjectAt("ClickShield"));
    The<MainMenu>()->Goto<Options>();
    Settle();
    EXPECT_EQ(Take("ClickShield"), 1);
    EXPECT_EQ(Shown(), "Main");
    // The pointer is not checked, since PointerIsBlocked would look for the shield that is gone.
    EXPECT_FALSE(KeysAreBlocked());
}

TEST_F(DialogRendererTest, TheStackSetsEachDialogNearerThanTheLast) {
    Add<DialogRendererStack>();
    ASSERT_TRUE(RunToEnd(The<Options>()->ShowOnStack()));
    ASSERT_TRUE(RunToEnd(The<Credits>()->ShowOnStack()));
    // A place on the stack is 500 nearer than the one before: Options is first at -500 and Credits
    // second at -1000. A dialog that leaves goes back to 0, while the one above keeps its depth.
    EXPECT_EQ(The<Options>()->transform().LocalPosition().z, -500);

    The<Options>()->Hide();
    ASSERT_TRUE(RunToEnd(The<Options>()->WaitUntilHidden()));
    EXPECT_EQ(The<Options>()->transform().LocalPosition().z, 0);
    EXPECT_EQ(The<Credits>()->transform().LocalPosition().z, -1000);
}

TEST_F(DialogRendererTest, TheStackForgetsTheDialogsDestroyedOnIt) {
    Add<DialogRendererStack>();
    for (const Ref<DialogRenderer>& dialog :
         std::vector<Ref<DialogRenderer>>{The<Options>(), The<Credits>(), The<Login>()}) {
        ASSERT_TRUE(RunToEnd(dialog->ShowOnStack()));
    }
    ASSERT_EQ(The<Login>()->transform().LocalPosition().z, -1500);
    // Not only at the end of the list: the two oldest go, beneath one that stays.
    Destroy(The<Options>()->sceneObject());
    Destroy(The<Credits>()->sceneObject());
    Step(1);
    ASSERT_TRUE(RunToEnd(The<Notice>()->ShowOnStack()));
    // Login is the one entry left, so Notice becomes the second at -1000. The depth follows from
    // the number of entries, not from Login's -1500.
    EXPECT_EQ(The<Notice>()->transform().LocalPosition().z, -1000);
    EXPECT_EQ(The<Login>()->transform().LocalPosition().z, -1500);
}

TEST_F(DialogRendererTest, ADialogShownTwiceOnTheStackIsStackedTwiceAndLeavesItOnceAtEachHide) {
    Add<DialogRendererStack>();
    ASSERT_TRUE(RunToEnd(The<Options>()->ShowOnStack()));
    ASSERT_TRUE(RunToEnd(The<Options>()->ShowOnStack()));
    // The second call adds an entry, so Options lies at the depth of two.
    EXPECT_EQ(The<Options>()->transform().LocalPosition().z, -1000);
    The<Options>()->Hide();
    ASSERT_TRUE(RunToEnd(The<Options>()->WaitUntilHidden()));
    ASSERT_TRUE(RunToEnd(The<Credits>()->ShowOnStack()));
    // The hide took away one of two entries, which makes Credits the second again.
    EXPECT_EQ(The<Credits>()->transform().LocalPosition().z, -1000) << "the other entry of Options stays below";
}

TEST_F(DialogRendererTest, AHideThatComesWhileTheShowIsUnderWayWinsAndTheStackForgetsTheDialog) {
    Add<DialogRendererStack>();
    // Started but not run to its end, so the hide on the next line meets a show that is still
    // under way.
    const RoutineHandle showing = Start(The<Options>()->ShowOnStack());
    The<Options>()->Hide();
    Settle();
    // Whoever waits for the show is not left hanging when a hide overtakes it.
    EXPECT_TRUE(showing->IsDone());
    EXPECT_EQ(Shown(), "Main");
    EXPECT_FALSE(The<Options>()->animator->sceneObject().ActiveSelf());
    EXPECT_EQ(The<Options>()->transform().LocalPosition().z, 0);
    // The next dialog on the stack is its first.
    ASSERT_TRUE(RunToEnd(The<Credits>()->ShowOnStack()));
    EXPECT_EQ(The<Credits>()->transform().LocalPosition().z, -500);
    The<Credits>()->Hide();

    // And a show that comes while a hide is under way wins in turn, with the content left on.
    executor->Execute(The<Options>()->Show());
    Settle();
    The<Options>()->Hide();
    executor->Execute(The<Options>()->Show());
    Settle();
    EXPECT_EQ(Shown(), "MainOptions");
    EXPECT_TRUE(The<Options>()->animator->sceneObject().ActiveSelf());
    EXPECT_EQ(DialogRenderer::Top(), The<Options>());
}

TEST_F(DialogRendererTest, TheTopStaysTheLastDialogShownOnceItHidesUnlessItWasPushedOverAnother) {
    executor->Execute(The<Options>()->Show());
    Settle();
    executor->Execute(The<Credits>()->Show());
    Settle();
    ASSERT_EQ(DialogRenderer::Top(), The<Credits>());
    // Credits was shown plainly and stands over nothing, so hiding it does not hand the top to
    // Options.
    The<Credits>()->Hide();
    Settle();
    EXPECT_EQ(DialogRenderer::Top(), The<Credits>()) << "though Options still shows";
    // So going on from the top leaves what still shows in place, and going back from there leads to the hidden one.
    DialogRenderer::Top()->Goto<Login>();
    Settle();
    EXPECT_EQ(Shown(), "MainOptionsLogin");
    EXPECT_EQ(DialogRenderer::Top(), The<Login>());

    // A pushed dialog hands the top back to the one it was pushed over, while that one still shows.
    The<Login>()->Push<Credits>();
    Settle();
    ASSERT_EQ(DialogRenderer::Top(), The<Credits>());
    The<Credits>()->Hide();
    Settle();
    EXPECT_EQ(DialogRenderer::Top(), The<Login>());
    The<Login>()->Push<Credits>();
    Settle();
    // The dialog beneath leaves first this time, so when Credits hides there is nothing visible to
    // hand the top to.
    The<Login>()->Hide();
    Settle();
    The<Credits>()->Hide();
    Settle();
    EXPECT_EQ(DialogRenderer::Top(), The<Credits>()) << "the one beneath had gone first";
}

TEST_F(DialogRendererTest, AReusedQuestionGivesOnlyItsLatestAnswers) {
    const auto pick = The<PickNumber>();
    pick->WithMessage("First?", {{"One", 1}, {"Two", 2}});
    // Asking again before an answer replaces the first question: there are two buttons below, not
    // four, and they carry the second set of answers.
    pick->WithMessage("Second?", {{"Three", 3}, {"Four", 4}});
    The<MainMenu>()->Goto(pick);
    Settle();
    // The waiter stays unfinished until a button sets Result, which is what isDialogResolved looks
    // at.
    const RoutineHandle waiter = Start(pick->WaitUntilResolved());
    EXPECT_FALSE(waiter->IsDone());

    ASSERT_EQ(pick->buttonParent->ChildCount(), 2);
    EXPECT_EQ(pick->buttonParent->Child(1).GetComponent<RichLabel>()->text, "Four");
    pick->buttonParent->Child(1).GetComponent<Button>()->Press();
    Settle();
    EXPECT_TRUE(waiter->IsDone());
    EXPECT_EQ(pick->Result, 4);
    // One press both resolves the question and leaves it, and GoBack must run just once for that.
    EXPECT_EQ(pick->timesLeft, 1);
    EXPECT_EQ(Shown(), "Main");
    EXPECT_THROW(pick->WithMessage("Third?", {{"a", 1}, {"b", 2}, {"c", 3}}), ArgumentException);
}

TEST_F(DialogRendererTest, AQuestionWithMoreAnswersThanButtonsFailsAtTheFirstAnswerWithout) {
    const auto pick = The<PickNumber>();
    // There are two button templates, so the third answer has none.
    EXPECT_THROW(pick->WithMessage("Which?", {{"One", 1}, {"Two", 2}, {"Three", 3}}), ArgumentOutOfRangeException);
    ASSERT_EQ(pick->buttonParent->ChildCount(), 2) << "the buttons before it are made";
    // The buttons left by the failed call are replaced, so the count is 2 and not 4.
    pick->WithMessage("Which?", {{"One", 1}, {"Two", 2}});
    EXPECT_EQ(pick->buttonParent->ChildCount(), 2);
    EXPECT_EQ(pick->buttonParent->Child(1).GetComponent<RichLabel>()->text, "Two");
}

/// Counts the passes in which what it watches had changed.
struct ModelWatcher : Tracked, data::IAmDirty {
    void DirtyUpdate() override { ++updates; }
    int updates = 0;
};

TEST_F(DialogRendererTest, TheViewModelAnnouncesEachChangeOfItsFlagsAndNoRepeatedValue) {
    const auto model = The<Credits>()->GetViewModel();
    ModelWatcher watcher;
    const auto manager = core::Finder::FindOrThrow<data::UpdateManager>();
    manager->UpdateMeWhenThisIsDirty(watcher, model.get());
    // Runs the manager's update by hand and answers the calls since the last pass, setting the
    // count back to 0. Calls that came during Settle are included, so a change counts once whether
    // a frame or this pass told of it.
    const auto pass = [&] {
        manager->LateRoutineUpdate();
        return std::exchange(watcher.updates, 0);
    };
    EXPECT_FALSE(model->IsShowing());
    The<MainMenu>()->Goto<Credits>();
    Settle();
    EXPECT_TRUE(model->IsShowing());
    EXPECT_EQ(pass(), 1) << "the show is announced";
    // The flag is already true from the show, so setting it again is no change and the watcher
    // hears nothing.
    model->SetIsShowing(true);
    EXPECT_EQ(pass(), 0);
    model->SetIsCollapsed(true);
    EXPECT_TRUE(model->IsCollapsed());
    EXPECT_EQ(pass(), 1);
    model->SetIsCollapsed(true);
    EXPECT_EQ(pass(), 0);
    // Going back is what clears the flag here, so the explicit false further down repeats a value.
    The<Credits>()->GoBack();
    Settle();
    EXPECT_FALSE(model->IsShowing());
    EXPECT_EQ(pass(), 1);
    model->SetIsShowing(false);
    EXPECT_EQ(pass(), 0);
    // The watcher is a local variable, so its registration is ended before it goes out of scope.
    manager->DontUpdateMeWhenThisIsDirty(watcher, model.get());
}

}  // namespace
}  // namespace kvr::ui
