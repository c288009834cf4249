/*
 * Checks the catalog dialog from download to display: a local server hands out the list and its
 * pictures, a tap or a LoadCatalog command fetches it, and the dialog builds rows and marks them
 * against the stored list of seen titles. That stored list is text of the form
 * `key:version,key:version`, written back once the dialog has shown. Further tests cover a server
 * that fails, a list that cannot be read, a missing dialog and a missing server setting.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "app/preferences/prefs.h"
#include "commands/base/command_registry.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "engine/time/time.h"
#include "menus/catalog/catalog_dialog.h"
#include "menus/main/game_select_menu.h"
#include "net/http/web_request_command.h"
#include "support/logged.h"
#include "support/menus/menus_test.h"
#include "ui/dialogs/confirm_dialog.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace menus;
using app::Prefs;
using core::Finder::FindOrThrow;
using ui::DialogRenderer;

TEST(CatalogSightingTest, AnEntryIsNewUntilSeenAndUpdatedUntilSeenAtItsVersion) {
    // An entry is new when its key is not in the list, and updated when the pair of key and
    // version is not, so a new entry is always updated too. Keys are compared whole: `ab:1` does
    // not count for `a`. Empty items, as in `,,a:1,`, are passed over.
    const struct {
        const char* seen;
        const char* key;
        const char* version;
        bool isNew, isUpdated;
    } cases[] = {{"", "a", "1", true, true},          {"a:1", "a", "2", false, true},
                 {"a:1", "a", "1", false, false},     {"ab:1", "a", "1", true, true},
                 {"b:2,a:1", "a", "1", false, false}, {",,a:1,", "a", "1", false, false}};
    for (const auto& each : cases) {
        const CatalogSighting sighting =
            CatalogSighting::Of(each.seen, CatalogEntry{.key = each.key, .version = each.version});
        EXPECT_EQ(sighting.isNew, each.isNew) << each.seen;
        EXPECT_EQ(sighting.isUpdated, each.isUpdated) << each.seen;
    }
}

// Runs the shipped menus against a server of its own. The server is the last member, so it is
// built after the state its handler reads and destroyed before it.
class CatalogTest : public MenusTest {
protected:
    // The server already runs when this is called, as members are built before SetUp, so its
    // address can go into the settings.
    void SetUp() override { LaunchShippedMenus("versionURL = " + server.Url("/content/")); }

    static std::string entry(const std::string& key, const std::string& version, bool login = false) {
        return R"({"key":")" + key + R"(","version":")" + version + R"(","displayName":")" + key +
               R"( Game","requiresLogin":)" + (login ? "true" : "false") + R"(,"displayText":"About )" + key +
               R"(","imageURL":")" + key + R"(.png","iOSLinkURL":"","androidLinkURL":"market://details?id=)" + key +
               R"("})";
    }

    static CatalogDialog& dialog() { return *FindOrThrow<CatalogDialog>(); }
    /// Whether a request is on its way.
    static bool fetching() {
        // Running commands are told apart by their class, so pictures count as well as the list
        // itself.
        return std::ranges::any_of(commands::CommandRegistry::GetRunningCommands(), [](const auto& command) {
            return std::dynamic_pointer_cast<net::KvrWebRequestCommand>(command) != nullptr;
        });
    }

    /// What the server answers from now on; the server's thread reads it.
    void serve(std::string text) {
        const std::scoped_lock lock(served);
        catalog = std::move(text);
    }

    // Switched by the test while the server's thread reads it, hence atomic; the text beside it
    // needs the mutex.
    std::atomic<bool> reachable = true;
    std::mutex served;
    std::string catalog =
        R"({"catalog":[)" + entry("a", "1", true) + "," + entry("tamble", "3") + "," + entry("b", "2") + "]}";
    HttpServer server{[this](const ReceivedRequest& request) {
                          if (request.target.starts_with("/content/catalog/marrowick.json?")) {
                              if (!reachable) return HttpAnswer{.status = 503, .body = "<html>Busy</html>"};
                              const std::scoped_lock lock(served);
                              return HttpAnswer{.body = catalog};
                          }
                          // A picture, and a picture that comes with an error.
                          if (request.target == "/content/catalog/a.png") return HttpAnswer{.body = SmallPng()};
                          // The body is a valid picture despite the 404, so a dialog that looked
                          // at the body alone would draw it.
                          return HttpAnswer{.status = 404, .body = SmallPng()};
                      },
                      Tls()};
};

TEST_F(CatalogTest, TheFirstShowingLoadsTheListMarksWhatIsNewAndRemembersItAsSeen) {
    // Empty items of the stored list are dropped.
    Prefs::Get().SeenCatalogTitles.Set(",b:1,,");
    TapAndWaitFor("Catalog", [] { return dialog().Configured(); });
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<CatalogDialog>(); }));
    // Three entries give two rows: `tamble` gets none, though it is stored as seen below.
    ASSERT_EQ(dialog().Entries().size(), 2);
    EXPECT_EQ(dialog().Entries()[0]->displayText->text, "About a");
    EXPECT_TRUE(dialog().Entries()[0]->isNew->ActiveSelf());
    EXPECT_FALSE(dialog().Entries()[0]->isUpdated->ActiveSelf());
    EXPECT_FALSE(dialog().Entries()[1]->isNew->ActiveSelf());
    EXPECT_TRUE(dialog().Entries()[1]->isUpdated->ActiveSelf());
    // Both rows count: `a` because it is new, `b` because version 2 differs from the stored 1.
    EXPECT_EQ(dialog().UpdatedItems(), 2);
    EXPECT_THAT(dialog().GameNames(), ::testing::ElementsAre("a Game"));
    // What was seen stays in front and new pairs are added in catalog order. `b:1` is kept beside
    // `b:2`, since each version is an item of its own.
    EXPECT_EQ(Prefs::Get().SeenCatalogTitles.Get(), "b:1,a:1,tamble:3,b:2");
    // The picture of a failed request is not drawn: the default one stays.
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 3 && !fetching(); }));
    Step(2);
    EXPECT_EQ(dialog().Entries()[0]->image->sprite->texture->Size(), Vector2(2, 2));
    EXPECT_EQ(dialog().Entries()[1]->image->sprite->Name(), "emblem");

    Tap({"Entry"});
    EXPECT_THAT(device->openedAddresses, ::testing::ElementsAre("market://details?id=a"));

    // However often the dialog shows, each item is stored once.
    Start(dialog().Show());
    Settle();
    EXPECT_EQ(Prefs::Get().SeenCatalogTitles.Get(), "b:1,a:1,tamble:3,b:2");
}

TEST_F(CatalogTest, TheCatalogIsAskedForAtTheUnixMillisecondsOfTheClockWhateverTheZone) {
    // The second value is one hour in milliseconds. A stamp taken from local time would be off by
    // that hour and fall outside the bounds read before and after the tap.
    Time::UseHandClock(1'700'000'000'000, 3'600'000);
    const std::int64_t before = Time::UtcMilliseconds();
    TapAndWaitFor("Catalog", [] { return dialog().Configured(); });
    const std::int64_t after = Time::UtcMilliseconds();
    const std::string path = "/content/catalog/marrowick.json?";
    const auto requests = server.Requests();
    const auto asked = std::ranges::find_if(requests, [&](const auto& each) { return each.target.starts_with(path); });
    ASSERT_NE(asked, requests.end());
    const std::int64_t stamp = std::stoll(asked->target.substr(path.size()));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
}

TEST_F(CatalogTest, ACatalogThatDoesNotLoadShowsTheDialogEmptyWithNoErrorAndTheNextTapTriesAgain) {
    reachable = false;
    Tap("Catalog");
    // The single request is the one for the list; without entries no pictures are asked for.
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 1; }));
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<CatalogDialog>(); }));
    Settle();
    EXPECT_FALSE(dialog().Configured());
    EXPECT_TRUE(dialog().Entries().empty());
    EXPECT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>());
    // A failed load must not mark anything as seen, or entries would lose their marks before
    // anyone saw them.
    EXPECT_EQ(Prefs::Get().SeenCatalogTitles.Get().value_or(""), "");
    EXPECT_EQ(Logged::Take("The catalog could not be loaded"), 1);
    // In place of the rows, a line that says why there are none.
    EXPECT_TRUE(dialog().unavailableNote->ActiveInHierarchy());
    EXPECT_FALSE(dialog().emptyNote->ActiveInHierarchy());
    Tap("Back");
    ASSERT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>());

    // The menu takes the tap, so nothing of the failed attempt holds its input.
    reachable = true;
    TapAndWaitFor("Catalog", [] { return dialog().Configured(); });
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<CatalogDialog>(); }));
    EXPECT_EQ(dialog().Entries().size(), 2);
    EXPECT_FALSE(DialogRenderer::IsOpen<GameSelectMenu>());
    EXPECT_FALSE(dialog().unavailableNote->ActiveInHierarchy());
    EXPECT_FALSE(dialog().emptyNote->ActiveInHierarchy());

    // A list that holds only this app's own game has nothing to show, and says so while it is open.
    dialog().Configure(Catalog{.catalog = {CatalogEntry{.key = CatalogDialog::OwnKey, .version = "1"}}});
    EXPECT_TRUE(dialog().Entries().empty());
    EXPECT_TRUE(dialog().emptyNote->ActiveInHierarchy());
    EXPECT_FALSE(dialog().unavailableNote->ActiveInHierarchy());
}

TEST_F(CatalogTest, AnotherLoadReplacesTheRowsAndAnUnreadableOneKeepsThem) {
    dialog().Configure(Catalog{.catalog = {CatalogEntry{.key = "a", .version = "1"}}});
    // A child that is not a row. The count of 2 after loading shows that the anchor is cleared of
    // everything it held, not just of the rows the dialog knows.
    NewObject("Stray")->transform().SetParent(dialog().catalogAnchor);
    const auto load = std::make_shared<LoadCatalog>();
    ASSERT_TRUE(RunToEnd(load));
    EXPECT_TRUE(load->Status().Succeeded());
    Step();
    EXPECT_EQ(dialog().Entries().size(), 2);
    EXPECT_EQ(dialog().catalogAnchor->ChildCount(), 2);

    // The server still answers with success here, so the failure comes from reading the text. The
    // old rows are removed only once a new list has been read.
    serve("<html>busy</html>");
    const auto unreadable = std::make_shared<LoadCatalog>();
    ASSERT_TRUE(RunToEnd(unreadable));
    EXPECT_TRUE(unreadable->Status().Failed());
    EXPECT_EQ(dialog().Entries().size(), 2);
    EXPECT_EQ(dialog().catalogAnchor->ChildCount(), 2);

    // A catalog read with no dialog to take it is not loaded.
    serve(R"({"catalog":[]})");
    // The list itself is valid though empty, so the missing dialog is the one reason left for the
    // command to fail. The failure ends up in its status instead of escaping as an exception.
    DestroyImmediate(dialog().sceneObject());
    const auto nowhere = std::make_shared<LoadCatalog>();
    ASSERT_TRUE(RunToEnd(nowhere));
    ASSERT_TRUE(nowhere->Status().Failed());
    EXPECT_THAT(nowhere->Status().ToString(), ::testing::HasSubstr("Could not find"));
}

// Built on MenusTest because CatalogTest would set a content address in its SetUp. The command has
// to fail by itself, before any request, and leave the dialog unconfigured.
TEST_F(MenusTest, WithoutAContentServerTheCatalogFailsAtOnceAndNothingIsAsked) {
    LaunchShippedMenus();
    const auto load = std::make_shared<LoadCatalog>();
    ASSERT_TRUE(RunToEnd(load));
    ASSERT_TRUE(load->Status().Failed());
    EXPECT_THAT(load->Status().ToString(), ::testing::HasSubstr("No content server is configured"));
    EXPECT_FALSE(FindOrThrow<CatalogDialog>()->Configured());
}

}  // namespace
}  // namespace kvr::testing
