#include <fmt/core.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include <boost/json.hpp>

#include <algorithm>
#include <sstream>

#include "e2e/edition_window.h"
#include "engine/maths/rect.h"

namespace kvr::testing {
namespace {

using namespace std::chrono_literals;
using namespace ::testing;

/// Plays the test edition's player program in a real window against the edition's server program, with real clicks,
/// from the main menu on, at a desktop's size and a phone's. Each stage leaves a picture of the window in the folder
/// that NECTRA_SCREENSHOTS names, and on the match screen the prompt bar says something at every stage.
class EditionPlaythroughTest : public ::testing::TestWithParam<engine::Vector2Int> {
protected:
    const engine::Vector2Int ScreenSize = GetParam();

    void SetUp() override {
        window.pictures = "edition-" + std::to_string(ScreenSize.x) + "x" + std::to_string(ScreenSize.y);
        window.Start("", "LC_ALL=C LANGUAGE=en", true);
    }

    /// Waits until the screen is still with a control whose name starts so on it, and answers that name.
    std::string awaitStartingWith(const std::string& start) {
        for (const auto deadline = std::chrono::steady_clock::now() + 60s;;) {
            waitUntilStill();
            const boost::json::object now = screen();
            if (const boost::json::value* controls = now.if_contains("controls"); controls && controls->is_object()) {
                for (const auto& [name, points] : controls->as_object()) {
                    if (std::string_view(name).starts_with(start)) return std::string(name);
                }
            }
            if (std::chrono::steady_clock::now() > deadline) {
                offer("stuck-without-" + start);
                throw std::runtime_error("Nothing named " + start +
                                         "... on the screen: " + boost::json::serialize(now));
            }
        }
    }

    /// A piece of the still board as the player describes it.
    struct Piece {
        std::string id;
        engine::Rect rect;
        std::string pile;
        /// Empty while the card is not introduced.
        std::string name;
        /// "pile" for a pile that takes dropped cards, else empty.
        std::string kind;

        engine::Vector2 Middle() const { return rect.Center(); }
    };

    static bool flag(const boost::json::object& now, std::string_view key) {
        const boost::json::value* value = now.if_contains(key);
        return value && value->is_bool() && value->as_bool();
    }

    static std::vector<Piece> piecesOf(const boost::json::object& now) {
        std::vector<Piece> pieces;
        const boost::json::value* all = now.if_contains("pieces");
        if (!all || !all->is_object()) return pieces;
        for (const auto& [id, value] : all->as_object()) {
            const boost::json::object& piece = value.as_object();
            const boost::json::array& rect = piece.at("rect").as_array();
            const auto text = [&](std::string_view key) {
                const boost::json::value* found = piece.if_contains(key);
                return found && found->is_string() ? std::string(found->as_string()) : std::string();
            };
            pieces.push_back({std::string(id),
                              {rect[0].to_number<float>(), rect[1].to_number<float>(), rect[2].to_number<float>(),
                               rect[3].to_number<float>()},
                              text("pile"),
                              text("name"),
                              text("kind")});
        }
        return pieces;
    }

    /// The pieces that the player may choose now, from left to right.
    static std::vector<Piece> offeredOf(const boost::json::object& now) {
        std::vector<Piece> offered;
        const boost::json::value* ids = now.if_contains("offered");
        if (!ids || !ids->is_array()) return offered;
        for (const Piece& piece : piecesOf(now)) {
            for (const boost::json::value& id : ids->as_array()) {
                if (id.is_string() && id.as_string() == piece.id) offered.push_back(piece);
            }
        }
        std::ranges::sort(offered, [](const Piece& a, const Piece& b) { return a.rect.x < b.rect.x; });
        return offered;
    }

    static std::optional<Piece> named(const std::vector<Piece>& pieces, std::initializer_list<std::string> names) {
        for (const std::string& name : names) {
            for (const Piece& piece : pieces) {
                if (piece.name == name) return piece;
            }
        }
        return std::nullopt;
    }

    /// Waits until the screen is still with an offer of pieces that all lie in that pile, and answers the screen.
    boost::json::object awaitOffer(const std::string& pile) {
        const auto offers = [&](const boost::json::object& now) {
            const std::vector<Piece> offered = offeredOf(now);
            return flag(now, "still") && !offered.empty() &&
                   std::ranges::all_of(offered, [&](const Piece& piece) { return piece.pile == pile; });
        };
        for (const auto deadline = std::chrono::steady_clock::now() + 60s;;) {
            // The player's word first, which is cheap to read; then the picture, which must have settled too.
            if (Eventually([&] { return offers(screen()); }, 60s)) waitUntilStill();
            boost::json::object now = screen();
            if (offers(now)) return now;
            if (std::chrono::steady_clock::now() > deadline) {
                offer("stuck-without-offer-in-" + pile);
                throw std::runtime_error("No offer in " + pile + " on the screen: " + boost::json::serialize(now));
            }
        }
    }

    /// Waits until the offer that was on the screen is gone, the answer taken.
    void awaitAnswerTaken(const boost::json::object& before) {
        ASSERT_TRUE(answerTaken(before, 20s)) << boost::json::serialize(screen());
    }

    bool answerTaken(const boost::json::object& before, std::chrono::steady_clock::duration timeout) const {
        // The choice asked for moves on; a tap that the board did not take may still stir it for a frame.
        const boost::json::value* was = before.if_contains("asked");
        return Eventually(
            [&] {
                const boost::json::object now = screen();
                const boost::json::value* asked = now.if_contains("asked");
                // A screen not yet readable tells nothing.
                return was && asked && *asked != *was;
            },
            timeout);
    }

    /// Taps there until the offer on the screen before is gone: when the player's frames come slowly, a tap may
    /// fall within one frame, which the board does not take, and the player tries again as a person would.
    void tapUntilTaken(engine::Vector2 point, const boost::json::object& before) {
        for (int tries = 0; tries < 3; ++tries) {
            window.display.TapAt(point);
            if (answerTaken(before, 8s)) return;
        }
        ADD_FAILURE() << "three taps at " << point.x << ", " << point.y
                      << " took no answer: " << boost::json::serialize(screen());
    }

    /// The pile of the pieces that a card aims at, or none for a card without a step.
    static std::optional<std::string> targetsOf(const std::string& card) {
        if (card == "Buy") return "MarketRow";
        if (card == "Trash") return "PlayerDiscard";
        return std::nullopt;
    }

    /// Once the card of that offer is tapped: taps the first of its targets where it has a step, and waits until
    /// the answer is taken.
    void aimByTaps(const Piece& card, const boost::json::object& offered) {
        awaitAnswerTaken(offered);
        if (const std::optional<std::string> pile = targetsOf(card.name)) {
            const boost::json::object aim = awaitOffer(*pile);
            tapUntilTaken(offeredOf(aim).front().Middle(), aim);
        }
    }

    /// Plays the card by a tap, and aims it by another where it has a step.
    void playByTaps(const Piece& card, const boost::json::object& offered) {
        tapUntilTaken(card.Middle(), offered);
        aimByTaps(card, offered);
    }

    /// The server's report, line by line.
    std::vector<std::string> report() { return window.server.Control("report"); }

    /// The number that follows the word in the report; -1 without it.
    static int counted(const std::vector<std::string>& report, const std::string& word) {
        for (const std::string& line : report) {
            if (line.starts_with(word + " ")) return std::stoi(line.substr(word.size() + 1));
        }
        return -1;
    }

    /// Leaves a picture of the screen for a person to look at; on the match screen, the prompt bar has its say.
    void offer(const std::string& stage) const {
        if (const boost::json::object now = screen(); now.contains("prompt") && now.at("scene") == "EditionPlaymat") {
            EXPECT_NE(now.at("prompt"), "") << stage;
        }
        window.Offer(stage);
    }

    /// Ends the player, which must end it well, and holds its log free of errors.
    void quit() {
        window.Quit();
        EXPECT_THAT(window.player->output, Not(HasSubstr("JoinGameError")));
    }

    boost::json::object screen() const { return window.Screen(); }
    void waitUntilStill() { window.WaitUntilStill(); }
    engine::Vector2 await(const std::string& name, std::size_t index = 0) { return window.Await(name, index); }
    std::optional<engine::Vector2> pointOf(const std::string& name) const { return window.PointOf(name); }
    void click(std::initializer_list<std::string> names) { window.Click(names); }

    EditionWindow window{ScreenSize};
};

TEST_P(EditionPlaythroughTest, AGameAgainstTheComputerIsCreatedInTheLobbyAndPlayedToTheContinueGameMenu) {
    window.player->ReadUntil("scene Menus");
    window.player->ReadUntil("signed in " + window.server.accounts.at("Ash"));
    await("Multiplayer");
    offer("1-main-menu");

    // A new player is offered the tutorial a few seconds after the start, and declines it for good.
    click({"Never", "Multiplayer", "Lobby"});
    // The stranger's open game is listed, with the way to join it.
    awaitStartingWith("Join-");
    offer("2-lobby");
    EXPECT_TRUE(pointOf("CreateGame"));

    window.CreateGameAgainstTheComputer("3-create", "4-waiting-room");
    // The deal is on the board once the first offer is: the hand of three, the market row of three, the decks.
    boost::json::object now = awaitOffer("PlayerHand");
    offer("5-deal");
    const auto countIn = [](const boost::json::object& on, const std::string& pile) {
        return std::ranges::count_if(piecesOf(on), [&](const Piece& piece) { return piece.pile == pile; });
    };
    EXPECT_EQ(countIn(now, "PlayerHand"), 3);
    EXPECT_EQ(countIn(now, "MarketRow"), 3);
    EXPECT_GT(countIn(now, "PlayerDeck"), 0);
    offer("6-offer");

    // The match's chat opens from the board; a line typed and sent comes back from the server under the player's
    // name, while the offer stays open and the board's own buttons stay in reach.
    click({"ChatToggle", "ChatInput"});
    window.display.TypeText("Good luck");
    click({"ChatSend"});
    const auto chatSays = [&](const std::string& words) {
        const boost::json::object now = screen();
        const boost::json::value* lines = now.if_contains("chat");
        if (!lines || !lines->is_array()) return false;
        return std::ranges::any_of(lines->as_array(), [&](const boost::json::value& line) {
            const std::string_view text = line.is_string() ? std::string_view(line.as_string()) : "";
            return text.find("Ash:") != text.npos && text.find(words) != text.npos;
        });
    };
    ASSERT_TRUE(Eventually([&] { return chatSays("Good luck"); }, 20s)) << boost::json::serialize(screen());
    waitUntilStill();
    offer("6-chat");
    EXPECT_TRUE(pointOf("Menu") && pointOf("Cancel")) << boost::json::serialize(screen());
    click({"ChatToggle"});
    ASSERT_TRUE(Eventually([&] { return !pointOf("ChatSend"); }, 10s));
    EXPECT_EQ(counted(report(), "chat"), 1);

    // Six turns each: every turn of the player's is one stage. The cards that a turn's hand holds decide which stage
    // comes when; the seed of the server's match keeps that the same from run to run.
    bool boughtByTaps = false, dragged = false, passed = false, cutWithAnOfferOpen = false, cutInASequence = false;
    int answered = 0;
    for (int turn = 1; turn <= 6; ++turn, ++answered) {
        if (turn > 1) now = awaitOffer("PlayerHand");
        const std::vector<Piece> hand = offeredOf(now);
        const std::optional<Piece> buy = named(hand, {"Buy"});
        const Piece plain = named(hand, {"Coin", "Scout"}).value_or(hand.front());
        const std::string stage = std::to_string(turn + 6) + "-turn-" + std::to_string(turn);
        if (!boughtByTaps && buy) {
            boughtByTaps = true;
            playByTaps(*buy, now);
            waitUntilStill();
            offer(stage + "-bought-by-taps");
        } else if (!dragged) {
            // Pressed on the card, carried over the discard pile, the one place that takes a dragged card, and let
            // go there.
            dragged = true;
            const std::vector<Piece> all = piecesOf(now);
            const auto pile = std::ranges::find_if(
                all, [](const Piece& piece) { return piece.kind == "pile" && piece.pile == "PlayerDiscard"; });
            ASSERT_NE(pile, all.end()) << boost::json::serialize(now);
            window.display.DragBetween(plain.Middle(), pile->Middle());
            aimByTaps(plain, now);
            waitUntilStill();
            offer(stage + "-dragged-" + plain.name);
        } else if (!passed) {
            passed = true;
            window.display.ClickAt(await("Cancel"));
            awaitAnswerTaken(now);
            waitUntilStill();
            offer(stage + "-passed");
        } else if (!cutWithAnOfferOpen) {
            // The link breaks while the offer is open, and the server keeps the next one waiting: the icon says so,
            // and the player answers before the link is back.
            cutWithAnOfferOpen = true;
            window.server.Control("hold 2000");
            window.server.Control("cut");
            ASSERT_TRUE(Eventually([&] { return flag(screen(), "icon"); }, 10s)) << boost::json::serialize(screen());
            window.display.TapAt(plain.Middle());
            offer(stage + "-answered-in-the-outage");
            EXPECT_TRUE(flag(screen(), "reconnecting")) << "the answer came after the link was back";
            aimByTaps(plain, now);
            ASSERT_TRUE(Eventually([&] { return !flag(screen(), "reconnecting") && !flag(screen(), "icon"); }, 20s));
        } else if (!cutInASequence) {
            // The link breaks part of the way into a frame of what the answer sets off, while its pieces fly.
            cutInASequence = true;
            window.server.Control("cut-in 2 40");
            playByTaps(buy.value_or(plain), now);
            waitUntilStill();
            offer(stage + "-cut-in-a-sequence");
        } else {
            playByTaps(plain, now);
        }
    }
    EXPECT_TRUE(boughtByTaps && dragged && passed && cutWithAnOfferOpen && cutInASequence);

    // The results show what the server holds.
    ASSERT_TRUE(Eventually([&] { return flag(screen(), "still") && screen().contains("results"); }, 60s))
        << boost::json::serialize(screen());
    waitUntilStill();
    offer("13-results");
    const boost::json::object results = screen().at("results").as_object();
    const std::vector<std::string> told = report();
    std::vector<std::string> held, mirrored;
    std::istringstream mirror(std::string(results.at("mirror").as_string()));
    for (std::string line; std::getline(mirror, line);) mirrored.push_back(line);
    std::string playerScore, opponentScore;
    for (const std::string& line : told) {
        if (line.starts_with("| ")) held.push_back(line.substr(2));
        if (line.starts_with("score " + window.server.accounts.at("Ash") + " ")) {
            playerScore = line.substr(line.rfind(' ') + 1);
        } else if (line.starts_with("score ")) {
            opponentScore = line.substr(line.rfind(' ') + 1);
        }
    }
    EXPECT_FALSE(held.empty());
    EXPECT_EQ(mirrored, held);
    EXPECT_FALSE(playerScore.empty() || opponentScore.empty()) << fmt::format("{}", fmt::join(told, "\n"));
    EXPECT_EQ(results.at("player").as_string(), playerScore);
    EXPECT_EQ(results.at("opponent").as_string(), opponentScore);
    // Every answer reached the match once, each counter of the client's once; the cuts were lived through by fast
    // rejoins, without a reload.
    EXPECT_EQ(counted(told, "answers"), answered);
    // The chat's frames are numbered too: the history asked for when the match opened, and the line sent.
    EXPECT_EQ(counted(told, "numbered"), answered + 2);
    EXPECT_EQ(counted(told, "joins"), 1);
    EXPECT_EQ(counted(told, "rejoins"), 2);
    EXPECT_EQ(counted(told, "cuts"), 1);
    EXPECT_EQ(window.player->Count("scene EditionPlaymat"), 1);

    click({"Continue"});
    window.player->ReadUntil("scene Menus");
    await("FindGame");
    offer("14-continue-game");
    quit();
}

TEST_P(EditionPlaythroughTest, AStrangersGameThatNobodyStartsSaysSoAndTheBackKeysLeadBackToTheMenus) {
    window.player->ReadUntil("signed in " + window.server.accounts.at("Ash"));
    click({"Never", "Multiplayer", "Lobby"});
    window.display.ClickAt(await(awaitStartingWith("Join-")));
    window.player->ReadUntil("scene EditionPlaymat");
    ASSERT_TRUE(Eventually([&] { return screen().if_contains("prompt") && screen().at("prompt") != ""; }, 30s))
        << boost::json::serialize(screen());
    waitUntilStill();
    offer("stranger-waiting");
    EXPECT_EQ(screen().at("prompt"), "Waiting for the other player to join");

    // Escape opens the match's options, Backspace goes back from them, and the options lead out.
    window.display.PressKey("Escape");
    await("Leave");
    offer("stranger-options");
    window.display.PressKey("BackSpace");
    ASSERT_TRUE(Eventually([&] { return !pointOf("Leave"); }, 10s));
    window.display.PressKey("Escape");
    click({"Leave"});
    window.player->ReadUntil("scene Menus");
    await("Multiplayer");
    offer("stranger-left");
    quit();
}

TEST_P(EditionPlaythroughTest, TheMainMenuShowsInTheWindow) {
    window.player->ReadUntil("scene EditionMain");
    window.player->ReadUntil("scene Menus");
    waitUntilStill();
    offer("1-main-menu");
    const engine::Picture screen = window.display.Capture();
    ASSERT_EQ(screen.Size(), ScreenSize);
    // The menus draw on the whole window: no corner keeps the X server's black.
    for (const engine::Vector2Int& corner : {engine::Vector2Int{0, 0}, engine::Vector2Int{ScreenSize.x - 1, 0},
                                             engine::Vector2Int{0, ScreenSize.y - 1}, ScreenSize - 1}) {
        const engine::Color32 pixel = screen.At(corner.x, corner.y);
        EXPECT_GT(pixel.r + pixel.g + pixel.b, 0) << corner.x << ", " << corner.y;
    }
    quit();
}

INSTANTIATE_TEST_SUITE_P(Sizes, EditionPlaythroughTest,
                         ::testing::Values(engine::Vector2Int{1280, 720}, engine::Vector2Int{2340, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace kvr::testing
