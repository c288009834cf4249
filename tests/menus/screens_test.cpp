/*
 * Brings up the menus' screens one after another, on each display from MenuDisplays, and looks at
 * each of them under a numbered name. Most are reached by taps from the main menu; those that need
 * a special event, such as a lost session, are pushed or shown directly. A small content server
 * supplies the catalog, and preferences are written on the way to put the menus into the wanted
 * state. Every step starts from the dialog that the one before it left on top, so a step added in
 * the middle must close what it opens.
 */
#include <gmock/gmock.h>

#include "app/preferences/prefs.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "menus/account/login_form.h"
#include "menus/account/password_dialogs.h"
#include "menus/catalog/catalog_dialog.h"
#include "menus/continue/continue_game_menu.h"
#include "menus/main/disconnected_alert.h"
#include "menus/main/game_select_menu.h"
#include "menus/options/video_options.h"
#include "menus/solo/solo_menus.h"
#include "menus/startup/startup_prompts.h"
#include "menus/widgets/confirm_or_cancel_dialog.h"
#include "support/engine/screenshots.h"
#include "support/menus/menus_test.h"
#include "support/menus/screen_displays.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::testing {
namespace {

using namespace engine;
using core::Finder::FindOrThrow;

class ScreensTest : public MenusTest, public ::testing::WithParamInterface<Display> {
protected:
    // The same list of words goes with every screen, so a screen of a new area needs its word
    // added here.
    void look(const std::string& screen) {
        LookAt(GetParam(), screen,
               "menus|login|dialogmessages|tutorial|quit|challenges|eula|feedback|catalog|upgrade|multiplayer|"
               "solooptions|notifications|options|rules|settings|playonline|turn|disconnect|campaign");
    }

    // The arguments are pasted into the JSON unescaped, so they must hold no quotes or
    // backslashes. The key also forms the picture's path and the store link: "emberwake" gives
    // "emberwake/icon.png".
    static std::string catalogEntry(const std::string& key, const std::string& version, const std::string& name,
                                    const std::string& blurb) {
        return R"({"key":")" + key + R"(","version":")" + version + R"(","displayName":")" + name +
               R"(","requiresLogin":false,"displayText":"<b>)" + name + "</b><br>" + blurb + R"(","imageURL":")" + key +
               R"(/icon.png","iOSLinkURL":"","androidLinkURL":"market://details?id=com.playden.)" + key + R"("})";
    }

    // The versions of emberwake and quillcourt work together with the seen titles that the test
    // stores; change them in both places.
    static std::string catalog() {
        return R"({"catalog":[)" + catalogEntry("tamble", "4.1", "Nectra", "The game you are playing.") + "," +
               catalogEntry("saltmarsh", "1.0", "Saltmarsh Ledger",
                            "Trade salt, bluff the harbour master and settle the ledger before the tide turns.") +
               "," +
               catalogEntry("emberwake", "2.3", "Emberwake", "Climb a burning keep together, one lantern at a time.") +
               "," +
               catalogEntry("quillcourt", "1.4", "Quillcourt",
                            "Duel with words before a court that loves a clever insult.") +
               "]}";
    }

    /// A content server with the catalog, but none of its pictures.
    HttpServer content{[](const ReceivedRequest& request) {
                           // The question mark at the end is part of the match, so a request
                           // without a query falls through to the 404.
                           if (request.target.starts_with("/content/catalog/marrowick.json?")) {
                               return HttpAnswer{.body = catalog()};
                           }
                           // The entries' icons end here as well, so the catalog is looked at as
                           // it stands when its pictures can't be had.
                           return HttpAnswer{.status = 404, .body = "<html>Not here</html>"};
                       },
                       Tls()};
};

TEST_P(ScreensTest, EveryScreenIsReachedByTapsAndShowsNoRawKey) {
    UseDisplay(GetParam());
    // Set before the launch, since the prompt is expected to come up by itself once the menus run.
    offerTutorial = true;
    LaunchShippedMenus("versionURL = " + content.Url("/content/"));
    look("01_main");
    ASSERT_TRUE(StepUntil([] { return ui::DialogRenderer::IsOpen<menus::PromptForTutorialMenu>(); }, 6));
    look("02_tutorial");
    Tap("NotRightNow");
    Tap("Multiplayer");
    look("03_multiplayer");
    Tap("PassAndPlay");
    look("03_pass_and_play");
    Tap("Back");
    // The Back above left pass and play; this one leaves the multiplayer menu for the main one,
    // where SignIn is.
    Tap({"Back", "SignIn"});
    look("04_sign_in");
    Tap("Email");
    // An unfinished address, typed to bring the form into its invalid state; it is never
    // submitted.
    user.Type("ada@example");
    look("05_sign_in_invalid");
    Tap("NewAccount");
    look("06_new_account");
    Tap("Back");
    FindOrThrow<menus::ConfirmOrCancelDialog>()->WithMessage(core::L::LT("auto.update.body.forced", "1.0.3", "2.0.0"));
    // Started and not run to its end: the dialog has to be open still when it is looked at, and
    // Cancel below answers it.
    Start(FindOrThrow<menus::ConfirmOrCancelDialog>()->Show());
    look("07_confirm_or_cancel");
    Tap("Cancel");
    ui::DialogRenderer::Top()->Push<menus::QuitConfirmDialog>();
    look("08_quit");
    // One entry new, one updated and one seen.
    app::Prefs::Get().SeenCatalogTitles.Set("emberwake:2.2,quillcourt:1.4");
    Tap("Deny");
    // Waits for the dialog's content first and for its being open next, as either may come later
    // than the tap.
    TapAndWaitFor("Catalog", [] { return FindOrThrow<menus::CatalogDialog>()->Configured(); });
    ASSERT_TRUE(StepUntil([] { return ui::DialogRenderer::IsOpen<menus::CatalogDialog>(); }, 6));
    look("08_catalog");
    // A default catalog has no entries; configuring the open dialog anew shows its empty state
    // without a second server.
    FindOrThrow<menus::CatalogDialog>()->Configure(menus::Catalog{});
    look("08_catalog_empty");
    Tap({"Back", "Feedback"});
    look("09_feedback");
    Tap("Cancel");
    // No sign-in is completed in this test. The remembered name and id alone make the main menu
    // show a player.
    app::Prefs::Get().RememberedScreenname.Set("Ada");
    app::Prefs::Get().RememberedScreennameID.Set("1234");
    look("10_signed_in_name");
    Tap("Options");
    look("11_options");
    Tap("Sound");
    look("12_sound_options");
    Tap({"Back", "Video"});
    look("13_video_options");
    Tap({"Back", "Tray"});
    look("14_tray_selection");
    Tap({"Back", "Rules"});
    look("15_rules");
    Tap("Close");
    Start(FindOrThrow<menus::ConfirmScreenChangeDialogRenderer>()->Show());
    look("16_confirm_display");
    Tap("Keep");
    app::Prefs::Get().RememberAutoLogin.Set(true);
    Tap({"Options", "ChangePassword"});
    look("17_change_password");
    Tap("NewPassword");
    // A short password brings up the invalid state, as the unfinished address did for the sign-in.
    user.Type("abc");
    look("18_change_password_invalid");
    // The first Back leaves the password dialog and the second the options, so the next dialog is
    // pushed over the main menu.
    Tap({"Back", "Back"});
    ui::DialogRenderer::Top()->Push<menus::ResetPasswordDialog>();
    look("19_reset_password");
    Tap("Back");
    Start(FindOrThrow<menus::ContinueGameMenu>()->Show());
    look("20_continue_games");
    // No session was lost here, so the alert's reason is written by hand before the alert is
    // opened.
    FindOrThrow<menus::DisconnectedMenuAlert>()->reason->SetText(core::L::LT("disconnect.duplicateLogin"));
    ui::DialogRenderer::Top()->Goto<menus::DisconnectedMenuAlert>();
    look("21_session_lost");
    Tap({"Ok", "Solo"});
    look("22_against_the_computer");
    Tap("Campaign");
    look("23_campaign");
    Tap({"Back", "Back"});
    // Opened directly, after the two Backs have left the campaign and the solo menu.
    ui::DialogRenderer::Top()->Goto<menus::SoloGameTypeSelectMenu>();
    look("24_solo_play");
    Tap("Back");
}

INSTANTIATE_TEST_SUITE_P(, ScreensTest, ::testing::ValuesIn(MenuDisplays()),
                         [](const auto& each) { return each.param.name; });

}  // namespace
}  // namespace kvr::testing
