/*
 * Checks the prompt that asks for a protected lobby game's password, from the tap on the game's
 * join to the waiting room, an error or the way back. The fixture opens the lobby with two games
 * and stops at the prompt; the tests type and tap as a player would, read the join frames the
 * lobby server received and push server messages back. The later tests call the prompt directly to
 * pin down its two answer flags, Done and Canceled, which are kept apart and can both be set.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "core/localization/l.h"
#include "core/services/finder.h"
#include "menus/friends/game_password_prompt.h"
#include "support/engine/screenshots.h"
#include "support/menus/lobby_menus_test.h"
#include "support/net/session_test.h"
#include "ui/dialogs/confirm_dialog.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace menus;
using namespace LobbyFrames;
using core::Finder::FindOrThrow;
using ui::DialogRenderer;

/// A protected game with a name, of Bo (#2) alone.
std::string secretGame(int id, std::vector<std::pair<int, std::string>> players = {{2, "Bo"}}) {
    std::string game = Game(id, 3, std::move(players), "Live", true);
    // The name is spliced in as the first field: substr(1) drops the opening brace of the game's
    // JSON, and the new text brings its own.
    return R"({"Name":"Secret room",)" + game.substr(1);
}

class PasswordPromptTest : public LobbyMenusTest {
protected:
    void SetUp() override {
        // The window is opened only when the variable is set, and before the base set-up runs.
        if (std::getenv("NECTRA_SCREENSHOTS")) OpenOffscreenWindow({1280, 720});
        LobbyMenusTest::SetUp();
    }

    /// In the lobby, tapped the protected game's join and waits at the prompt.
    void openPrompt() {
        // Game 31 is the protected one; 32 needs no password and is there so that messages about
        // another game can be told from those about the player's own.
        openLobby({secretGame(31), Game(32, 2, {{3, "Cy"}})});
        Tap(joinOf(31));
        ASSERT_TRUE(DialogRenderer::IsOpen<GamePasswordPromptDialog>());
    }
    static GamePasswordPromptDialog& prompt() { return *FindOrThrow<GamePasswordPromptDialog>(); }
    std::vector<std::string> joins() const { return lobby.ReceivedNamed("JoinLobbyGame"); }
    static bool spinnerShows() { return FindOrThrow<ui::WuxSpinner>()->Animator->GetBool("Visible"); }
    /// Types the password and confirms it, which sends the join under the spinner.
    void confirm(const std::string& password) {
        Tap("GamePassword");
        user.Type(password);
        Tap("JoinGame");
        // The tap is not enough: the join counts once the lobby server has received it, and the
        // spinner must be up by then.
        ASSERT_TRUE(lobbyUntil([&] { return joins().size() == 1; }));
        EXPECT_TRUE(spinnerShows());
    }
};

TEST_F(PasswordPromptTest, TheTypedPasswordJoinsAndOnlyThePlayersOwnJoinLeadsIntoTheRoom) {
    openPrompt();
    EXPECT_EQ(prompt().Title->text, "Secret room");
    EXPECT_FALSE(prompt().confirmButton->Interactable());
    Tap("GamePassword");
    user.Type("p");
    EXPECT_TRUE(prompt().confirmButton->Interactable());
    // Emptying the field disables the button again. The field keeps the focus, so the next Type
    // needs no new tap.
    prompt().passwordInputField->SetText("");
    EXPECT_FALSE(prompt().confirmButton->Interactable());
    user.Type("pw");
    EXPECT_TRUE(prompt().confirmButton->Interactable());
    Settle();
    OfferScreenshot("password_prompt");
    // Typing alone must send nothing; the join goes out with the button.
    EXPECT_TRUE(joins().empty());
    Tap("JoinGame");
    ASSERT_TRUE(lobbyUntil([&] { return joins().size() == 1; }));
    EXPECT_TRUE(spinnerShows());
    // Confirmed, the prompt is no longer cancelled by closing.
    prompt().cancelDialog();
    EXPECT_FALSE(prompt().Canceled());
    EXPECT_THAT(joins()[0], ::testing::StartsWith(R"({"name":"JoinLobbyGame","value":{"gameID":")" + GuidText(31) +
                                                  R"(","password":"pw")"));

    // Someone else's join of the same game, or the player's own of another game, leaves the player at the prompt;
    // either ends the spinner.
    for (const std::string& other : {Joined(secretGame(31, {{2, "Bo"}, {4, "Di"}}), 4, "Di"),
                                     Joined(Game(32, 2, {{3, "Cy"}, {1, "Ada"}}), 1, "Ada")}) {
        lobby.Push(other);
        // Waits until the message has arrived before stepping. Without this, the checks below,
        // which mostly expect that nothing opened, could pass merely because the message had not
        // come yet.
        ASSERT_TRUE(WaitFor([] { return screen().PendingMessages() > 0; }));
        StepFor(2);
        EXPECT_TRUE(DialogRenderer::IsOpen<GamePasswordPromptDialog>()) << other;
        EXPECT_FALSE(DialogRenderer::IsOpen<WaitingForPlayersDialog>()) << other;
        EXPECT_FALSE(spinnerShows()) << other;
    }

    push({Joined(secretGame(31, {{2, "Bo"}, {4, "Di"}, {1, "Ada"}}), 1, "Ada")},
         [] { return DialogRenderer::IsOpen<WaitingForPlayersDialog>(); });
    EXPECT_TRUE(prompt().GameMetadata()->AlreadyInGame);
    // The pushed game already lists the player, and the join names the same player again; the
    // prompt's copy of the game must still hold that account once, not twice.
    EXPECT_EQ(std::ranges::count(prompt().GameMetadata()->PlayersInGame, GuidText(1),
                                 [](const auto& player) { return player.accountID.ToString(); }),
              1);
    EXPECT_EQ(screen().CurrentLobbyView(), Ref<IGameLobbyView>(&room()));
}

TEST_F(PasswordPromptTest, AnotherGamesRemovalLeavesTheWaitGoing) {
    openPrompt();
    // Of the two rows only the protected game's is left, which shows that the removal has been
    // handled before the prompt is checked.
    push({Removed(32)}, [] { return screen().Rows().size() == 1; });
    EXPECT_TRUE(DialogRenderer::IsOpen<GamePasswordPromptDialog>());
    EXPECT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>());
    Tap("GamePassword");
    user.Type("pw");
    Tap("JoinGame");
    ASSERT_TRUE(lobbyUntil([&] { return joins().size() == 1; }));
}

TEST_F(PasswordPromptTest, TheRemovalOfItsOwnGameEndsTheWait) {
    openPrompt();
    push({Removed(31)}, [] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); });
    EXPECT_TRUE(errorSays("multiplayer.matchremoved"));
    // A late confirmation sends no join.
    prompt().Ok();
    // A join that must not be sent gives nothing to wait for, so a few frames are stepped to let a
    // wrong one show up.
    Step(4);
    EXPECT_TRUE(joins().empty());
}

TEST_F(PasswordPromptTest, AWrongPasswordIsReportedAndLeadsBackToTheLobby) {
    openPrompt();
    confirm("guess");
    push({R"({"name":"LobbyJoinFailed","value":{"message":"lobby.join.password"}})"},
         [] { return errorSays("lobby.join.password"); });
    EXPECT_FALSE(spinnerShows());
    // Closing the error also closes the prompt, so the player lands in the lobby's list and not at
    // the password again.
    Tap("Confirm");
    EXPECT_TRUE(DialogRenderer::IsOpen<RankedGameSelect>());
    EXPECT_FALSE(DialogRenderer::IsOpen<GamePasswordPromptDialog>());
}

TEST_F(PasswordPromptTest, AConfirmedJoinWhoseGameIsRemovedEndsTheSpinner) {
    openPrompt();
    confirm("pw");
    // Unlike a removal before the confirmation, this one comes with the spinner up, so the error
    // has to end that as well.
    push({Removed(31)}, [] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); });
    EXPECT_TRUE(errorSays("multiplayer.matchremoved"));
    EXPECT_FALSE(spinnerShows());
}

TEST_F(PasswordPromptTest, GoingBackCancelsAndSendsNothing) {
    openPrompt();
    Tap("GamePassword");
    user.Type("pw");
    Tap("Back");
    // Going back sets Canceled and leaves Done alone; code that waits for the answer has to look
    // at both.
    EXPECT_TRUE(prompt().Canceled());
    EXPECT_FALSE(prompt().Done());
    Step(4);
    EXPECT_TRUE(joins().empty());
    EXPECT_TRUE(DialogRenderer::IsOpen<RankedGameSelect>());

    // Asked again, the prompt starts empty and unanswered.
    Tap(joinOf(31));
    ASSERT_TRUE(DialogRenderer::IsOpen<GamePasswordPromptDialog>());
    EXPECT_EQ(prompt().Password(), "");
    EXPECT_FALSE(prompt().Canceled());
    Tap("Back");
    EXPECT_TRUE(DialogRenderer::IsOpen<RankedGameSelect>());

    // The prompt, hidden now, says nothing of its game's removal.
    push({Removed(31)}, [] { return screen().Rows().size() == 1; });
    Settle();
    EXPECT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>());
}

TEST_F(PasswordPromptTest, HidingCancelsUnlessConfirmed) {
    for (const bool confirmed : {false, true}) {
        // The reset clears the answer of the round before, which would otherwise decide this one:
        // Hide cancels only when Ok has not been called.
        prompt().reset();
        if (confirmed) prompt().Ok();
        prompt().Hide();
        EXPECT_EQ(prompt().Canceled(), !confirmed);
    }
}

TEST_F(PasswordPromptTest, InitAndResetForgetTheLastAnswer) {
    for (const bool byInit : {true, false}) {
        // Cancelling has to come first, since a confirmed prompt ignores cancelDialog. In this
        // order both flags end up set, so the checks below can see each of them cleared.
        prompt().cancelDialog();
        prompt().Ok();
        ASSERT_TRUE(prompt().Done() && prompt().Canceled());
        if (byInit) {
            prompt().Init(std::make_shared<online::KVRPendingGameMetadata>(), {}, nullptr);
        } else {
            prompt().reset();
        }
        EXPECT_FALSE(prompt().Done()) << byInit;
        EXPECT_FALSE(prompt().Canceled()) << byInit;
    }
}

TEST_F(PasswordPromptTest, AViewIsEmptyOnlyForAGameThatListsNobody) {
    // Without a game there is no list to be empty, so the answer is false; only a game whose
    // player list has no entries counts as empty.
    EXPECT_FALSE(prompt().isGameEmpty()) << "never initialized";
    prompt().Init(std::make_shared<online::KVRPendingGameMetadata>(), std::weak_ptr<net::KVRWebSocket>());
    EXPECT_TRUE(prompt().isGameEmpty());
    auto game = std::make_shared<online::KVRPendingGameMetadata>();
    // One default entry is enough: the list's length counts, not who is in it.
    game->PlayersInGame.push_back({});
    prompt().Init(game, std::weak_ptr<net::KVRWebSocket>());
    EXPECT_FALSE(prompt().isGameEmpty());
}

}  // namespace
}  // namespace kvr::testing
