/*
 * Checks the dialogs for changing and for resetting an account's password against a local HTTP
 * server that plays the authentication service. The fixture points the menus at that server; a
 * test sets the server's answer, fills in the fields and taps the button, then reads the requests
 * received, the dialog shown and the remembered password. The change is checked for its input
 * rule, its success, its refusals and its timeout, the reset for its address check and for a
 * message that does not depend on the server's answer.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/preferences/prefs.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "menus/account/password_dialogs.h"
#include "menus/main/game_select_menu.h"
#include "net/account/account_provider.h"
#include "support/menus/menus_test.h"
#include "ui/dialogs/confirm_dialog.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace menus;
using app::Prefs;
using core::Finder::FindOrThrow;
using ui::DialogRenderer;

class PasswordTest : public MenusTest {
protected:
    void SetUp() override {
        // The server is a member, so it is built before SetUp runs and its address is known when
        // the menus launch.
        LaunchShippedMenus("PlatformAuthURL = " + auth.Url(""));
        Prefs::Get().RememberAutoLogin.Set(true);
    }

    /// Each showing starts empty, whatever the last one left.
    void openChange() {
        Tap({"Options", "ChangePassword"});
        ASSERT_TRUE(DialogRenderer::IsOpen<ChangePasswordDialog>());
        const auto dialog = FindOrThrow<ChangePasswordDialog>();
        for (const auto& field : {dialog->oldPassword, dialog->password1, dialog->password2}) {
            EXPECT_EQ(field->Text(), "");
        }
        EXPECT_FALSE(dialog->invalidPasswordIcon->ActiveSelf());
        EXPECT_FALSE(dialog->retypeInvalidPasswordIcon->ActiveSelf());
        EXPECT_FALSE(dialog->button->Interactable());
    }
    void type(const std::string& field, const std::string& text) {
        Tap(field);
        user.Type(text);
    }
    static std::string message(const Ref<ui::ConfirmDialog>& dialog) { return dialog->message->text; }

    void TearDown() override {
        // A test that fails while holding returns early and leaves the flag set. Released here,
        // the handler can leave its loop before the menus and the server are torn down.
        hold = false;
        MenusTest::TearDown();
    }

    // Returned for every request, so a test sets it before the tap that sends one. Left at its
    // default, it makes a password change succeed.
    HttpAnswer answer{};
    /// Keeps the server from answering while set.
    std::atomic<bool> hold = false;
    // Declared after the answer and the flag because its handler reads both: members are destroyed
    // in reverse order, so the server goes before them.
    HttpServer auth{[this](const ReceivedRequest&) {
                        while (hold) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        return answer;
                    },
                    Tls()};
};

TEST_F(PasswordTest, TheChangeNeedsTheOldPasswordAndTwoEqualNewOnesThatKeepTheRule) {
    // The two icon fields are the expected warnings beside the new password and beside its
    // repetition; usable is whether the button can be pressed.
    struct Case {
        const char *old, *first, *second;
        bool firstIcon, retypeIcon, usable;
    };
    // Five letters break the rule and six keep it, but six characters with a space among them
    // break it too. An empty new password gets no warning of its own, only its unequal repetition
    // does, and a missing old password disables the button without any icon.
    const Case cases[] = {
        {"", "", "other1", false, true, false},          {"old", "abcde", "abcde", true, true, false},
        {"old", "abcdef", "abcdeg", false, true, false}, {"", "abcdef", "abcdef", false, false, false},
        {"old", "abcdef", "abcdef", false, false, true}, {"old", "abc de", "abc de", true, true, false},
    };
    openChange();
    const auto dialog = FindOrThrow<ChangePasswordDialog>();
    for (const Case& each : cases) {
        dialog->oldPassword->SetText(each.old);
        dialog->password2->SetText(each.second);
        // Set last, so that the icons and the button have to follow a change of the first field
        // while the repetition is already in place.
        dialog->password1->SetText(each.first);
        EXPECT_EQ(dialog->invalidPasswordIcon->ActiveSelf(), each.firstIcon) << each.first << "/" << each.second;
        EXPECT_EQ(dialog->retypeInvalidPasswordIcon->ActiveSelf(), each.retypeIcon) << each.first << "/" << each.second;
        EXPECT_EQ(dialog->button->Interactable(), each.usable) << each.first << "/" << each.second;
    }

    // Confirmed all the same, a new password against the rule is refused with the rule, and nothing is asked.
    dialog->password1->SetText("abc");
    dialog->password2->SetText("abc");
    // Called directly because the button is disabled for such a password; the method has to check
    // the rule itself.
    dialog->ChangePassword();
    Settle();
    ASSERT_TRUE(DialogRenderer::IsOpen<ui::ErrorDialog>());
    EXPECT_EQ(message(FindOrThrow<ui::ErrorDialog>()),
              core::L::LT("dialogmessages.changepassword.failure", core::L::LT("dialogmessages.passwordpolicy")));
    EXPECT_TRUE(auth.Requests().empty());
}

TEST_F(PasswordTest, AConfiguredAddressMayNameTheAccountWhosePasswordChanges) {
    const core::AccountID ada("00000000-0000-0000-0000-00000000000a");
    // The {0} is filled with the account's ID, and the usual path follows it: the request goes to
    // /accounts/, the ID, then /account/v2/changepassword. The account provider therefore has to
    // know the account before the change is sent.
    Prefs::Get().PlatformAuthURL.SetWithoutSave(auth.Url("") + "/accounts/{0}");
    net::AccountProvider::Find()->Initialize({.Username = "ada", .AccountID = ada});
    openChange();
    type("OldPassword", "secret1");
    type("NewPassword", "secret2");
    type("RetypeNewPassword", "secret2");
    Tap("Change");
    // Only the address matters here, so the test ends when the request has arrived and does not
    // wait for the dialog that follows.
    ASSERT_TRUE(WaitFor([&] { return auth.Requests().size() == 1; }));
    EXPECT_EQ(auth.Requests()[0].target, "/accounts/" + ada.ToString() + "/account/v2/changepassword");
}

TEST_F(PasswordTest, AChangeTheServerTakesIsRememberedAndLeadsToTheMainMenu) {
    Prefs::Get().RememberedPassword.Set("secret1");
    openChange();
    type("OldPassword", "secret1");
    type("NewPassword", "secret2");
    type("RetypeNewPassword", "secret2");
    Tap("Change");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::OkDialog>(); }));
    EXPECT_EQ(message(FindOrThrow<ui::OkDialog>()), core::L::LT("dialogmessages.changepassword.success"));
    // The new password replaces the remembered "secret1" once the server has accepted it.
    EXPECT_EQ(Prefs::Get().RememberedPassword.Get(), "secret2");
    ASSERT_EQ(auth.Requests().size(), 1U);
    EXPECT_EQ(auth.Requests()[0].method, "POST");
    EXPECT_EQ(auth.Requests()[0].target, "/account/v2/changepassword");
    EXPECT_THAT(auth.Requests()[0].body, ::testing::HasSubstr(R"("old_password":"secret1","new_password":"secret2")"));

    Tap("Confirm");
    EXPECT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>());
}

TEST_F(PasswordTest, ARefusalIsAWrongLoginOnlyForItsOwnText) {
    struct Case {
        HttpAnswer answer;
        const char* key;
        float wait;
    };
    // Only the first answer, with the server's own text for a wrong login, is shown as one. The
    // others fall back to the password rule: another message, a body that is not JSON, and the
    // JSON value null, which parses but holds no message.
    const Case cases[] = {
        {{.status = 401, .body = R"({"message":"Invalid username/password"})"},
         "dialogmessages.login.errors.invalidlogin",
         5},
        {{.status = 400, .body = R"({"message":"Too short"})"}, "dialogmessages.passwordpolicy", 5},
        {{.status = 500, .body = "not json"}, "dialogmessages.passwordpolicy", 5},
        {{.status = 400, .body = "null"}, "dialogmessages.passwordpolicy", 5},
    };
    Prefs::Get().RememberedPassword.Set("secret1");
    for (const Case& each : cases) {
        answer = each.answer;
        openChange();
        type("OldPassword", "secret1");
        type("NewPassword", "secret2");
        type("RetypeNewPassword", "secret2");
        Tap("Change");
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); }, each.wait)) << each.key;
        EXPECT_EQ(message(FindOrThrow<ui::ErrorDialog>()), core::L::LT(each.key));
        // A refused change must leave the remembered password as it was, since the account still
        // has the old one.
        EXPECT_EQ(Prefs::Get().RememberedPassword.Get(), "secret1");
        // One tap closes the error and two go back through the menus to the main one, where
        // openChange can start again for the next case.
        Tap({"Confirm", "Back", "Back"});
        ASSERT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>());
        // Takes this round's error out of the log, so that it is not left over for the next.
        Logged::Take("Password change error");
    }
}

TEST_F(PasswordTest, AChangeLeftUnansweredFailsAfterThirtySeconds) {
    // Must be set before the tap, or the server could answer at once.
    hold = true;
    openChange();
    type("OldPassword", "secret1");
    type("NewPassword", "secret2");
    type("RetypeNewPassword", "secret2");
    Tap("Change");
    // The two waits bracket the limit: no error after 29 seconds, then one within 3 more. A
    // timeout shows the same text as a refusal the dialog does not recognise.
    StepFor(29);
    EXPECT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>());
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); }, 3));
    EXPECT_EQ(message(FindOrThrow<ui::ErrorDialog>()), core::L::LT("dialogmessages.passwordpolicy"));
    EXPECT_NE(Prefs::Get().RememberedPassword.Get(), "secret2");
    // Lets the handler, still waiting in its loop, finish.
    hold = false;
}

TEST_F(PasswordTest, TheResetAsksOnlyForAnAddressAndAlwaysShowsItsMessage) {
    const auto reset = FindOrThrow<ResetPasswordDialog>();
    DialogRenderer::Top()->Push<ResetPasswordDialog>();
    Settle();
    ASSERT_TRUE(reset->Visible());
    // There is no dot after the @ yet, so this is not taken for an address: the button stays
    // disabled, and calling the method directly sends nothing either.
    type("ResetEmail", "ada@example");
    Step(2);
    EXPECT_FALSE(reset->resetPassword->Interactable());
    reset->ResetPassword();
    Settle();
    EXPECT_TRUE(auth.Requests().empty());

    user.Type(".invalid");
    Step(2);
    EXPECT_TRUE(reset->resetPassword->Interactable());
    // The server will fail the request, and the player still gets the usual message.
    answer = {.status = 500};
    reset->successTitleLocKey = "password.reset";
    Tap("Reset");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::OkDialog>(); }));
    EXPECT_EQ(message(FindOrThrow<ui::OkDialog>()), core::L::LT("dialogmessages.resetpassword.info"));
    EXPECT_EQ(FindOrThrow<ui::OkDialog>()->title->text, core::L::LT("password.reset"));
    // The message does not wait on the result, so the request may reach the server after the
    // dialog is open and is waited for separately.
    ASSERT_TRUE(WaitFor([&] { return auth.Requests().size() == 1; }));
    EXPECT_EQ(auth.Requests()[0].method, "GET");
    // The @ has to be escaped as %40 in the query.
    EXPECT_EQ(auth.Requests()[0].target, "/account/v2/recoverpassword?username=ada%40example.invalid");
    EXPECT_EQ(reset->email->Text(), "");
    Logged::Take("forgot-password");
}

TEST_F(PasswordTest, WithAGamepadTheResetButtonKeepsItsStateWhateverTheAddress) {
    const auto reset = FindOrThrow<ResetPasswordDialog>();
    DialogRenderer::Top()->Push<ResetPasswordDialog>();
    Settle();
    reset->email->SetText("ada@example.invalid");
    Step(2);
    // Enabled by a full address, before the gamepad is touched. The state kept below is this one.
    ASSERT_TRUE(reset->resetPassword->Interactable());
    // A press on the gamepad makes it the device in use. The shorter address set afterwards would
    // disable the button for a keyboard player, as the reset test above shows, but here it stays
    // enabled.
    user.Press(GamepadButton::North);
    Step(2);
    reset->email->SetText("ada@example");
    Step(2);
    EXPECT_TRUE(reset->resetPassword->Interactable());
}

}  // namespace
}  // namespace kvr::testing
