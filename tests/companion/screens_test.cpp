/*
 * Walks through the companion by taps, once for each listed display and language, and inspects the
 * texts at every stop. Another fixture follows the way out to the platform's scenes and back. Taps
 * on companion screens go through the base fixture, while the platform's scenes and the card
 * flight use raw clicks followed by explicit steps. The walk is one long sequence in which each
 * stop starts from the screen the previous one left open, so adding or removing a tap affects
 * everything after it.
 */
#include <gmock/gmock.h>

#include "core/localization/l.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/canvas/graphics/text_graphic.h"
#include "menus/platform/platform_menus.h"
#include "support/companion/companion_test.h"
#include "support/engine/screenshots.h"
#include "support/engine/tap_targets.h"
#include "support/playmat/screens.h"

namespace kvr::testing {
namespace {

using namespace engine;

// One run of the walk. The name becomes both the test's suffix and the start of its screenshot
// names, so it must be unique and made of letters, digits and underscores.
struct Display {
    const char* name;
    const char* locale;
    const char* drawCaption;
    Vector2Int size;
    RuntimePlatform platform = RuntimePlatform::Linux;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Display. Without it a failure would print the parameter as raw bytes.
void PrintTo(const Display& display, std::ostream* out) {
    *out << display.name;
}

class ScreensTest : public CompanionTest, public ::testing::WithParamInterface<Display> {
protected:
    // Checks the screen as it stands, without stepping, which lets it be used in the middle of an
    // animation. Its expectations don't stop the walk, so one run can report faults on several
    // screens.
    void look(const std::string& screen) {
        for (const auto& root : Scenes::FindAllWithTag("FastFind")) {
            for (const auto& label : root->GetComponentsInChildren<TextGraphic>()) {
                // Catches an untranslated key such as "nectra.deck.draw" and a placeholder left
                // unfilled, such as "{0}".
                EXPECT_THAT(label->text, ::testing::Not(::testing::ContainsRegex("nectra\\.|\\{[0-9]\\}"))) << screen;
            }
            // A text that shrinks to fit stands out beside its neighbours.
            for (const auto& label : root->GetComponentsInChildren<RichLabel>()) {
                // Half a unit is allowed for rounding: a label set to 24 passes at 23.5 and fails
                // at 23.4.
                EXPECT_GE(label->RenderedFontSize() + 0.5F, label->fontSize) << screen << ": " << label->text;
            }
        }
        OfferScreenshot(std::string(GetParam().name) + "_" + screen);
    }

    void visit(Names taps, const std::string& screen) {
        Tap(taps);
        look(screen);
    }
};

/// The way between the companion and the platform product's scenes.
class PlaydenWayTest : public CompanionTest {
protected:
    /// Taps in the product's scenes, where there is no companion screen to settle.
    void tapThere(std::string_view name) {
        // A failed assertion leaves just this helper, not the test. The callers therefore assert
        // the arrival after each tap.
        ASSERT_TRUE(StepUntil([name] { return TapPointOf(name).has_value(); })) << name;
        input.Click(*TapPointOf(name));
        Step();
    }

    // The scene's name alone isn't enough: its home menu must also exist and be visible. The menu
    // is looked up afresh on each step because it may not be there until the scene has loaded.
    template <class Home>
    bool arrivedAt(const std::string& scene) {
        return StepUntil([&] {
            const auto home = core::Finder::TryFind<Home>();
            return Scenes::ActiveName() == scene && home && home->Visible();
        });
    }
};

TEST_F(PlaydenWayTest, TheCompanionLeadsToThePlatformsCompanionsWhichLeadBackToItOrOnToTheLanding) {
    Launch();
    tapThere("ToPlayDen");
    ASSERT_TRUE(arrivedAt<menus::PlaydenCompanionsMenu>("Companions_Phone"));
    tapThere("Back");
    ASSERT_TRUE(arrivedAt<menus::PlaydenLandingSelectMenu>("Landing_Phone"));
    tapThere("Companions");
    ASSERT_TRUE(arrivedAt<menus::PlaydenCompanionsMenu>("Companions_Phone"));
    tapThere("OpenNectra");
    // Coming back, the scene's name is awaited first and the companion then settles, so that the
    // landing's choices can be looked for.
    ASSERT_TRUE(WaitFor([] { return Scenes::ActiveName() == "Nectra"; }));
    Settle();
    EXPECT_TRUE(PointOf("Solo"));
}

TEST_P(ScreensTest, EveryScreenIsReachedByTapsAndShowsNoRawKeyNorShrunkText) {
    // The device has to be described before the launch, so that the first screen already comes up
    // in this language and size.
    device->profile.locale = GetParam().locale;
    device->display.size = GetParam().size;
    device->profile.platform = GetParam().platform;
    device->touchScreen = GetParam().platform == RuntimePlatform::Android;
    if (std::getenv("NECTRA_SCREENSHOTS")) OpenOffscreenWindow(GetParam().size);
    Launch();
    // Proves that the chosen language took effect. Otherwise the walk could pass in the wrong one,
    // since the text checks accept any language.
    EXPECT_EQ(core::L::LT("nectra.deck.draw"), GetParam().drawCaption);
    look("01_landing");
    // The way back to the platform stands clear of the character beside the choices.
    EXPECT_FALSE(ScreenRectOf(*Scenes::Find("ToPlayDen")).Overlaps(ScreenRectOf(*Scenes::Find("Ordane"))));
    visit({"Settings"}, "02_settings");
    visit({"Done", "About"}, "03_about");
    visit({"Done", "Solo", "Leader4"}, "04_leader");
    visit({"Continue", "Random"}, "05_rivals");
    visit({"Continue", "Difficulty2"}, "06_difficulty");
    visit({"Continue"}, "07_tessmarks");
    visit({"Continue"}, "08_first_player");
    visit({"Begin"}, "10_playmat");
    // A raw click, because settling would let the card's flight finish. The two looks come 0.26
    // and 0.4 seconds after it, and the walk settles before it taps on.
    input.Click(PointWhenShown("Draw"));
    StepFor(0.26F);
    look("10a_flight");
    StepFor(0.14F);
    look("10b_flight");
    Settle();
    visit({"DiscardPile"}, "10c_empty_pile");
    Tap("Back");
    visit({"Draw", "Draw"}, "11_drawn");
    visit({"Details"}, "11b_plain");
    Tap("Details");
    visit({"DeckPile"}, "12_deck");
    visit({"Back", "Leave"}, "13_leave");
    visit({"No", "Home"}, "14_resume");
    visit({"Resume"}, "14b_resumed");
    Tap("Home");
    visit({"TwoPlayers"}, "15_who_begins");
    visit({"Yes", "Random"}, "16_two_leaders");
    Tap("Continue");
    // Looked at right after the tap and again a second later, to cover the drawing both under way
    // and finished.
    look("16b_drawing_first");
    StepFor(1);
    look("17_drawn_first");
    visit({"Continue"}, "18_ordane");
    visit({"Begin", "Draw"}, "19_two_players");
}

// The prefix is empty, so the tests are told apart by the display's name alone. The phone size
// runs in all three languages, as does the laptop size.
INSTANTIATE_TEST_SUITE_P(, ScreensTest,
                         ::testing::Values(Display{"laptop", "en-US", "Draw", {1280, 720}},
                                           Display{"laptop_de", "de-DE", "Ziehen", {1280, 720}},
                                           Display{"laptop_fr", "fr-FR", "Piocher", {1280, 720}},
                                           Display{"phone_en", "en-US", "Draw", {2340, 1080}, RuntimePlatform::Android},
                                           Display{"phone", "de-DE", "Ziehen", {2340, 1080}, RuntimePlatform::Android},
                                           Display{
                                               "phone_fr", "fr-FR", "Piocher", {2340, 1080}, RuntimePlatform::Android},
                                           Display{"tablet", "fr-FR", "Piocher", {2048, 1536}}),
                         [](const auto& each) { return each.param.name; });

}  // namespace
}  // namespace kvr::testing
