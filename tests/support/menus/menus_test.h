#pragma once

#include <optional>
#include <string>
#include <vector>

#include "menus/news/ostrel_bytes_provider.h"
#include "support/engine/http_server.h"
#include "support/engine/input_driver.h"
#include "support/engine/test_authority.h"
#include "support/menus/screen_displays.h"
#include "support/online/online_test.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::testing {

/// The menu that the news menu's dialogs go back to.
struct NewsHome : ui::DefaultDialogRenderer {};

/// The app shell as far as "Menus", with the menus' types, trusting the test authority's servers.
class MenusTest : public OnlineTest {
public:
    /// `config` follows the default lines of "game.cfg". Analytics are off unless asked for.
    void LaunchMenus(const std::string& config = "", bool analytics = false);
    /// Opens the shipped scene "Menus" first, as `--scene Menus` does, and waits for its main menu.
    /// Its online services trust `trusted`, else this fixture's authority.
    void LaunchShippedMenus(const std::string& config = "", std::optional<engine::TlsOptions> trusted = {});

    /// Waits for each control in turn, taps it where it lies, and lets the screen settle. Throws for one that never
    /// comes.
    void Tap(std::initializer_list<std::string_view> names);
    void Tap(std::string_view name) { Tap({name}); }
    /// Taps `name` for something that waits on another thread, a request for instance, before its transition starts:
    /// real time passes until `started` holds, and then the screen settles. (A plain tap's frames would run out of
    /// engine time while the answer is on its way, and then wait in frames that take none for an animation.)
    void TapAndWaitFor(std::string_view name, engine::FunctionRef<bool()> started);
    /// Steps until no dialog is in the middle of a transition.
    void Settle();
    /// Gives the device the display's locale, size and density, and opens a window of that size when pictures are
    /// asked for.
    void UseDisplay(const Display& display);
    /// Lets the screen settle, checks that no label shows a raw key with one of `keyPrefixes` (alternatives of a
    /// regular expression, such as "menus|lobby") or an unfilled "{0}", that no control's words shrink to fit it, that
    /// on a touch display every control is finger-sized and every text readable, and offers a picture named after the
    /// display.
    void LookAt(const Display& display, const std::string& screen, const std::string& keyPrefixes);
    /// Every control that can be tapped lies on the screen and is at least 9 mm across each way where it takes
    /// touches. A control under another screen, or scrolled out of its list's view, is not looked at.
    static void ExpectFingerSized(const Display& display, const std::string& screen);
    /// Every label on the screen that is not faded out or scrolled away is set at least 2 mm high, which a player
    /// still reads at arm's length.
    static void ExpectReadable(const Display& display, const std::string& screen);
    /// This folder's menu: a default dialog "Home", the news dialog with its tile template and toggle "Toggle", its
    /// handler, the alert dialog with its one tile, a details page "Page" with its opener, and a click shield.
    engine::Ref<engine::SceneObject> BuildNewsMenu();
    ServerTls Tls() const { return {.identity = authority.Issue()}; }

    /// A tile service and image host on one server: the tile list at "/prod/game/v1/get", pictures below "/img/".
    std::string ConfigFor(const HttpServer& server) const;
    /// A provider of client "plon" that starts in the next frame.
    engine::Ref<menus::OstrelBytesProvider> AddProvider(bool requestOnStart = true);

    /// The tile service's answer, with the codec's envelope.
    static std::string Answer(const std::vector<std::string>& tiles);
    /// A news tile whose three main pictures and page picture are "<id>/v.png", "<id>/h.png", "<id>/r.png" and
    /// "<id>/page.png".
    static std::string NewsTile(const std::string& id, const std::string& layout = "small", int priority = 0);
    static std::string AlertTile(const std::string& id, const std::string& stem, int priority = 0);
    static std::string TileOfKind(const std::string& id, const std::string& kind);
    /// A news tile whose every picture has this text.
    static std::string NewsTileWithPicture(const std::string& id, const std::string& picture);
    /// The tile, with `token` as the token of its picture whose text is `picture` ("n1/h.png").
    static std::string WithToken(std::string tile, const std::string& picture, const std::string& token);
    /// A PNG of 2 x 2 pixels.
    static std::string SmallPng();

    /// The cache folder's files, by name.
    std::vector<std::string> CachedFiles() const;

    TestAuthority authority;
    InputDriver user{*this};
    /// Whether `LaunchShippedMenus` leaves the tutorial offer on.
    bool offerTutorial = false;

private:
    /// Waits for the control to come, then clicks it where it lies. Throws for one that never comes.
    void click(std::string_view name);
};

}  // namespace kvr::testing
