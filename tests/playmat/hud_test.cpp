/*
 * Drives the HUD's renderers and commands on a dealt board and checks what they show, log and
 * throw. The fixture builds a small prompt bar from JSON, and the tests start its shows and hides,
 * step frames and look at texts, active flags and routine handles in between. Prompt tests depend
 * on timing: one step leaves a show or hide running, while 0.4 seconds lets it finish. The
 * remaining tests build their own objects, change a model or a message and check the result after
 * a step or as soon as the command returns.
 */
#include <gmock/gmock.h>

#include <functional>
#include <utility>

#include "commands/runners/command_executor.h"
#include "data/updates/managed_data_provider.h"
#include "data/views/subscription_provider.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/rich_label.h"
#include "match/model/match_model.h"
#include "playmat/hud/highlight_renderer.h"
#include "playmat/hud/hud_renderers.h"
#include "playmat/hud/prompt_renderer.h"
#include "support/logged.h"
#include "support/playmat/board_test.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using namespace kvr::testing;

/// Counts its runs.
class Counted : public commands::Command {
public:
    // Keeps a reference, so the caller's vector has to outlive the command.
    explicit Counted(std::vector<std::string>& log) : log(log) {}

protected:
    Routine execute() override {
        log.push_back("child");
        co_return;
    }

private:
    std::vector<std::string>& log;
};

/// A pile count during whose drawing a card comes to its pile, as a reaction to the redraw might bring one: the card
/// comes as the model's version is next looked at.
class MeddledPileCount : public PileCountRenderer {
public:
    // Runs at most once for each time it is set. A test can tell from its being empty that the
    // version was read during a drawing.
    std::function<void()> meanwhile;

protected:
    void dirtyUpdate() override {
        // The flag limits the meddling to version reads made inside the drawing. Without it, the
        // read that decides whether to draw would already bring the card, and the first count
        // would include it.
        drawing = true;
        PileCountRenderer::dirtyUpdate();
        drawing = false;
    }
    std::uint64_t version() override {
        // The exchange empties the member before the function runs, so a version read caused by
        // the function itself can't start it a second time.
        if (drawing && meanwhile) std::exchange(meanwhile, nullptr)();
        return PileCountRenderer::version();
    }

private:
    bool drawing = false;
};

class HudTest : public PlaymatBoardTest {
protected:
    // The renderer's fields name children of the bar, so the names in the JSON and those in the
    // `PromptRenderer` block have to change together. The tests' paths, such as
    // "Buttons/Ok/OkText", rely on them as well.
    HudTest() {
        DealBoard();
        const auto bar = Build(R"({"name": "PromptBar", "RectTransform": {}, "Canvas": {}, "children": [
            {"name": "Text", "RectTransform": {}, "RichLabel": {}},
            {"name": "Buttons", "RectTransform": {}, "children": [
                {"name": "Ok", "RectTransform": {}, "Image": {}, "Button": {}, "children": [
                    {"name": "OkText", "RectTransform": {}, "RichLabel": {}}]},
                {"name": "Cancel", "RectTransform": {}, "Image": {}, "Button": {}, "children": [
                    {"name": "CancelText", "RectTransform": {}, "RichLabel": {}}]}]}],
            "PromptRenderer": {"promptText": "Text", "okButton": "Ok", "cancelButton": "Cancel", "buttonBox": "Buttons",
                               "okButtonText": "OkText", "cancelButtonText": "CancelText"}})");
        bar->tag = "FastFind";
        prompt = bar->GetComponent<PromptRenderer>();
        Step();
    }

    // Looks at the whole chain of parents: a button that is active itself still counts as hidden
    // while the "Buttons" box is off.
    bool shown(const char* name) { return prompt->transform().Find(name)->sceneObject().ActiveInHierarchy(); }
    std::string text(const char* name) { return prompt->transform().Find(name)->GetComponent<RichLabel>()->Text(); }
    // The hide runs on the executor, and the returned handle lets a test see when it has ended.
    RoutineHandle hide() { return commands::CommandExecutor::Find()->Execute(prompt->Hide()); }

    Ref<PromptRenderer> prompt;
};

TEST_F(HudTest, ThePromptBarShowsOnlyTheButtonsWithTexts) {
    // With neither text the whole box goes, not just the two buttons. With one text the box stays
    // and holds the one button.
    prompt->Show("Pick a card", std::nullopt, std::nullopt);
    Step();
    EXPECT_EQ(text("Text"), "Pick a card");
    EXPECT_FALSE(shown("Buttons"));

    prompt->Show("Confirm?", "OK", std::nullopt);
    Step();
    EXPECT_TRUE(shown("Buttons/Ok"));
    EXPECT_FALSE(shown("Buttons/Cancel"));
    EXPECT_EQ(text("Buttons/Ok/OkText"), "OK");

    // Disabling the prompt outweighs the texts: both are given here, and the buttons stay away.
    prompt->SetEnabled(false);
    prompt->Show("Wait", "OK", "Cancel");
    Step();
    EXPECT_FALSE(shown("Buttons"));
}

TEST_F(HudTest, AShowDuringAHideOpensAfterItAndKeepsTheListenerAddedAfterTheCall) {
    prompt->Show("First", "OK", std::nullopt);
    // Lets the first show finish, because a hide asked for during a show is dropped.
    StepFor(0.4F);
    const RoutineHandle hiding = hide();
    EXPECT_TRUE(prompt->RunningHide());
    int heard = 0;
    prompt->Show("Second", "OK", std::nullopt);
    // Added while the second show is still waiting for the hide. Were the listeners cleared when
    // that show opens rather than when it is called, this one would be lost and `heard` would stay
    // 0.
    prompt->OnClicked.Add(prompt.Get(), [&] { ++heard; });
    Step();
    // One frame into the hide the old text still stands, so the waiting show hasn't written over a
    // bar that is on its way out.
    EXPECT_EQ(text("Text"), "First");
    StepFor(0.4F);
    EXPECT_TRUE(hiding->IsDone());
    EXPECT_EQ(text("Text"), "Second");
    prompt->OkClicked();
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(prompt->Accepted);
}

TEST_F(HudTest, AHideDuringAShowIsDroppedAndAClickDuringAHideCountsForNothing) {
    prompt->Show("Pick", "OK", "Cancel");
    // A single frame leaves the show running, which is the state the dropped hide needs.
    Step();
    ASSERT_TRUE(prompt->RunningShow());
    hide();
    EXPECT_FALSE(prompt->RunningHide());
    StepFor(0.4F);
    EXPECT_FALSE(prompt->RunningShow());

    int heard = 0;
    prompt->OnClicked.Add(prompt.Get(), [&] { ++heard; });
    // This hide does start, since the show has ended by now, so the click below falls into a
    // running hide and neither sets `Cancelled` nor reaches the listener.
    hide();
    prompt->CancelClicked();
    EXPECT_FALSE(prompt->Cancelled);
    EXPECT_EQ(heard, 0);
}

TEST_F(HudTest, AStartTurnHidesThePromptFirstAndWithoutOnePlaysAndLogsTheMissingBar) {
    std::vector<std::string> log;
    prompt->Show("Your turn", std::nullopt, std::nullopt);
    StepFor(0.4F);
    const auto turn = std::make_shared<StartTurnSequence>(
        std::nullopt, "StartTurn", std::vector<commands::CommandPtr>{std::make_shared<Counted>(log)});
    const RoutineHandle running = commands::CommandExecutor::Find()->Execute(turn);
    Step();
    EXPECT_TRUE(prompt->RunningHide());
    // After one frame the prompt is on its way out and the child hasn't run: the sequence waits
    // for the hide before it plays its children.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(StepUntil([&] { return running->IsDone(); }, 2));
    EXPECT_THAT(log, ::testing::ElementsAre("child"));

    // The step lets the destruction take effect before the second turn looks for a prompt.
    Destroy(prompt->sceneObject());
    Step();
    const auto bare = std::make_shared<StartTurnSequence>(
        std::nullopt, "StartTurn", std::vector<commands::CommandPtr>{std::make_shared<Counted>(log)});
    const RoutineHandle plain = commands::CommandExecutor::Find()->Execute(bare);
    EXPECT_TRUE(StepUntil([&] { return plain->IsDone(); }, 2));
    // The log is shared by both turns: one entry from the first and one from this turn, which
    // plays its child although no prompt is found.
    EXPECT_EQ(log.size(), 2U) << "the turn still reaches the mirror";
    EXPECT_EQ(Logged::Take("Could not find PromptRenderer"), 1);
}

TEST_F(HudTest, AnUnknownObjectOrHighlightKeyIsLoggedAndTheCommandStillFinishes) {
    const auto controller = Add<SetObjectActiveController>();
    // The controller is added first, so that the lamp has something to register with under its
    // key. The duplicate registration further down throws because of that entry.
    const auto lamp = Build(R"({"name": "Lamp", "SetObjectActiveRenderer": {"key": "lamp"}})");
    Add<HighlightRenderer>();
    auto message = std::make_shared<match::SetObjectActive>();
    message->id = "lamp";
    const RoutineHandle off =
        commands::CommandExecutor::Find()->Execute(std::make_shared<SetObjectActiveCommand>(message));
    // No step comes between Execute and this check, so the command has to finish within the call.
    EXPECT_TRUE(off->IsDone());
    EXPECT_FALSE(lamp->ActiveSelf());

    // The same message object is changed and used again, which works because the first command has
    // already ended.
    message->id = "nowhere";
    const RoutineHandle missing =
        commands::CommandExecutor::Find()->Execute(std::make_shared<SetObjectActiveCommand>(message));
    EXPECT_TRUE(missing->IsDone());
    // The controller logs the missing key and the command logs under its own name, yet the routine
    // ends normally. The direct call below logs the same key and throws to its caller.
    EXPECT_EQ(Logged::Take("Set Active Object Controller Missing Key: nowhere"), 1);
    EXPECT_EQ(Logged::Take("[SetObjectActiveCommand]"), 1);
    EXPECT_THROW(controller->EnableObject("nowhere", true), KeyNotFoundException);
    // Take removes the entries it counts: the same text was taken above, and the count here is 1
    // again, not 2.
    EXPECT_EQ(Logged::Take("Set Active Object Controller Missing Key: nowhere"), 1);
    // A key that is already held is refused, even for the very object that holds it.
    EXPECT_THROW(controller->Register("lamp", lamp), ArgumentException);
    const auto renderer = core::Finder::FindOrThrow<HighlightRenderer>();
    EXPECT_THROW(renderer->SetVisible("glow", true), KeyNotFoundException);
    EXPECT_THROW(renderer->AddInteractionResponder("glow", true), KeyNotFoundException);
    EXPECT_THROW(renderer->AddInteractionResponder("glow", false), KeyNotFoundException);

    auto highlight = std::make_shared<match::ShowHighlightMessage>();
    highlight->key = "glow";
    highlight->show = true;
    const RoutineHandle shown =
        commands::CommandExecutor::Find()->Execute(std::make_shared<ShowHighlightMessageCommand>(highlight));
    EXPECT_TRUE(shown->IsDone());
    EXPECT_EQ(Logged::Take("glow"), 1);
}

TEST_F(HudTest, WhatShowsOnlyInRankedMatchesOrOnlyOutsideThemFollowsTheMatchType) {
    const auto model = Add<match::MatchModel>();
    for (const net::MatchType type : {net::MatchType::PBM, net::MatchType::Tutorial, net::MatchType::Solo,
                                      net::MatchType::Friend, net::MatchType::PassAndPlay}) {
        model->MatchType = type;
        for (const bool inRanked : {true, false}) {
            // Each pair gets a new object, so no active state carries over from the type or
            // setting before it.
            const auto shown = NewObject("Shown")->AddComponent<SetActiveInRanked>();
            shown->activeInRanked = inRanked;
            Step();
            // The object shows when "is ranked" equals `activeInRanked`. PBM with true gives true
            // == true, so it shows. Solo with true gives false == true, so it hides, and Solo with
            // false gives false == false, so it shows.
            EXPECT_EQ(shown->sceneObject().ActiveSelf(), (type == net::MatchType::PBM) == inRanked)
                << static_cast<int>(type) << " " << inRanked;
            DestroyImmediate(shown->sceneObject());
        }
    }
}

TEST_F(HudTest, WhatShowsAtTheEndOfTheGameOrOnlyDuringPlayFollowsTheViewModel) {
    const auto provider = Add<data::ManagedDataProvider>();
    const auto model = std::make_shared<EndOfGameViewModel>();
    std::vector<Ref<SceneObject>> marks;
    for (const bool inverse : {false, true}) {
        const Ref<SceneObject> holder = SceneObject::Create("Holder", provider->transform());
        const auto display = holder->AddComponent<DisplayInEndOfGame>();
        display->inverse = inverse;
        // The target is a child of the holder, so the component can switch it off without
        // switching itself off. The holder sits under the provider, whose data it reads.
        display->target = SceneObject::Create("Mark", holder->transform());
        marks.push_back(display->target);
    }
    // Set after both displays exist. `marks[0]` follows the flag and `marks[1]`, the inverse one,
    // opposes it, so each check expects the two to differ.
    provider->SetData(data::DataComposition::Create({model}));
    Step();
    EXPECT_FALSE(marks[0]->ActiveSelf());
    EXPECT_TRUE(marks[1]->ActiveSelf());
    model->SetIsEndOfGame(true);
    Step();
    EXPECT_TRUE(marks[0]->ActiveSelf());
    EXPECT_FALSE(marks[1]->ActiveSelf());
}

TEST_F(HudTest, PileRenderersCountCardsAndAnEmptyMarkerComesBackOnceHidden) {
    // The four colours are picked by the number of cards: two cards take index 2, blue, while
    // seven lie past the end of the list and take the last, yellow.
    const auto pile = Build(R"({"name": "Pile", "SubscriptionProvider": {}, "children": [
        {"name": "Count", "RectTransform": {}, "Canvas": {}, "RichLabel": {},
         "PileCountRenderer": {"colors": ["#ff0000", "#00ff00", "#0000ff", "#ffff00"]}},
        {"name": "Empty", "RectTransform": {}, "Canvas": {}, "Image": {}, "PileEmptyRenderer": {},
         "children": [{"name": "Mark"}]}]})");
    const data::EntityPtr market = mirror->AllEntities.at(Id(2));
    pile->GetComponent<data::SubscriptionProvider>()->SetData(market->Composition());
    Step(2);
    const auto count = pile->transform().Find("Count")->GetComponent<RichLabel>();
    const auto mark = pile->transform().Find("Empty/Mark");
    // The marker's own graphic goes out with its children.
    const auto picture = pile->transform().Find("Empty")->GetComponent<Image>();
    EXPECT_EQ(count->Text(), "2");
    EXPECT_EQ(count->color, Color::Blue);
    EXPECT_FALSE(mark->sceneObject().ActiveSelf());
    EXPECT_FALSE(picture->Enabled());

    market->RemoveAllChildren();
    Step(2);
    // An empty pile shows no text at all rather than "0".
    EXPECT_EQ(count->Text(), "");
    EXPECT_TRUE(mark->sceneObject().ActiveSelf());
    EXPECT_TRUE(picture->Enabled());
    // Puts seven cards, 40 to 46, into the emptied pile. The marker has to hide again, so its
    // renderer must still be following the pile after having shown it.
    for (int number = 40; number < 47; ++number) mirror->Add(Id(number), std::nullopt, Id(2));
    Step(2);
    EXPECT_EQ(count->Text(), "7");
    EXPECT_EQ(count->color, Color::Yellow);
    EXPECT_FALSE(mark->sceneObject().ActiveSelf());
}

TEST_F(HudTest, APileThatChangesWhileItsCountIsDrawnIsCountedAgainInTheSameFrame) {
    const auto pile = Build(R"({"name": "Pile", "SubscriptionProvider": {}, "children": [
        {"name": "Count", "RectTransform": {}, "Canvas": {}, "RichLabel": {}}]})");
    const auto counter = pile->transform().Find("Count")->sceneObject().AddComponent<MeddledPileCount>();
    pile->GetComponent<data::SubscriptionProvider>()->SetData(mirror->AllEntities.at(Id(2))->Composition());
    Step(2);
    EXPECT_EQ(counter->label->Text(), "2");

    // The third card makes the count due, and the fourth arrives while it is being drawn. If the
    // renderer noted the newer version without counting again, the label would stay at "3" until
    // another change.
    mirror->Add(Id(50), std::nullopt, Id(2));
    counter->meanwhile = [&] { mirror->Add(Id(51), std::nullopt, Id(2)); };
    // A single step, so the second count has to happen in the same frame as the first.
    Step();
    EXPECT_FALSE(counter->meanwhile) << "the version is looked at again after the count";
    EXPECT_EQ(counter->label->Text(), "4");
}

}  // namespace
}  // namespace kvr::playmat
