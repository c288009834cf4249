/*
 * Plays an edition match up to the first choice offered to the player and checks the rendered
 * picture as well as the objects behind it. The prompt must show the edition's own wording, and
 * each card in player 0's hand must differ clearly in colour from a card of the same player's
 * deck. The piece rectangles come from the probe and the colours from a later screenshot, so the
 * two agree only while the board stays still in between.
 */
#include <cstdlib>

#include "boardview/views/view_manager.h"
#include "core/services/finder.h"
#include "match/entities/entities_provider.h"
#include "match/selection/selection_node_command_factory.h"
#include "playmat/hud/prompt_renderer.h"
#include "support/engine/screenshots.h"
#include "support/playmat/edition/edition_playmat_test.h"
#include "support/playmat/edition/edition_probe.h"

namespace kvr::testing {
namespace {

// Adds up the differences of red, green and blue and leaves alpha out. For example, (200, 180, 90)
// against (180, 190, 90) gives 20 + 10 + 0 = 30, too little for the limit of 60 used below.
int difference(engine::Color32 a, engine::Color32 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class EditionBoardPicture : public EditionPlaymatTest {
public:
    EditionBoardPicture() { OpenOffscreenWindow({1280, 720}); }
};

TEST_F(EditionBoardPicture, TheFirstOfferShowsTheFacesOfTheHandTheBacksOfTheDeckAndTheEditionsTexts) {
    const EditionGame game = StartGame(1);
    ASSERT_TRUE(StepUntil([&] { return server->HostOf(game.id) != nullptr; }, 10));
    ASSERT_TRUE(Join(game));
    std::optional<EditionScreen> screen;
    ASSERT_TRUE(PlayUntil(
        [&] {
            // The factory may not exist yet in the early steps, so it is looked up anew each time
            // and tested before use. The probe is overwritten at each step too, so on success it
            // describes the very step in which the choice was idle.
            const auto factory = core::Finder::TryFind<match::FlavoredSelectionNodeCommandFactory>();
            screen = ProbeEditionScreen();
            return factory && factory->InSelection() && factory->CurrentCommand()->InIdle && screen;
        },
        60));
    OfferScreenshot("edition_first_offer");
    // The edition's own texts, which come from its asset folder, and not their keys.
    const auto prompt = core::Finder::FindOrThrow<playmat::PromptRenderer>();
    EXPECT_EQ(prompt->promptText->Text(), "Play a card from your hand");
    EXPECT_EQ(prompt->cancelButtonText->Text(), "Pass");
    const auto entities = std::dynamic_pointer_cast<match::SimpleEntities>(match::EntitiesProvider::Find()->Entities());
    const data::EntityPtr hand = entities->GetPlayerPile(0, "Hand");
    const data::EntityPtr deck = entities->GetPlayerPile(0, "Deck");
    // An empty hand would let the loop below pass without a single comparison, and an empty deck
    // has no first card to take the back from.
    ASSERT_TRUE(hand && deck && hand->Children().Count() > 0 && deck->Children().Count() > 0);
    const engine::Picture picture = TakeScreenshot();
    // Beside the middle, where the back is plain and every face is light.
    const auto pixelOf = [&](const data::EntityPtr& card) {
        // A piece at x 100, y 200 with width 80 and height 120 is sampled at (124, 260).
        const engine::Rect rect = screen->pieces.at(card->EntityID);
        return PixelAt(picture, {rect.x + rect.width * 0.3F, rect.y + rect.height * 0.5F});
    };
    const engine::Color32 back = pixelOf(deck->Children()[0]);
    for (const data::EntityPtr& card : hand->Children()) {
        EXPECT_GT(difference(pixelOf(card), back), 60) << *card->EntityName() << " shows its face";
    }
    ReleaseMatch();
}

}  // namespace
}  // namespace kvr::testing
