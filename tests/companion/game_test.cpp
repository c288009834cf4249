/*
 * Plays the companion through its scenes: taps, touches, keys and time steps go in, and the piles,
 * prompts, preferences and saved file are checked afterwards. Tap is used where a whole move
 * should finish, while input.Click with a chosen step of time lets a test look into the middle of
 * one. Relaunch plays the part of a kill and a new start, so what survives it must come from the
 * file or the preferences. Piles and saves are compared as lists of card ids, and expectWholeDeck
 * finds a lost, doubled or foreign card in them. The random play at the end applies these checks
 * between frames.
 */
#include <gmock/gmock.h>

#include <fmt/core.h>

#include <boost/describe/enum_to_string.hpp>
#include <functional>
#include <random>
#include <set>

#include "companion/deck/sovrane_churn.h"
#include "companion/prompts/inspect_pile.h"
#include "companion/register_types.h"
#include "companion/screens/inspectable_pile.h"
#include "companion/screens/nectra_screen_controller.h"
#include "companion/screens/playmat_hud.h"
#include "companion/setup/choose_avatars.h"
#include "companion/setup/difficulty.h"
#include "companion/setup/first_player.h"
#include "companion/setup/landing.h"
#include "companion/shell/platform_prompts.h"
#include "companion/startup/playden_init.h"
#include "companion/startup/playden_prefs.h"
#include "core/localization/l.h"
#include "core/platform/client_version.h"
#include "core/platform/player_prefs.h"
#include "core/services/finder.h"
#include "data/attributes/attribute_registry.h"
#include "data/attributes/core_attributes.h"
#include "engine/assets/scenes.h"
#include "engine/audio/audio_controller.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/text_graphic.h"
#include "engine/controls/selectable.h"
#include "engine/controls/toggle.h"
#include "engine/device/application.h"
#include "engine/files/files.h"
#include "engine/scene/rect_transform.h"
#include "engine/types/field_data.h"
#include "engine/types/wiring.h"
#include "support/companion/companion_test.h"
#include "support/logged.h"
#include "support/source_folder.h"
#include "ui/prompts/display_commands.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace companion;
using namespace ::testing;
using Ids = std::vector<int>;

// The order of the pile is kept, bottom card first, so back() of the result is the top card and
// the list compares directly with the piles of a save.
Ids idsOf(const Pile& pile) {
    Ids ids;
    for (const auto& card : pile) ids.push_back(card->cardId);
    return ids;
}

/// The newest prompt that the unscoped prompter shows.
template <class T>
T* currentPrompt() {
    // dynamic_cast gives null for a prompt of another type as well as for no prompt, so a caller
    // can test the result like a bool.
    return dynamic_cast<T*>(ui::GenericPrompterFinder::FindPrompterForScope({}, true)->CurrentPrompt().get());
}

/// The draw pile of a saved game, whose last entry may stand for no presented card.
Ids drawPileOf(const NectraModel& save) {
    // A save ends its deck with the presented card, or with -1 if there is none. Both {7, 9, -1}
    // and {7, 9} therefore give {7, 9}, which is the deck as a resumed game shows it.
    Ids ids = save.deck;
    std::erase(ids, -1);
    return ids;
}

class GameTest : public CompanionTest {
protected:
    // The playmat's buttons come a while after the playmat itself. Waiting for Draw here, though
    // its point is not used, lets a test press buttons right after this call.
    void beginSolo() {
        Launch();
        Tap(SoloSetUp);
        PointWhenShown("Draw");
    }

    /// Every card of the deck once; only the market-row card may be left out.
    static void expectWholeDeck(Ids held, const Ids& more, int players) {
        // Both lists are joined in the by-value copy, which the loop then uses up. erase returns
        // how many entries it removed: 1 is right, 2 is a doubled card, and 0 is a lost one unless
        // it is the market-row card.
        held.insert(held.end(), more.begin(), more.end());
        for (const auto& card : Deck().GetDeckDefinition(players).Cards()) {
            const auto copies = std::erase(held, card->cardId);
            ASSERT_TRUE(copies == 1 || (copies == 0 && card->IsMarketRowCard())) << copies << " of " << card->cardId;
        }
        // An id that is still here belongs to no card of this deck. A failed ASSERT ends only this
        // helper and not its caller, so a loop around it has to look at HasFailure itself.
        ASSERT_THAT(held, IsEmpty());
    }

    /// Draws until the market-row card lies on top of the deck.
    Ref<OrdaneCard> bringMarketRowCardToTop() {
        // Kept in a local pile because card is an iterator into it, while the draws below change
        // the deck.
        const Pile dealt = Deck().Deck();
        const auto card = std::ranges::find_if(dealt, [](const auto& each) { return each->IsMarketRowCard(); });
        if (card == dealt.end()) throw InvalidOperationException("The deck holds no market-row card.");
        // Emptiness is tested before back(), which is undefined on an empty pile. An empty deck is
        // no end either, as the next draw reshuffles. The limit of 200 turns a card that never
        // surfaces into an error instead of an endless loop.
        for (int draws = 0; Deck().Deck().empty() || Deck().Deck().back() != *card; ++draws) {
            if (draws > 200) throw TimeoutException("The market-row card never came to the top.");
            Tap("Draw");
        }
        return *card;
    }

    /// The positions of the market row whose flag is raised, as digits.
    static std::string raisedRowsOf(const SovraneChurn& churn) {
        // Rows are numbered from 0 and read in rising order, so raised flags at 1 and 3 give "13".
        // That matches firstRandom followed by secondRandom, since the lower position is named
        // first.
        std::string flags;
        for (std::size_t row = 0; row < churn.rowAnimators.size(); ++row) {
            if (churn.rowAnimators[row]->GetBool(churn.replaceAnimParam)) flags += std::to_string(row);
        }
        return flags;
    }

    static void expectTableAsSaved(const NectraModel& save) {
        ASSERT_EQ(idsOf(Deck().Deck()), drawPileOf(save));
        ASSERT_EQ(idsOf(Deck().Discard()), save.discard);
    }
};

// The decks are read in a frame after the landing's first; whatever needs them sooner reads them there and then.
TEST_F(GameTest, TheLandingShowsBeforeTheDecksAreReadAndWhatNeedsThemFirstReadsThem) {
    // Stops as soon as Solo can be pressed and requires that the decks are still unread then.
    // Stepping further here would let them be read and leave nothing to test.
    const auto untilLandingShows = [this] {
        RegisterAllTypes();
        Scenes::Load("Main");
        ASSERT_TRUE(StepUntil([] { return Scenes::ActiveName() == "Nectra" && PointOf("Solo"); }));
        ASSERT_FALSE(Deck().DecksRead());
    };
    untilLandingShows();
    Tap(SoloSetUp);
    Tap("Draw");
    // The drawn card is presented and lies in no pile, so it is handed over separately to complete
    // the deck.
    expectWholeDeck(idsOf(Deck().Deck()), {Deck().ExtraCardToSave()}, 1);

    Restart();
    // Removes the game that the first half saved, so the second half begins without one.
    std::filesystem::remove(SaveFile());
    untilLandingShows();
    // Asks for the two-player deck directly, without any setup step that might have read the decks
    // before.
    Deck().BuildDeck(2);
    EXPECT_TRUE(Deck().DecksRead());
    expectWholeDeck(idsOf(Deck().Deck()), {}, 2);
}

TEST_F(GameTest, ACompanionWithoutItsDeckReportsItAndShowsNoLanding) {
    std::string playmat = Files::ReadAll(SourceFolder() / "assets/playmat/playmat.json");
    // Removes the text from the one name up to the other, which takes the deck's component and its
    // fields out of the playmat.
    const std::size_t deck = playmat.find(R"("OrdaneDeck")");
    playmat.erase(deck, playmat.find(R"("NectraManualReshuffle")") - deck);
    WriteAsset("playmat/playmat.json", playmat);
    RegisterAllTypes();
    Scenes::Load("Main");
    ASSERT_TRUE(WaitFor([] { return Scenes::ActiveName() == "Nectra"; }));
    StepFor(1);
    EXPECT_FALSE(PointOf("Solo"));
    // Whatever else needs the deck fails as well.
    const auto entries = Logged::TakeAll();
    EXPECT_TRUE(std::ranges::any_of(entries, [](const LogEntry& entry) {
        return entry.text.find("Could not find OrdaneDeck") != std::string::npos;
    }));
}

TEST_F(GameTest, TheStartUpNamesItsClientSetsTheFrameRateOfEachPlatformAndHasNoLandingMenu) {
    using enum RuntimePlatform;
    const struct {
        RuntimePlatform platform;
        int framesPerSecond;
    } rows[] = {{Android, 30}, {IPhone, 30}, {Windows, 60}, {MacEditor, 60}, {Linux, -1}, {Switch, -1}};
    for (const auto& [platform, framesPerSecond] : rows) {
        SCOPED_TRACE(static_cast<int>(platform));
        Restart();
        // The restart cuts off the landing that the previous round left open, and the entry about
        // its prompt is expected. The count is not checked, because the first round may have no
        // prompt to report.
        Logged::Take("destroyed while prompt is unresolved");
        // Set between the restart and the launch, so that the start-up already finds this platform
        // when it chooses the frame rate.
        device->profile.platform = platform;
        Launch();
        EXPECT_EQ(Application::TargetFrameRate(), framesPerSecond);
    }
    EXPECT_EQ(core::ClientVersion::Client(), "plon");
    EXPECT_EQ(core::ClientVersion::Version(), "1.0.3.81");
    EXPECT_EQ(data::AttributeDefinitions::Find(10000), &data::CoreAttributes::ArchID) << "the product's attributes";

    // The routine is stepped by hand, so its exception comes out of MoveNext here and can be
    // matched. Run by the engine, it would not reach the test this way.
    Routine landingMenu = PlaydenInit::showLandingMenu();
    EXPECT_THAT([&] { landingMenu.MoveNext(); },
                ThrowsMessage<InvalidOperationException>(StrEq("Could not find DefaultDialogRenderer")));
}

TEST_F(GameTest, TheSoundSwitchShowsTheStoredChoiceKeepsItAtOnceAndTheVolumeFollowsIt) {
    // Looks the toggle up on each call, because a relaunch builds the scene anew and a reference
    // kept from before would belong to the old one.
    const auto soundSwitch = [] { return Scenes::Find("Sound")->GetComponent<Toggle>(); };
    Launch();
    EXPECT_EQ(Audio::MasterVolume(), 1);
    Tap("Settings");
    EXPECT_TRUE(soundSwitch()->IsOn());
    Tap("Sound");
    EXPECT_FALSE(PlaydenPrefs::Get().Audio.Get());
    EXPECT_EQ(Audio::MasterVolume(), 0);

    Relaunch();
    EXPECT_EQ(Audio::MasterVolume(), 0) << "the choice outlasts a kill";
    Tap("Settings");
    EXPECT_FALSE(soundSwitch()->IsOn());
    Tap("Sound");
    EXPECT_TRUE(soundSwitch()->IsOn());
    EXPECT_EQ(Audio::MasterVolume(), 1);
}

TEST_F(GameTest, ThePlatformsPromptsWaitTheirTurnButTheAboutPageGivesWay) {
    Launch();
    const auto shown = [](const Ref<ui::ModalScope>& scope) {
        return ui::GenericPrompterFinder::FindPrompterForScope(scope, false)->CurrentPrompt().get();
    };
    // Opened together, the settings are shown and the about page waits until Done. Opened again
    // over the about page, the settings replace it at once, and resolving them leaves nothing to
    // return to.
    const auto settings = Screen().settingsScope;
    Screen().OpenSettings();
    Screen().OpenAbout();
    Settle();
    EXPECT_TRUE(dynamic_cast<SettingsPrompt*>(shown(settings)));
    Tap("Done");
    EXPECT_TRUE(dynamic_cast<AboutPrompt*>(shown(settings))) << "once the first is resolved";
    Screen().OpenSettings();
    Settle();
    EXPECT_TRUE(dynamic_cast<SettingsPrompt*>(shown(settings)));
    Tap("Done");
    EXPECT_EQ(shown(settings), nullptr) << "the about page was dismissed as it gave way";

    const auto popup = Screen().popupScope;
    // The two popups are of different types, so the type that is shown tells which of them has its
    // turn.
    Screen().Confirm("first", "body", "ok");
    Screen().ConfirmOrCancel("second", "body", "ok", "cancel");
    Settle();
    EXPECT_TRUE(dynamic_cast<ConfirmPrompt*>(shown(popup)));
    Tap("Yes");
    EXPECT_TRUE(dynamic_cast<ConfirmOrCancelPrompt*>(shown(popup)));
}

TEST_F(GameTest, ADeckThatDoesNotReadIsReportedOnceTheLandingShowsAndAgainWhenAGameNeedsIt) {
    WriteAsset("decks/two_players.json", R"({"type": "OrdaneDeckDefinition", "cards": ["@cards/nowhere"]})");
    Launch();
    const char* fault =
        R"(decks/two_players.json > OrdaneDeckDefinition > cards: There is no OrdaneCard at "@cards/nowhere")";
    EXPECT_EQ(Logged::Take(fault), 1);
    EXPECT_FALSE(Deck().DecksRead());
    // The failed read leaves DecksRead false, so a game that needs a deck tries again and gets the
    // exception itself. Only the two-player file is broken, yet the solo deck fails too.
    EXPECT_THROW(Deck().BuildDeck(1), DataException);
}

TEST_F(GameTest, UndoTakesBackADrawAndARestartResumesTheSamePiles) {
    beginSolo();
    const Ids dealt = idsOf(Deck().Deck());
    // If dealt ends in 8, 3, the first draw presents 3. The second lays 3 on the discard pile and
    // presents 8. The undo puts 8 back on the deck, presents 3 again and leaves the discard pile
    // empty.
    Tap({"Draw", "Draw"});
    EXPECT_EQ(Deck().ExtraCardToSave(), dealt[dealt.size() - 2]);
    EXPECT_THAT(idsOf(Deck().Discard()), ElementsAre(dealt.back()));

    Tap("Undo");
    EXPECT_EQ(Deck().ExtraCardToSave(), dealt.back());
    EXPECT_THAT(Deck().Discard(), IsEmpty());

    Tap("Draw");
    const Leaders seated = Data().SeatedLeaders();
    Relaunch();
    Tap("Resume");
    // The last draw presented the second card from the top once more. After the restart it lies on
    // the deck, so only the first card drawn, now discarded, is missing from the dealt order.
    EXPECT_EQ(idsOf(Deck().Deck()), Ids(dealt.begin(), dealt.end() - 1)) << "the presented card is on top again";
    EXPECT_THAT(idsOf(Deck().Discard()), ElementsAre(dealt.back()));
    EXPECT_EQ(Data().SeatedLeaders(), seated);
}

TEST_F(GameTest, EachMoveRaisesOnlyThePileThatItTakesFromOrLaysOn) {
    beginSolo();
    // Counted before the first draw, when the deck holds all the cards. Both piles are measured
    // against this number.
    const auto total = static_cast<float>(Deck().Deck().size());
    const auto heightOf = [](std::string_view pile) {
        return Deck().transform().Find("Table/" + std::string(pile))->LocalPosition().z;
    };
    // The piles' areas run from -1 when empty to -64 when they hold every card.
    const auto heightFor = [total](std::size_t cards) { return -1 - 63 * static_cast<float>(cards) / total; };
    Tap({"Draw", "Draw", "Draw"});
    // Three draws leave two cards on the discard pile, yet its area stands at the height for one:
    // it was last moved just before the second card was added.
    EXPECT_FLOAT_EQ(heightOf("DiscardPile/Top"), heightFor(1)) << "placed before its top card was added";
    EXPECT_FLOAT_EQ(heightOf("DeckPile/Top"), heightFor(Deck().Deck().size()));
    Tap("Undo");
    EXPECT_FLOAT_EQ(heightOf("DiscardPile/Top"), heightFor(1));
    EXPECT_FLOAT_EQ(heightOf("DeckPile/Top"), heightFor(Deck().Deck().size()));
    Tap("Draw");
    EXPECT_FLOAT_EQ(heightOf("DiscardPile/Top"), heightFor(1)) << "a draw leaves the discard pile where it was";
}

// Each pile's stack rises from the table to the top of the pile, so that a full deck stands taller than a thin one.
TEST_F(GameTest, EachPilesStackReachesFromTheTableToItsTop) {
    beginSolo();
    const auto expectStackUpToTop = [](std::string_view pile) {
        const Transform& pileOf = *Deck().transform().Find("Table/" + std::string(pile));
        // Top lies at a negative z. Turning the sign gives the height that the stack's scale along
        // z has to equal.
        const float top = -pileOf.Find("Top")->LocalPosition().z;
        EXPECT_FLOAT_EQ(pileOf.Find("Cards/Stack")->LocalScale().z, top) << pile;
        return top;
    };
    const float full = expectStackUpToTop("DeckPile");
    EXPECT_FLOAT_EQ(full, 64) << "every card";

    const Ids all = idsOf(Deck().Deck());
    // On the scale from 1 to 64, one card of n stands at 1 + 63 / n and the other pile at 64 - 63
    // / n. The marks at a quarter and three quarters therefore hold for a deck of five cards or
    // more.
    Deck().LoadDeck(1, {.deck = {all.front()}, .discard = Ids(all.begin() + 1, all.end())});
    EXPECT_LT(expectStackUpToTop("DeckPile"), full / 4) << "one card";
    EXPECT_GT(expectStackUpToTop("DiscardPile"), full * 3 / 4) << "all cards but one";
}

TEST_F(GameTest, TheDrawAfterTheReshuffleCardGathersEveryCard) {
    beginSolo();
    const std::size_t cards = Deck().Deck().size();
    for (std::size_t draws = 0; !Deck().NeedReshuffle(); ++draws) {
        ASSERT_LT(draws, cards);
        Tap("Draw");
    }
    // This draw first gathers the discard pile and the presented card into the deck, shuffles, and
    // then presents one card. That leaves all cards but one in the deck and none on the discard
    // pile.
    Tap("Draw");
    EXPECT_THAT(Deck().Discard(), IsEmpty());
    EXPECT_EQ(Deck().Deck().size(), cards - 1);
    EXPECT_TRUE(Deck().PresentingCard());
    EXPECT_FALSE(Deck().NeedReshuffle());
}

TEST_F(GameTest, TheDiscardPileShowsItsStackUnderItsFirstCardAndAgainAfterAReshuffle) {
    beginSolo();
    // Find does not return the stack while it is hidden, so finding it means that it shows.
    const auto stackShows = [] { return static_cast<bool>(Scenes::Find("DiscardPile/Cards/Stack")); };
    const auto topShows = [] { return Deck().Discard().back()->sceneObject().ActiveInHierarchy(); };
    Tap({"Draw", "Draw"});
    ASSERT_THAT(Deck().Discard(), SizeIs(1));
    EXPECT_TRUE(stackShows()) << "under the first card";
    EXPECT_TRUE(topShows());
    while (!Deck().NeedReshuffle()) Tap("Draw");
    Tap("Draw");
    EXPECT_FALSE(stackShows()) << "the reshuffle took the pile";
    // The draw that reshuffled left one card presented. This one lays that card down as the first
    // of the new discard pile.
    Tap("Draw");
    EXPECT_TRUE(stackShows()) << "the reshuffle hid the pile, and the next card shows it again";
    EXPECT_TRUE(topShows());
}

TEST_F(GameTest, TheDeckStackShowsAgainOnceAReshuffleRefillsTheDeck) {
    beginSolo();
    const auto stackShows = [] { return static_cast<bool>(Scenes::Find("DeckPile/Cards/Stack")); };
    const int last = 5;
    Ids discard = idsOf(Deck().Deck());
    std::erase(discard, last);
    // One card in the deck, none presented and the rest discarded: the first draw empties the deck
    // and makes a reshuffle due, and the second carries it out and fills the deck again.
    Deck().LoadDeck(1, {.deck = {last, -1}, .discard = discard});
    ASSERT_TRUE(stackShows());
    Tap("Draw");
    ASSERT_THAT(Deck().Deck(), IsEmpty());
    EXPECT_FALSE(stackShows()) << "the deck is empty";
    Tap("Draw");
    ASSERT_FALSE(Deck().Deck().empty());
    EXPECT_TRUE(stackShows()) << "the reshuffle refilled it";
}

// The card that made a reshuffle due is saved on the discard pile as soon as it lands, before the reshuffle takes it;
// a game killed then resumes with the reshuffle still due.
TEST_F(GameTest, TheCardThatAskedForAReshuffleIsSavedOnceItLandsAndTheResumedGameReshufflesFirst) {
    Launch();
    const auto& cards = Deck().GetDeckDefinition(1).Cards();
    const auto reshuffle = std::ranges::find_if(cards, [](const auto& card) { return card->IsReshuffleCard(); });
    ASSERT_NE(reshuffle, cards.end());
    const int asking = (*reshuffle)->cardId;
    // Neither a reshuffle card nor the market-row card. When such a card makes a reshuffle due,
    // the reason can only be that it was the last one in the deck.
    const auto plain = std::ranges::find_if(
        cards, [](const auto& card) { return !card->IsReshuffleCard() && !card->IsMarketRowCard(); });
    ASSERT_NE(plain, cards.end());
    const int other = (*plain)->cardId;
    Ids all;
    for (const auto& card : cards) all.push_back(card->cardId);
    const struct {
        std::string why;
        /// The deck from the bottom up; its top card asks for the reshuffle once it is presented.
        Ids deck;
    } rows[] = {
        {"the last card", {other}},
        {"the reshuffle card", {other, asking}},
    };
    for (const auto& [why, deck] : rows) {
        SCOPED_TRACE(why);
        Tap(SoloSetUp);
        Ids discard;
        for (const int id : all) {
            // Whatever the row does not put in the deck goes on the discard pile, so both piles
            // together hold the whole deck.
            if (std::ranges::find(deck, id) == deck.end()) discard.push_back(id);
        }
        Ids saved = deck;
        saved.push_back(-1);
        Deck().LoadDeck(1, {.deck = saved, .discard = discard});
        Tap("Draw");
        ASSERT_TRUE(Deck().NeedReshuffle());
        const int presented = Deck().ExtraCardToSave();
        ASSERT_EQ(presented, deck.back());

        // The clip lays the presented card down at a third of a second, and presents the next one at a half.
        input.Click(PointWhenShown("Draw"));
        // 0.45 seconds fall between the two moments of the clip: the old card has landed and the
        // new one is not yet presented. This is the state in which the kill is to strike.
        StepFor(0.45F);
        ASSERT_FALSE(Deck().PresentingCard());
        const NectraModel written = ReadSave().value();
        // The save should hold the deck without the card that was on top, followed by -1 because
        // nothing is presented at this moment. For the row with a single card only {-1} remains.
        Ids remaining(deck.begin(), deck.end() - 1);
        remaining.push_back(-1);
        EXPECT_EQ(written.deck, remaining);
        ASSERT_FALSE(written.discard.empty());
        EXPECT_EQ(written.discard.back(), presented);
        EXPECT_TRUE(written.needReshuffle);

        Relaunch();
        Tap("Resume");
        EXPECT_TRUE(Deck().NeedReshuffle());
        // Without the saved reshuffle flag, this draw would take the next card of a short deck, or
        // find none, and the discard pile would stay.
        Tap("Draw");
        EXPECT_THAT(Deck().Discard(), IsEmpty()) << "reshuffled before the draw";
        ASSERT_TRUE(Deck().PresentingCard());
        expectWholeDeck(idsOf(Deck().Deck()), {Deck().ExtraCardToSave()}, 1);
        // Ends the game for good, so that the next row starts from a landing without a saved one.
        Tap({"Leave", "Yes"});
    }
}

TEST_F(GameTest, DeckDefinitionsAndLoadedPilesFollowThePlayerCountAndTheIdsGiven) {
    Launch();
    const OrdaneDeckDefinition* const solo = &Deck().GetDeckDefinition(1);
    const OrdaneDeckDefinition* const two = &Deck().GetDeckDefinition(2);
    ASSERT_NE(solo, two);
    // Player counts outside the supported ones go to the nearest deck: -1 and 0 get the solo deck,
    // 5 gets the two-player deck. The definitions are compared by address, so each must be the
    // same object, not just an equal one.
    for (const auto& [players, definition] :
         std::vector<std::pair<int, const OrdaneDeckDefinition*>>{{-1, solo}, {0, solo}, {2, two}, {5, two}}) {
        EXPECT_EQ(&Deck().GetDeckDefinition(players), definition) << players << " players";
    }

    // The table is not shown on the landing.
    const auto shows = [](std::string_view path) { return Deck().transform().Find(path)->sceneObject().ActiveSelf(); };
    struct Row {
        Ids deck, discard, deckHeld, discardHeld;
    };
    // LoadDeck takes the piles as they are given, even a deck of one card or of none. Card 5 is
    // tried in each pile, and the stack has to show only under the pile that holds it.
    for (const Row& row : std::vector<Row>{{{5, -1}, {}, {5}, {}}, {{}, {5}, {}, {5}}, {{}, {}, {}, {}}}) {
        Deck().LoadDeck(1, {.deck = row.deck, .discard = row.discard});
        EXPECT_EQ(idsOf(Deck().Deck()), row.deckHeld);
        EXPECT_EQ(idsOf(Deck().Discard()), row.discardHeld);
        EXPECT_FALSE(Deck().PresentingCard());
        EXPECT_EQ(shows("Table/DeckPile/Cards/Stack"), !row.deckHeld.empty());
        EXPECT_EQ(shows("Table/DiscardPile/Cards/Stack"), !row.discardHeld.empty());
        if (!row.discardHeld.empty()) EXPECT_TRUE(Deck().Discard().back()->sceneObject().ActiveSelf()) << "its top";
    }
}

// Left during a reshuffle, the deck leaves nothing running that the next game's deck would wait for or take part in.
TEST_F(GameTest, ANewGameAfterALeaveDuringAReshuffleDrawsAtOnce) {
    beginSolo();
    while (!Deck().NeedReshuffle()) Tap("Draw");
    input.Click(PointWhenShown("Draw"));
    // Stops in the middle of the reshuffle, where a routine is still at work on the piles that the
    // leave is about to clear.
    ASSERT_TRUE(StepUntil([] { return Deck().Shuffling(); }));
    Scenes::FindComponent<NectraPlaymatHUDBehavior>()->Event_LeaveGame();
    Tap("Yes");
    Tap(SoloSetUp);
    const Ids dealt = idsOf(Deck().Deck());
    expectWholeDeck(dealt, {}, 1);
    EXPECT_FALSE(Deck().PresentingCard());
    Tap("Draw");
    EXPECT_EQ(Deck().ExtraCardToSave(), dealt.back());
    EXPECT_EQ(idsOf(Deck().Deck()), Ids(dealt.begin(), dealt.end() - 1));
    EXPECT_EQ(drawPileOf(ReadSave().value()), dealt) << "saved with the presented card on top";

    // Nothing of the reshuffle goes on either, even for a deck dealt in the frame after the leave.
    while (!Deck().NeedReshuffle()) Tap("Draw");
    input.Click(PointWhenShown("Draw"));
    ASSERT_TRUE(StepUntil([] { return Deck().Shuffling(); }));
    // Cleans up and deals again with a single frame between. A step left over from the old
    // reshuffle would gather the new deck or draw from it, and the checks after settling would
    // show a presented card.
    Deck().Cleanup();
    Step();
    Deck().BuildDeck(1);
    Settle();
    EXPECT_FALSE(Deck().PresentingCard()) << "no draw that nobody asked for";
    expectWholeDeck(idsOf(Deck().Deck()), {}, 1);
}

TEST_F(GameTest, AReshuffleShowsTheDiscardPilesTopCardsOnItsPlaceholdersAndHidesThePileItGathers) {
    beginSolo();
    const Ids all = idsOf(Deck().Deck());
    const auto shows = [](std::string_view path) { return Deck().transform().Find(path)->sceneObject().ActiveSelf(); };
    // Four placeholders stand in for the top of the discard pile, bottom first.
    const struct {
        // With six cards discarded, only the top four are shown, those at 2 to 5 of the pile. With
        // two discarded, the third and fourth placeholders stay hidden.
        std::size_t discarded;
        Ids shown;
    } rows[] = {{6, {all[2], all[3], all[4], all[5]}}, {2, {all[0], all[1]}}, {4, {all[0], all[1], all[2], all[3]}}};
    for (const auto& [discarded, shown] : rows) {
        SCOPED_TRACE(discarded);
        const Ids discard(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(discarded));
        Ids deck(all.begin() + static_cast<std::ptrdiff_t>(discarded), all.end());
        deck.push_back(-1);
        Deck().LoadDeck(1, {.deck = deck, .discard = discard});
        Settle();
        // Held by reference, because the reshuffle empties the discard pile and the card could no
        // longer be found there when its visibility is checked.
        const Ref<OrdaneCard> top = Deck().Discard().back();
        Deck().ManualReshuffle();
        Step();
        for (std::size_t i = 0; i < 4; ++i) {
            const Transform& placeholder = *Deck().transform().Find(fmt::format("Table/Gather/Gathered{}", i + 1));
            ASSERT_EQ(placeholder.sceneObject().ActiveSelf(), i < shown.size()) << i;
            if (i >= shown.size()) continue;
            // The placeholder must hold exactly one card. Rows follow each other in the same
            // scene, so a copy left over from the previous reshuffle would be counted here.
            const auto copies = placeholder.Children();
            ASSERT_THAT(copies, SizeIs(1)) << i;
            EXPECT_EQ(copies[0]->GetComponent<OrdaneCard>()->cardId, shown[i]) << i;
            EXPECT_TRUE(copies[0]->sceneObject().ActiveSelf()) << i;
        }

        // The clip hides the pile as it lifts the placeholders off it.
        ASSERT_TRUE(StepUntil([&] { return !shows("Table/DiscardPile/Top"); }, 0.3F));
        EXPECT_FALSE(shows("Table/DiscardPile/Cards/Stack"));
        EXPECT_FALSE(top->sceneObject().ActiveSelf());
        Settle();
        EXPECT_TRUE(shows("Table/DiscardPile/Top")) << "back for the next card";
        expectWholeDeck(idsOf(Deck().Deck()), {}, 1);
    }
}

TEST_F(GameTest, TheDetailsExplainTheCardInViewAndHoldNothingOnceSwitchedOff) {
    beginSolo();
    // The mode may already be on, and a tap would then switch it off.
    if (!Screen().verboseMode) Tap("Details");
    const auto details = [] { return Deck().transform().Find("Overlay/Explained/CardDetails"); };
    const auto headingOfPresented = [] {
        const auto presented = Scenes::Find("Present")->transform().Children();
        return presented.empty() ? std::string() : presented[0]->GetComponent<OrdaneCard>()->CardName();
    };
    // The second draw matters most: the details must have replaced the first card's explanation,
    // not added another beside it.
    for (int draw = 0; draw < 2; ++draw) {
        Tap("Draw");
        ASSERT_TRUE(details()->sceneObject().ActiveSelf());
        const auto shown = details()->transform().Children();
        ASSERT_THAT(shown, SizeIs(1)) << "the explanation of the last card is gone";
        const auto heading = shown[0]->transform().Find("Heading");
        ASSERT_TRUE(heading);
        EXPECT_EQ(heading->GetComponent<TextGraphic>()->text, headingOfPresented()) << draw;
        EXPECT_FALSE(headingOfPresented().empty());
    }

    Tap("Details");
    EXPECT_FALSE(details()->sceneObject().ActiveSelf());
    EXPECT_THAT(details()->Children(), IsEmpty());
}

TEST_F(GameTest, AManualReshuffleGathersThePresentedCardWhereItLiesAndHoldsTheDrawUntilItEnds) {
    beginSolo();
    // The undo leaves a card presented and puts a known card on top of the deck. A manual
    // reshuffle is offered only with a known top, and here it also has a presented card to gather.
    Tap({"Draw", "Draw", "Undo"});
    const int presented = Deck().ExtraCardToSave();
    const Vector3 presentedAt = Scenes::Find("Present")->transform().Position();
    Tap("DeckPile");
    input.Click(PointWhenShown("Reshuffle"));
    ASSERT_TRUE(StepUntil([] { return Deck().Shuffling(); }));
    const Pile gathered = Deck().Deck();
    const auto card = std::ranges::find(gathered, presented, &OrdaneCard::cardId);
    // During the shuffle the presented card already counts as part of the deck, although its
    // object still hangs on the discard pile where it was gathered.
    ASSERT_NE(card, gathered.end());
    EXPECT_EQ((*card)->transform().Parent()->sceneObject().Name(), "Top") << "on the discard pile";
    EXPECT_LT(Magnitude((*card)->transform().Position() - presentedAt), 0.01F) << "where it lay";
    EXPECT_FALSE(Screen().readyForAction);

    // Pressed in every frame, a draw comes only once the reshuffle has ended and saved the game.
    for (int frame = 0; frame < 180; ++frame) {
        // Called past the button in each frame, so nothing but the deck's own check keeps a draw
        // from starting inside the reshuffle.
        Deck().Draw();
        Step();
    }
    Settle();
    EXPECT_FALSE(Deck().Shuffling());
    // The presented card was gathered at its size there, larger than a pile's card, and is one of them again.
    for (const auto& card : Deck().Deck()) EXPECT_EQ(card->transform().LocalScale(), Vector3(1)) << card->cardId;
    // A draw may have got through after the reshuffle ended. If so, the presented card is added
    // last, the place it has in the saved deck.
    Ids held = idsOf(Deck().Deck());
    if (Deck().PresentingCard()) held.push_back(Deck().ExtraCardToSave());
    expectWholeDeck(held, idsOf(Deck().Discard()), 1);
    const NectraModel save = ReadSave().value();
    EXPECT_EQ(drawPileOf(save), held) << "saved";
    EXPECT_EQ(save.discard, idsOf(Deck().Discard()));
}

TEST_F(GameTest, TheMarketRowCardNamesItsTwoPositionsInWordsAndRaisesThemAfterItsDelayWhileItShows) {
    beginSolo();
    const Ref<OrdaneCard> card = bringMarketRowCardToTop();
    const Ref<SovraneChurn> churn = card->GetComponent<SovraneChurn>();
    const auto raised = [&] { return raisedRowsOf(*churn); };
    const std::vector<std::string> ordinals{"first", "second", "third", "fourth", "fifth"};
    // The numbers are positions counted from 0: 0 and 2 read as "first" and "third" in the text,
    // and give "02" as raised flags.
    const std::string picked = std::to_string(churn->firstRandom) + std::to_string(churn->secondRandom);

    input.Click(PointWhenShown("Draw"));
    ASSERT_TRUE(StepUntil([&] { return card->sceneObject().ActiveInHierarchy(); }));
    EXPECT_EQ(churn->instructionText->text, "Replace the " + ordinals.at(churn->firstRandom) + " and " +
                                                ordinals.at(churn->secondRandom) + " Sovranes.");
    EXPECT_TRUE(churn->decorationContainer->ActiveInHierarchy());
    EXPECT_EQ(raised(), "") << "until its delay has passed";
    // Lowered by hand, so that finding it raised after the delay proves that this card raised it.
    churn->deckAnimator->SetBool(churn->replaceAnimParam, false);
    StepFor(churn->prePlayDelay + 0.1F);
    EXPECT_EQ(raised(), picked);
    EXPECT_TRUE(churn->deckAnimator->GetBool(churn->replaceAnimParam)) << "and the market's deck with them";

    Settle();
    // The first draw lays the card on the discard pile, where it still shows on top. The second
    // covers it, and only then is it hidden.
    Tap({"Draw", "Draw"});
    ASSERT_FALSE(card->sceneObject().ActiveSelf()) << "covered on the discard pile";
    EXPECT_FALSE(churn->decorationContainer->ActiveSelf());
    EXPECT_EQ(raised(), "") << "hidden, it lowers its rows";
}

TEST_F(GameTest, AMarketRowCardHiddenBeforeItsDelayRaisesNoRow) {
    beginSolo();
    const Ref<OrdaneCard> card = bringMarketRowCardToTop();
    const Ref<SovraneChurn> churn = card->GetComponent<SovraneChurn>();
    input.Click(PointWhenShown("Draw"));
    ASSERT_TRUE(StepUntil([&] { return card->sceneObject().ActiveInHierarchy(); }));
    // Hidden while the delay is still running. The step waiting for its end must notice that and
    // leave both the rows and the market's deck alone.
    card->sceneObject().SetActive(false);
    churn->deckAnimator->SetBool(churn->replaceAnimParam, false);
    StepFor(churn->prePlayDelay + 0.5F);
    EXPECT_EQ(raisedRowsOf(*churn), "");
    EXPECT_FALSE(churn->deckAnimator->GetBool(churn->replaceAnimParam)) << "the delayed step never ran";
}

// A market-row card must name the market's deck; one that does not is reported where the link is used, and the game
// goes on.
TEST_F(GameTest, AMarketRowCardWithoutItsDeckAnimatorIsReportedWhereItIsUsed) {
    beginSolo();
    const Ref<OrdaneCard> card = bringMarketRowCardToTop();
    card->GetComponent<SovraneChurn>()->deckAnimator = nullptr;
    Tap("Draw");
    // The link is used twice, to raise the flag and to lower it, and each use reports once. Taking
    // the first entry here lets the second be counted on its own.
    EXPECT_EQ(Logged::Take("A reference that is needed has not been set."), 1) << "after its delay";
    Tap({"Draw", "Draw"});
    ASSERT_FALSE(card->sceneObject().ActiveSelf());
    EXPECT_EQ(Logged::Take("A reference that is needed has not been set."), 1) << "once hidden";
    EXPECT_TRUE(Screen().readyForAction);
}

// A slide's last frame comes before its time is up; without a last step onto the mover, the card would hang short of it
// until the clip presents it.
TEST_F(GameTest, ADrawnCardEndsItsSlideOnItsMover) {
    beginSolo();
    input.Click(PointWhenShown("Draw"));
    StepFor(0.15F);
    // Read inside the slide's time but before the clip presents the card, so the position checked
    // below is the slide's own result and not that of the presentation.
    ASSERT_TRUE(Deck().MovingCard()) << "the clip has not yet presented it";
    const auto children = Scenes::Find("DeckMover")->transform().Children();
    ASSERT_THAT(children, SizeIs(1));
    EXPECT_EQ(children[0]->LocalPosition(), Vector3(0));
}

// A card laid down slowly is still on its way when the clip presents the next one; it lands then, and is saved there.
TEST_F(GameTest, ACardStillSlidingOntoThePileLandsWhenTheNextCardIsPresented) {
    beginSolo();
    // A slide begun at a third of a second now lasts until about 0.83. A card found on the pile at
    // 0.6 therefore did not get there by finishing its slide.
    ASSERT_TRUE(FieldJson::Overwrite(R"({"postmoveDelay": 0.5})", Deck()));
    Tap({"Draw", "Draw"});
    const int laid = Deck().ExtraCardToSave();
    ASSERT_NE(laid, -1);

    // The clip lays it down at a third of a second, and presents the next card at a half.
    input.Click(PointWhenShown("Draw"));
    StepFor(0.6F);
    ASSERT_TRUE(Deck().PresentingCard());
    EXPECT_FALSE(Deck().PlacingCard());
    ASSERT_FALSE(Deck().Discard().empty());
    EXPECT_EQ(Deck().Discard().back()->cardId, laid);
    EXPECT_EQ(ReadSave().value().discard.back(), laid);

    // Another draw lays a second card on the pile, which shows that the one landed early holds its
    // proper place in the order and was not added twice.
    Deck().Draw();
    Settle();
    Ids held = idsOf(Deck().Discard());
    ASSERT_GE(held.size(), 2U);
    EXPECT_EQ(held[held.size() - 2], laid) << "beneath the card laid on it";
    held.push_back(Deck().ExtraCardToSave());
    expectWholeDeck(idsOf(Deck().Deck()), held, 1);
}

// A slide slower than its clip ends when the clip moves the card on, and when the card is gone.
TEST_F(GameTest, ASlideEndsWhenItsCardIsMovedOnOrDestroyed) {
    beginSolo();
    // At 2 seconds the slide far outlasts the clip, which presents the card after half a second.
    ASSERT_TRUE(FieldJson::Overwrite(R"({"premoveDelay": 2})", Deck()));
    input.Click(PointWhenShown("Draw"));
    StepFor(0.8F);
    ASSERT_TRUE(Deck().PresentingCard()) << "the clip has presented it";
    const auto children = Scenes::Find("Present")->transform().Children();
    ASSERT_THAT(children, SizeIs(1));
    // A slide that went on would move the card during these frames, away from the place where it
    // was presented.
    StepFor(0.2F);
    EXPECT_EQ(children[0]->LocalPosition(), Vector3(0)) << "it lies where it was presented";

    Settle();
    input.Click(PointWhenShown("Draw"));
    StepFor(0.15F);
    ASSERT_TRUE(Deck().MovingCard());
    const auto sliding = Scenes::Find("DeckMover")->transform().Children();
    ASSERT_THAT(sliding, SizeIs(1));
    // The card disappears under a running slide. The slide has to end quietly, without touching
    // the destroyed object and logging a missing reference.
    Destroy(sliding[0]->sceneObject());
    StepFor(0.3F);
    EXPECT_EQ(Logged::Take("MissingReference"), 0);
}

TEST_F(GameTest, TheDrawButtonSaysWhenItReshufflesAndTheDetailsSwitchWaitsForAMovingCard) {
    beginSolo();
    const auto caption = [] { return Scenes::Find("Draw/Face/Caption")->GetComponent<TextGraphic>()->text; };
    EXPECT_EQ(caption(), "Draw");
    for (std::size_t draws = 0; !Deck().NeedReshuffle(); ++draws) {
        ASSERT_LT(draws, 99U);
        Tap("Draw");
    }
    EXPECT_EQ(caption(), "Reshuffle and draw");

    // The undo takes back the card that asked for the reshuffle, so the reshuffle is no longer due
    // and the caption changes back.
    Tap("Undo");
    EXPECT_EQ(caption(), "Draw");
    const bool verbose = Screen().verboseMode;
    input.Click(PointWhenShown("Draw"));
    Step(2);
    ASSERT_FALSE(Screen().CanToggleVerbose());
    // The click falls while a card moves. The toggle, the screen's mode and the stored preference
    // must stay together, so all three are checked for no change.
    input.Click(PointWhenShown("Details"));
    Step();
    EXPECT_EQ(Scenes::Find("Details")->GetComponent<Toggle>()->IsOn(), verbose);
    EXPECT_EQ(Screen().verboseMode, verbose);
    EXPECT_EQ(PlaydenPrefs::Get().NectraVerboseMode.Get(), verbose);
    Settle();
    Tap("Details");
    EXPECT_EQ(Screen().verboseMode, !verbose);
    EXPECT_EQ(PlaydenPrefs::Get().NectraVerboseMode.Get(), !verbose);

    // The scene's controls may ask, and switch, as the toggle does.
    EXPECT_TRUE(FindCallable(TypeOf(typeid(NectraScreenController)), "CanToggleVerbose"));
    ASSERT_TRUE(CallOperation(Screen(), "ToggleVerboseMode"));
    EXPECT_EQ(Screen().verboseMode, verbose);
    EXPECT_EQ(PlaydenPrefs::Get().NectraVerboseMode.Get(), verbose);
}

TEST_F(GameTest, UndoIsUsableOnlyWhileThereIsADrawToTakeBack) {
    beginSolo();
    const auto undo = [] { return Scenes::Find("Undo")->GetComponent<Selectable>()->Interactable(); };
    EXPECT_FALSE(undo()) << "at the start of a game";
    // Called past the unusable button. An undo with nothing to take back must not count a card as
    // known, or a manual reshuffle would be offered on a deck whose top nobody has seen.
    Deck().Undo();
    Settle();
    EXPECT_FALSE(Deck().CanManualReshuffle()) << "no card came back to be known";
    Tap("Draw");
    EXPECT_TRUE(undo());
    while (!Deck().NeedReshuffle()) Tap("Draw");
    // This draw reshuffles and presents one card, which is a new draw that can be undone. Once it
    // is back, the discard pile is empty and nothing older can return.
    Tap("Draw");
    EXPECT_TRUE(undo()) << "the card drawn after the reshuffle goes back";
    Tap("Undo");
    EXPECT_FALSE(PointOf("Undo")) << "nothing before the reshuffle comes back";
    EXPECT_FALSE(undo());
}

// Two fingers at once, on the discard pile and on Undo: the inspector shows the pile that the undo has left.
TEST_F(GameTest, TheInspectorShowsThePileAsItIsWhenItOpens) {
    beginSolo();
    Tap({"Draw", "Draw"});
    ASSERT_THAT(Deck().Discard(), SizeIs(1));
    // The inspector is asked for first and the undo follows before it opens. A list taken when it
    // was asked for would still show the card that the undo removed.
    Scenes::Find("DiscardPile")->GetComponent<NectraInspectablePile>()->Event_Inspect();
    Deck().Undo();
    Settle();
    ASSERT_THAT(Deck().Discard(), IsEmpty());
    const auto& inspector = *Scenes::FindComponent<NectraInspectPilePromptBehavior>();
    const auto& slots = inspector.cardSlots;
    EXPECT_EQ(std::ranges::count_if(slots, [](const auto& slot) { return slot->sceneObject().ActiveSelf(); }), 0);
    std::vector<std::string> texts;
    for (const auto& label : inspector.sceneObject().GetComponentsInChildren<TextGraphic>())
        texts.push_back(label->text);
    // The match is exact, so a single card name left in a slot would fail it as much as a missing
    // label.
    EXPECT_THAT(texts, UnorderedElementsAre(core::L::LT("nectra.pile.title"), core::L::LT("nectra.pile.body"),
                                            core::L::LT("nectra.setup.back")))
        << "an empty pile is an empty list of its cards";
}

TEST_F(GameTest, TheInspectorListsTheDeckByNameAndTheDiscardPileNewestFirst) {
    using Names = std::vector<std::string>;
    const auto namesOf = [](const Pile& pile) {
        Names names;
        for (const auto& card : pile) names.push_back(card->CardName());
        return names;
    };
    const auto shown = [] {
        Names names;
        for (const auto& slot : Scenes::FindComponent<NectraInspectPilePromptBehavior>()->cardSlots) {
            if (!slot->sceneObject().ActiveSelf()) continue;
            for (const auto& text : slot->sceneObject().GetComponentsInChildren<TextGraphic>()) {
                if (text->Name() == "Name") names.push_back(text->text);
            }
        }
        return names;
    };
    beginSolo();
    // Four draws leave three cards on the discard pile and one presented, which belongs to neither
    // list.
    Tap({"Draw", "Draw", "Draw", "Draw"});
    Names newestFirst = namesOf(Deck().Discard());
    std::ranges::reverse(newestFirst);
    ASSERT_THAT(newestFirst, SizeIs(3));
    Names byName = namesOf(Deck().Deck());
    std::ranges::sort(byName);
    ASSERT_NE(namesOf(Deck().Deck()), byName) << "a deck already in order of its names shows no sorting";
    // The reverse is ruled out too: a list that merely showed the deck from the top down could
    // otherwise pass for one sorted by name.
    ASSERT_NE(namesOf(Deck().Deck()), Names(byName.rbegin(), byName.rend()));

    const std::pair<const char*, Names> piles[] = {{"DiscardPile", newestFirst}, {"DeckPile", byName}};
    for (const auto& [pile, expected] : piles) {
        SCOPED_TRACE(pile);
        Tap(pile);
        EXPECT_EQ(shown(), expected);
        Tap("Back");
    }
}

TEST_F(GameTest, ANotchOfTheMouseWheelTurnsTheInspectedPileByARowOfCards) {
    beginSolo();
    Tap("DeckPile");
    const Ref<RectTransform> cards = Scenes::Find("Scroll/Cards")->GetComponent<RectTransform>();
    const float top = cards->AnchoredPosition().y;
    // The pointer has to be over the cards for the wheel to reach the list.
    input.MoveMouse({640, 360});
    input.Scroll({0, -1});
    Step();
    // A card is 371 high and the gap 24, so one notch should move the list by 395.
    EXPECT_NEAR(cards->AnchoredPosition().y - top, 371 + 24, 0.5F) << "a card and the gap below it";
}

TEST_F(GameTest, TheReelOfTheDrawnFirstPlayerSurroundsItWithDistinctOtherLeaders) {
    Launch();
    Tap({"TwoPlayers", "Yes", "Leader2", "Leader7", "Continue"});
    // The reel has five faces, and the third, in the middle, is the player who was drawn. The
    // other four are decoys.
    const auto faceOf = [](int face) {
        return Scenes::Find("Face" + std::to_string(face))->GetComponent<Image>()->sprite->Name();
    };
    const std::string chosen = faceOf(3);
    EXPECT_THAT(chosen, AnyOf("leader2", "leader7"));
    std::set<std::string> decoys;
    for (const int face : {1, 2, 4, 5}) decoys.insert(faceOf(face));
    EXPECT_EQ(decoys.size(), 4U) << "four decoys, none repeated";
    EXPECT_FALSE(decoys.contains(chosen));
    // At most one decoy can be the other seated leader, as the chosen one is excluded above.
    // Removing both seated names from four decoys must therefore leave at least three.
    std::erase_if(decoys, [](const std::string& name) { return name == "leader2" || name == "leader7"; });
    EXPECT_GE(decoys.size(), 3U) << "the decoys come from all the leaders, not only the seated ones";
}

TEST_F(GameTest, HoldingTheDeckOffersAReshuffleOnceItsTopIsKnown) {
    beginSolo();
    const Ids dealt = idsOf(Deck().Deck());
    const auto hold = [&] {
        input.MoveMouse(PointWhenShown("DeckPile"));
        input.MouseDown();
        StepFor(1);
        // Read while the button is still down, because the offer belongs to the hold.
        const bool offered = PointOf("HoldReshuffle").has_value();
        input.MouseUp();
        Settle();
        return offered;
    };
    // Drawing and undoing leaves the order of the deck as dealt but makes its top card known,
    // which is the condition for the offer. The reshuffle below ends that knowledge, and the
    // second hold offers nothing.
    Tap({"Draw", "Undo"});
    EXPECT_TRUE(hold());

    Tap({"DeckPile", "Reshuffle"});
    EXPECT_NE(idsOf(Deck().Deck()), dealt);
    EXPECT_THAT(idsOf(Deck().Deck()), UnorderedElementsAreArray(dealt));
    EXPECT_FALSE(hold());
}

TEST_F(GameTest, SlidingFromTheHeldDeckOntoTheOfferReshuffles) {
    beginSolo();
    Tap({"Draw", "Undo"});
    const Ids dealt = idsOf(Deck().Deck());
    input.MoveMouse(PointWhenShown("DeckPile"));
    input.MouseDown();
    StepFor(1);
    input.MoveMouse(PointWhenShown("HoldReshuffle"));
    // There is no second press: the button went down on the pile and comes up on the offer, and
    // that release alone has to start the reshuffle.
    input.MouseUp();
    Settle();
    EXPECT_NE(idsOf(Deck().Deck()), dealt);
    EXPECT_THAT(idsOf(Deck().Deck()), UnorderedElementsAreArray(dealt));
    EXPECT_FALSE(PointOf("HoldReshuffle"));
}

TEST_F(GameTest, AFingerOpensThePileOnWhichItLiftsWhereverItCameDown) {
    const struct {
        const char* from;
        const char* to;
        bool opens;
    } slides[] = {{nullptr, "DiscardPile", true},
                  {nullptr, "DeckPile", true},
                  {"DiscardPile", nullptr, false},
                  {"DeckPile", "DiscardPile", true}};
    beginSolo();
    // A null name stands for a point on the cloth, outside both piles. Where the finger lifts
    // decides: from the deck to the discard pile opens the discard pile, and from a pile to the
    // cloth opens nothing.
    const auto at = [this](const char* pile) { return pile ? PointWhenShown(pile) : Vector2(640, 700); };
    for (const auto& [from, to, opens] : slides) {
        SCOPED_TRACE(fmt::format("{} to {}", from ? from : "the cloth", to ? to : "the cloth"));
        Settle();
        input.Finger(1, TouchPhase::Began, at(from));
        input.Finger(1, TouchPhase::Moved, at(to));
        input.Finger(1, TouchPhase::Ended, at(to));
        Settle();
        EXPECT_EQ(static_cast<bool>(Scenes::FindComponent<NectraInspectPilePromptBehavior>()), opens);
        if (opens) Tap("Back");
    }
}

// A reshuffle cannot cut into a move without costing the save, so one asked while a card slides runs once it lands.
TEST_F(GameTest, AReshuffleAskedWhileACardMovesRunsOnceItLands) {
    // Both ways call the handler directly, which places the request in a frame chosen by the test
    // while the card is still moving.
    const std::vector<std::pair<std::string, std::function<void()>>> asks = {
        {"the inspector", [] { Scenes::FindComponent<NectraInspectPilePromptBehavior>()->Event_Reshuffle(); }},
        {"the hold control", [] { Scenes::FindComponent<NectraManualReshuffle>()->Event_ManualReshuffle(); }},
    };
    Launch();
    for (const auto& [way, ask] : asks) {
        SCOPED_TRACE(way);
        Tap(SoloSetUp);
        // Two draws and two undos put both cards back. Nothing is presented, nothing is discarded,
        // and the known top allows a manual reshuffle.
        Tap({"Draw", "Draw", "Undo", "Undo"});
        // The inspector has to be open before the draw starts, since its own handler is called
        // below.
        if (way == "the inspector") Tap("DeckPile");
        ASSERT_TRUE(Deck().CanManualReshuffle());
        Deck().Draw();
        Step();
        Step();
        ASSERT_FALSE(Screen().readyForAction) << "a card is moving";
        ask();
        // The request is neither lost nor run at once: the moving card lands first, then the
        // shuffle begins and gathers it with the others.
        EXPECT_TRUE(StepUntil([] { return Deck().Shuffling(); }));
        Settle();
        EXPECT_FALSE(Deck().PresentingCard()) << "the drawn card went back into the deck";
        EXPECT_THAT(idsOf(Deck().Discard()), IsEmpty());
        expectWholeDeck(idsOf(Deck().Deck()), {}, 1);
        EXPECT_FALSE(Deck().CanManualReshuffle());
        expectTableAsSaved(ReadSave().value());
        EXPECT_TRUE(Screen().readyForAction);
        Tap({"Leave", "Yes"});
    }
}

TEST_F(GameTest, TheLandingWithNoOfferSaysSoAndWithNoGameResumesNothing) {
    Launch();
    Settle();
    EXPECT_THAT(Logged::TakeAll(), Contains(AllOf(Field(&LogEntry::text, "Unable to load Popup."),
                                                  Field(&LogEntry::type, LogType::Error))))
        << "no bundle, so no offer";
    // The landing shows no Resume button here, so its handler is called directly and must do
    // nothing without a game.
    Scenes::FindComponent<NectraLandingBehavior>()->Event_ResumeGame();
    Settle();
    EXPECT_TRUE(PointOf("Solo")) << "a playmat with no game would be empty";
    EXPECT_FALSE(PointOf("Draw"));
}

// A start that reaches the landing after its Resume, as a tap in the frames of its closing may, would empty the seats
// of the resumed game.
TEST_F(GameTest, AStartAskedOfALandingThatHasResumedLeavesTheResumedGameWhole) {
    beginSolo();
    Tap({"Draw", "Draw"});
    Relaunch();
    // Read before the resume, so the table and the seats are compared with what the file held when
    // the app started.
    const NectraModel save = ReadSave().value();
    input.Click(PointWhenShown("Resume"));
    const Ref<NectraLandingBehavior> landing = Scenes::FindComponent<NectraLandingBehavior>();
    // The resume has resolved the prompt, but the landing object still exists while it closes.
    // That is the short time in which a start could still arrive.
    ASSERT_TRUE(landing && landing->Prompt().Resolved());
    landing->Event_StartGame(1);
    Settle();
    EXPECT_EQ(Data().playerCount, save.playerCount);
    EXPECT_EQ(Data().leaders, save.leaders);
    EXPECT_EQ(Data().rivals, save.rivals);
    expectTableAsSaved(save);
    EXPECT_FALSE(PointOf("Continue")) << "no setup began";
    EXPECT_NO_THROW(PointWhenShown("Draw"));
}

TEST_F(GameTest, EveryStartCountsTowardsTheOfferUnlessTheCountHasRunOut) {
    Launch();
    EXPECT_TRUE(Screen().UpsellToPlayden);
    EXPECT_EQ(PlaydenPrefs::Get().NectraStartsUntilPlaydenUpsell.Get(), 1);
    EXPECT_EQ(PlaydenPrefs::Get().NectraPlaydenUpsellRemaining.Get(), -1);
    // At 0 the count has run out: later starts must neither make the offer nor count any further,
    // so both stored numbers stay as they are.
    PlaydenPrefs::Get().NectraStartsUntilPlaydenUpsell.Set(0);
    for (int start = 0; start < 2; ++start) {
        Relaunch();
        EXPECT_FALSE(Screen().UpsellToPlayden);
        EXPECT_EQ(PlaydenPrefs::Get().NectraStartsUntilPlaydenUpsell.Get(), 0);
        EXPECT_EQ(PlaydenPrefs::Get().NectraPlaydenUpsellRemaining.Get(), -1);
    }
}

TEST_F(GameTest, TheLeaderIsARadioChoiceAndTheRivalsNeverHoldTheLeaderOrABarredOne) {
    using enum NectraLeaders;
    Launch();
    Tap({"Solo", "Leader1", "Leader5"});
    EXPECT_EQ(Data().leaders, (Leaders{Leader5})) << "one seat: a new leader replaces the old";
    // Leader2 and Leader3 fill the two seats in turn. Leader6 then replaces Leader2, the older
    // choice, giving Leader6 and Leader3. A second tap on Leader6 frees the first seat, and
    // Leader2 goes there.
    Tap({"Continue", "Leader2", "Leader3", "Leader6"});
    EXPECT_EQ(Data().rivals, (Leaders{Leader6, Leader3})) << "a third rival takes the oldest one's slot";
    Tap({"Leader6", "Leader2"});
    EXPECT_EQ(Data().rivals, (Leaders{Leader2, Leader3})) << "the freed slot is filled next";
    EXPECT_FALSE(PointOf("Leader5")) << "the player's own leader";
    EXPECT_FALSE(PointOf("Leader4")) << "a leader that is never a rival";

    // Leader2 is a rival when the player takes it as leader. Its seat becomes None and keeps its
    // place, so Leader3 does not move up and Leader6 can fill the gap.
    Tap({"Back", "Leader2", "Continue"});
    EXPECT_EQ(Data().rivals, (Leaders{None, Leader3})) << "the rival that became the player's leader is dropped";
    EXPECT_FALSE(PointOf("Leader2"));
    Tap({"Leader6"});
    EXPECT_EQ(Data().rivals, (Leaders{Leader6, Leader3}));
}

TEST_F(GameTest, WithoutReplacementAThirdRivalIsRefusedAndAFreedSeatIsFilledNext) {
    using enum NectraLeaders;
    std::string rivals = Files::ReadAll(SourceFolder() / "assets/prompts/setup/rivals.json");
    const std::string replacing = R"("allowMultiSelectionReplacement": true)";
    // Changes a single option in the shipped prompt and writes the result as an override, so the
    // test keeps following the real file in everything else.
    rivals.replace(rivals.find(replacing), replacing.size(), R"("allowMultiSelectionReplacement": false)");
    WriteAsset("prompts/setup/rivals.json", rivals);
    Launch();
    Tap({"Solo", "Leader1", "Continue", "Leader2", "Leader3", "Leader6"});
    EXPECT_EQ(Data().rivals, (Leaders{Leader2, Leader3}));
    EXPECT_FALSE(Scenes::Find("Leader6")->GetComponent<Toggle>()->IsOn()) << "switched straight back off";
    EXPECT_TRUE(Scenes::Find("Continue")->GetComponent<Selectable>()->Interactable());
    // A second tap on Leader2 switches it off and frees the first seat. Leader7 takes that seat,
    // while Leader3 stays in the second.
    Tap({"Leader2", "Leader7"});
    EXPECT_EQ(Data().rivals, (Leaders{Leader7, Leader3}));
}

// The seats come back a frame after the view starts, and a leader that may not be a rival leaves its seat then.
TEST_F(GameTest, TheRivalsComeBackAFrameAfterTheirStepStarts) {
    using enum NectraLeaders;
    Launch();
    Tap({"Solo", "Leader1", "Continue", "Leader2", "Leader3", "Back", "Leader2"});
    // Called directly so that the frames can be counted one at a time: after the first step the
    // view exists with the old seats, and after the second it has dropped the rival that is now
    // the leader.
    Scenes::FindComponent<NectraChooseLeaderPromptBehavior>()->Event_Continue();
    Step();
    ASSERT_TRUE(Scenes::FindComponent<NectraChooseRivalsPromptBehavior>());
    EXPECT_EQ(Data().rivals, (Leaders{Leader2, Leader3})) << "the view has started";
    Step();
    EXPECT_EQ(Data().rivals, (Leaders{None, Leader3}));
}

TEST_F(GameTest, RivalsWhoseViewHasGoneBeforeItsFirstFrameKeepTheirSeats) {
    using enum NectraLeaders;
    Launch();
    Tap({"Solo", "Leader1", "Continue", "Leader2", "Leader3", "Back", "Leader2"});
    Scenes::FindComponent<NectraChooseLeaderPromptBehavior>()->Event_Continue();
    Step();
    // The view is destroyed in the frame between its start and the return of the seats. The step
    // that was to follow must not run, so Data keeps both rivals unchanged.
    DestroyImmediate(&Scenes::FindComponent<NectraChooseRivalsPromptBehavior>()->sceneObject());
    Step(2);
    EXPECT_EQ(Data().rivals, (Leaders{Leader2, Leader3})) << "the leader that may not be a rival keeps its seat too";
}

TEST_F(GameTest, RivalsDrawnAtRandomAreLeadersStillOnOfferAndNoMoreThanAreLeft) {
    using enum NectraLeaders;
    Launch();
    Tap({"Solo", "Leader1", "Continue"});
    auto& rivals = *Scenes::FindComponent<NectraChooseRivalsPromptBehavior>();
    const auto clear = [] {
        for (const NectraLeaders rival : Data().rivals) {
            const std::string name = boost::describe::enum_to_string(rival, "");
            // Switches the toggles off instead of emptying the list, so the view and the seats
            // stay in step before the next draw.
            if (rival != None) Scenes::Find(name)->GetComponent<Toggle>()->SetIsOn(false);
        }
    };
    for (int draw = 0; draw < 20; ++draw) {
        clear();
        rivals.Event_PickRandom(2);
        const Leaders drawn = Data().rivals;
        // None would be an unfilled seat, Leader1 is the player's own leader, and Leader4 is never
        // a rival.
        EXPECT_THAT(drawn, Each(AllOf(Ne(None), Ne(Leader1), Ne(Leader4))));
        EXPECT_NE(drawn.front(), drawn.back());
    }

    // With Leader2 held and only Leader3 still on offer, a draw of two switches on Leader3 alone.
    clear();
    Tap("Leader2");
    for (const char* away : {"Leader5", "Leader6", "Leader7", "Leader8"}) Scenes::Find(away)->SetActive(false);
    rivals.Event_PickRandom(2);
    EXPECT_THAT(Data().rivals, UnorderedElementsAre(Leader2, Leader3));
}

TEST_F(GameTest, TheDifficultyChosenIsPreselectedInTheNextGameAlsoAfterARestartAndDrawnAmongTheOthers) {
    const auto toDifficulty = [this] { Tap({"Solo", "Leader1", "Continue", "Random", "Continue"}); };
    const auto chosen = [] {
        // Gives the option whose toggle is on, counted from 0, so Difficulty3 is 2. The -1 remains
        // if none is on, which can equal no stored difficulty.
        int on = -1;
        for (int option = 0; option < 4; ++option) {
            const auto toggle = Scenes::Find("Difficulty" + std::to_string(option + 1))->GetComponent<Toggle>();
            if (toggle->IsOn()) on = option;
        }
        return on;
    };
    Launch();
    toDifficulty();
    Tap("Difficulty3");
    EXPECT_EQ(Data().difficulty, 2);
    Relaunch();
    toDifficulty();
    EXPECT_EQ(chosen(), 2);
    EXPECT_EQ(Data().difficulty, 2);

    // A random pick must never return the current choice. If it drew from all four options, twelve
    // picks would avoid a repeat only with a chance of 0.75 to the power of 12, about 3 in 100.
    for (int draw = 0; draw < 12; ++draw) {
        const int before = Data().difficulty;
        Scenes::FindComponent<NectraDifficultyPromptBehavior>()->Event_PickRandom();
        // The toggles need a moment to settle before the choice, the data and the preference can
        // be compared.
        Step(2);
        EXPECT_NE(Data().difficulty, before);
        EXPECT_EQ(chosen(), Data().difficulty);
        EXPECT_EQ(PlaydenPrefs::Get().NectraDifficulty.Get(), Data().difficulty);
    }
}

// A view that has closed before its toggles settled still keeps the difficulty chosen on it.
TEST_F(GameTest, TheDifficultyChosenIsKeptWhenItsViewStopsBeforeItSettles) {
    Launch();
    Tap({"Solo", "Leader1", "Continue", "Random", "Continue"});
    // Chosen and hidden without a step between, so the view gets no frame in which it could store
    // the choice by its usual course.
    Scenes::Find("Difficulty4")->GetComponent<Toggle>()->SetIsOn(true);
    Scenes::FindComponent<NectraDifficultyPromptBehavior>()->sceneObject().SetActive(false);
    Step(2);
    EXPECT_EQ(Data().difficulty, 3);
    EXPECT_EQ(PlaydenPrefs::Get().NectraDifficulty.Get(), 3);
}

// Two fingers at once: the later tap of a step that has already moved on still counts.
TEST_F(GameTest, ASetUpStepThatHasMovedOnStillAnswersTheNextTap) {
    Launch();
    Tap({"Solo", "Leader1", "Continue", "Random"});
    auto& rivals = *Scenes::FindComponent<NectraChooseRivalsPromptBehavior>();
    // Continue resolves the step, and Back arrives in the same frame, before the next step has
    // replaced it. The later call wins, so the leader choice is shown again.
    rivals.Event_Continue();
    ASSERT_TRUE(rivals.Prompt().Resolved());
    rivals.Event_GoBack();
    Settle();
    EXPECT_TRUE(currentPrompt<NectraChooseLeaderPrompt>());

    Tap({"Continue", "Continue", "Continue", "Continue"});
    auto& firstPlayer = *Scenes::FindComponent<NectraFirstPlayerPromptBehavior>();
    // The same in the other direction: Back has resolved the step, and the Begin that follows
    // still starts the game and saves it.
    firstPlayer.Event_GoBack();
    ASSERT_TRUE(firstPlayer.Prompt().Resolved());
    firstPlayer.Event_BeginGame();
    PointWhenShown("Draw");
    EXPECT_THAT(Deck().Deck(), Not(IsEmpty())) << "the game began";
    EXPECT_TRUE(ReadSave());
}

TEST_F(GameTest, TheHUDsWaysToTheLandingActEachTimeTheyAreTaken) {
    beginSolo();
    Tap("Draw");
    auto& hud = *Scenes::FindComponent<NectraPlaymatHUDBehavior>();
    hud.Event_ReturnToLanding();
    ASSERT_TRUE(hud.Prompt().Resolved()) << "the landing took its place";
    // Kept to compare by address: the second return must show a new landing, not leave the first
    // one standing.
    const NectraLanding* first = currentPrompt<NectraLanding>();
    ASSERT_TRUE(first && first->PromptResumeGame);
    hud.Event_ReturnToLanding();
    EXPECT_NE(currentPrompt<NectraLanding>(), first) << "shown afresh";
    hud.Event_LeaveGame();
    Tap("Yes");
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    EXPECT_TRUE(PointOf("Solo"));
    EXPECT_FALSE(PointOf("Resume"));
}

TEST_F(GameTest, TheSwitchboardAddressIsMadeOnceByTheStartUp) {
    EXPECT_THROW(PlaydenPrefs::Get().SwitchboardURL(), InvalidOperationException);
    Launch();
    EXPECT_EQ(PlaydenPrefs::Get().SwitchboardURL().Get(), "https://content.playden.invalid/switchboard/");
    EXPECT_THROW(PlaydenPrefs::Init(), ArgumentException) << "its key is taken";
}

TEST_F(GameTest, OnlyAConfirmedLeaveDeletesTheGame) {
    beginSolo();
    // No closes the question, and Home goes to the landing without ending the game, so the file
    // must still be there afterwards.
    Tap({"Draw", "Leave", "No", "Home"});
    EXPECT_TRUE(ReadSave());
    EXPECT_FALSE(core::KVRPlayerPrefs::HasKey("NectraCardsPlayed")) << "the file holds the whole game";
    Tap({"Resume", "Leave", "Yes"});
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    EXPECT_TRUE(PointOf("Solo"));
    EXPECT_FALSE(PointOf("Resume"));
}

TEST_F(GameTest, ALeaveConfirmedAfterTheControllerHasGoneChangesNothing) {
    beginSolo();
    Tap({"Draw", "Leave"});
    PointWhenShown("Yes");
    // The question stays open while the controller that asked it is destroyed. Confirming it then
    // must not delete the file or clear the deck on behalf of an owner that is gone, and the wait
    // gives late steps time to show.
    DestroyImmediate(Scenes::FindComponent<NectraScreenController>());
    Scenes::FindComponent<ConfirmOrCancelPromptBehavior>()->Event_Confirm();
    StepFor(3);
    EXPECT_TRUE(ReadSave()) << "the saved game is kept";
    EXPECT_FALSE(Deck().Deck().empty()) << "the deck is not cleaned up";
}

TEST_F(GameTest, ThePlaymatsButtonsComeAWhileAfterThePlaymatAndNothingAnswersBefore) {
    Launch();
    Tap(SoloSetUp);
    StepFor(0.8F);
    EXPECT_FALSE(PointOf("Draw"));
    // Tries the mouse, the gamepad and the keyboard, because a button could answer a selection
    // before it can be seen and clicked.
    input.Click({640, 70});
    input.Press(GamepadButton::South);
    input.Press(KeyCode::Return);
    Step();
    EXPECT_FALSE(Deck().MovingCard() || Deck().PresentingCard()) << "there is nothing to press yet";
    EXPECT_TRUE(StepUntil([] { return PointOf("Draw").has_value(); }, 1.5F));
    Tap("Draw");
    EXPECT_TRUE(Deck().PresentingCard());
}

TEST_F(GameTest, TheHUDOpensOnTheTableItsDelayAfterTheGameBegins) {
    Launch();
    Tap({"Solo", "Leader1", "Continue", "Random", "Continue", "Continue", "Continue"});
    Scenes::FindComponent<NectraFirstPlayerPromptBehavior>()->Event_BeginGame();
    // The two checks enclose the delay: the playmat's HUD must not be there after 1.75 seconds but
    // must be after 1.85.
    StepFor(1.75F);
    EXPECT_FALSE(currentPrompt<NectraPlaymatHUD>());
    StepFor(0.1F);
    EXPECT_TRUE(currentPrompt<NectraPlaymatHUD>());
}

TEST_F(GameTest, AGamepadOrAKeyboardPlaysAndEscapeGoesBack) {
    Launch();
    Tap("Solo");
    // Escape has to lead back to the landing, because the setup that follows begins there again.
    input.Press(KeyCode::Escape);
    Settle();
    Tap(SoloSetUp);
    PointWhenShown("Draw");
    Settle();
    // Pushing the stick and letting it return makes one move of the selection; the South button
    // then presses what was selected.
    input.Push(GamepadAxis::StickY, -1);
    input.Push(GamepadAxis::StickY, 0);
    input.Press(GamepadButton::South);
    Settle();
    EXPECT_TRUE(Deck().PresentingCard());

    input.Click({1, 1});
    input.Press(KeyCode::DownArrow);
    input.Press(KeyCode::Return);
    Settle();
    EXPECT_THAT(Deck().Discard(), SizeIs(1));
}

TEST_F(GameTest, AGameThatCannotBeSavedIsPlayedOnAndResumesUntilTheAppCloses) {
    Launch();
    // Makes a folder with something in it at the path of the save file. Neither a write nor a
    // rename onto that path can then succeed.
    std::filesystem::create_directories(SaveFile() / "in the way");
    Tap(SoloSetUp);
    Tap({"Draw", "Draw"});
    EXPECT_TRUE(Deck().PresentingCard());
    EXPECT_GT(Logged::Take("The game could not be saved"), 0);

    Ids deck = idsOf(Deck().Deck());
    // A resumed deck has the presented card on top, so it is appended before the comparison.
    deck.push_back(Deck().ExtraCardToSave());
    const Ids discard = idsOf(Deck().Discard());
    Tap({"Leave", "No", "Home", "Resume"});
    EXPECT_EQ(idsOf(Deck().Deck()), deck) << "the presented card is on top again";
    EXPECT_EQ(idsOf(Deck().Discard()), discard);
    // Until now the game was resumed from memory. A new start has only the file to go by, and that
    // was never written.
    Relaunch();
    EXPECT_FALSE(PointOf("Resume"));
}

TEST_F(GameTest, TheMarketRowOptionDecidesWhetherItsCardIsDealt) {
    for (const bool withMarketRow : {true, false}) {
        Relaunch();
        // Set before the setup, since the option takes effect when the deck is dealt.
        PlaydenPrefs::Get().NectraIncludeSovraneChurn.Set(withMarketRow);
        Tap(SoloSetUp);
        EXPECT_EQ(std::ranges::count_if(Deck().Deck(), [](const auto& card) { return card->IsMarketRowCard(); }),
                  withMarketRow ? 1 : 0);
    }
}

TEST_F(GameTest, TheGameMakesTheFolderOfItsFile) {
    Launch();
    // Removed only after the launch, so a folder made during the start-up cannot help; the save
    // itself has to make it.
    std::filesystem::remove_all(SaveFile().parent_path());
    Tap(SoloSetUp);
    EXPECT_TRUE(ReadSave());
    EXPECT_EQ(Logged::Take("The game could not be saved"), 0);
}

TEST_F(GameTest, SavesOfTheLastReleaseLoadAndAreWrittenAlike) {
    for (const char* name : {"solo_dealt.json", "solo_presenting.json"}) {
        SCOPED_TRACE(name);
        const std::string kept = Files::ReadAll(SourceFolder() / "tests/companion/saves" / name);
        const NectraModel record = ReadSave(SourceFolder() / "tests/companion/saves" / name).value();
        std::filesystem::create_directories(SaveFile().parent_path());
        Files::WriteAtomically(SaveFile(), kept);
        Relaunch();
        Tap("Resume");
        EXPECT_EQ(idsOf(Deck().Deck()), drawPileOf(record)) << "a presented card lies on top of the deck again";
        EXPECT_EQ(idsOf(Deck().Discard()), record.discard);
        EXPECT_EQ(Deck().State().topCardsKnown, record.topCardsKnown);

        Data().PersistGameInProgress();
        // A save without a presented card must be written back byte for byte. One with a presented
        // card cannot be: resuming puts that card on the deck, so a deck ending in 7 is written as
        // ending in 7, -1.
        if (record.deck.back() == -1) {
            EXPECT_EQ(Files::ReadAll(SaveFile()), kept);
        } else {
            Ids written = record.deck;
            written.push_back(-1);
            EXPECT_EQ(ReadSave()->deck, written);
        }
    }
}

TEST_F(GameTest, ADamagedSaveResumesWithItsSeatsAndEveryCardThatItNames) {
    const std::filesystem::path dealtFile = SourceFolder() / "tests/companion/saves/solo_dealt.json";
    const NectraModel dealt = ReadSave(dealtFile).value();
    // The player's leaders come first and the rivals after them. The row with a third player
    // counts Leader5 among the leaders, and the same three are still seated in the same order.
    const Leaders seated{NectraLeaders::Leader1, NectraLeaders::Leader5, NectraLeaders::Leader3};
    const Ids dealtDeck = drawPileOf(dealt);
    const auto without = [](Ids ids, int id) {
        std::erase(ids, id);
        return ids;
    };
    const Ids dealtAfresh;
    // A bad entry costs only itself. With 99 in place of 19, the unknown id is dropped and 19 is
    // missing. With a second 19 in place of 34, one 19 stays and 34 is missing. Only piles with
    // too few known cards are replaced by a new deck.
    const struct {
        std::string damage;
        std::function<void(NectraModel&)> damaged;
        /// The draw pile as resumed, or none for a new deck.
        Ids deck;
    } rows[] = {
        {"a card that the deck has not", [](NectraModel& save) { std::ranges::replace(save.deck, 19, 99); },
         without(dealtDeck, 19)},
        {"a card twice", [](NectraModel& save) { std::ranges::replace(save.deck, 34, 19); }, without(dealtDeck, 34)},
        {"piles too short",
         [](NectraModel& save) {
             save.deck = {1, 2, -1};
             save.discard = {3};
         },
         dealtAfresh},
        {"a difficulty above the highest", [](NectraModel& save) { save.difficulty = 99; }, dealtDeck},
        {"a reshuffle due with no card presented", [](NectraModel& save) { save.needReshuffle = true; }, dealtDeck},
        {"a third player, and a fourth",
         [](NectraModel& save) {
             save.playerCount = 3;
             save.leaders = {NectraLeaders::Leader1, NectraLeaders::Leader5};
             save.rivals = {NectraLeaders::Leader3};
         },
         // The deck for the most players there are, which lacks four cards of the solo deck.
         without(without(without(without(dealtDeck, 25), 26), 27), 28)},
    };
    for (const auto& [damage, damaged, deck] : rows) {
        SCOPED_TRACE(damage);
        NectraModel save = dealt;
        damaged(save);
        std::filesystem::create_directories(SaveFile().parent_path());
        Files::WriteAtomically(SaveFile(), FieldJson::Write(save, true));
        // The preference differs on purpose from the damaged value of 99, so the check below can
        // tell which of the two the game uses.
        PlaydenPrefs::Get().NectraDifficulty.Set(2);
        Relaunch();
        Tap("Resume");
        EXPECT_EQ(Data().SeatedLeaders(), seated);
        EXPECT_EQ(Data().playerCount, save.playerCount);
        EXPECT_EQ(Data().difficulty, 2) << "the difficulty is the players' setting";
        if (deck.empty()) {
            expectWholeDeck(idsOf(Deck().Deck()), {}, save.playerCount);
        } else {
            EXPECT_EQ(idsOf(Deck().Deck()), deck);
        }
        EXPECT_THAT(Deck().Discard(), IsEmpty());

        Tap("Draw");
        EXPECT_TRUE(Deck().PresentingCard()) << "the game plays on";
        const NectraModel written = ReadSave().value();
        EXPECT_EQ(written.leaders, save.leaders);
        EXPECT_EQ(written.rivals, save.rivals);
        EXPECT_EQ(written.difficulty, save.difficulty) << "kept as it was read";
        // The order can be compared only if the draw took the top card of the loaded deck. A new
        // deck has no order known in advance, and a due reshuffle mixes the cards first.
        if (!deck.empty() && !save.needReshuffle) EXPECT_EQ(drawPileOf(written), deck) << "its top card presented";
    }
}

TEST_F(GameTest, ASaveThatDoesNotReadIsNoGameAndAnAbsurdOneIsANewDeck) {
    beginSolo();
    const std::string whole = Files::ReadAll(SaveFile());
    const std::string absurd = R"({"playerCount": -7, "topCardsKnown": 2147483647, "leaders": [-4], "rivals": [99],
                                   "difficulty": 99, "deck": [5, 5, 9999], "discard": [-2]})";
    const struct {
        std::string text;
        bool resumes;
    } rows[] = {
        {"", false},
        {whole.substr(0, whole.size() / 2), false},
        {std::string("\xFF\0[{", 4), false},
        {R"({"deck": "x"})", false},
        {"null", false},
        {"{}", true},
        {absurd, true},
    };
    for (const auto& [text, resumes] : rows) {
        SCOPED_TRACE(text);
        Files::WriteAtomically(SaveFile(), text);
        PlaydenPrefs::Get().NectraDifficulty.Set(99);
        Relaunch();
        // The condition covers both parts before the question mark: an empty file and a readable
        // one report nothing, and broken text reports one error.
        EXPECT_EQ(Logged::Take("Error during deserialize"), resumes || text.empty() ? 0 : 1);
        ASSERT_EQ(PointOf("Resume").has_value(), resumes);
        resumes ? Tap("Resume") : Tap(SoloSetUp);
        Tap("Draw");
        const NectraModel save = ReadSave().value();
        // The absurd save also gives a negative player count. It selects the solo deck, both when
        // dealing and in this check.
        expectWholeDeck(drawPileOf(save), save.discard, save.playerCount);
        // The huge count of known cards must not carry over to the new deck, in which no card is
        // known yet.
        EXPECT_EQ(Deck().State().topCardsKnown, 0);
    }
}

TEST_F(GameTest, AGameDealtWithoutTheMarketRowCardResumesWithTheCardItPresented) {
    Launch();
    // The saved game lacks one card of the full deck. Loading must take that for the option's
    // effect and keep the saved order instead of dealing afresh.
    PlaydenPrefs::Get().NectraIncludeSovraneChurn.Set(false);
    Tap(SoloSetUp);
    Tap({"Draw", "Draw"});
    const Ids deck = idsOf(Deck().Deck());
    const int presented = Deck().ExtraCardToSave();
    Relaunch();
    Tap("Resume");
    Ids resumed = deck;
    resumed.push_back(presented);
    EXPECT_EQ(idsOf(Deck().Deck()), resumed);
    EXPECT_THAT(Deck().Discard(), SizeIs(1));
}

/// The parameter is whether the market-row card is in the deck.
class RandomPlayTest : public GameTest, public WithParamInterface<bool> {
protected:
    void tapSomething() {
        // A name's share of the list is how often it is chosen.
        static const std::vector<std::string_view> names{
            "Draw",      "Draw",     "Draw",       "Draw",     "Draw",     "Draw",    "Draw",        "Draw",
            "Draw",      "Draw",     "Undo",       "Undo",     "Undo",     "Details", "DeckPile",    "DiscardPile",
            "Reshuffle", "Back",     "Home",       "Leave",    "Settings", "Done",    "Done",        "Yes",
            "No",        "No",       "No",         "Resume",   "Resume",   "Resume",  "Resume",      "Resume",
            "Resume",    "Solo",     "TwoPlayers", "Random",   "Random",   "Leader3", "Difficulty4", "Continue",
            "Continue",  "Continue", "Continue",   "Continue", "Begin",    "Begin",   "Begin"};
        for (int attempt = 0; attempt < 20; ++attempt) {
            // Names that are not on the screen are passed over and another is drawn, up to 20
            // times. If none of them can be pressed, this tap is left out and only time passes.
            const std::string_view name = names[below(names.size())];
            const std::optional<Vector2> point = PointOf(name);
            if (!point) continue;
            input.Click(*point);
            // One tap in five is doubled at the same point in the same frame, which tries a second
            // press on a button that has already acted.
            if (below(5) == 0) input.Click(*point);
            return;
        }
    }

    void checkFileAndTable() {
        // The file is checked in any frame, even in the middle of a move, because a kill could
        // come then. A card on its way lies in no pile, so the table is checked only when the
        // screen is ready.
        if (const auto save = ReadSave()) expectWholeDeck(drawPileOf(*save), save->discard, save->playerCount);
        Ids table = idsOf(Deck().Deck());
        if (Deck().PresentingCard()) table.push_back(Deck().ExtraCardToSave());
        // On the landing the table is empty, and an empty table must not count as a game that has
        // lost its cards.
        const bool inGame = !table.empty() || !Deck().Discard().empty();
        if (inGame && Screen().readyForAction) expectWholeDeck(table, idsOf(Deck().Discard()), Data().playerCount);
    }

    void killAndResume() {
        // Read before the relaunch. Resume must be offered exactly when this save could be read,
        // and the resumed table must equal it.
        const auto save = ReadSave();
        Relaunch();
        ASSERT_EQ(PointOf("Resume").has_value(), save.has_value());
        if (!save) return;
        Tap("Resume");
        expectTableAsSaved(*save);
    }

    bool acceptsInput() {
        const Names ways = {"Draw", "Solo", "Back", "Done", "No"};
        return Screen().readyForAction &&
               std::ranges::any_of(ways, [](auto name) { return PointOf(name).has_value(); });
    }

    // For a given seed, the standard fixes the numbers of mt19937, whereas the results of its
    // distributions may differ between libraries. Taking a remainder keeps the sequence of choices
    // repeatable. limit must not be 0.
    std::size_t below(std::size_t limit) { return dice() % limit; }
    // The companion's deck exists only while its scene does. Deck() and Screen() are used after
    // this check, because a tap may have led to another scene.
    static bool inCompanion() { return static_cast<bool>(core::Finder::TryFind<companion::OrdaneDeck>()); }

    std::mt19937 dice{GetParam() ? 1U : 2U};
};

TEST_P(RandomPlayTest, NoCardAndNoGameIsEverLost) {
    Launch();
    PlaydenPrefs::Get().NectraIncludeSovraneChurn.Set(GetParam());
    std::set<std::string> filesSeen;
    // HasFailure ends the run at the first fault: an ASSERT inside a helper returns only from that
    // helper, and the loop would otherwise go on with a broken game.
    for (int tap = 1; tap <= 1500 && !HasFailure(); ++tap) {
        SCOPED_TRACE(tap);
        tapSomething();
        // One tap in four is followed by 0 to 2 frames, the others by 0 to 13. At 20 frames a
        // second that is 0.65 seconds at most, so many taps fall in the middle of an animation.
        for (std::size_t frames = below(4) == 0 ? below(3) : below(14); frames > 0 && inCompanion(); --frames) {
            runningEngine->Step(1.0F / 20);
            if (inCompanion()) checkFileAndTable();
        }
        // A tap that lands on the way to the platform's scenes leaves the companion, as a kill would.
        if (!inCompanion()) {
            killAndResume();
            continue;
        }
        if (ReadSave()) filesSeen.insert(Files::ReadAll(SaveFile()));
        // Random taps would not notice a screen that has stopped answering, as a name that is not
        // shown is just skipped. So after each 50 taps some button has to come up within 10
        // seconds.
        if (tap % 50 == 0) ASSERT_TRUE(StepUntil([&] { return acceptsInput(); }, 10));
        // About one tap in 150 is followed by a kill, wherever the game happens to be.
        if (below(150) == 0) killAndResume();
    }
    // Guards against a run that passes because its taps had no effect: more than 100 different
    // saves must have been written.
    EXPECT_GT(filesSeen.size(), 100U) << "the taps hardly played";
}

INSTANTIATE_TEST_SUITE_P(MarketRowCard, RandomPlayTest, Bool());

}  // namespace
}  // namespace kvr::testing
