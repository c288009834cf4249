#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/platform/kvr_application.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/canvas/graphics/label.h"
#include "engine/canvas/graphics/rich_label.h"
#include "menus/main/game_select_menu.h"
#include "menus/news/tile_dialogs.h"
#include "menus/news/tile_views.h"
#include "support/engine/screenshots.h"
#include "support/engine/tap_targets.h"
#include "support/menus/menus_test.h"

namespace kvr::menus {
namespace {

using namespace ::testing;
using namespace kvr::testing;
namespace Scenes = engine::Scenes;
using core::Finder::FindOrThrow;

class NewsDialogs : public MenusTest {
protected:
    /// The menu on a provider of these tiles, with the home menu showing. The provider waits when `wait` is set.
    engine::Ref<OstrelBytesProvider> Open(const HttpServer& server, bool wait = false) {
        LaunchMenus(ConfigFor(server));
        if (std::getenv("NECTRA_SCREENSHOTS")) OpenOffscreenWindow({800, 600});
        auto provider = AddProvider(!wait);
        BuildNewsMenu();
        Start(Scenes::FindComponent<NewsHome>()->Show());
        StepFor(1);
        if (!wait) EXPECT_TRUE(WaitFor([&] { return provider->Initialized(); }));
        Logged::Take("OstrelBytes");
        return provider;
    }

    static std::vector<std::string> ShownNames() {
        std::vector<std::string> names;
        for (const auto& tile : Scenes::FindComponent<OstrelBytesNewsTilesDialogRenderer>()->Tiles()) {
            names.push_back(tile->transform().Find("Name")->GetComponent<engine::Label>()->text);
        }
        return names;
    }
};

HttpServer::Responder serving(std::string answer) {
    return [answer = std::move(answer)](const ReceivedRequest& request) {
        if (request.target.starts_with("/prod/")) return HttpAnswer{.body = answer};
        return HttpAnswer{.body = MenusTest::SmallPng()};
    };
}

TEST_F(NewsDialogs, TheNewsDialogShowsOneTilePerNewsTileAndRebuildsOnEachShow) {
    const HttpServer server(
        serving(Answer({AlertTile("a1", "spring"), NewsTile("n1"), TileOfKind("s1", "store"), NewsTile("n2")})), Tls());
    const auto provider = Open(server);
    const auto dialog = Scenes::FindComponent<OstrelBytesNewsTilesDialogRenderer>();
    // The toggle is looked at every five seconds.
    StepFor(5.1F);
    EXPECT_TRUE(Scenes::FindComponent<engine::Toggle>()->Interactable());

    std::vector<std::int32_t> positions;
    for (int shows = 0; shows < 2; ++shows) {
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
    EXPECT_THAT(std::vector(positions.begin() + 2, positions.end()), ElementsAre(positions[0], positions[1]));
    EXPECT_EQ(dialog->Tiles()[1]->Data(), provider->OstrelBytesData()[3]);
    const auto picture = dialog->Tiles()[0]->transform().Find("Picture")->GetComponent<engine::Image>();
    EXPECT_TRUE(StepUntil([&] { return picture->sprite != nullptr; }, 1));
    OfferScreenshot("news_dialog");

    dialog->GoBack();
    StepFor(1);
    EXPECT_TRUE(dialog->Tiles().empty());
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<NewsHome>());
}

TEST_F(NewsDialogs, WithASettingNamespaceATileDrawsItsPictureFromThatNamespacesCache) {
    const HttpServer server(serving(Answer({NewsTile("n1")})), Tls());
    LaunchMenus(ConfigFor(server) + "\nSettingNamespace = beta");
    const auto provider = AddProvider();
    BuildNewsMenu();
    Start(Scenes::FindComponent<NewsHome>()->Show());
    ASSERT_TRUE(WaitFor([&] { return provider->Initialized(); }));
    Logged::Take("OstrelBytes");
    EXPECT_TRUE(std::filesystem::exists(core::KVRApplication::persistentDataPath() / "Images_beta" / "n1-h.png"));

    Scenes::FindComponent<DisplayOstrelBytesNewsDialogRendererOnSelect>()->Event_ShowOstrelBytes();
    StepFor(1);
    const auto dialog = Scenes::FindComponent<OstrelBytesNewsTilesDialogRenderer>();
    ASSERT_EQ(dialog->Tiles().size(), 1U);
    const auto picture = dialog->Tiles()[0]->transform().Find("Picture")->GetComponent<engine::Image>();
    EXPECT_TRUE(StepUntil([&] { return picture->sprite != nullptr; }, 1));
}

TEST_F(NewsDialogs, APressBeforeTheTilesArriveOpensTheDialogOnceTheyHave) {
    const HttpServer server(serving(Answer({NewsTile("n1")})), Tls());
    const auto provider = Open(server, true);
    Scenes::FindComponent<DisplayOstrelBytesNewsDialogRendererOnSelect>()->Event_ShowOstrelBytes();
    StepFor(2);
    EXPECT_FALSE(ui::DialogRenderer::IsOpen<OstrelBytesNewsTilesDialogRenderer>());
    net::SessionProvider::Find()->DispatchOfflineMessage(
        std::make_shared<OstrelBytesFound>(*ReadOstrelBytesFound(Answer({NewsTile("n1")}))));
    ASSERT_TRUE(WaitFor([&] { return provider->Initialized(); }));
    StepFor(1);
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<OstrelBytesNewsTilesDialogRenderer>());
    EXPECT_THAT(ShownNames(), ElementsAre("Title"));
}

TEST_F(NewsDialogs, TheAlertDialogShowsTheAlertOfLowestPriorityAndItsSeenMarker) {
    const HttpServer server(serving(Answer({})), Tls());
    const auto provider = Open(server);
    const auto alert = [](const std::string& id, std::int32_t priority, const std::string& kind = "Alert") {
        return data::DataComposition::Create({std::make_shared<OstrelByteTileBaseData>(id, id, "Horizontal", priority),
                                              std::make_shared<OstrelByteTypeData>(kind),
                                              std::make_shared<data::BasicName>(id),
                                              std::make_shared<data::BasicDescription>(std::string("body")),
                                              std::make_shared<OstrelByteTileHashData>(1)});
    };
    // News of a lower priority is no alert.
    provider->SetOstrelBytesData(
        {alert("three", 3), alert("news", 0, "News"), alert("max", INT32_MAX), alert("one", 1), alert("also-one", 1)});
    std::vector<bool> marks;
    const auto marker = Scenes::FindComponent<OstrelBytesAlertDialogRenderer>()
                            ->tileTemplate->transform()
                            .Find("New")
                            ->GetComponent<OstrelByteNewTileBehaviour>();
    marker->isNewTile.Add(marker.Get(), [&](bool isNew) { marks.push_back(isNew); });

    Scenes::FindComponent<DisplayOstrelBytesesAlertDialogRendererOnSelect>()->Event_DisplayPrompt();
    StepFor(1);
    const auto tile = Scenes::FindComponent<OstrelBytesAlertDialogRenderer>()->tileTemplate;
    EXPECT_TRUE(tile->sceneObject().ActiveSelf());
    EXPECT_EQ(tile->Data()->GetOne<OstrelByteTileBaseData>()->ID, "one");
    marker->Event_OstrelByteTileSeen();
    StepFor(0.1F);
    EXPECT_THAT(marks, ElementsAre(true, false));

    Scenes::FindComponent<DisplayOstrelBytesesAlertDialogRendererOnSelect>()->Event_HidePrompt();
    StepFor(1);
    EXPECT_FALSE(tile->sceneObject().ActiveSelf());
}

/// Each picture view takes the packaged sprite that its fields and the picture's names lead to over the cached copy,
/// which it shows only when no package has the picture.
TEST_F(NewsDialogs, ThePictureViewsShowAPackagedSpriteBeforeTheCachedCopy) {
    WriteAsset("art_ostrelbyte_png/art_ostrelbyte_png_Tile_Horizontal.png", SmallPng());
    WriteAsset("art_ostrelbyte_png/art_ostrelbyte_png_Default.png", SmallPng());
    WriteAsset("card_cardimages_png/card_cardimages_png_Default.png", SmallPng());
    WriteAsset("page/page_default.png", SmallPng());
    WriteAsset("poster/poster_default.png", SmallPng());
    // Every picture of the tile is in the cache.
    const HttpServer server(serving(Answer({NewsTile("n1")})), Tls());
    Open(server);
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
    };
    for (const auto& each : cases) {
        const auto tile = Build(R"({"SubscriptionProvider": {}, "children": [{"name": "Picture", "RectTransform": {},
                                    "Image": {}, )" +
                                each.view + "}]}");
        Step();
        tile->GetComponent<data::SubscriptionProvider>()->SetData(
            data::DataComposition::Create({std::make_shared<TextBundleImageData>(each.token, each.text)}));
        const auto picture = tile->transform().Find("Picture")->GetComponent<engine::Image>();
        StepFor(0.1F);
        const std::string shown = !picture->sprite                  ? "none"
                                  : picture->sprite->Name().empty() ? "cached"
                                                                    : picture->sprite->Name();
        EXPECT_EQ(shown, each.shown) << each.view << " " << each.token;
        engine::Destroy(tile);
    }
}

TEST_F(NewsDialogs, TheDetailsPageShowsTheTilesPageAndItsLink) {
    const HttpServer server(serving(Answer({NewsTile("n1")})), Tls());
    const auto provider = Open(server);
    const auto opener = Scenes::FindComponent<ShowOstrelBytesNewsSubpage>();
    std::vector<bool> links;
    const auto link = Scenes::FindComponent<OstrelByteSubpageLinkController>();
    link->hasURLLink.Add(link.Get(), [&](bool has) { links.push_back(has); });

    const auto origin = Add<data::SubscriptionProvider>();
    opener->AttemptShowSubpage(origin);
    EXPECT_EQ(Logged::Take("No data set for subpage prompt. Not showing prompt."), 1);

    origin->SetData(provider->OstrelBytesData()[0]);
    opener->AttemptShowSubpage(origin);
    StepFor(0.1F);
    EXPECT_EQ(Scenes::Find("Page/Name")->GetComponent<engine::Label>()->text, "Page");
    EXPECT_EQ(Scenes::Find("Page/Text")->GetComponent<engine::Label>()->text, "More");
    EXPECT_THAT(links, ElementsAre(true));

    opener->HideSubpage();
    EXPECT_FALSE(Scenes::Find("Page"));
}

TEST_F(NewsDialogs, ADescriptionThatIsEmptyHidesItsViewAndALinkThatIsEmptyIsOnlyLogged) {
    const HttpServer server(serving(Answer({})), Tls());
    Open(server);
    const auto page = Scenes::FindComponent<ShowOstrelBytesNewsSubpage>()->subpage;
    page->SetData(data::DataComposition::Create(
        {std::make_shared<data::BasicDescription>(std::string()), std::make_shared<UrlData>("")}));
    StepFor(0.1F);
    EXPECT_FALSE(Scenes::Find("Page/Text"));
    Scenes::FindComponent<OstrelBytesURLRenderer>()->Event_OnClick();
    EXPECT_EQ(Logged::Take("No Url Provided"), 1);
}

TEST_F(NewsDialogs, TheShippedMenusOpenTheNewsATilesPageAndTheNoticeFromTheMainMenu) {
    const HttpServer server(serving(Answer({AlertTile("a1", "spring"), NewsTile("n1"), NewsTile("n2")})), Tls());
    const Display display = MenuDisplays()[0];
    UseDisplay(display);
    LaunchShippedMenus(ConfigFor(server));
    const auto provider = FindOrThrow<OstrelBytesProvider>();
    ASSERT_TRUE(WaitFor([&] { return provider->Initialized(); }));
    Logged::Take("OstrelBytes");
    // The opener waits for news to show.
    EXPECT_FALSE(TapPointOf("News").has_value());
    StepFor(OstrelBytesProvider::OstrelBytesDialogUpdateTime + 0.1F);

    for (int opened = 0; opened < 2; ++opened) {
        Tap("News");
        ASSERT_TRUE(ui::DialogRenderer::IsOpen<OstrelBytesNewsTilesDialogRenderer>()) << opened;
        const auto tiles = FindOrThrow<OstrelBytesNewsTilesDialogRenderer>()->Tiles();
        ASSERT_EQ(tiles.size(), 2) << opened;
        EXPECT_EQ(tiles[0]->transform().Find("Name")->GetComponent<engine::RichLabel>()->text, "Title");
        if (opened == 0) LookAt(display, "news_01_tiles", "news|menus");
        Tap("Tile");
        if (opened == 0) LookAt(display, "news_02_page", "news|menus");
        const auto page = Scenes::Find("NewsPage")->GetComponent<engine::Animator>();
        EXPECT_TRUE(page->GetBool("Visible"));
        EXPECT_EQ(Scenes::Find("NewsPage/View/Sheet/Name")->GetComponent<engine::RichLabel>()->text, "Page");
        EXPECT_TRUE(TapPointOf("Link").has_value());
        const auto pagePicture = Scenes::Find("NewsPage/View/Sheet/Picture")->GetComponent<engine::Image>();
        EXPECT_TRUE(StepUntil([&] { return pagePicture->sprite != nullptr; }, 1)) << opened;
        Tap("ClosePage");
        EXPECT_FALSE(page->GetBool("Visible"));
        Tap("Notice");
        ASSERT_TRUE(ui::DialogRenderer::IsOpen<OstrelBytesAlertDialogRenderer>());
        if (opened == 0) LookAt(display, "news_03_notice", "news|menus");
        EXPECT_EQ(
            FindOrThrow<OstrelBytesAlertDialogRenderer>()->tileTemplate->Data()->GetOne<OstrelByteTileBaseData>()->ID,
            "a1");
        Tap({"Ok", "Close"});
        EXPECT_FALSE(ui::DialogRenderer::IsOpen<OstrelBytesNewsTilesDialogRenderer>());
        EXPECT_TRUE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
    }
}

}  // namespace
}  // namespace kvr::menus
