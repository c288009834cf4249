#include <gmock/gmock.h>

#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/canvas/graphics/label.h"
#include "match/entities/entities_provider.h"
#include "match/selection/selection_node_command_factory.h"
#include "playmat/hud/prompt_renderer.h"
#include "support/engine/input_driver.h"
#include "support/engine/screenshots.h"
#include "support/playmat/edition/edition_hud.h"
#include "support/playmat/edition/edition_playmat_test.h"
#include "support/playmat/edition/edition_probe.h"
#include "support/playmat/edition/edition_results.h"
#include "support/playmat/screens.h"

namespace kvr::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

/// The edition's match as a player sees it at each stage, at a desktop's and a phone's size: the bar always says what
/// to do or what the match waits for, and the seats show their names and scores.
class EditionMatchPictures : public EditionPlaymatTest, public ::testing::WithParamInterface<PlaymatScreen> {
public:
    EditionMatchPictures() { OpenOffscreenWindow(GetParam().size); }

    /// The still board while a choice waits for the player.
    static std::optional<EditionScreen> waitingChoice() {
        const auto factory = core::Finder::TryFind<match::FlavoredSelectionNodeCommandFactory>();
        if (!factory || !factory->InSelection() || !factory->CurrentCommand()->InIdle) return std::nullopt;
        return ProbeEditionScreen();
    }
    static bool resultsShow() {
        const auto dialog = core::Finder::TryFind<EditionResultsDialog>();
        return dialog && dialog->Visible();
    }
    /// Steps until a choice waits for the player on a still board, and answers that board.
    std::optional<EditionScreen> awaitChoice() {
        std::optional<EditionScreen> screen;
        const bool waiting = PlayUntil(
            [&] {
                const auto factory = core::Finder::TryFind<match::FlavoredSelectionNodeCommandFactory>();
                screen = ProbeEditionScreen();
                return factory && factory->InSelection() && factory->CurrentCommand()->InIdle && screen;
            },
            60);
        return waiting ? screen : std::nullopt;
    }
    std::string promptText() const {
        const auto prompt = core::Finder::TryFind<playmat::PromptRenderer>();
        return prompt && prompt->promptText ? prompt->promptText->Text() : "";
    }
    static std::string nameOf(const core::EntityID& id) {
        data::EntityPtr entity;
        match::EntitiesProvider::Find()->Entities()->TryGetValue(id, entity);
        return entity && entity->EntityName() ? *entity->EntityName() : "";
    }
    /// The offered piece of that name, if the offer has one.
    std::optional<engine::Rect> offered(const EditionScreen& screen, const std::string& name) const {
        const auto pointer = core::Finder::FindOrThrow<playmat::WuxClickAndDrag>();
        for (const auto& [id, rect] : screen.pieces) {
            if (pointer->Clickable().contains(id) && (name.empty() || nameOf(id) == name)) return rect;
        }
        return std::nullopt;
    }
    void picture(const std::string& stage) {
        // Once the dialogs have faded in.
        StepFor(0.5F);
        OfferScreenshot(std::string("edition_match_") + GetParam().name + "_" + stage);
    }

    InputDriver user{*this};
};

TEST_P(EditionMatchPictures, EveryStageSaysWhatToDoOrWhatTheMatchWaitsFor) {
    const EditionGame game = StartGame(3);
    ASSERT_TRUE(StepUntil([&] { return server->HostOf(game.id) != nullptr; }, 10));
    ASSERT_TRUE(Join(game));

    std::optional<EditionScreen> screen = awaitChoice();
    ASSERT_TRUE(screen);
    picture("1_offer");
    EXPECT_EQ(promptText(), "Play a card from your hand");
    const auto hud = core::Finder::FindOrThrow<EditionMatchHud>();
    EXPECT_EQ(hud->playerName->Text(), "Ash");
    EXPECT_EQ(hud->opponentName->Text(), "Computer");
    EXPECT_EQ(hud->playerScore->Text(), "Score 0");
    EXPECT_EQ(hud->turn->Text(), "Turn 1");

    // Plays until the results: a buy is aimed once by taps, a card's step otherwise at its first target, or gone on
    // from when it has none.
    bool aimed = false, waited = false;
    for (int answers = 0; answers < 20 && !resultsShow(); ++answers) {
        std::optional<EditionScreen> now;
        if (!PlayUntil(
                [&] {
                    now = waitingChoice();
                    return now || resultsShow();
                },
                60)) {
            FAIL() << "neither a choice nor the results";
        }
        if (!now) break;
        const auto node = core::Finder::FindOrThrow<match::FlavoredSelectionNodeCommandFactory>()->Node();
        if (node->Parent()) {
            if (!aimed && promptText() == "Choose a card from the market to buy") {
                aimed = true;
                picture("3_aim");
                EXPECT_TRUE(now->controls.contains("Cancel")) << "a way back to the choice of card";
            }
            const std::optional<engine::Rect> target = offered(*now, "");
            user.Click(target ? target->Center() : now->controls.at("Ok").Center());
        } else {
            const std::optional<engine::Rect> buy = offered(*now, "Buy");
            const std::optional<engine::Rect> coin = offered(*now, "Coin");
            user.Click((!aimed && buy ? *buy : coin ? *coin : *offered(*now, "")).Center());
        }
        // While the computer plays, the bar says so.
        if (!waited && PlayUntil([&] { return promptText().find("is playing") != std::string::npos; }, 3)) {
            waited = true;
            picture("4_their_turn");
            EXPECT_EQ(promptText(), "Computer is playing");
        }
        // The answer is taken before the next look.
        static_cast<void>(PlayUntil([&] { return !waitingChoice(); }, 5));
    }
    EXPECT_TRUE(aimed && waited);

    ASSERT_TRUE(PlayUntil(
        [&] {
            const auto dialog = core::Finder::TryFind<EditionResultsDialog>();
            return dialog && dialog->Visible() && ProbeEditionScreen();
        },
        60));
    StepFor(1);
    picture("5_results");
    EXPECT_EQ(promptText(), "The game is over");
    ReleaseMatch();
}

INSTANTIATE_TEST_SUITE_P(Sizes, EditionMatchPictures, ::testing::Values(PlaymatScreens[0], PlaymatScreens[2]),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kvr::testing
