#include <gmock/gmock.h>

#include "commands/commands.h"
#include "content/register_types.h"
#include "data/register_types.h"
#include "data/views/subscription_provider.h"
#include "engine/animation/animator.h"
#include "engine/assets/resources.h"
#include "engine/assets/scenes.h"
#include "input/contexts/create_input_context.h"
#include "input/contexts/input_context_manager.h"
#include "input/register_types.h"
#include "support/commands/command_test.h"
#include "support/engine/input_driver.h"
#include "support/logged.h"
#include "ui/prompts/display_commands.h"
#include "ui/prompts/standard_behaviours.h"
#include "ui/register_types.h"

namespace kvr::ui {
namespace {

using namespace engine;
using namespace kvr::testing;
using std::make_shared;

struct Notice : DismissablePrompt {};
struct Menu : TopLevelMenuPrompt {};
struct Unlisted : DismissablePrompt {};
struct Faulty : DismissablePrompt {};
struct Animated : DismissablePrompt {};
struct Layered : DismissablePrompt {};

/// A prompter for no scope behind one for `popups`.
class PromptsTest : public CommandTest {
protected:
    PromptsTest() {
        data::RegisterTypes();
        content::RegisterTypes();
        input::RegisterTypes();
        RegisterTypes();
        Build(R"({"use": "templates/event_system"})");
        WriteAsset("view.json", R"({"parameters": {"for": ""}, "TemplateByFlavorMetadata": {"metadata": "$for"}})");
        WriteAsset("views.json", R"({"children": [
            {"name": "Notice", "use": "view", "with": {"for": "Notice"}, "DismissablePromptBehaviour": {},
             "PromptHardwareBackEvents": {"onHardwareBack": "Event_Dismiss"}},
            {"name": "Menu", "use": "view", "with": {"for": "Menu"}},
            {"name": "Spinner", "use": "view", "with": {"for": "Spinner"}},
            {"name": "Faulty", "use": "view", "with": {"for": "Faulty"}, "SpinnerPromptBehaviour": {}},
            {"name": "Animated", "use": "view", "with": {"for": "Animated"}, "Animator": {},
             "TriggeredBlockingAnimation": {}, "PromptAnims": {"openAnimation": ".", "closeAnimation": "."}},
            {"name": "Text", "use": "view", "with": {"for": "DismissableTextPrompt"}, "RectTransform": {}, "Label": {},
             "InputField": {"textComponent": "."}, "TextPromptBehaviour": {"textInputField": "."}},
            {"name": "Layered", "use": "view", "with": {"for": "Layered"}, "children": [
                {"name": "On", "CreateExplicitInputContext": {"layer": 3}},
                {"name": "Off", "active": false, "CreateExplicitInputContext": {"layer": 3}}]}]})");
        const auto views =
            Resources::Load<SceneObject>("views")->GetComponentsInChildren<content::TemplateByFlavorMetadata>(
                Inactive::Include);
        for (const auto& each : {back, front}) each->preloadedPrompts = views;
        back->allowNoScope = true;
        front->scopes = {popups};
    }

    static RoutineHandle show(PromptPtr prompt, Ref<ModalScope> scope = nullptr) {
        return commands::CommandUtil::Execute(make_shared<DisplayGenericPrompt>(scope, std::move(prompt)));
    }

    static bool inputIsBlocked() {
        return input::OnEventSystem<input::InputContextManager>()->ActiveContext() != nullptr;
    }

    void expectNextPromptToOpen() {
        const auto next = make_shared<Notice>();
        show(next);
        StepFor(1);
        EXPECT_EQ(back->CurrentPrompt(), next);
        EXPECT_FALSE(inputIsBlocked());
    }

    Ref<ModalScope> popups = Asset::Create<ModalScope>();
    Ref<GenericPrompter> back = Add<GenericPrompter>();
    Ref<GenericPrompter> front = Add<GenericPrompter>();
};

TEST_F(PromptsTest, APromptWaitsItsTurnAndItsCallerWaitsForTheViewToClose) {
    const auto first = make_shared<Notice>(), second = make_shared<Notice>();
    const auto display = show(first);
    show(second, Asset::Create<ModalScope>());
    StepFor(1);
    EXPECT_EQ(back->CurrentPrompt(), first);
    EXPECT_FALSE(display->IsDone());

    first->Dismiss();
    ASSERT_TRUE(StepUntil([&] { return display->IsDone(); }));
    EXPECT_EQ(back->CurrentPrompt(), second) << "a scope that nobody lists falls back to no scope";
    EXPECT_EQ(back->transform().ChildCount(), 1);

    DestroyImmediate(back->sceneObject());
    EXPECT_TRUE(second->Resolved());
    Step(2);
    EXPECT_FALSE(inputIsBlocked());
}

TEST_F(PromptsTest, TheDisplayDataChooseTheBackgroundAndWhetherTheViewsInputMovesToTheScopesLayer) {
    popups->layer = 7;
    std::vector<bool> backgrounds;
    front->onShowModalBG.Add(&*front, std::function<void(bool)>([&](bool shown) { backgrounds.push_back(shown); }));
    for (const bool background : {true, false}) {
        for (const bool sync : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "background " << background << ", sync " << sync);
            backgrounds.clear();
            const auto prompt = make_shared<Layered>();
            const auto display = commands::CommandUtil::Execute(make_shared<DisplayGenericPrompt>(
                popups, prompt, ScopedPromptDisplayData{.ShowModalBG = background, .SyncInputLayerToScope = sync}));
            const auto contexts =
                front->sceneObject().GetComponentsInChildren<input::CreateInputContext>(Inactive::Include);
            ASSERT_EQ(contexts.size(), 2);
            for (const auto& context : contexts) EXPECT_EQ(context->layer, sync ? 7 : 3) << context->Name();
            EXPECT_THAT(backgrounds, ::testing::ElementsAre(background));
            prompt->Dismiss();
            ASSERT_TRUE(StepUntil([&] { return display->IsDone(); }));
        }
    }
}

TEST_F(PromptsTest, AViewWithoutClipsOpensAfterTheFallbackTime) {
    for (const float fallback : {0.2F, 0.5F}) {
        SCOPED_TRACE(fallback);
        back->fallbackFadeTimeSecs = fallback;
        const auto notice = make_shared<Notice>();
        const auto display = show(notice);
        StepFor(fallback - 0.05F);
        EXPECT_TRUE(inputIsBlocked()) << "still opening";
        StepFor(0.1F);
        EXPECT_FALSE(inputIsBlocked());
        notice->Dismiss();
        Step(2);
        EXPECT_TRUE(display->IsDone()) << "it closes without a clip";
    }
}

TEST_F(PromptsTest, ThePromptersOwnCloseClipPlaysOnlyWhenItsLastViewClosesAndNothingWaits) {
    const auto clip = NewObject("Closing");
    clip->AddComponent<Animator>();
    back->blockingCloseAnim = clip->AddComponent<TriggeredBlockingAnimation>();
    back->blockingCloseAnim->triggerName = "Close";

    const auto first = make_shared<Notice>(), second = make_shared<Notice>();
    const auto firstDisplay = show(first);
    const auto display = show(second);
    StepFor(1);
    first->Dismiss();
    EXPECT_TRUE(StepUntil([&] { return firstDisplay->IsDone(); })) << "a prompt was waiting, so the clip did not play";
    ASSERT_EQ(back->CurrentPrompt(), second);

    second->Dismiss();
    StepFor(1);
    EXPECT_FALSE(display->IsDone()) << "the clip plays";
    EXPECT_TRUE(inputIsBlocked());
    back->blockingCloseAnim->UnblockAnimation();
    EXPECT_TRUE(StepUntil([&] { return display->IsDone(); }));
    EXPECT_FALSE(inputIsBlocked());
}

TEST_F(PromptsTest, APrompterWithNoLiveScopeWarnsUnlessItAllowsNoScope) {
    const struct {
        const char* what;
        bool allowNoScope;
        bool scope;
        bool scopeGone;
        int warnings;
    } rows[] = {{"no scope", false, false, false, 1},
                {"a scope that is gone", false, true, true, 1},
                {"a live scope", false, true, false, 0},
                {"no scope, allowed", true, false, false, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto prompter = NewObject("Lonely")->AddComponent<GenericPrompter>();
        prompter->allowNoScope = row.allowNoScope;
        if (row.scope) prompter->scopes = {Asset::Create<ModalScope>()};
        if (row.scopeGone) DestroyImmediate(prompter->scopes.front());
        Step();
        EXPECT_EQ(Logged::Take("Prompter on Lonely does not use any valid scopes. Add ModalScopes or allow no scope."),
                  row.warnings);
        DestroyImmediate(prompter->sceneObject());
    }
}

TEST_F(PromptsTest, AnyPromptDismissesAMenuButOnlyAMenuOpensOverIt) {
    const auto first = make_shared<Menu>(), second = make_shared<Menu>();
    show(first);
    show(second);
    EXPECT_TRUE(first->Resolved());
    EXPECT_EQ(back->CurrentPrompt(), second);

    const auto notice = make_shared<Notice>();
    show(notice);
    EXPECT_TRUE(second->Resolved());
    EXPECT_EQ(back->CurrentPrompt(), second);
    EXPECT_TRUE(StepUntil([&] { return back->CurrentPrompt() == notice; }));
}

TEST_F(PromptsTest, AMissingOrFaultyViewLeavesThePrompterFree) {
    show(make_shared<Unlisted>());
    show(make_shared<Faulty>());
    EXPECT_EQ(Logged::Take("Template lookup failed"), 1);
    EXPECT_EQ(Logged::Take("has no prompt of the kind"), 1);
    EXPECT_FALSE(back->IsPrompting());
    EXPECT_EQ(back->transform().ChildCount(), 0);
    expectNextPromptToOpen();
}

TEST_F(PromptsTest, ASceneThatUnloadsWhileItsPromptOpensLeavesNothingBlocked) {
    WriteAsset("scenes/Next.json", R"({"children": []})");
    for (const auto& kept : Scenes::FindComponents<Component>()) kept->sceneObject().KeepAcrossScenes();
    const auto doomed = Add<GenericPrompter>();
    doomed->allowNoScope = true;
    doomed->preloadedPrompts = back->preloadedPrompts;
    back->allowNoScope = false;
    const auto notice = make_shared<Notice>();
    const auto display = show(notice);
    ASSERT_TRUE(inputIsBlocked());

    Scenes::Load("Next");
    ASSERT_TRUE(StepUntil([&] { return display->IsDone(); }));
    EXPECT_FALSE(doomed);
    EXPECT_TRUE(notice->Resolved());
    back->allowNoScope = true;
    expectNextPromptToOpen();
}

TEST_F(PromptsTest, AViewsOwnClipsHoldThePrompterAndBlockInput) {
    const auto prompt = make_shared<Animated>();
    const auto display = show(prompt);
    const auto clip = back->sceneObject().GetComponentInChildren<TriggeredBlockingAnimation>();
    StepFor(1);
    EXPECT_TRUE(inputIsBlocked());
    clip->UnblockAnimation();
    Step();
    EXPECT_FALSE(inputIsBlocked());

    prompt->Dismiss();
    StepFor(1);
    ASSERT_FALSE(display->IsDone());
    EXPECT_FALSE(clip->GetComponent<CanvasGroup>()->interactable) << "a closing view takes no more taps";
    clip->UnblockAnimation();
    EXPECT_TRUE(StepUntil([&] { return display->IsDone(); }));
}

TEST_F(PromptsTest, AViewAnsweredWhileItOpensTakesNoMoreTaps) {
    const auto prompt = make_shared<Animated>();
    const auto display = show(prompt);
    const auto clip = back->sceneObject().GetComponentInChildren<TriggeredBlockingAnimation>();
    StepFor(1);
    prompt->Dismiss();
    Step();
    const Ref<CanvasGroup> group = clip->GetComponent<CanvasGroup>();
    EXPECT_TRUE(group && !group->interactable) << "while it still opens";
    clip->UnblockAnimation();
    Step();
    clip->UnblockAnimation();
    EXPECT_TRUE(StepUntil([&] { return display->IsDone(); }));
}

TEST_F(PromptsTest, AViewThatClosesWithItsOwnClipIsNotFadedBackInBeforeTheNextPromptOpens) {
    const auto prompt = make_shared<Animated>();
    show(prompt);
    const auto next = make_shared<Notice>();
    show(next);
    const auto clip = back->sceneObject().GetComponentInChildren<TriggeredBlockingAnimation>();
    StepFor(1);
    clip->UnblockAnimation();
    Step();

    prompt->Dismiss();
    StepFor(0.2F);
    const Ref<CanvasGroup> group = clip->GetComponent<CanvasGroup>();
    group->alpha = 0;  // where the view's own close clip leaves it
    clip->UnblockAnimation();
    float shown = 0;
    ASSERT_TRUE(StepUntil([&] {
        if (group) shown = std::max(shown, group->alpha);
        return back->CurrentPrompt() == next;
    }));
    EXPECT_EQ(shown, 0.0F);
}

TEST_F(PromptsTest, ASpinnerOverASpinnerStartsNoNewRunAndTheOneBelowAsksForItsBackgroundAgain) {
    int started = 0;
    std::vector<bool> backgrounds;
    back->onNewPromptingStarted.Add(&*back, std::function<void()>([&] { ++started; }));
    back->onShowModalBG.Add(&*back, std::function<void(bool)>([&](bool shown) { backgrounds.push_back(shown); }));
    back->modalBackground = NewObject("Background")->transform();
    back->modalBackground->SetParent(back->transform());
    const auto below = make_shared<Spinner>(), above = make_shared<Spinner>();
    show(below);
    StepFor(1);
    show(above);
    StepFor(1);
    EXPECT_EQ(back->CurrentPrompt(), above);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(back->modalBackground->SiblingIndex(), back->transform().ChildCount() - 2)
        << "just behind the newest view";
    above->Stop();
    ASSERT_TRUE(StepUntil([&] { return back->CurrentPrompt() == below; }));
    Step();
    EXPECT_THAT(backgrounds, ::testing::ElementsAre(true, true, true));
    below->Stop();
    EXPECT_TRUE(StepUntil([&] { return !back->IsPrompting(); }));
}

TEST_F(PromptsTest, WorkWaitsForItsSpinnerUnlessThatCannotBeShown) {
    for (const bool prompted : {true, false}) {
        back->allowNoScope = prompted;
        const auto spinner = make_shared<Spinner>();
        std::optional<bool> seenByWork;
        const auto work = commands::AtomicAction([&] { seenByWork = spinner->TheySeenMe; });
        const auto all = commands::CommandUtil::Execute(make_shared<ShowSpinnerWhile>(work, nullptr, spinner, true));
        ASSERT_TRUE(StepUntil([&] { return all->IsDone(); }));
        EXPECT_EQ(seenByWork, prompted);
        EXPECT_FALSE(back->IsPrompting());
    }
    EXPECT_EQ(Logged::Take("No such prompter exists"), 1);
}

TEST_F(PromptsTest, TheBackKeyReachesTheFrontmostPromptOnly) {
    const auto behind = make_shared<Notice>(), inFront = make_shared<Notice>();
    show(behind);
    show(inFront, popups);
    for (const bool secondPress : {false, true}) {
        StepFor(1);
        InputDriver(*this).Press(KeyCode::Escape);
        Step(2);
        EXPECT_TRUE(inFront->Resolved());
        EXPECT_EQ(behind->Resolved(), secondPress);
    }
}

TEST_F(PromptsTest, ATextPromptTakesValidTextOnly) {
    const auto prompt = make_shared<DismissableTextPrompt>(TextPromptOptions{}, nullptr);
    EXPECT_THROW(prompt->Resolve(""), InvalidOperationException);
    show(prompt);
    const auto view = back->sceneObject().GetComponentInChildren<TextPromptBehaviour>();
    view->Event_AttemptResolveWithEnteredText();
    EXPECT_FALSE(prompt->Resolved());
    EXPECT_EQ(Logged::Take("Could not resolve with invalid text: "), 1);
    // What a masked field holds stays out of the log.
    view->textInputField->masked = true;
    view->Event_AttemptResolveWithEnteredText();
    EXPECT_EQ(Logged::Take("Could not resolve with invalid text: (hidden)"), 1);
    view->textInputField->masked = false;
    view->textInputField->SetText("Mara");
    view->Event_AttemptResolveWithEnteredText();
    EXPECT_EQ(prompt->Result(), "Mara");
    EXPECT_FALSE(prompt->WasDismissed());
}

TEST_F(PromptsTest, ATextFieldReportsWhetherWhatItHoldsWouldBeTaken) {
    const auto view = Build(R"({"RectTransform": {}, "Label": {}, "InputField": {"textComponent": "."},
                                 "TextPromptBehaviour": {"textInputField": "."}})")
                          ->GetComponent<TextPromptBehaviour>();
    std::vector<bool> valid;
    const auto listening = view->onEnteredTextValidityChange.Subscribe([&](bool each) { valid.push_back(each); });
    const auto prompt = make_shared<DismissableTextPrompt>(TextPromptOptions{}, nullptr);
    view->Initialize(prompt);
    view->textInputField->SetText("M");
    view->textInputField->SetText("");
    EXPECT_THAT(valid, ::testing::ElementsAre(false, true, false));
    view->Event_AttemptResolveWithEnteredText();
    EXPECT_FALSE(prompt->Resolved());
    EXPECT_EQ(Logged::Take("Could not resolve with invalid text: "), 1);
}

TEST_F(PromptsTest, ThePromptsOwnTagsAndScopesOrderedByLayer) {
    const auto message = std::make_shared<core::LocalizableText>("Sure?");
    ConfirmOrDenyPrompt confirm(message);
    EXPECT_TRUE(confirm.TemplateLookupTags().empty());
    confirm.WithFlavor(PromptFlavors::Confirm).WithFlavor(PromptFlavors::Narrow).WithFlavor(PromptFlavors::Confirm);
    EXPECT_THAT(confirm.TemplateLookupTags(), ::testing::ElementsAre("Confirm", "Narrow"));
    EXPECT_THAT(FlavoredDismissablePrompt(message, nullptr).TemplateLookupTags(),
                ::testing::ElementsAre("GenericPrompt"));
    EXPECT_THAT(FlavoredDismissablePrompt(message, nullptr, {"Demo"}).TemplateLookupTags(),
                ::testing::ElementsAre("Demo"));

    const auto scopeAt = [](int layer) {
        Ref<ModalScope> scope = Asset::Create<ModalScope>();
        scope->layer = layer;
        return scope;
    };
    const Ref<ModalScope> middle = scopeAt(2);
    Ref<ModalScope> gone = scopeAt(1);
    DestroyImmediate(gone);
    const struct {
        Ref<ModalScope> other;
        int expected;
    } comparisons[] = {{scopeAt(1), 1}, {scopeAt(2), 0}, {scopeAt(3), -1}, {nullptr, 1}, {gone, 1}};
    for (const auto& row : comparisons) EXPECT_EQ(middle->CompareTo(row.other), row.expected) << row.expected;
}

TEST_F(PromptsTest, ASpinnerTellsWhetherItShowsATitleOrAMessage) {
    const auto view = Build(R"({"SpinnerPromptBehaviour": {}})")->GetComponent<SpinnerPromptBehaviour>();
    std::vector<bool> shown;
    const auto listening = view->onTextShown.Subscribe([&](bool each) { shown.push_back(each); });
    const auto text = [](const char* key) { return std::make_shared<core::LocalizableText>(key); };
    for (const auto& spinner : {make_shared<Spinner>(), make_shared<Spinner>(text(""), text("")),
                                make_shared<Spinner>(text("Loading")), make_shared<Spinner>(nullptr, text("Wait"))}) {
        view->Initialize(spinner);
    }
    EXPECT_THAT(shown, ::testing::ElementsAre(false, false, true, true));
}

TEST_F(PromptsTest, ASignalReceiverSetsEachFlagAndFiresEachTriggerOnlyWhenItsDataChanges) {
    const auto root = Build(R"({"SubscriptionProvider": {}, "children": [{"name": "Lamp",
        "Animator": {"controller": {"type": "AnimatorController", "inputs": [["Open"], ["Flash", "Trigger"]],
                                    "layers": [{"states": [{"name": "Idle"}]}]}},
        "AnimationSignalReceiver": {}}]})");
    const auto animator = root->GetComponentInChildren<Animator>();
    const auto signals = make_shared<data::AnimationSignalData>();
    root->GetComponent<data::SubscriptionProvider>()->SetData(data::DataComposition::Create({signals}));
    Step();
    signals->SetBool("Open", true);
    signals->SetTrigger("Flash");
    Step();
    EXPECT_TRUE(animator->GetBool("Open"));
    EXPECT_TRUE(animator->GetBool("Flash"));
    EXPECT_TRUE(signals->PendingTriggers().empty());

    animator->SetBool("Open", false);
    animator->ResetTrigger("Flash");
    Step(2);
    EXPECT_FALSE(animator->GetBool("Open")) << "a flag that stays set is not set again";
    EXPECT_FALSE(animator->GetBool("Flash")) << "a consumed trigger is not fired again";

    animator->SetBool("Open", true);
    signals->SetBool("Open", false);
    Step();
    EXPECT_FALSE(animator->GetBool("Open"));
    Logged::TakeAll();
}

TEST_F(PromptsTest, NothingWaitsOnTheAnimationOfAHiddenObject) {
    const auto object = Build(R"({"Animator": {}, "BoolBlockingAnimation": {}})");
    const auto animation = object->GetComponent<BoolBlockingAnimation>();
    const auto waiting = Start(animation->SetAndBlock(true));
    Step(3);
    EXPECT_FALSE(waiting->IsDone());
    object->SetActive(false);
    Step();
    EXPECT_TRUE(waiting->IsDone());
    EXPECT_TRUE(Start(animation->SetAndBlock(false))->IsDone());
    EXPECT_EQ(Logged::Take("inactive object"), 1);
}

}  // namespace
}  // namespace kvr::ui
