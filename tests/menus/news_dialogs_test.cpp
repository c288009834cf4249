/*
 * Runs the news menu, its alert dialog, the details page and the picture views against a local
 * HTTP server whose answer lists the tiles. A typical test builds a responder with serving(),
 * hands the server to Open(), fires the same event methods that a press would, steps time forward
 * and then compares the scene, the log or the recorded requests. Time moves through the step
 * helpers, so a result that takes a while to appear has to be stepped or waited for before it is
 * read. Tests of the shipped menus skip Open() and tap named targets on a display instead.
 * Logged::Take gives the number of matching messages, which is how expected failures are counted.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/platform/kvr_application.h"
#include "core/services/finder.h"
#include "engine/assets/resources.h"
#include "engine/assets/scenes.h"
#include "engine/canvas/graphics/label.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/files/files.h"
#include "menus/main/game_select_menu.h"
#include "menus/news/tile_dialogs.h"
#include "menus/news/tile_views.h"
#include "support/engine/screenshots.h"
#include "support/engine/tap_targets.h"
#include "support/menus/menus_test.h"
#include "support/net/session_test.h"
#include "support/playmat/screens.h"
#include "support/source_folder.h"

namespace kvr::menus {
namespace {

using namespace ::testing;
using namespace kvr::testing;
namespace Scenes = engine::Scenes;
using core::Finder::FindOrThrow;

// Fixture with one way to bring the small test menu up and one way to read the tile names it
// shows. A test that needs other settings or the shipped menus goes through the launch steps
// itself, in the same order as Open().
class NewsDialogs : public MenusTest {
protected:
    /// The menu on a provider of these tiles, with the home menu showing. The provider waits when `wait` is set.
    /// Analytics events go to `collector`, when there is one.
    engine::Ref<OstrelBytesProvider> Open(const HttpServer& server, bool wait = false,
                                          const HttpServer* collector = nullptr) {
        // The collector's address goes in as one more settings line, which is why it starts with a
        // line break. Without a collector the line is left out and the second argument is false.
        LaunchMenus(ConfigFor(server) + (collector ? "\nAnalyticsURL = " + collector->Url("/collect") : ""),
                    collector != nullptr);
        // The variable's presence is what counts, so even an empty value opens the 800 by 600
        // window.
        if (std::getenv("NECTRA_SCREENSHOTS")) OpenOffscreenWindow({800, 600});
        // The flag is turned round here: AddProvider gets true when the provider is to start by
        // itself, while `wait` is true when it is to hold back.
        auto provider = AddProvider(!wait);
        BuildNewsMenu();
        Start(Scenes::FindComponent<NewsHome>()->Show());
        StepFor(1);
        // A waiting provider has no tiles yet, so a test that passes `wait` must deliver them and
        // wait for Initialized() itself. The check is an EXPECT because gtest's ASSERT macros
        // cannot be used in a function that returns a value.
        if (!wait) EXPECT_TRUE(WaitFor([&] { return provider->Initialized(); }));
        // Messages from the start are taken here so that they do not mix with those a test counts
        // later.
        Logged::Take("OstrelBytes");
        return provider;
    }

    // Reads the text under each tile's "Name" child in the order of Tiles(), so comparing the
    // result with ElementsAre checks number and order as well as text. It expects a Label there;
    // the shipped menus have a RichLabel in that place and are read directly by their tests.
    static std::vector<std::string> ShownNames() {
        std::vector<std::string> names;
        for (const auto& tile : Scenes::FindComponent<OstrelBytesNewsTilesDialogRenderer>()->Tiles()) {
            names.push_back(tile->transform().Find("Name")->GetComponent<engine::Label>()->text);
        }
        return names;
    }
};

// Gives a responder that sends `answer` for paths under /prod/ and a small PNG for every other
// path, so whatever picture a tile names can be downloaded.
HttpServer::Responder serving(std::string answer) {
    // The text is moved into the closure, which then owns it for as long as the server keeps the
    // responder. Each matching request gets a copy, so the same answer can be served repeatedly.
    return [answer = std::move(answer)](const ReceivedRequest& request) {
        if (request.target.starts_with("/prod/")) return HttpAnswer{.body = answer};
        return HttpAnswer{.body = MenusTest::SmallPng()};
    };
}

// The four tiles are an alert, a news tile, a store tile and another news tile, so that filtering
// by kind gives a different number (2) from showing everything (4).
TEST_F(NewsDialogs, TheNewsDialogShowsOneTilePerNewsTileAndRebuildsOnEachShow) {
    const HttpServer server(
        serving(Answer({AlertTile("a1", "spring"), NewsTile("n1"), TileOfKind("s1", "store"), NewsTile("n2")})), Tls());
    const auto provider = Open(server);
    const auto dialog = Scenes::FindComponent<OstrelBytesNewsTilesDialogRenderer>();
    const auto toggle = Scenes::FindComponent<engine::Toggle>();
    // The toggle is looked at every five seconds; without kinds to show, nothing counts.
    dialog->tileTypes.clear();
    // The extra tenth carries time past the five second mark, so a look at the toggle has taken
    // place since tileTypes changed.
    StepFor(5.1F);
    EXPECT_FALSE(toggle->Interactable());
    dialog->tileTypes = {"News"};
    StepFor(5.1F);
    EXPECT_TRUE(toggle->Interactable());

    // Collects two positions from each of the two shows, four in all: the first show's at 0 and 1,
    // the second's at 2 and 3.
    std::vector<std::int32_t> positions;
    for (int shows = 0; shows < 2; ++shows) {
        // The second round asks for the dialog again without closing it first, so copies from the
        // first round are still there when the new ones are made.
        Scenes::FindComponent<DisplayOstrelBytesNewsDialogRendererOnSelect>()->Event_ShowOstrelBytes();
        StepFor(1);
        EXPECT_TRUE(ui::DialogRenderer::IsOpen<OstrelBytesNewsTilesDialogRenderer>());
        EXPECT_THAT(ShownNames(), ElementsAre("Title", "Title"));
        for (const auto& tile : dialog->Tiles()) {
            positions.push_back(tile->GetComponent<SendOstrelByteTileAnalytics>()->tilePosition);
        }
    }
    // Each show's copies take the same places beside the template, whatever the last show left to be destroyed.
    EXPECT_EQ(positions[1], positions[0] + 1);
    // Were the old copies still counted, the places would drift: first 1 and 2, say, and then 3
    // and 4. The second pair has to equal the first.
    EXPECT_THAT(std::vector(positions.begin() + 2, positions.end()), ElementsAre(positions[0], positions[1]));
    // The provider keeps all four tiles in the answer's order, a1, n1, s1, n2, so the dialog's
    // second news tile is the provider's entry 3.
    EXPECT_EQ(dialog->Tiles()[1]->Data(), provider->OstrelBytesData()[3]);
    const auto picture = dialog->Tiles()[0]->transform().Find("Picture")->GetComponent<engine::Image>();
    // The picture is loaded after the tile appears, so the sprite may still be null at first and
    // is given a short time to arrive.
    EXPECT_TRUE(StepUntil([&] { return picture->sprite != nullptr; }, 1));
    OfferScreenshot("news_dialog");

    // Going back has to do two things: remove the copies and return to the home menu, which is
    // checked as the open dialog.
    dialog->GoBack();
    StepFor(1);
    EXPECT_TRUE(dialog->Tiles().empty());
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<NewsHome>());

    // Without kinds, every tile shows; the handler's hide takes them away and switches the toggle off.
    dialog->tileTypes.clear();
    const auto opener = Scenes::FindComponent<DisplayOstrelBytesNewsDialogRendererOnSelect>();
    opener->Event_ShowOstrelBytes();
    StepFor(1);
    EXPECT_EQ(dialog->Tiles().size(), 4U);
    // The toggle is switched on first, since otherwise finding it off after the hide would prove
    // nothing.
    toggle->SetIsOn(true);
    opener->Event_HideOstrelBytes();
    StepFor(1);
    EXPECT_TRUE(dialog->Tiles().empty());
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(ui::DialogRenderer::IsOpen<OstrelBytesNewsTilesDialogRenderer>());
}

// Launches by hand, because Open() has no way to add the namespace line to the settings. The rest
// follows the order of Open().
TEST_F(NewsDialogs, WithASettingNamespaceATileDrawsItsPictureFromThatNamespacesCache) {
    const HttpServer server(serving(Answer({NewsTile("n1")})), Tls());
    LaunchMenus(ConfigFor(server) + "\nSettingNamespace = beta");
    const auto provider = AddProvider();
    BuildNewsMenu();
    Start(Scenes::FindComponent<NewsHome>()->Show());
    ASSERT_TRUE(WaitFor([&] { return provider->Initialized(); }));
    Logged::Take("OstrelBytes");
    // The namespace is appended to the folder's name, and the slash in the picture's path becomes
    // a dash: n1/h.png is kept as Images_beta/n1-h.png. Without a namespace the folder is plain
    // Images, as the picture view test below relies on.
    EXPECT_TRUE(std::filesystem::exists(core::KVRApplication::persistentDataPath() / "Images_beta" / "n1-h.png"));

    Scenes::FindComponent<DisplayOstrelBytesNewsDialogRendererOnSelect>()->Event_ShowOstrelBytes();
    StepFor(1);
    const auto dialog = Scenes::FindComponent<OstrelBytesNewsTilesDialogRenderer>();
    ASSERT_EQ(dialog->Tiles().size(), 1U);
    const auto picture = dialog->Tiles()[0]->transform().Find("Picture")->GetComponent<engine::Image>();
    EXPECT_TRUE(StepUntil([&] { return picture->sprite != nullptr; }, 1));
}

// Both the alert and the news are asked for while the provider has nothing. The requests have to
// be remembered and carried out when the tiles come, without a second press.
TEST_F(NewsDialogs, APressBeforeTheTilesArriveOpensTheDialogOnceTheyHave) {
    const HttpServer server(serving(Answer({NewsTile("n1")})), Tls());
    const auto provider = Open(server, true);
    // The alert dialog shows its template itself and not a copy of it, so whether this one object
    // is active tells whether the alert is showing.
    const auto alert = Scenes::FindComponent<OstrelBytesAlertDialogRenderer>()->tileTemplate;
    Scenes::FindComponent<DisplayOstrelBytesesAlertDialogRendererOnSelect>()->Event_DisplayPrompt();
    Scenes::FindComponent<DisplayOstrelBytesNewsDialogRendererOnSelect>()->Event_ShowOstrelBytes();
    // Two seconds pass to show that neither dialog opens early; a check made right after the press
    // could pass simply because nothing had run yet.
    StepFor(2);
    EXPECT_FALSE(ui::DialogRenderer::IsOpen<OstrelBytesNewsTilesDialogRenderer>());
    EXPECT_FALSE(alert->sceneObject().ActiveSelf());
    // The tiles come in as a message sent through the session provider, read from the same kind of
    // answer that the server would send.
    net::SessionProvider::Find()->DispatchOfflineMessage(
        std::make_shared<OstrelBytesFound>(*ReadOstrelBytesFound(Answer({NewsTile("n1")}))));
    ASSERT_TRUE(WaitFor([&] { return provider->Initialized(); }));
    StepFor(1);
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<OstrelBytesNewsTilesDialogRenderer>());
    EXPECT_THAT(ShownNames(), ElementsAre("Title"));
    // The delivered list holds no alert, yet the alert's tile becomes active: a remembered prompt
    // opens whether or not there is an alert to fill it.
    EXPECT_TRUE(alert->sceneObject().ActiveSelf());
}

// First shows the prompt with no alert at all, then gives the provider tiles directly and follows
// one alert from being chosen to being marked as seen.
TEST_F(NewsDialogs, TheAlertDialogShowsTheAlertOfLowestPriorityAndItsSeenMarker) {
    const HttpServer server(serving(Answer({})), Tls());
    const auto provider = Open(server);
    // With no alert, the dialog still shows its tile, empty.
    const auto handler = Scenes::FindComponent<DisplayOstrelBytesesAlertDialogRendererOnSelect>();
    const auto dialog = Scenes::FindComponent<OstrelBytesAlertDialogRenderer>();
    // Makes a controller from the stock visibility asset by adding a "SubmenuVisible" parameter
    // beside "Visible". The 19 is the length of the text being replaced, so both must change
    // together. If the asset no longer contains that text, find() gives npos and replace() throws
    // std::out_of_range.
    std::string panel = engine::Files::ReadAll(SourceFolder() / "assets/animators/visibility.json");
    panel.replace(panel.find(R"({"name": "Visible"})"), 19, R"({"name": "Visible"}, {"name": "SubmenuVisible"})");
    WriteAsset("animators/alert_panel.json", panel);
    // The controller has to be in place before the prompt is displayed, because the check below
    // reads the parameter that the display sets on it.
    dialog->animator->SetController(engine::Resources::Load<engine::AnimatorController>("animators/alert_panel"));
    handler->Event_DisplayPrompt();
    StepFor(1);
    EXPECT_TRUE(dialog->tileTemplate->sceneObject().ActiveSelf());
    EXPECT_FALSE(dialog->tileTemplate->Data());
    EXPECT_TRUE(dialog->animator->GetBool("SubmenuVisible"));
    // Closes the empty prompt, so that the second part starts from a hidden dialog and its display
    // has to fill the tile anew.
    handler->Event_HidePrompt();
    StepFor(1);

    // Builds a tile without going through the server. A name left empty falls back to the id, so
    // the tiles that don't matter can be written with an id and a priority alone.
    const auto alert = [](const std::string& id, std::int32_t priority, const std::string& kind = "Alert",
                          const std::string& name = "", const std::string& body = "body") {
        return data::DataComposition::Create(
            {std::make_shared<OstrelByteTileBaseData>(id, id, "Horizontal", priority),
             std::make_shared<OstrelByteTypeData>(kind), std::make_shared<data::BasicName>(name.empty() ? id : name),
             std::make_shared<data::BasicDescription>(body), std::make_shared<OstrelByteTileHashData>(1)});
    };
    core::L::Localizer().SetPairs({{"ostrelbytes.one.alert.tile.header", "Spring league"},
                                   {"ostrelbytes.one.alert.tile.body", "It starts this weekend."}});
    // News of a lower priority is no alert.
    provider->SetOstrelBytesData(
        {alert("three", 3), alert("news", 0, "News"), alert("max", INT32_MAX),
         alert("one", 1, "Alert", "ostrelbytes.one.alert.tile.header", "ostrelbytes.one.alert.tile.body"),
         alert("also-one", 1)});
    std::vector<bool> marks;
    const auto marker = Scenes::FindComponent<OstrelBytesAlertDialogRenderer>()
                            ->tileTemplate->transform()
                            .Find("New")
                            ->GetComponent<OstrelByteNewTileBehaviour>();
    // The listener is added before the prompt is displayed, so that what the marker reports while
    // the tile is being filled is recorded too.
    marker->isNewTile.Add(marker.Get(), [&](bool isNew) { marks.push_back(isNew); });

    Scenes::FindComponent<DisplayOstrelBytesesAlertDialogRendererOnSelect>()->Event_DisplayPrompt();
    StepFor(1);
    const auto tile = Scenes::FindComponent<OstrelBytesAlertDialogRenderer>()->tileTemplate;
    EXPECT_TRUE(tile->sceneObject().ActiveSelf());
    EXPECT_EQ(tile->Data()->GetOne<OstrelByteTileBaseData>()->ID, "one");
    // An alert's texts are keys, shown localized.
    EXPECT_EQ(tile->transform().Find("Name")->GetComponent<engine::Label>()->text, "Spring league");
    EXPECT_EQ(tile->transform().Find("Text")->GetComponent<engine::Label>()->text, "It starts this weekend.");
    // Each(true) also passes on an empty list, so it has to be established first that the marker
    // reported at all.
    ASSERT_FALSE(marks.empty());
    EXPECT_THAT(marks, Each(true));
    // Clearing the record leaves room for just what follows the seen event, which must be a single
    // false.
    marks.clear();
    marker->Event_OstrelByteTileSeen();
    StepFor(0.1F);
    EXPECT_THAT(marks, ElementsAre(false));

    Scenes::FindComponent<DisplayOstrelBytesesAlertDialogRendererOnSelect>()->Event_HidePrompt();
    StepFor(1);
    EXPECT_FALSE(tile->sceneObject().ActiveSelf());
}

/// Each picture view takes the packaged sprite that its fields and the picture's names lead to over the cached copy,
/// which it shows only when no package has the picture.
TEST_F(NewsDialogs, ThePictureViewsShowAPackagedSpriteBeforeTheCachedCopy) {
    // These files settle which lookups can succeed. The folder is made from the token and the
    // view's pattern, and the file repeats the folder's name followed by the sprite's name: "art"
    // with "Tile_Horizontal" gives art_ostrelbyte_png/art_ostrelbyte_png_Tile_Horizontal. No
    // Tile_Vertical is written, so a view that asks for it has to fall back.
    WriteAsset("art_ostrelbyte_png/art_ostrelbyte_png_Tile_Horizontal.png", SmallPng());
    WriteAsset("art_ostrelbyte_png/art_ostrelbyte_png_Default.png", SmallPng());
    WriteAsset("card_cardimages_png/card_cardimages_png_Default.png", SmallPng());
    WriteAsset("page/page_default.png", SmallPng());
    WriteAsset("poster/poster_default.png", SmallPng());
    // Every picture of the tile is in the cache but one, which has gone since.
    const HttpServer server(serving(Answer({NewsTile("n1")})), Tls());
    Open(server);
    // The file is removed after Open() has filled the cache, so the tile's data still names a
    // picture that can be found neither in a package nor on disk.
    const std::filesystem::path gone = core::KVRApplication::persistentDataPath() / "Images" / "n1-r.png";
    std::filesystem::remove(gone);
    // A row holds the view's fields, the picture's token and path, and the expected outcome. With
    // token "art", a sprite name of Tile_Horizontal finds the package, while Tile_Vertical ends at
    // the cached copy. When the token is empty the path can serve as the packaged name, as
    // "poster" leads to poster_default. The two n1/r.png rows have neither source and show none.
    const struct {
        std::string view, token, text, shown;
    } cases[] = {
        {R"("OstrelByteImageRenderer": {"image": ".", "spriteName": "Tile_Horizontal"})", "art", "n1/h.png",
         "art_ostrelbyte_png_Tile_Horizontal"},
        {R"("OstrelByteImageRenderer": {"image": "."})", "card", "n1/h.png", "card_cardimages_png_Default"},
        {R"("OstrelByteImageRenderer": {"image": ".", "spriteName": "Tile_Vertical"})", "art", "n1/h.png", "cached"},
        {R"("OstrelByteImageRenderer": {"image": "."})", "", "n1/h.png", "cached"},
        {R"("OstrelBytesImageRenderer": {"image": "."})", "page", "n1/page.png", "page_default"},
        {R"("OstrelBytesImageRenderer": {"image": "."})", "", "poster", "poster_default"},
        {R"("OstrelBytesImageRenderer": {"image": ".", "imageFilePattern": "{0}_ostrelbyte_png", "spriteName": "Default"})",
         "art", "n1/page.png", "art_ostrelbyte_png_Default"},
        {R"("OstrelBytesImageRenderer": {"image": "."})", "absent", "n1/page.png", "cached"},
        {R"("OstrelByteImageRenderer": {"image": "."})", "", "n1/r.png", "none"},
        {R"("OstrelBytesImageRenderer": {"image": "."})", "", "n1/r.png", "none"},
    };
    // Every row gets a tile of its own, destroyed at the end of the round, so a sprite left from
    // one row cannot pass for the result of the next.
    for (const auto& each : cases) {
        const auto tile = Build(R"({"SubscriptionProvider": {}, "children": [{"name": "Picture", "RectTransform": {},
                                    "Image": {}, )" +
                                each.view + "}]}");
        Step();
        tile->GetComponent<data::SubscriptionProvider>()->SetData(
            data::DataComposition::Create({std::make_shared<TextBundleImageData>(each.token, each.text)}));
        const auto picture = tile->transform().Find("Picture")->GetComponent<engine::Image>();
        StepFor(0.1F);
        // The two sources are told apart by the sprite's name: a packaged sprite carries its
        // asset's name, while one read from the cache has an empty name.
        const std::string shown = !picture->sprite                  ? "none"
                                  : picture->sprite->Name().empty() ? "cached"
                                                                    : picture->sprite->Name();
        EXPECT_EQ(shown, each.shown) << each.view << " " << each.token;
        engine::Destroy(tile);
    }
    // The removed picture is asked for once by each of the two views, in the last two rows, and
    // the views word the message differently. A count above one would mean that a view had tried
    // again or that another row had missed its cached copy.
    EXPECT_EQ(Logged::Take("Failed to find OstrelByte image " + gone.string() + "."), 1);
    EXPECT_EQ(Logged::Take("Failed to find MOTD image " + gone.string() + "."), 1);
}

// The view must follow changes made inside a model it already has, without a new SetData call to
// prompt it.
TEST_F(NewsDialogs, ATilePictureIsDrawnAgainWhenItsPictureChanges) {
    WriteAsset("art_ostrelbyte_png/art_ostrelbyte_png_Tile_Vertical.png", SmallPng());
    WriteAsset("card_ostrelbyte_png/card_ostrelbyte_png_Tile_Vertical.png", SmallPng());
    // The answer lists no tiles, so n1/v.png is not in the cache. A token without a packaged
    // picture therefore ends in "none" and not in a cached copy.
    const HttpServer server(serving(Answer({})), Tls());
    Open(server);
    const auto tile = Build(R"({"SubscriptionProvider": {}, "children": [{"name": "Picture", "RectTransform": {},
        "Image": {}, "OstrelByteImageRenderer": {"image": ".", "spriteName": "Tile_Vertical"}}]})");
    Step();
    // The model is kept in a variable because the same object is altered later; a new model would
    // test the setting of data and not the change in place.
    const auto model = std::make_shared<TextBundleImageData>("art", "n1/v.png");
    tile->GetComponent<data::SubscriptionProvider>()->SetData(data::DataComposition::Create({model}));
    const auto picture = tile->transform().Find("Picture")->GetComponent<engine::Image>();
    // Steps a little before reading, so that a change made just before the call has had time to
    // reach the picture.
    const auto shown = [&] {
        StepFor(0.1F);
        return picture->sprite ? picture->sprite->Name() : "none";
    };
    EXPECT_EQ(shown(), "art_ostrelbyte_png_Tile_Vertical");
    // A prompt tile takes the picture of the shape it is given in place, on the model the view already holds.
    model->SetImageToken("card");
    EXPECT_EQ(shown(), "card_ostrelbyte_png_Tile_Vertical");
    // Taking the token away has to clear the sprite; if the view merely failed to find a new
    // picture and left the old one, the card picture would still be showing.
    model->SetImageToken("");
    EXPECT_EQ(shown(), "none");
}

// Uses the shipped layout, where a tile has one picture object for each shape. The first tile
// names a horizontal picture and the second, a large one, a rectangular picture, both with tokens
// that lead to packaged sprites.
TEST_F(NewsDialogs, TheShippedTilesShowThePackagedPictureOfTheirShapeThatNothingFetches) {
    WriteAsset("art_ostrelbyte_png/art_ostrelbyte_png_Tile_Horizontal.png", SmallPng());
    WriteAsset("wide_ostrelbyte_png/wide_ostrelbyte_png_Tile_Rectangle.png", SmallPng());
    const HttpServer server(serving(Answer({WithToken(NewsTile("n1"), "n1/h.png", "art"),
                                            WithToken(NewsTile("n2", "large"), "n2/r.png", "wide")})),
                            Tls());
    UseDisplay(MenuDisplays()[0]);
    LaunchShippedMenus(ConfigFor(server));
    const auto provider = FindOrThrow<OstrelBytesProvider>();
    ASSERT_TRUE(WaitFor([&] { return provider->Initialized(); }));
    Logged::Take("OstrelBytes");
    // The button that opens the news becomes available at the dialog's periodic update, so time
    // has to pass that interval before the tap can land.
    StepFor(OstrelBytesProvider::OstrelBytesDialogUpdateTime + 0.1F);
    Tap("News");
    const auto tiles = FindOrThrow<OstrelBytesNewsTilesDialogRenderer>()->Tiles();
    // Stops the test if the count is wrong, since the checks below index both tiles.
    ASSERT_EQ(tiles.size(), 2);
    StepFor(0.1F);
    // Lists the pictures that are active in the hierarchy together with their sprites. A shape
    // that is missing or switched off is skipped, so one entry in the result shows that the right
    // shape is on and the other is off.
    const auto shown = [](const engine::Ref<data::SubscriptionProvider>& tile) {
        std::vector<std::string> names;
        for (const char* each : {"Picture", "RectanglePicture"}) {
            const auto picture = tile->transform().Find(each);
            if (!picture || !picture->sceneObject().ActiveInHierarchy()) continue;
            const auto sprite = picture->GetComponent<engine::Image>()->sprite;
            names.push_back(std::string(each) + ": " + (sprite ? sprite->Name() : "none"));
        }
        return names;
    };
    EXPECT_THAT(shown(tiles[0]), ElementsAre("Picture: art_ostrelbyte_png_Tile_Horizontal"));
    EXPECT_THAT(shown(tiles[1]), ElementsAre("RectanglePicture: wide_ostrelbyte_png_Tile_Rectangle"));
    std::vector<std::string> targets;
    for (const auto& request : server.Requests()) targets.push_back(request.target);
    // The vertical picture has no package and must have been requested. That makes the two
    // negative checks meaningful, as they would also pass if no picture had been fetched at all.
    EXPECT_THAT(targets, AllOf(Contains("/img/plon/n1/v.png"), Not(Contains("/img/plon/n1/h.png")),
                               Not(Contains("/img/plon/n2/r.png"))));
}

// Takes the opener through its three cases: an origin without data, an origin with a tile, and an
// opener that has no page attached.
TEST_F(NewsDialogs, TheDetailsPageShowsTheTilesPageAndItsLink) {
    const HttpServer server(serving(Answer({NewsTile("n1")})), Tls());
    const auto provider = Open(server);
    const auto opener = Scenes::FindComponent<ShowOstrelBytesNewsSubpage>();
    std::vector<bool> links;
    const auto link = Scenes::FindComponent<OstrelByteSubpageLinkController>();
    link->hasURLLink.Add(link.Get(), [&](bool has) { links.push_back(has); });

    // A fresh provider holds no data, so the attempt is logged and given up before the page is
    // touched. The single entry expected in `links` further down confirms that nothing was
    // reported on this try.
    const auto origin = Add<data::SubscriptionProvider>();
    opener->AttemptShowSubpage(origin);
    EXPECT_EQ(Logged::Take("No data set for subpage prompt. Not showing prompt."), 1);

    origin->SetData(provider->OstrelBytesData()[0]);
    opener->AttemptShowSubpage(origin);
    StepFor(0.1F);
    // The page has a name and text of its own: "Page" here, where the same tile in the dialog
    // reads "Title".
    EXPECT_EQ(Scenes::Find("Page/Name")->GetComponent<engine::Label>()->text, "Page");
    EXPECT_EQ(Scenes::Find("Page/Text")->GetComponent<engine::Label>()->text, "More");
    EXPECT_THAT(links, ElementsAre(true));
    EXPECT_EQ(opener->subpage->Data()->GetOne<SceneLinkData>()->SceneLink, "rules");

    opener->HideSubpage();
    // Once hidden, the page can no longer be found by its path.
    EXPECT_FALSE(Scenes::Find("Page"));
    // An opener without a page logs the fact and returns, even though the origin now has valid
    // data.
    opener->subpage = nullptr;
    opener->AttemptShowSubpage(origin);
    EXPECT_EQ(Logged::Take("Unable to open page because subpage is not attached."), 1);
}

// Sets data straight on the page, without the opener, to reach two cases: an empty description and
// an empty address.
TEST_F(NewsDialogs, ADescriptionThatIsEmptyHidesItsViewAndALinkOpensOnlyWithAnAddress) {
    const HttpServer server(serving(Answer({})), Tls());
    Open(server);
    const auto page = Scenes::FindComponent<ShowOstrelBytesNewsSubpage>()->subpage;
    std::vector<bool> links;
    const auto link = Scenes::FindComponent<OstrelByteSubpageLinkController>();
    link->hasURLLink.Add(link.Get(), [&](bool has) { links.push_back(has); });
    page->SetData(data::DataComposition::Create(
        {std::make_shared<data::BasicDescription>(std::string()), std::make_shared<UrlData>("")}));
    StepFor(0.1F);
    EXPECT_FALSE(Scenes::Find("Page/Text"));
    EXPECT_THAT(links, ElementsAre(false));
    // The click still arrives when there is no address. It has to end in a log message, with
    // nothing handed to the device.
    Scenes::FindComponent<OstrelBytesURLRenderer>()->Event_OnClick();
    EXPECT_EQ(Logged::Take("No Url Provided"), 1);
    EXPECT_THAT(device->openedAddresses, IsEmpty());

    // The next tile's text shows again on the same page.
    page->SetData(data::DataComposition::Create({std::make_shared<data::BasicDescription>(std::string("Fresh text")),
                                                 std::make_shared<UrlData>("https://news.invalid/more")}));
    StepFor(0.1F);
    // Checked with an ASSERT because the next line reads through it. Finding the view again shows
    // that an empty text hides it for that tile and not for good.
    const auto text = Scenes::Find("Page/Text");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetComponent<engine::Label>()->text, "Fresh text");
    Scenes::FindComponent<OstrelBytesURLRenderer>()->Event_OnClick();
    EXPECT_THAT(device->openedAddresses, ElementsAre("https://news.invalid/more"));
}

// Covers what a click sends and how a tile's place is worked out, for tiles in the news dialog and
// for tiles in a prompt.
TEST_F(NewsDialogs, APressOnATileReportsTheTileAndItsPlace) {
    // The field is cut out of the JSON, so it is absent and not empty or null. If NewsTile() wrote
    // the field differently, find() would give npos and erase() would throw.
    std::string unnamed = NewsTile("n3");
    const std::string name = R"("internalName":"n3-name",)";
    unnamed.erase(unnamed.find(name), name.size());
    const HttpServer server(serving(Answer({NewsTile("n1"), NewsTile("n2", "small", 7), unnamed})), Tls());
    // The collector answers every event with a 500, but it still records what it received, which
    // is what clicked() reads.
    const HttpServer collector(HttpAnswer{.status = 500});
    const auto provider = Open(server, false, &collector);
    Scenes::FindComponent<DisplayOstrelBytesNewsDialogRendererOnSelect>()->Event_ShowOstrelBytes();
    StepFor(1);
    const auto tiles = Scenes::FindComponent<OstrelBytesNewsTilesDialogRenderer>()->Tiles();
    ASSERT_EQ(tiles.size(), 3U);
    const auto first = tiles[0]->GetComponent<SendOstrelByteTileAnalytics>();
    const auto second = tiles[1]->GetComponent<SendOstrelByteTileAnalytics>();
    EXPECT_EQ(second->tilePosition, first->tilePosition + 1);
    // Waits until the collector has a click event for the given tile and returns that event's
    // body. The whole record is searched each time, so other events or repeats in it do not
    // matter. On a match the inner loop stops at once, which leaves the matching body in `body`;
    // if the wait runs out, the expectation fails with the tile's id.
    const auto clicked = [&](const char* id) {
        engine::Value body;
        EXPECT_TRUE(WaitFor([&] {
            for (const ReceivedRequest& request : collector.Requests()) {
                body = engine::Value::FromJson(request.body);
                if (body["eventName"] == engine::Value("OstrelByteTileClicked") &&
                    body["tileID"] == engine::Value(id)) {
                    return true;
                }
            }
            return false;
        })) << id;
        return body;
    };
    // The second tile is pressed because its values stand out: it was given priority 7, and its
    // place differs from the first tile's.
    second->Event_SendTileClickedAnalytics();
    const engine::Value body = clicked("n2");
    EXPECT_EQ(body["eventType"], engine::Value("OstrelByteTileClicked"));
    EXPECT_EQ(body["displayType"], engine::Value("OstrelByteLanding"));
    EXPECT_EQ(body["tileName"], engine::Value("n2-name"));
    EXPECT_EQ(body["tilePriority"].Integer(), 7);
    EXPECT_EQ(body["tilePosition"].Integer(), second->tilePosition);

    // A tile without an internal name is reported with a null name.
    tiles[2]->GetComponent<SendOstrelByteTileAnalytics>()->Event_SendTileClickedAnalytics();
    const engine::Value nameless = clicked("n3");
    // The key has to be present before its value is looked at, so that a null that was sent is
    // told from a name that was left out. The size of the check is also what keeps the map pointer
    // from being used when the body is no map.
    ASSERT_TRUE(nameless.TryAs<engine::Value::Map>() && nameless.TryAs<engine::Value::Map>()->contains("tileName"));
    EXPECT_TRUE(nameless["tileName"].IsNull());

    // A prompt's tile takes its place in the prompt's list, else its place among its siblings; a given place stays.
    const auto row = Build(R"({"children": [{}, {}, {},
        {"name": "Listed", "SubscriptionProvider": {}, "SendOstrelByteTileAnalytics": {"displayType": "OstrelBytePrompt"}},
        {"name": "Unlisted", "SubscriptionProvider": {}, "SendOstrelByteTileAnalytics": {"displayType": "OstrelBytePrompt"}},
        {"name": "Placed", "SubscriptionProvider": {},
         "SendOstrelByteTileAnalytics": {"displayType": "OstrelBytePrompt", "tilePosition": 9}},
        {"name": "Landing", "SubscriptionProvider": {},
         "SendOstrelByteTileAnalytics": {"displayType": "OstrelByteLanding"}}]})");
    Step();
    // This tile is not in the provider's data, so looking it up in a list finds nothing.
    const auto other =
        data::DataComposition::Create({std::make_shared<OstrelByteTileBaseData>("x", "x", "Vertical", 0)});
    // Counting from 0, the children stand at 3, 4, 5 and 6 after three empty ones. Listed gets the
    // tile at place 1 of the list and takes 1 instead of 3; Unlisted is not in the list and takes
    // its sibling place, 4; Placed keeps its given 9; Landing has the same listed tile but another
    // display type, so it takes its sibling place, 6.
    const std::pair<const char*, std::int32_t> places[] = {
        {"Listed", 1}, {"Unlisted", 4}, {"Placed", 9}, {"Landing", 6}};
    for (const auto& [name, place] : places) {
        const auto view = row->transform().Find(name);
        view->GetComponent<data::SubscriptionProvider>()->SetData(
            name == std::string("Unlisted") ? other : provider->OstrelBytesData()[1]);
        Step();
        EXPECT_EQ(view->GetComponent<SendOstrelByteTileAnalytics>()->tilePosition, place) << name;
    }
    // Without a prompt's list a prompt's tile takes its place among its siblings, and a place in the list that holds
    // no tile is passed over.
    const auto lone = Build(R"({"children": [{}, {}, {"name": "Tile", "SubscriptionProvider": {},
        "SendOstrelByteTileAnalytics": {"displayType": "OstrelBytePrompt"}}]})");
    // The list starts with a null entry, which the search has to step over while still counting
    // it: the tile that follows is at place 1, not 0.
    const auto gapped = std::make_shared<data::VersionedList<data::DataCompositionPtr>>();
    gapped->Add(nullptr);
    gapped->Add(provider->OstrelBytesData()[1]);
    // With no list the tile takes its sibling place, 2, after two empty children. With the gapped
    // list it takes 1, the place of its entry.
    const std::pair<decltype(gapped), std::int32_t> prompts[] = {{nullptr, 2}, {gapped, 1}};
    const auto tile = lone->transform().Find("Tile");
    for (const auto& [list, place] : prompts) {
        provider->SetOstrelBytesPromptData(list);
        // `other` is shown first so that the second SetData changes the data in both rounds. The
        // place is checked after the loop and so belongs to the provider's tile.
        for (const auto& shown : {other, provider->OstrelBytesData()[1]}) {
            // A place that has been given stays, as "Placed" showed with 9, so the last result is
            // reset to -1 to have it worked out again.
            tile->GetComponent<SendOstrelByteTileAnalytics>()->tilePosition = -1;
            tile->GetComponent<data::SubscriptionProvider>()->SetData(shown);
            Step();
        }
        EXPECT_EQ(tile->GetComponent<SendOstrelByteTileAnalytics>()->tilePosition, place) << place;
    }
    // The nameless tile's hash, which a prompt's tile compares, falls back to its id.
    EXPECT_GE(Logged::Take("OstrelBytes tile internal name is null."), 1);
}

// A missing template is an error when the first tile is copied and not before, so the same dialog
// can still be shown when no tile matches.
TEST_F(NewsDialogs, ATilesDialogWithoutItsTemplateFailsItsShowAtTheFirstCopy) {
    const HttpServer server(serving(Answer({NewsTile("n1")})), Tls());
    Open(server);
    const auto dialog = Scenes::FindComponent<OstrelBytesNewsTilesDialogRenderer>();
    dialog->tileTemplate = nullptr;
    Scenes::FindComponent<DisplayOstrelBytesNewsDialogRendererOnSelect>()->Event_ShowOstrelBytes();
    StepFor(1);
    // The failed show leaves no half-built tiles behind, as the empty list on the next line
    // confirms.
    EXPECT_GE(Logged::Take("A reference that is needed has not been set."), 1);
    EXPECT_THAT(dialog->Tiles(), IsEmpty());

    // With nothing to copy, the template is never needed.
    dialog->tileTypes = {"Quest"};
    // The one tile is news and the filter now asks for "Quest", so there is nothing to copy and
    // the show completes with the template still null.
    Scenes::FindComponent<DisplayOstrelBytesNewsDialogRendererOnSelect>()->Event_ShowOstrelBytes();
    StepFor(1);
    EXPECT_TRUE(dialog->Visible());
}

// Templates are matched by tags taken from a tile's layout and kind. A comma joins tags that must
// all hold, and an exclamation mark stands before a tag that must be absent.
TEST_F(NewsDialogs, ATileTemplateIsChosenByTheTilesLayoutAndKind) {
    WriteAsset("tiles/vertical_news.json", R"({"name": "VerticalNews", "SubscriptionProvider": {},
                                               "TemplateByFlavorMetadata": {"metadata": "Vertical, News"}})");
    WriteAsset("tiles/news.json",
               R"({"name": "News", "SubscriptionProvider": {}, "TemplateByFlavorMetadata": {"metadata": "News"}})");
    WriteAsset("tiles/alert.json", R"({"name": "Alert", "SubscriptionProvider": {},
                                       "TemplateByFlavorMetadata": {"metadata": "Alert, !Vertical"}})");
    // The lookup pairs each tag expression with the asset to load; the expressions repeat those in
    // the templates' own metadata.
    WriteAsset("tiles/lookup.json", R"({"type": "TemplateByFlavorLookup", "entries": [
        ["Vertical, News", "tiles/vertical_news"], ["Alert, !Vertical", "tiles/alert"], ["News", "tiles/news"]]})");
    const HttpServer server(serving(Answer({})), Tls());
    Open(server);
    // Loader and chooser sit on the same object, which is where the chooser looks for its loader;
    // the last part of the test leaves the loader out.
    const auto chooser = Build(R"({"TemplateByFlavorLoader": {"byFlavorLookup": "tiles/lookup"},
                                   "OstrelBytesTileProvider": {}})")
                             ->GetComponent<OstrelBytesTileProvider>();
    Step();
    // A vertical news tile fits both news templates and gets the more specific one, while a
    // horizontal one, or one without a layout, falls to plain News. A vertical alert is shut out
    // by "!Vertical", and a layout without a kind fits no entry, so both give "none".
    const struct {
        std::optional<std::string> layout, kind;
        std::string chosen;
    } cases[] = {
        {"Vertical", "News", "VerticalNews"}, {"Horizontal", "News", "News"}, {std::nullopt, "News", "News"},
        {"Horizontal", "Alert", "Alert"},     {"Vertical", "Alert", "none"},  {"Vertical", std::nullopt, "none"},
    };
    for (const auto& each : cases) {
        const auto tile = data::DataComposition::Create();
        // A missing value adds no data at all, which differs from adding an empty layout or kind.
        if (each.layout) tile->Add(std::make_shared<OstrelByteTileBaseData>("t", "t", *each.layout, 0));
        if (each.kind) tile->Add(std::make_shared<OstrelByteTypeData>(*each.kind));
        const auto chosen = chooser->GetTemplateForData(tile);
        EXPECT_EQ(chosen ? chosen->sceneObject().Name() : "none", each.chosen)
            << each.layout.value_or("") << " " << each.kind.value_or("");
    }
    // Takes the messages left by the two rows without a match; how many there are is not part of
    // the test.
    Logged::Take("Could not find match");

    // Without its loader, the chooser fails as a lookup does, when it starts and when it is asked.
    const auto alone = Build(R"({"OstrelBytesTileProvider": {}})")->GetComponent<OstrelBytesTileProvider>();
    Step();
    // The expected name is taken from the type itself, so the check still holds if the type is
    // renamed. The message comes from the start, before any tile has been asked for.
    EXPECT_EQ(Logged::Take("Could not find " + engine::TypeOf(typeid(content::TemplateByFlavorLoader)).name), 1);
    EXPECT_THROW(alone->GetTemplateForData(data::DataComposition::Create()), engine::InvalidOperationException);
}

// The prompt's own tag comes first in the lookup, followed by the flavours it was created with.
// The view holds on to the prompt it was initialized with, and dismissing the view resolves that
// prompt.
TEST_F(NewsDialogs, TheTilesPromptIsLookedUpByItsFlavoursAndItsViewDismissesIt) {
    const auto prompt =
        std::make_shared<OstrelBytesTilesPrompt>(ui::Flavors{OstrelBytesPromptFlavors::OstrelBytesNews});
    EXPECT_THAT(prompt->TemplateLookupTags(), ElementsAre("OstrelBytesTiles", "OstrelBytesNews"));
    const auto view = Add<OstrelBytesTilesPromptBehavior>();
    view->Initialize(prompt);
    EXPECT_FALSE(prompt->Resolved());
    view->Event_Dismiss();
    EXPECT_TRUE(prompt->Resolved());
}

// Runs the command with no session in place, then supplies one, and afterwards calls the product
// step by itself to look at the tile it makes.
TEST_F(NewsDialogs, APredicateWaitsForTheGameServerAndMarksAProductsTileWithAHashOfItsOwn) {
    const HttpServer server(serving(Answer({})), Tls());
    Open(server);
    const auto base = std::make_shared<OstrelByteTileBaseData>("p", "product", "Horizontal", 2);
    const auto command = std::make_shared<ProcessOstrelBytePredicate>(
        base, std::make_shared<OstrelByteTypeData>("News"), std::make_shared<SingleProductPredicate>());
    const auto running = commands::CommandUtil::Execute(command);
    // A second without a session shows that the command is really waiting and has not finished
    // early with an empty result.
    StepFor(1);
    EXPECT_FALSE(running->IsDone());
    net::SessionProvider::Find()->Initialize(std::make_shared<ScriptedSession>());
    ASSERT_TRUE(StepUntil([&] { return running->IsDone(); }, 1));
    // The result has to exist even when no product was selected: an amount of 0 and an empty list,
    // not a null.
    ASSERT_TRUE(command->PredicateDisplayData);
    EXPECT_EQ(command->PredicateDisplayData->DisplayAmount, 0);
    EXPECT_TRUE(command->PredicateDisplayData->TileCompositions.empty());

    const auto product = core::ArchetypeID::New();
    const auto tile = data::DataComposition::Create();
    command->AddSelectedProduct(*tile, product);
    ASSERT_EQ(tile->Count(), 3);
    // The base data is copied for the product's tile and not shared. The id stays the same, while
    // the hash below sets the products apart.
    EXPECT_NE(tile->GetOne<OstrelByteTileBaseData>(), base);
    EXPECT_EQ(tile->GetOne<OstrelByteTileBaseData>()->ID, "p");
    EXPECT_EQ(tile->GetOne<OstrelByteTypeData>()->OstrelByteType, "News");
    // The expected hash is the base tile's hash XORed with three times the hash of the product's
    // id text. The sum is done in unsigned 32 bit arithmetic, where overflow wraps by definition;
    // the signed values are cast so that both sides compare bit for bit.
    EXPECT_EQ(static_cast<std::uint32_t>(tile->GetOne<OstrelByteTileHashData>()->TileHash),
              static_cast<std::uint32_t>(base->GetTileHash()) ^ (TextHash(product.ToString()) * 3U));
    // The menus' own listeners would have an account with the session; this one has none.
    Logged::Take("The session has no account.");
}

// Walks the shipped menus from the main menu through the news, a tile's page and the notice, then
// back again.
TEST_F(NewsDialogs, TheShippedMenusOpenTheNewsATilesPageAndTheNoticeFromTheMainMenu) {
    // The first tile's page picture is packaged with the app.
    WriteAsset("art_ostrelbyte_png/art_ostrelbyte_png_Default.png", SmallPng());
    const HttpServer server(
        serving(Answer({AlertTile("a1", "spring"), WithToken(NewsTile("n1"), "n1/page.png", "art"), NewsTile("n2")})),
        Tls());
    const Display display = MenuDisplays()[0];
    UseDisplay(display);
    LaunchShippedMenus(ConfigFor(server));
    const auto provider = FindOrThrow<OstrelBytesProvider>();
    ASSERT_TRUE(WaitFor([&] { return provider->Initialized(); }));
    Logged::Take("OstrelBytes");
    // The opener waits for news to show.
    EXPECT_FALSE(TapPointOf("News").has_value());
    // With the tiles loaded the button is still out of reach; it takes the dialog's next update to
    // bring it up.
    StepFor(OstrelBytesProvider::OstrelBytesDialogUpdateTime + 0.1F);

    // The second round repeats everything on objects that have already been used once, which would
    // bring out state left behind by the first. Pictures of the screens are taken in the first
    // round alone.
    for (int opened = 0; opened < 2; ++opened) {
        Tap("News");
        ASSERT_TRUE(ui::DialogRenderer::IsOpen<OstrelBytesNewsTilesDialogRenderer>()) << opened;
        // Fetched again in each round, because the dialog makes new copies whenever it is shown.
        const auto tiles = FindOrThrow<OstrelBytesNewsTilesDialogRenderer>()->Tiles();
        ASSERT_EQ(tiles.size(), 2) << opened;
        EXPECT_EQ(tiles[0]->transform().Find("Name")->GetComponent<engine::RichLabel>()->text, "Title");
        if (opened == 0) LookAt(display, "news_01_tiles", "news|menus");
        Tap("Tile");
        if (opened == 0) LookAt(display, "news_02_page", "news|menus");
        // The page's visibility is read from its animator's "Visible" parameter, which is set on
        // opening and cleared on closing.
        const auto page = Scenes::Find("NewsPage")->GetComponent<engine::Animator>();
        EXPECT_TRUE(page->GetBool("Visible"));
        EXPECT_EQ(Scenes::Find("NewsPage/View/Sheet/Name")->GetComponent<engine::RichLabel>()->text, "Page");
        EXPECT_TRUE(TapPointOf("Link").has_value());
        const auto pagePicture = Scenes::Find("NewsPage/View/Sheet/Picture")->GetComponent<engine::Image>();
        ASSERT_TRUE(StepUntil([&] { return pagePicture->sprite != nullptr; }, 1)) << opened;
        // Of the two news tiles just the first has the "art" token, so this name also shows that
        // the tap opened the first tile's page.
        EXPECT_EQ(pagePicture->sprite->Name(), "art_ostrelbyte_png_Default");
        Tap("ClosePage");
        // The page takes the next tile while it is hidden, and draws that picture anew as it shows.
        pagePicture->sprite = nullptr;
        EXPECT_FALSE(page->GetBool("Visible"));
        Tap("Notice");
        ASSERT_TRUE(ui::DialogRenderer::IsOpen<OstrelBytesAlertDialogRenderer>());
        if (opened == 0) LookAt(display, "news_03_notice", "news|menus");
        // The panel fits its short text: what lies between it and OK is less than the button's height.
        const engine::Rect text =
            ScreenRectOf(*Scenes::Find("OstrelBytesAlertDialogRenderer/Content/View/Panel/Alert/Body/Text"));
        const engine::Rect ok = ScreenRectOf(*Scenes::Find("OstrelBytesAlertDialogRenderer/Content/View/Panel/Ok"));
        // Measures the gap from the text's lower edge to the button's upper edge. With the text
        // ending at 200, the button's top at 180 and a height of 60, the gap is 20 and passes; a
        // panel that kept its full size around a short text would leave more than 60.
        EXPECT_LT(text.y - ok.YMax(), ok.height) << opened;
        // A notice is taken in with the word of every other message.
        EXPECT_EQ(Scenes::Find("Ok/Face/Caption")->GetComponent<engine::RichLabel>()->text,
                  core::L::LT("common.dialog.ok"));
        EXPECT_EQ(
            FindOrThrow<OstrelBytesAlertDialogRenderer>()->tileTemplate->Data()->GetOne<OstrelByteTileBaseData>()->ID,
            "a1");
        // These taps close the notice and then the news, so the next round starts at the main menu
        // as the first one did.
        Tap({"Ok", "Close"});
        EXPECT_FALSE(ui::DialogRenderer::IsOpen<OstrelBytesNewsTilesDialogRenderer>());
        EXPECT_TRUE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
    }
}

}  // namespace
}  // namespace kvr::menus
