/*
 * Runs the news provider against a local HTTP server and checks what it leaves behind: the tile
 * list, the prompt list, the picture files in the cache folder, the preference that records their
 * names, and the log. An answer comes either from the server or as a message dispatched on the
 * session; the provider reads it into both lists, then a pass prunes the cache by the old record,
 * writes the new one and downloads what is missing. The app must be launched before preferences
 * are set or a provider is added, and a test that launches again calls `Restart` first. `Step` and
 * `StepFor` move engine time while `WaitFor` waits on real events, so tests about stalls and slow
 * links choose between them with care. Responders read flags that the test flips, which is how a
 * test holds a picture back or changes the next answer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "app/preferences/prefs.h"
#include "content/files/file_io.h"
#include "content/loading/loader.h"
#include "core/platform/kvr_application.h"
#include "core/services/finder.h"
#include "core/text/strings.h"
#include "engine/drawing/pictures/picture.h"
#include "engine/files/files.h"
#include "menus/news/ostrel_bytes_provider.h"
#include "menus/news/tile_data.h"
#include "online/platform/platform_provider.h"
#include "support/menus/menus_test.h"

namespace kvr::menus {
namespace {

using namespace ::testing;
using namespace kvr::testing;
using data::DataCompositionPtr;
namespace fs = std::filesystem;

// Keeps the order of the tiles, so an `ElementsAre` on the result checks order as well as content.
// Each tile must carry base data, for the result of `GetOne` is used without a check.
std::vector<std::string> idsOf(const TileList& tiles) {
    std::vector<std::string> ids;
    for (const DataCompositionPtr& tile : tiles) ids.push_back(tile->GetOne<OstrelByteTileBaseData>()->ID);
    return ids;
}

// Takes the prompt's list type, not `TileList`; a caller with lists from `BuildOstrelBytesLists`
// copies them into a `VersionedList` first.
std::vector<std::string> layoutsOf(const data::VersionedList<DataCompositionPtr>& tiles) {
    std::vector<std::string> layouts;
    for (const DataCompositionPtr& tile : tiles) layouts.push_back(tile->GetOne<OstrelByteTileBaseData>()->Layout);
    return layouts;
}

/// Answers the tile list at its address, and a small picture at any other.
HttpServer::Responder tileService(std::string answer) {
    // The responder owns the answer, since it runs long after the caller's string has gone.
    return [answer = std::move(answer)](const ReceivedRequest& request) {
        // The path alone tells the list from a picture: whatever does not begin with "/prod/" is
        // answered as a picture, so a wrong picture address still gets a valid PNG. Tests
        // therefore compare the targets as well.
        if (request.target.starts_with("/prod/")) return HttpAnswer{.body = answer};
        return HttpAnswer{.body = MenusTest::SmallPng()};
    };
}

/// Answers the list of one news tile "n1", its vertical picture with `vertical`, and a small picture at any other
/// address.
HttpServer::Responder oneTileService(HttpAnswer vertical) {
    // Wraps the plain tile service and looks at the ending first. The list's own target ends in
    // "platform=Android", so it falls through to the wrapped responder.
    return [others = tileService(MenusTest::Answer({MenusTest::NewsTile("n1")})),
            vertical = std::move(vertical)](const ReceivedRequest& request) {
        if (request.target.ends_with("v.png")) return vertical;
        return others(request);
    };
}

/// A baseline JPEG, 16 x 8, of one grey: every coefficient of both blocks is zero, so each Huffman table has one code.
std::string greyJpeg() {
    // The lengths are passed because the pieces contain zero bytes; built from a plain C string,
    // each would end at its first zero.
    std::string jpeg("\xFF\xD8\xFF\xDB\x00\x43\x00", 7);
    jpeg += std::string(64, '\x01');
    jpeg += std::string("\xFF\xC0\x00\x0B\x08\x00\x08\x00\x10\x01\x01\x11\x00", 13);
    for (const char table : {'\x00', '\x10'}) {
        jpeg += std::string("\xFF\xC4\x00\x14", 4) + table + '\x01' + std::string(15, '\0') + '\0';
    }
    return jpeg + std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\x0F\xFF\xD9", 13);
}

/// Holds every packaged picture asked for until `Release`, which answers each as the app's own assets would.
class HeldSprites final : public engine::Asset, public content::IAsyncLoadAssetSource {
public:
    // Only sprite loads are held. The two object loads return a default task with no load behind
    // it, so a test that needs objects cannot use this source.
    engine::Task<content::LoadedObject> LoadAsync(content::LoadRequest) override { return {}; }
    engine::Task<content::LoadedObject> LoadAndInstantiateAsync(content::LoadRequest, content::Placement) override {
        return {};
    }
    engine::Task<content::LoadedObject> LoadSpriteAsync(content::LoadRequest request, std::string crop) override {
        // After `Release` the answer is a task that is already complete, and nothing is added to
        // the held list again.
        if (released) return engine::Task<content::LoadedObject>::FromResult(packaged.LoadSprite(request, crop));
        // The caller gets a copy of the stored task, and `Release` completes the stored one, so
        // both must stand for the same operation.
        held.push_back({{}, std::move(request), std::move(crop)});
        return held.back().task;
    }

    // Counts requests still waiting. It falls to zero after `Release`, so a test reads it before.
    std::size_t Held() const { return held.size(); }
    /// Answers what is held, and from now on every picture at once.
    void Release() {
        // Set before the loop: completing a task may make its waiter ask for another sprite, which
        // must then be answered at once and not be held with nobody left to release it.
        released = true;
        // The held loads are moved out first, so a request that arrives during the loop cannot
        // grow the vector being walked.
        for (const Load& load : std::exchange(held, {}))
            load.task.Complete(packaged.LoadSprite(load.request, load.crop));
    }

private:
    // One withheld request. The arguments are kept because the real load runs only in `Release`.
    struct Load {
        engine::Task<content::LoadedObject> task;
        content::LoadRequest request;
        std::string crop;
    };
    std::vector<Load> held;
    bool released = false;
    // Does the real loading for this source, both for held requests and for those made after
    // `Release`.
    content::ResourcesLoadSource packaged;
};

// Gives the tests the two results that a pass leaves on the device, the cache folder and the
// record of names, and the launch sequence that most of them share.
class News : public MenusTest {
protected:
    /// Launches with the server's addresses, and steps until the provider has its pictures.
    /// `prepare` runs once the app has launched, before the provider starts.
    engine::Ref<OstrelBytesProvider> Fetch(const HttpServer& server, const std::function<void()>& prepare = {}) {
        // Launching comes first because `prepare` writes preferences and cache files that belong
        // to the launched app, and the provider comes last because its first pass reads them.
        LaunchMenus(ConfigFor(server));
        if (prepare) prepare();
        auto provider = AddProvider();
        // An `EXPECT`, since an `ASSERT` returns void and cannot stand in a function with a
        // result. On a timeout the failure is noted and the caller goes on with a provider that is
        // not initialized.
        EXPECT_TRUE(WaitFor([&] { return provider->Initialized(); }));
        return provider;
    }

    /// Frames that take no engine time, for a fifth of a real second: what a server has sent by now is taken in
    /// before the clock moves on.
    void TakeIn() {
        // Measured on the steady clock, so a change of the system's time neither shortens nor
        // stretches the wait.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        EXPECT_TRUE(WaitFor([&] { return std::chrono::steady_clock::now() > until; }));
    }

    // A record that was never set and an empty one both read as "", so a comparison with "" does
    // not tell them apart.
    std::string Recorded() const { return app::Prefs::Get().CurrentDownloadedOstrelByteImages.Get().value_or(""); }
    // Only names the folder. A test that puts files there before the first pass creates it itself.
    fs::path Cache() const { return core::KVRApplication::persistentDataPath() / "Images"; }

    // The list request comes first. Tests that name several pictures compare without order, so
    // that they do not depend on which is fetched first.
    std::vector<std::string> Targets(const HttpServer& server) const {
        std::vector<std::string> targets;
        for (const auto& request : server.Requests()) targets.push_back(request.target);
        return targets;
    }
};

// Nine tiles go in. "a1" moves to the front, the second alert "a2" is dropped, and the other seven
// keep their order, which leaves eight. Of the four news tiles the prompt takes "n1", "n2" and
// "n3", and "n4" stays in the list only.
TEST_F(News, TheListHoldsTheFirstAlertThenEveryOtherTileAndThePromptTheFirstThreeNews) {
    const HttpServer server(
        tileService(Answer({NewsTile("n1", "large"), AlertTile("a1", "spring"), AlertTile("a2", "autumn"),
                            TileOfKind("s1", "store"), NewsTile("n2", "LARGE"), TileOfKind("e1", "event"),
                            TileOfKind("n3", "NEWS"), TileOfKind("q1", "quest"), TileOfKind("n4", "News")})),
        Tls());
    // Without a platform token the request must still carry the token's header, which is checked
    // below.
    online::PlatformProvider::SetToken(nullptr);
    const auto provider = Fetch(server);

    EXPECT_EQ(Targets(server).front(), "/prod/game/v1/get?client=plon&platform=Android");
    EXPECT_TRUE(server.Requests().front().headers.Find("kvr_platform_token").has_value());
    EXPECT_THAT(idsOf(provider->OstrelBytesData()), ElementsAre("a1", "n1", "s1", "n2", "e1", "n3", "q1", "n4"));
    EXPECT_TRUE(provider->HaveUnseenAlert());
    // Store and event tiles each log one warning but stay in the list, as "s1" and "e1" show.
    EXPECT_EQ(Logged::Take("Store Product Tiles currently not supported"), 1);
    EXPECT_EQ(Logged::Take("Event Tiles currently not supported"), 1);

    const TileList& tiles = provider->OstrelBytesData();
    const auto alert = tiles[0];
    EXPECT_EQ(alert->GetOne<OstrelByteTypeData>()->OstrelByteType, "Alert");
    EXPECT_EQ(alert->GetOne<data::BasicName>()->Name(), "ostrelbytes.spring.alert.tile.header");
    EXPECT_EQ(alert->GetOne<data::BasicDescription>()->Description(), "ostrelbytes.spring.alert.tile.body");
    EXPECT_EQ(alert->GetOne<OstrelBytesImage>()->ImageName(), "spring.png");
    EXPECT_EQ(tiles[1]->GetOne<OstrelByteTileBaseData>()->Layout, "Rectangle");
    EXPECT_EQ(tiles[1]->GetOne<TextBundleImageData>()->ImageLocalizedText(), "n1/r.png");
    // The size is matched exactly, unlike the kind: "large" gave "n1" a rectangle, while "LARGE"
    // leaves "n2" horizontal.
    EXPECT_EQ(tiles[3]->GetOne<OstrelByteTileBaseData>()->Layout, "Horizontal");
    // `idsOf` has just read base data from this store tile, so base data is the one part it has.
    // The quest tile at index 6 is the same: neither has texts or pictures.
    EXPECT_EQ(tiles[2]->Count(), 1);
    EXPECT_EQ(tiles[6]->Count(), 1);
    // A kind is read in any letter case.
    EXPECT_EQ(tiles[7]->GetOne<OstrelByteTypeData>()->OstrelByteType, "News");
    EXPECT_EQ(tiles[1]->GetOne<data::BasicDescription>()->Description(), "Text");
    EXPECT_EQ(tiles[1]->GetOne<OstrelByteTileTimeData>()->EndTime.Timestamp(), 1700000000000);

    const auto& prompt = *provider->OstrelBytesPromptData();
    // The prompt is a versioned list, so its range is copied into the `TileList` that `idsOf`
    // takes.
    EXPECT_THAT(idsOf({prompt.begin(), prompt.end()}), ElementsAre("n1", "n2", "n3"));
    // With three news tiles only the first is vertical. With one or two, all of them are, as the
    // next test shows.
    EXPECT_THAT(layoutsOf(prompt), ElementsAre("Vertical", "Rectangle", "Rectangle"));
    EXPECT_EQ(prompt[0]->GetOne<TextBundleImageData>()->ImageLocalizedText(), "n1/v.png");
    EXPECT_EQ(prompt[1]->GetOne<TextBundleImageData>()->ImageLocalizedText(), "n2/r.png");
    // The prompt's copies have pictures of their own; the list's tiles keep theirs.
    EXPECT_EQ(tiles[1]->GetOne<TextBundleImageData>()->ImageLocalizedText(), "n1/r.png");
    EXPECT_TRUE(provider->HasValidPromptData());
}

// Builds the lists straight from text, with no server, then hands the prompt to a provider to ask
// whether it is valid. One tile is too few; two are enough.
TEST_F(News, OneOrTwoNewsTilesMakeVerticalPromptTilesAndOnlyTwoAreEnough) {
    LaunchMenus();
    const struct {
        std::vector<std::string> tiles;
        std::vector<std::string> layouts;
        bool valid;
    } cases[] = {
        {{NewsTile("n1")}, {"Vertical"}, false},
        {{WithToken(NewsTile("n1"), "n1/v.png", "n1v"), NewsTile("n2", "large")}, {"Vertical", "Vertical"}, true},
    };
    for (const auto& each : cases) {
        const OstrelBytesLists lists = BuildOstrelBytesLists(*ReadOstrelBytesFound(Answer(each.tiles)));
        // Copied into a versioned list because that is the type that both `layoutsOf` and the
        // provider's setter take.
        data::VersionedList<DataCompositionPtr> prompt;
        prompt.AddRange(lists.prompt);
        EXPECT_THAT(layoutsOf(prompt), ElementsAreArray(each.layouts));
        // Each carries its vertical picture, token and all.
        const auto picture = prompt[0]->GetOne<TextBundleImageData>();
        EXPECT_EQ(picture->ImageLocalizedText(), "n1/v.png");
        // `valid` also marks the second row here, the only one whose first tile was given a token.
        EXPECT_EQ(picture->ImageToken(), each.valid ? "n1v" : "");
        if (each.valid) EXPECT_EQ(prompt[1]->GetOne<TextBundleImageData>()->ImageLocalizedText(), "n2/v.png");

        // Added with `false`, the provider does not ask for a list, so nothing replaces the prompt
        // that is set by hand on the next line.
        auto provider = AddProvider(false);
        provider->SetOstrelBytesPromptData(std::make_shared<data::VersionedList<DataCompositionPtr>>(prompt));
        EXPECT_EQ(provider->HasValidPromptData(), each.valid);
    }
}

TEST_F(News, WithoutAnAddressTheProviderWarnsOnceAsksNothingAndWaits) {
    const HttpServer server(tileService(Answer({NewsTile("n1")})), Tls());
    // The list's address is blank in the launch settings and then removed from the preference, so
    // neither place supplies one. The image address stays valid, to show that it alone starts
    // nothing.
    LaunchMenus("OstrelBytesURL = \nOstrelBytesImageURL = " + server.Url("/img/{0}"));
    app::Prefs::Get().OstrelBytesURL.SetWithoutSave(std::nullopt);
    const auto provider = AddProvider();
    // What must not happen needs time to happen: a second of frames gives a stray request or a
    // second warning the chance to show.
    StepFor(1);
    EXPECT_EQ(Logged::Take("OstrelBytes URL not specified."), 1);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(provider->Initialized());
}

// A slash in a picture's name becomes a hyphen in the cache, so "n1/v.png" is kept as "n1-v.png".
// One news tile has four pictures, and with the list that makes five requests.
TEST_F(News, PicturesAreFetchedOnceCachedAsPngAndRecorded) {
    // One picture comes as a JPEG.
    const HttpServer server(
        [](const ReceivedRequest& request) {
            // The JPEG is served under a name that ends in ".png", so the cached file can only be
            // a PNG if the provider encodes the picture again.
            if (request.target.ends_with("/n1/h.png")) return HttpAnswer{.body = greyJpeg()};
            return tileService(Answer({NewsTile("n1")}))(request);
        },
        Tls());
    Fetch(server);
    EXPECT_THAT(Targets(server),
                UnorderedElementsAre("/prod/game/v1/get?client=plon&platform=Android", "/img/plon/n1/v.png",
                                     "/img/plon/n1/h.png", "/img/plon/n1/r.png", "/img/plon/n1/page.png"));
    // Files are listed by name, whereas the record checked below keeps the order vertical,
    // horizontal, rectangle, page. The two expectations differ on purpose.
    EXPECT_THAT(CachedFiles(), ElementsAre("n1-h.png", "n1-page.png", "n1-r.png", "n1-v.png"));
    EXPECT_EQ(engine::Picture::Decode(engine::Files::ReadAll(Cache() / "n1-v.png")).Size(), engine::Vector2Int(2, 2));
    // Checks the test's own JPEG first. If it did not decode, the checks on the cached copy would
    // say nothing about the provider.
    ASSERT_EQ(engine::Picture::Decode(greyJpeg()).Size(), engine::Vector2Int(16, 8));
    const std::string cached = engine::Files::ReadAll(Cache() / "n1-h.png");
    // The eight bytes that open every PNG file.
    EXPECT_TRUE(cached.starts_with("\x89PNG\r\n\x1a\n"));
    EXPECT_EQ(engine::Picture::Decode(cached).Size(), engine::Vector2Int(16, 8));
    EXPECT_EQ(Recorded(), "n1-v.png,n1-h.png,n1-r.png,n1-page.png");

    // The next launch finds them all, and fetches only the list.
    Restart();
    Fetch(server);
    // Five requests from the first launch and one for the list now: the cache and the record both
    // outlive the restart.
    EXPECT_EQ(server.Requests().size(), 6U);
}

// A name is deleted if it is recorded and no longer used, kept if it is recorded, used and
// present, and fetched if it is used but unrecorded or missing. "old.png" goes, "n1-v.png" stays,
// and "n1-page.png" is recorded without a file, so it is fetched.
TEST_F(News, ThePassPrunesWhatIsNoLongerUsedAndFetchesWhatIsMissing) {
    const HttpServer server(tileService(Answer({NewsTile("n1")})), Tls());
    Fetch(server, [&] {
        engine::Files::CreateFolder(Cache());
        for (const char* name : {"old.png", "n1-v.png", "n1-h.png", "stray.png"}) {
            engine::Files::WriteAtomically(Cache() / name, SmallPng());
        }
        // Cut short and absent from the record, as an interrupted write might leave it. It must be
        // replaced, not taken for a finished picture because a file of that name exists.
        engine::Files::WriteAtomically(Cache() / "n1-r.png", "a truncated fi");
        engine::Files::WriteAtomically(Cache().parent_path() / "keep.txt", "mine");
        // The last two entries lead out of the cache folder. Pruning goes by this record, so it
        // must not follow them to "keep.txt" beside the folder.
        app::Prefs::Get().CurrentDownloadedOstrelByteImages.Set("old.png,n1-v.png,n1-page.png,..,../keep.txt");
    });
    // A file that the record does not list is left alone, or fetched again when it is in use.
    EXPECT_THAT(CachedFiles(), ElementsAre("n1-h.png", "n1-page.png", "n1-r.png", "n1-v.png", "stray.png"));
    EXPECT_THAT(Targets(server), Contains("/img/plon/n1/page.png"));
    EXPECT_THAT(Targets(server), Not(Contains("/img/plon/n1/v.png")));
    // The new record lists what the tiles use now and nothing else, so "stray.png" is still
    // unknown to later passes.
    EXPECT_EQ(Recorded(), "n1-v.png,n1-h.png,n1-r.png,n1-page.png");
    EXPECT_TRUE(fs::exists(Cache().parent_path() / "keep.txt"));
}

/// A picture that a packaged sprite covers, under either name and with the sub-image of its shape, is neither fetched
/// nor kept, and a copy left in the cache goes. A token whose package lacks that shape's sub-image is fetched.
TEST_F(News, APictureThatTheAppPackagesIsNotFetchedAndItsOldCopyIsDeleted) {
    // The packaged pictures are written before the launch. "art" has only a horizontal sub-image
    // and "card" only a default one.
    WriteAsset("art_ostrelbyte_png/art_ostrelbyte_png_Tile_Horizontal.png", SmallPng());
    WriteAsset("card_cardimages_png/card_cardimages_png_Default.png", SmallPng());
    std::string tile = NewsTile("n1");
    // "n1/h.png" and "n1/page.png" are covered by their packages. "n1/v.png" names "art" too, but
    // that has no vertical sub-image, so it is fetched, as is "n1/r.png", which gets no token.
    for (const auto& [picture, token] : {std::pair{"n1/h.png", "art"}, {"n1/v.png", "art"}, {"n1/page.png", "card"}}) {
        tile = WithToken(tile, picture, token);
    }
    const HttpServer server(tileService(Answer({tile})), Tls());
    Fetch(server, [&] {
        engine::Files::CreateFolder(Cache());
        for (const char* name : {"n1-h.png", "n1-page.png"}) engine::Files::WriteAtomically(Cache() / name, SmallPng());
        // Both old copies are recorded, because pruning leaves an unrecorded file alone.
        app::Prefs::Get().CurrentDownloadedOstrelByteImages.Set("n1-h.png,n1-page.png");
    });
    EXPECT_THAT(Targets(server), UnorderedElementsAre("/prod/game/v1/get?client=plon&platform=Android",
                                                      "/img/plon/n1/v.png", "/img/plon/n1/r.png"));
    EXPECT_THAT(CachedFiles(), ElementsAre("n1-r.png", "n1-v.png"));
    // Packaged pictures are left out of the record as well, so it names only files that belong in
    // the cache.
    EXPECT_EQ(Recorded(), "n1-v.png,n1-r.png");
}

// The tile list may come as `Answer` wraps it or as a bare object with "tiles" at its top. Both
// must give the same list.
TEST_F(News, BothFormsOfTheAnswerRead) {
    for (const std::string& answer : {Answer({NewsTile("n1")}), std::string(R"({"tiles":[)") + NewsTile("n1") + "]}"}) {
        const HttpServer server(tileService(answer), Tls());
        // Runs in each round, so the second launch does not start on top of the first.
        Restart();
        EXPECT_THAT(idsOf(Fetch(server)->OstrelBytesData()), ElementsAre("n1"));
    }
}

TEST_F(News, ABadTileFailsTheWholeAnswerAndEmptiesBothLists) {
    const std::string good = NewsTile("good");
    // Each row pairs one tile with whether an answer that contains it reads. The priority
    // 1099511627776 is 2 to the power of 40, too wide for a 32-bit integer, so that row tests the
    // range and not the type.
    const struct {
        std::string tile;
        bool reads;
    } cases[] = {
        {R"({"id":"no-properties"})", false},
        {R"({"id":"text","properties":{"priority":"high"}})", false},
        {R"({"id":"wide","properties":{"priority":1099511627776}})", false},
        {R"({"id":"when","properties":{"tileType":{"typeName":"news","endTime":"soon"}}})", false},
        {R"("no object")", false},
        // Without a kind, it is a tile of an unknown kind; without texts and pictures, they are empty.
        {R"({"id":"bare","properties":{"internalName":"bare"}})", true},
        {R"({"id":"kindless","properties":{"internalName":"k","tileType":{}}})", true},
        {R"({"id":"untitled","properties":{"internalName":"u","tileType":{"typeName":"news"}}})", true},
    };
    // A provider that had tiles keeps none after such an answer, and stays as initialized as it was.
    std::atomic<bool> broken = false;
    // The responder holds `broken` and `good` by reference. Both are declared before the server,
    // so they are destroyed after it.
    const HttpServer server(
        [&](const ReceivedRequest& request) {
            if (request.target.starts_with("/prod/"))
                return HttpAnswer{
                    .body = Answer(broken ? std::vector{good, std::string(R"("no object")")} : std::vector{good})};
            return HttpAnswer{.body = SmallPng()};
        },
        Tls());
    const auto provider = Fetch(server);
    ASSERT_THAT(idsOf(provider->OstrelBytesData()), ElementsAre("good"));
    ASSERT_TRUE(provider->Initialized());
    broken = true;
    // Asks again on the same provider: the point is what becomes of lists that were already
    // filled.
    provider->Request();
    ASSERT_TRUE(WaitFor([&] { return provider->OstrelBytesData().empty(); }));
    EXPECT_EQ(provider->OstrelBytesPromptData()->Count(), 0);
    // A bad answer does not take back the initialized state; it only empties the lists.
    EXPECT_TRUE(provider->Initialized());
    EXPECT_EQ(Logged::Take("The OstrelBytes answer does not read"), 1);

    // Read on their own, each bad tile fails the answer it is in.
    for (const auto& each : cases) {
        // The bad tile stands beside a good one, so a reader that skipped bad tiles would return
        // one tile here instead of failing.
        const std::optional<OstrelBytesFound> found = ReadOstrelBytesFound(Answer({good, each.tile}));
        EXPECT_EQ(found.has_value(), each.reads) << each.tile;
        EXPECT_EQ(Logged::Take("The OstrelBytes answer does not read"), each.reads ? 0 : 1) << each.tile;
        if (found) EXPECT_EQ(found->tiles.size(), 2U) << each.tile;
    }
}

// Five ways to fail: a page that is no JSON, "tiles" as an object, "tiles" as null, an error
// status, and 33 << 20 = 34,603,008 spaces, a large body that holds no value at all.
TEST_F(News, AnAnswerThatDoesNotReadLeavesTheListsEmptyAndTheProviderWaiting) {
    const HttpAnswer answers[] = {
        {.body = "<html>no</html>"},          {.body = R"({"name":"OstrelBytesFound","value":{"tiles":{}}})"},
        {.body = R"({"tiles":null})"},        {.status = 500},
        {.body = std::string(33 << 20, ' ')},
    };
    for (const HttpAnswer& answer : answers) {
        const HttpServer server(answer, Tls());
        Restart();
        LaunchMenus(ConfigFor(server));
        const auto provider = AddProvider();
        ASSERT_TRUE(WaitFor([&] { return !server.Requests().empty(); }));
        Step(20);
        // Matches only the part that the different messages share, since each kind of failure has
        // its own text.
        ASSERT_TRUE(WaitFor([&] { return Logged::Take("OstrelBytes") > 0; }));
        Step(5);
        // Drops what is left of this round's messages, which would otherwise satisfy the next
        // round's wait before its answer had come.
        Logged::TakeAll();
        EXPECT_FALSE(provider->Initialized());
        EXPECT_TRUE(provider->OstrelBytesData().empty());
    }
}

// Launched without a test server's addresses, so the request goes to the app's own and is expected
// to fail here.
TEST_F(News, WithTheShippedAddressesTheFailedRequestIsOneWarningAndNoRetry) {
    LaunchMenus();
    const auto provider = AddProvider();
    // `Take` removes what it counts, so the later check for zero sees only messages logged after
    // this one.
    ASSERT_TRUE(WaitFor([] { return Logged::Take("The OstrelBytes request failed") == 1; }));
    // A minute of engine time, in which a retry on a timer would log again.
    StepFor(60);
    EXPECT_EQ(Logged::Take("OstrelBytes"), 0);
    EXPECT_FALSE(provider->Initialized());
}

// Picture names come from the server and become file names, so each tile tries one that could
// leave the folder or break the record. "fine" comes last, to show that the names before it do not
// stop the pass.
TEST_F(News, ServerTextsNeverReachAFileOutsideTheCache) {
    const fs::path outside = core::KVRApplication::persistentDataPath() / "x";
    const HttpServer server(tileService(Answer({
                                NewsTileWithPicture("empty", ""),
                                NewsTileWithPicture("dot", "."),
                                NewsTileWithPicture("dots", ".."),
                                NewsTileWithPicture("up", "../../x"),
                                NewsTileWithPicture("comma", "a,b"),
                                NewsTileWithPicture("nul", "a\\u0000b"),
                                NewsTileWithPicture("long", std::string(300, 'l')),
                                NewsTileWithPicture("rooted", "/x"),
                                NewsTileWithPicture("file", "file:///etc/passwd"),
                                NewsTile("fine"),
                            })),
                            Tls());
    const auto provider = Fetch(server);
    // How many messages the odd names cause is not the subject here, so they are dropped
    // uncounted.
    Logged::TakeAll();
    EXPECT_FALSE(fs::exists(outside));
    const auto siblings = fs::directory_iterator(core::KVRApplication::persistentDataPath());
    for (const auto& entry : siblings) EXPECT_TRUE(entry.is_directory() || entry.path().filename() != "x");
    // The record joins names with commas. A file called "a,b" would be read back as two names, "a"
    // and "b", and never be pruned.
    for (const std::string& name : CachedFiles()) EXPECT_EQ(name.find(','), std::string::npos);
    EXPECT_THAT(CachedFiles(), Contains("fine-v.png"));
}

// A name that no file can have costs only its own picture, on every pass, and leaves the record when it goes from
// the list; a cached file that cannot be looked at is fetched again.
TEST_F(News, ANameTooLongForAFileCostsOnlyItsPictureAndLeavesTheRecord) {
    // Three hundred characters, where common file systems allow 255 bytes for one name.
    const std::string longName(300, 'l');
    std::atomic<bool> gone = false;
    const HttpServer server(
        [&](const ReceivedRequest& request) {
            if (request.target.starts_with("/prod/")) {
                return HttpAnswer{.body = gone ? Answer({NewsTile("fine")})
                                               : Answer({NewsTileWithPicture("long", longName), NewsTile("fine")})};
            }
            return HttpAnswer{.body = SmallPng()};
        },
        Tls());
    Fetch(server);
    // The long name is left out of the record although the tile is in the list, while the next
    // tile's four pictures are recorded as usual.
    EXPECT_EQ(Recorded(), "fine-v.png,fine-h.png,fine-r.png,fine-page.png");
    Logged::TakeAll();

    Restart();
    const auto again = Fetch(server, [&] {
        // A link to itself: looking at it fails, as it does for any name that the file system refuses.
        fs::remove(Cache() / "fine-h.png");
        // The link's target is relative, so it resolves inside the cache folder to the link
        // itself, and following it ends in an error instead of "not found".
        fs::create_symlink("fine-h.png", Cache() / "fine-h.png");
    });
    EXPECT_TRUE(again->Initialized());
    // `symlink_status` does not follow links: had the link survived, this would report a link. A
    // regular file proves that the picture was fetched and put in its place.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Cache() / "fine-h.png")));
    Logged::TakeAll();

    // Left in the record by an older pass, and gone from the list.
    gone = true;
    Restart();
    // The long name is now recorded but unused, so the pass tries to prune a file whose name the
    // system refuses. That must not end the pass, or the record would never be rewritten and each
    // launch would fail alike.
    const auto healed = Fetch(
        server, [&] { app::Prefs::Get().CurrentDownloadedOstrelByteImages.Set(longName + ",fine-v.png,fine-h.png"); });
    EXPECT_TRUE(healed->Initialized());
    EXPECT_EQ(Recorded(), "fine-v.png,fine-h.png,fine-r.png,fine-page.png");
    Logged::TakeAll();
}

// Any side that the engine decodes serves, however large the picture.
TEST_F(News, APictureIsCachedUpToTheEnginesLargestSide) {
    // Only one side is long, so the side limit is tested without a large file.
    const std::string wide = engine::Picture({5000, 2}).EncodePng();
    const HttpServer server(oneTileService(HttpAnswer{.body = wide}), Tls());
    Fetch(server);
    // The size is unchanged, so the picture was neither refused nor scaled down.
    EXPECT_EQ(engine::Picture::Decode(engine::Files::ReadAll(Cache() / "n1-v.png")).Size(),
              engine::Vector2Int(5000, 2));
}

TEST_F(News, APictureThatDoesNotComeOrDecodeIsLoggedAndTheNextIsFetched) {
    std::string huge = SmallPng();
    // The header's sides, 60000 x 60000, big-endian after the signature and the chunk's length and name.
    const std::string side = {'\x00', '\x00', '\xea', '\x60'};
    // The width starts at byte 8 + 4 + 4 = 16 and the height at 20. The bytes 00 00 EA 60 are 14 x
    // 4096 + 10 x 256 + 6 x 16 = 60000.
    huge.replace(16, 4, side);
    huge.replace(20, 4, side);
    const HttpServer server(
        [&](const ReceivedRequest& request) {
            if (request.target.starts_with("/prod/")) {
                return HttpAnswer{.body = Answer({NewsTile("n1")})};
            }
            // Each picture fails in its own way: an error status, a file cut short, a body that is
            // no picture, and a header with sides that are too large.
            if (request.target.ends_with("v.png")) return HttpAnswer{.status = 404};
            // The signature and the whole header chunk take 8 + 25 = 33 bytes, so 30 bytes end
            // inside the header chunk.
            if (request.target.ends_with("h.png")) return HttpAnswer{.body = SmallPng().substr(0, 30)};
            if (request.target.ends_with("r.png")) return HttpAnswer{.body = "<html>a page</html>"};
            return HttpAnswer{.body = huge};
        },
        Tls());
    Fetch(server);
    EXPECT_EQ(Logged::Take("Had a problem loading image from"), 4);
    EXPECT_THAT(CachedFiles(), IsEmpty());
    // The list and four pictures, each asked for once: a failure neither stops the next picture
    // nor is tried again.
    EXPECT_EQ(server.Requests().size(), 5U);
}

// Any picture that decodes within the side limit is cached, however large its file; a picture whose file cannot be
// written is logged, and the next one is fetched.
TEST_F(News, ALargePictureIsCachedAndOneThatCannotBeWrittenIsLoggedAndTheNextFetched) {
    // Random pixels hardly compress, which makes the file large while its sides stay moderate.
    engine::Picture noise({2048, 2048});
    // A fixed seed gives the same picture, and so the same file size, in every run.
    std::mt19937 random(7);
    for (engine::Color32& pixel : noise.Pixels()) {
        const auto bits = static_cast<std::uint32_t>(random());
        // The low three bytes of each number become red, green and blue. Alpha is fixed, so it
        // adds nothing to the size.
        pixel = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8U),
                 static_cast<std::uint8_t>(bits >> 16U), 255};
    }
    const std::string large = noise.EncodePng();
    // Guards the premise: the file must exceed 8 << 20 = 8,388,608 bytes. The colours alone are
    // 2048 x 2048 x 3 = 12,582,912 bytes before compression.
    ASSERT_GT(large.size(), std::size_t{8} << 20);
    const HttpServer server(oneTileService(HttpAnswer{.body = large}), Tls());
    const auto provider = Fetch(server, [&] {
        // A folder where the file belongs: the name is fetched again, and its file cannot be written.
        engine::Files::CreateFolder(Cache() / "n1-h.png");
        // A file inside keeps the folder from being empty, so a plain delete or rename cannot
        // clear the way for the picture.
        engine::Files::WriteAtomically(Cache() / "n1-h.png" / "inside", "a file in the way");
        // Recorded and still used, so pruning passes over it and the failure comes from the write.
        app::Prefs::Get().CurrentDownloadedOstrelByteImages.Set("n1-h.png");
    });
    EXPECT_TRUE(provider->Initialized());
    EXPECT_EQ(Logged::Take("Had a problem loading image from " + server.Url("/img/plon/n1/h.png") + ", error: "), 1);
    EXPECT_THAT(Targets(server), Contains("/img/plon/n1/h.png"));
    // The folder shows up under the picture's name. The three others are cached, so the failed
    // write did not end the download.
    EXPECT_THAT(CachedFiles(), ElementsAre("n1-h.png", "n1-page.png", "n1-r.png", "n1-v.png"));
    EXPECT_TRUE(fs::is_directory(Cache() / "n1-h.png"));
    EXPECT_EQ(engine::Picture::Decode(engine::Files::ReadAll(Cache() / "n1-v.png")).Size(),
              engine::Vector2Int(2048, 2048));
    // The record holds the names in use, not the downloads that succeeded, so "n1-h.png" is in it
    // even though no file was written.
    EXPECT_EQ(Recorded(), "n1-v.png,n1-h.png,n1-r.png,n1-page.png");
}

// The image host comes from the app's own settings; the request decides what it can reach, and its error is logged
// with the address it was given.
TEST_F(News, AnImageHostThatTheRequestCannotReachIsLoggedWithItsAddress) {
    const HttpServer server(tileService(Answer({NewsTile("n1")})), Tls());
    // Only the image address is replaced. The list still comes from the server, so the pass gets
    // as far as the downloads.
    const auto provider =
        Fetch(server, [] { app::Prefs::Get().OstrelBytesImageURL.SetWithoutSave("ftp://127.0.0.1:9/img/{0}"); });
    EXPECT_EQ(Logged::Take("Had a problem loading image from ftp://127.0.0.1:9/img/plon/n1/v.png, error: "), 1);
    // Three and not four, because the line above has already taken the vertical picture's message.
    EXPECT_EQ(Logged::Take("Had a problem loading image from ftp://127.0.0.1:9/img/plon/n1/"), 3);
    EXPECT_THAT(CachedFiles(), IsEmpty());
    // All four names are recorded although none arrived: the record is written before the
    // downloads and is not corrected by their failure.
    EXPECT_EQ(Recorded(), "n1-v.png,n1-h.png,n1-r.png,n1-page.png");
}

// `Fetch` cannot be used, for it waits until the provider is initialized, which must not happen
// here.
TEST_F(News, ACacheFolderThatCannotBeMadeEndsThePassUninitializedAndKeepsTheRecord) {
    const HttpServer server(tileService(Answer({NewsTile("n1")})), Tls());
    LaunchMenus(ConfigFor(server));
    app::Prefs::Get().CurrentDownloadedOstrelByteImages.Set("old.png");
    // A file at the folder's own path makes it impossible to create the folder.
    engine::Files::WriteAtomically(Cache(), "a file where the folder belongs");
    const auto provider = AddProvider();
    // The lists are filled even though the pass fails, so their being filled is the sign that the
    // answer was taken in.
    ASSERT_TRUE(WaitFor([&] { return !provider->OstrelBytesData().empty(); }));
    StepFor(2);
    EXPECT_FALSE(provider->Initialized());
    EXPECT_GE(Logged::Take(Cache().string()), 1);
    // The old record must survive, or "old.png" would no longer be known to a later pass that
    // could prune it.
    EXPECT_EQ(Recorded(), "old.png");
    // No picture is asked for when there is no folder to put it in.
    EXPECT_THAT(Targets(server), ElementsAre("/prod/game/v1/get?client=plon&platform=Android"));
}

TEST_F(News, AnObsoleteFileThatCannotBeDeletedEndsThePassUninitializedAndKeepsTheRecord) {
    const HttpServer server(tileService(Answer({NewsTile("n1")})), Tls());
    LaunchMenus(ConfigFor(server));
    app::Prefs::Get().CurrentDownloadedOstrelByteImages.Set("old.png");
    engine::Files::CreateFolder(Cache());
    engine::Files::WriteAtomically(Cache() / "old.png", "a picture no tile uses any longer");
    // Refuses one path and lets every other deletion through. The path is captured as a string of
    // its own, as the hook runs after this statement has ended.
    content::KVRFileIO::File::SetBeforeDelete([held = (Cache() / "old.png").string()](const std::string& path) {
        if (path == held) throw engine::UnauthorizedAccessException(path + ": Operation not permitted");
    });
    const auto provider = AddProvider();
    ASSERT_TRUE(WaitFor([&] { return !provider->OstrelBytesData().empty(); }));
    StepFor(2);
    EXPECT_FALSE(provider->Initialized());
    EXPECT_GE(Logged::Take("Operation not permitted"), 1);
    // Since pruning goes by the record, keeping it unchanged lets a later pass try "old.png"
    // again.
    EXPECT_EQ(Recorded(), "old.png");
    EXPECT_THAT(Targets(server), ElementsAre("/prod/game/v1/get?client=plon&platform=Android"));
}

// The list's limit is on real time, which the transfer keeps on its own: this test waits it out.
TEST_F(News, AListThatStallsFailsAfterThirtySecondsAndSetsNothingUp) {
    // With `stallAfter` at 0 the body never starts, so the request is received but its answer does
    // not finish.
    const HttpServer server(HttpAnswer{.body = Answer({NewsTile("n1")}), .stallAfter = 0}, Tls());
    LaunchMenus(ConfigFor(server));
    const auto provider = AddProvider();
    ASSERT_TRUE(WaitFor([&] { return !server.Requests().empty(); }));
    const auto sent = std::chrono::steady_clock::now();
    // Real seconds pass here and frames keep running, so a failure would be seen as soon as it
    // came. Stopping at 28 leaves a margin before the limit of thirty.
    while (std::chrono::steady_clock::now() - sent < std::chrono::seconds(28)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Step();
    }
    // Nothing has failed yet, which shows that the limit is not shorter. The wait that follows
    // shows that it exists.
    EXPECT_EQ(Logged::Take("The OstrelBytes request failed"), 0);
    ASSERT_TRUE(WaitFor([] { return Logged::Take("The OstrelBytes request failed") == 1; }));
    Step(3);
    EXPECT_TRUE(provider->OstrelBytesData().empty());
    EXPECT_FALSE(provider->Initialized());
    EXPECT_EQ(server.Requests().size(), 1U);
}

// Unlike the list's limit, the picture's runs on engine time, so `StepFor` can pass it without a
// real wait.
TEST_F(News, APictureThatStallsIsGivenUpAfterThirtySeconds) {
    const HttpServer server(oneTileService(HttpAnswer{.body = SmallPng(), .stallAfter = 0}), Tls());
    LaunchMenus(ConfigFor(server));
    const auto provider = AddProvider();
    // The second request is the vertical picture, the one that stalls.
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() >= 2; }));
    // The answer's head is the last that moves.
    TakeIn();
    // 20 seconds are within the limit, and 20 + 11 = 31 are past it. The two steps bracket the
    // thirty seconds from both sides.
    StepFor(20);
    EXPECT_FALSE(provider->Initialized());
    StepFor(11);
    ASSERT_TRUE(WaitFor([&] { return provider->Initialized(); }));
    EXPECT_EQ(Logged::Take("Had a problem loading image from"), 1);
    // The other three were fetched after the stalled one was given up, and that one left no file
    // behind.
    EXPECT_THAT(CachedFiles(), ElementsAre("n1-h.png", "n1-page.png", "n1-r.png"));
}

// However slow the link, a picture that keeps arriving is waited for: here it comes in six pieces, ten seconds apart.
TEST_F(News, APictureThatKeepsArrivingIsWaitedForHoweverLongItTakes) {
    const std::string picture = SmallPng();
    constexpr int Pieces = 6;
    std::atomic<int> asked = 0;
    std::atomic<int> released = 0;
    std::atomic<int> written = 0;
    // A raw loopback server, because this test has to decide when each part of a body is sent.
    const LoopbackServer server(
        [&](Peer& peer) {
            const ReceivedRequest request = ReadRequest(peer);
            // The head announces the full length at once, so the client knows that more is to come
            // during every pause.
            const auto head = [](std::size_t length) {
                return "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
            };
            if (!request.target.ends_with("v.png")) {
                const std::string body = request.target.starts_with("/prod/") ? Answer({NewsTile("n1")}) : picture;
                return peer.Write(head(body.size()) + body);
            }
            ++asked;
            peer.Write(head(picture.size()));
            // Rounded up, so that six pieces cover the whole picture. For 70 bytes the step is 75
            // / 6 = 12: five pieces of 12 and a last one of 10.
            const std::size_t step = (picture.size() + Pieces - 1) / Pieces;
            for (int piece = 0; piece < Pieces; ++piece) {
                // Waits until the test has released this piece. The bound of 10,000 sleeps lets
                // the server's thread end if the test fails and never releases it.
                for (int waited = 0; released <= piece && waited < 10'000; ++waited) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                // `substr` throws when the start is past the end. Rounding up can cause that: 8
                // bytes give a step of 2, and the sixth piece would start at 10, so the start is
                // held at 8 and the piece is empty.
                peer.Write(std::string_view(picture).substr(std::min(picture.size(), piece * step), step));
                written = piece + 1;
            }
        },
        Tls());
    LaunchMenus("OstrelBytesURL = " + server.Address("http", "/prod/game/v1/") +
                "\nOstrelBytesImageURL = " + server.Address("http", "/img/{0}"));
    const auto provider = AddProvider();
    ASSERT_TRUE(WaitFor([&] { return asked == 1; }));
    // Six rounds of ten seconds make 60 seconds of engine time, twice what a stalled picture gets,
    // yet no single gap reaches thirty. A limit on the whole transfer would fail here.
    for (int piece = 0; piece < Pieces; ++piece) {
        StepFor(10);
        EXPECT_FALSE(provider->Initialized()) << piece;
        released = piece + 1;
        // The piece must have been sent before `TakeIn` gives the client time to receive it.
        // Otherwise the next ten seconds could count as silence.
        ASSERT_TRUE(WaitFor([&] { return written == piece + 1; }));
        TakeIn();
    }
    ASSERT_TRUE(StepUntil([&] { return provider->Initialized(); }, 5));
    EXPECT_EQ(Logged::Take("Had a problem loading image from"), 0);
    EXPECT_THAT(CachedFiles(), ElementsAre("n1-h.png", "n1-page.png", "n1-r.png", "n1-v.png"));
    // The picture came in one request, not through a retry that happened to succeed.
    EXPECT_EQ(asked, 1);
}

// The executor runs the download: a provider that goes with its scene leaves its pictures coming, and they are
// cached under the names that its record lists. Only a newer set-up, of any provider, stops them, as it stops its own.
TEST_F(News, ThePicturesOfAProviderThatGoesStillComeUntilANewerSetUpStopsThem) {
    // In the order in which the cache is listed, by name; `record` below gives the same names in
    // the order of the preference.
    const auto files = [](const std::string& id) {
        return std::vector<std::string>{id + "-h.png", id + "-page.png", id + "-r.png", id + "-v.png"};
    };
    const auto record = [](const std::string& id) {
        return id + "-v.png," + id + "-h.png," + id + "-r.png," + id + "-page.png";
    };
    // In the first round nothing follows the destroyed provider, so its pictures must arrive. In
    // the second a newer provider follows, and they must not.
    for (const bool replaced : {false, true}) {
        // The cache outlives a restart: each round has tiles of its own.
        const std::string first = replaced ? "p1" : "n1";
        if (replaced) Restart();
        std::atomic<bool> hold = true;
        std::atomic<bool> second = false;
        const HttpServer server(
            [&](const ReceivedRequest& request) {
                if (request.target.starts_with("/prod/")) {
                    return HttpAnswer{.body = Answer({NewsTile(second ? "p2" : first)})};
                }
                // Holds each picture until the test lets go, but no longer than 10,000 sleeps, so
                // that the server can shut down after a failed check.
                for (int waited = 0; hold && waited < 10'000; ++waited) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                return HttpAnswer{.body = SmallPng()};
            },
            Tls());
        LaunchMenus(ConfigFor(server));
        const auto gone = AddProvider();
        // The list and one picture. The other three are not asked for while the first is held.
        ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 2; })) << replaced;
        DestroyImmediate(gone->sceneObject());
        if (replaced) {
            second = true;
            const auto next = AddProvider();
            // The newer lists are filled before the hold ends, so the older download is stopped
            // while its first picture is still on the way.
            ASSERT_TRUE(WaitFor([&] { return !next->OstrelBytesData().empty(); }));
            hold = false;
            ASSERT_TRUE(WaitFor([&] { return next->Initialized(); }));
            Step(5);
            EXPECT_THAT(CachedFiles(), ElementsAreArray(files("p2")));
            EXPECT_EQ(Recorded(), record("p2"));
            // The first list and its one picture, the second list and its four pictures: 1 + 1 + 1
            // + 4. The older download asked for nothing more.
            EXPECT_EQ(server.Requests().size(), 7U);
        } else {
            hold = false;
            EXPECT_TRUE(WaitFor([&] { return CachedFiles().size() == 4; }));
            Step(5);
            EXPECT_THAT(CachedFiles(), ElementsAreArray(files("n1")));
            EXPECT_EQ(Recorded(), record("n1"));
            // The list and all four pictures, three of them requested after the provider had been
            // destroyed.
            EXPECT_EQ(server.Requests().size(), 5U);
        }
    }
}

// A download that another provider's newer set-up stops has ended: its provider, still there, is initialized.
TEST_F(News, AProviderWhoseDownloadAnotherSetUpStopsIsInitializedAllTheSame) {
    std::atomic<bool> hold = true;
    std::atomic<bool> second = false;
    const HttpServer server(
        [&](const ReceivedRequest& request) {
            if (request.target.starts_with("/prod/"))
                return HttpAnswer{.body = Answer({NewsTile(second ? "p2" : "p1")})};
            for (int waited = 0; hold && waited < 10'000; ++waited) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return HttpAnswer{.body = SmallPng()};
        },
        Tls());
    LaunchMenus(ConfigFor(server));
    const auto first = AddProvider();
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 2; }));
    EXPECT_FALSE(first->Initialized());
    second = true;
    const auto next = AddProvider();
    ASSERT_TRUE(WaitFor([&] { return !next->OstrelBytesData().empty(); }));
    Step();
    // The hold is still on, so no picture has arrived for either provider: it is the end of the
    // download that initializes the first one, not its success.
    EXPECT_TRUE(first->Initialized());
    hold = false;
    ASSERT_TRUE(WaitFor([&] { return next->Initialized(); }));
    Step(5);
    EXPECT_EQ(Recorded(), "p2-v.png,p2-h.png,p2-r.png,p2-page.png");
    // No "p1" file is there, not even the one whose request was already on the way.
    EXPECT_THAT(CachedFiles(), ElementsAre("p2-h.png", "p2-page.png", "p2-r.png", "p2-v.png"));
}

// A provider's own newer set-up that stops its older download owes the provider the end of that download: when the
// newer pass then fails, on a cache folder that cannot be made or an obsolete file that cannot be deleted, the
// provider is initialized all the same, and the older record stays.
TEST_F(News, ANewerPassThatFailsAfterStoppingItsOwnDownloadStillInitializesTheProvider) {
    // Each makes the newer pass fail, and gives the text that its failure logs.
    const std::vector<std::function<std::string()>> failures = {
        [this] {
            // The newer pass prunes by the record, so it comes to "first-v.png" even though that
            // picture is still held back and has no file yet.
            content::KVRFileIO::File::SetBeforeDelete([held = (Cache() / "first-v.png").string()](const auto& path) {
                if (path == held) throw engine::UnauthorizedAccessException("first-v.png: Operation not permitted");
            });
            return std::string("first-v.png: Operation not permitted");
        },
        [this] {
            // Takes away the folder that the first pass made and puts a file at its path, so the
            // newer pass cannot make it again.
            fs::remove_all(Cache());
            engine::Files::WriteAtomically(Cache(), "a file where the folder belongs");
            return Cache().string();
        },
    };
    // Builds the message that a session would deliver, so the test decides exactly when each
    // set-up starts.
    const auto found = [](const std::string& id) {
        return std::make_shared<OstrelBytesFound>(*ReadOstrelBytesFound(Answer({NewsTile(id)})));
    };
    for (std::size_t row = 0; row < failures.size(); ++row) {
        if (row != 0) Restart();
        std::atomic<bool> hold = true;
        const HttpServer server(
            [&](const ReceivedRequest&) {
                for (int waited = 0; hold && waited < 10'000; ++waited) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                return HttpAnswer{.body = SmallPng()};
            },
            Tls());
        LaunchMenus(ConfigFor(server));
        // The provider does not ask for a list of its own: the server below would answer that with
        // a picture, and the request would upset the counts.
        const auto provider = AddProvider(false);
        Step();
        const auto session = net::SessionProvider::Find();
        session->DispatchOfflineMessage(found("first"));
        // The first download is now under way and its record is written, which the failure
        // prepared next relies on.
        ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 1; })) << row;
        EXPECT_FALSE(provider->Initialized()) << row;

        const std::string logged = failures[row]();
        session->DispatchOfflineMessage(found("second"));
        Step(3);
        EXPECT_GE(Logged::Take(logged), 1) << row;
        EXPECT_TRUE(provider->Initialized()) << row;
        // The lists already show the newer answer while the record still names the older pictures:
        // the failed pass changed the one and not the other.
        EXPECT_THAT(idsOf(provider->OstrelBytesData()), ElementsAre("second")) << row;
        EXPECT_EQ(Recorded(), "first-v.png,first-h.png,first-r.png,first-page.png") << row;
        hold = false;
        Step(3);
        // Ending the hold starts nothing more, so the first download was stopped for good and the
        // second never began.
        EXPECT_EQ(server.Requests().size(), 1U) << row;
    }
}

// An answer that does not read has no record to prune or fill the cache by: the download before it goes on to its end.
TEST_F(News, AnAnswerThatDoesNotReadLetsTheRunningDownloadEndAndInitialize) {
    std::atomic<bool> hold = true;
    std::atomic<bool> unreadable = false;
    const HttpServer server(
        [&](const ReceivedRequest& request) {
            if (request.target.starts_with("/prod/")) {
                return HttpAnswer{.body = unreadable ? std::string("<html>no</html>") : Answer({NewsTile("n1")})};
            }
            for (int waited = 0; hold && waited < 10'000; ++waited) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return HttpAnswer{.body = SmallPng()};
        },
        Tls());
    LaunchMenus(ConfigFor(server));
    const auto provider = AddProvider();
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 2; }));
    unreadable = true;
    provider->Request();
    // Text that is no JSON has a message of its own. "does not read" is logged for JSON whose
    // shape is wrong.
    ASSERT_TRUE(WaitFor([] { return Logged::Take("The OstrelBytes answer is no JSON") == 1; }));
    Step();
    // The lists are emptied at once, while the download that belongs to the earlier answer goes
    // on.
    EXPECT_TRUE(provider->OstrelBytesData().empty());
    hold = false;
    ASSERT_TRUE(WaitFor([&] { return provider->Initialized(); }));
    EXPECT_EQ(Recorded(), "n1-v.png,n1-h.png,n1-r.png,n1-page.png");
    EXPECT_THAT(CachedFiles(), ElementsAre("n1-h.png", "n1-page.png", "n1-r.png", "n1-v.png"));
}

// A pass still waiting for a packaged picture when another provider's newer set-up comes is stopped: it records
// nothing and starts no download, and its provider is initialized as when its download is stopped.
TEST_F(News, ANewerSetUpStopsAnotherProvidersOlderPass) {
    const HttpServer server(tileService(Answer({NewsTile("b")})), Tls());
    LaunchMenus(ConfigFor(server));
    // The test adds its own loader below, so there must not be one already that would answer the
    // picture lookups instead.
    ASSERT_FALSE(content::Loader::Instance());
    const auto held = engine::Asset::Create<HeldSprites>();
    engine::SceneObject::Create("Loader")->AddComponent<content::Loader>([&](content::Loader& loader) {
        const auto strategy = engine::Asset::Create<content::LoaderStrategy>();
        const auto async = engine::Asset::Create<content::AssetLoader>();
        // The source answers sprites through tasks, so it has to be used in the asynchronous mode
        // for a lookup to stay open.
        async->mode = content::LoaderMode::Asynchronous;
        async->loadSource = held;
        strategy->orderedAssetLoaders.push_back(async);
        loader.loaderStrategies.push_back({.lookupName = "Held", .isDefault = true, .strategy = strategy});
    });
    const auto older = AddProvider(false);
    Step();
    net::SessionProvider::Find()->DispatchOfflineMessage(std::make_shared<OstrelBytesFound>(
        *ReadOstrelBytesFound(Answer({WithToken(NewsTile("a"), "a/h.png", "art")}))));
    Step(3);
    // One picture has a token, so one lookup is held, and the older pass waits there before it has
    // recorded or fetched anything.
    ASSERT_EQ(held->Held(), 1U);

    // The newer provider's tile names no packaged picture, so its pass does not wait on the held
    // source and can finish.
    const auto newer = AddProvider();
    ASSERT_TRUE(WaitFor([&] { return newer->Initialized(); }));
    EXPECT_TRUE(older->Initialized());
    // Only now does the older pass get the answer it waited for. Already stopped, it must not
    // carry on from there.
    held->Release();
    Step(5);
    // One list and the four pictures of "b". A request for a picture of "a" would make it more.
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 5; }));
    TakeIn();
    EXPECT_EQ(Recorded(), "b-v.png,b-h.png,b-r.png,b-page.png");
    EXPECT_THAT(CachedFiles(), ElementsAre("b-h.png", "b-page.png", "b-r.png", "b-v.png"));
    EXPECT_EQ(server.Requests().size(), 5U);
}

// Feeds one provider message after message: a second that overtakes the first, a third that comes
// after it has finished, and an answer from the server that cannot be read.
TEST_F(News, MessagesOnTheSessionSetUpTheTilesAndOnlyTheNewestPassRecords) {
    // An empty body for the list, which is needed only at the end, where the provider's own
    // request must get an answer that is no JSON.
    const HttpServer server(tileService(""), Tls());
    LaunchMenus(ConfigFor(server));
    const auto provider = AddProvider(false);
    Step();
    const auto session = net::SessionProvider::Find();
    const auto found = [](const std::string& answer) {
        return std::make_shared<OstrelBytesFound>(*ReadOstrelBytesFound(answer));
    };
    session->DispatchOfflineMessage(found(Answer({AlertTile("a1", "spring"), NewsTile("first")})));
    Step();
    EXPECT_TRUE(provider->HaveUnseenAlert());
    // Sent one frame after the first message, while that pass may still be at work. The record and
    // the cache must end with nothing but the second message's names.
    session->DispatchOfflineMessage(found(Answer({NewsTile("second")})));
    ASSERT_TRUE(WaitFor([&] { return provider->Initialized(); }));
    EXPECT_THAT(idsOf(provider->OstrelBytesData()), ElementsAre("second"));
    EXPECT_FALSE(provider->HaveUnseenAlert());
    EXPECT_EQ(Recorded(), "second-v.png,second-h.png,second-r.png,second-page.png");
    EXPECT_THAT(CachedFiles(), ElementsAre("second-h.png", "second-page.png", "second-r.png", "second-v.png"));

    // A later message refills the lists, and the provider stays initialized while its pictures come.
    session->DispatchOfflineMessage(found(Answer({NewsTile("third")})));
    Step();
    EXPECT_THAT(idsOf(provider->OstrelBytesData()), ElementsAre("third"));
    EXPECT_TRUE(provider->Initialized());
    // Waits for the exact set, so the test passes only when the new pictures have come and those
    // of "second" have been pruned.
    EXPECT_TRUE(WaitFor([&] {
        return CachedFiles() == std::vector<std::string>{"third-h.png", "third-page.png", "third-r.png", "third-v.png"};
    }));

    // An answer that does not read empties the lists, and the provider stays initialized.
    provider->Request();
    ASSERT_TRUE(WaitFor([] { return Logged::Take("The OstrelBytes answer is no JSON") == 1; }));
    Step();
    EXPECT_TRUE(provider->OstrelBytesData().empty());
    EXPECT_EQ(provider->OstrelBytesPromptData()->Count(), 0);
    EXPECT_TRUE(provider->Initialized());
}

/// With every picture in the cache, the pass ends within three frames of the answer, for 10 tiles as for 1,000. Half of
/// the tiles name a packaged picture that is not there, which costs no frame.
TEST_F(News, WithEveryPictureCachedThePassEndsWithinThreeFramesOfTheAnswer) {
    const HttpServer server(tileService(""), Tls());
    for (const int count : {10, 1000}) {
        // Restarts only before the second round. The cache is kept, and the second round writes
        // its first ten tiles' files again.
        if (count != 10) Restart();
        LaunchMenus(ConfigFor(server));
        const auto provider = AddProvider(false);
        Step();
        std::vector<std::string> tiles;
        std::vector<std::string> cached;
        engine::Files::CreateFolder(Cache());
        // Every tile gets its four files, and each name is recorded too, since an unrecorded file
        // would be fetched again. For 1,000 tiles that makes 4,000 names.
        for (int index = 0; index < count; ++index) {
            const std::string id = "t" + std::to_string(index);
            std::string tile = NewsTile(id);
            // Runs for odd tiles only and replaces each empty token in turn; the text searched for
            // is 10 characters long. It ends because the replacement no longer contains an empty
            // token.
            for (std::size_t at; index % 2 == 1 && (at = tile.find(R"("token":"")")) != std::string::npos;)
                tile.replace(at, 10, R"("token":"absent")");
            tiles.push_back(std::move(tile));
            for (const char* shape : {"v", "h", "r", "page"}) {
                cached.push_back(id + "-" + shape + ".png");
                engine::Files::WriteAtomically(Cache() / cached.back(), SmallPng());
            }
        }
        app::Prefs::Get().CurrentDownloadedOstrelByteImages.Set(core::Strings::Join(cached, ","));

        // Dispatched directly, so no network time is counted among the frames.
        net::SessionProvider::Find()->DispatchOfflineMessage(
            std::make_shared<OstrelBytesFound>(*ReadOstrelBytesFound(Answer(tiles))));
        int frames = 0;
        // Stops at ten frames, so a pass that never ends fails the checks below instead of hanging
        // the test.
        for (; !provider->Initialized() && frames < 10; ++frames) Step();
        EXPECT_LE(frames, 3) << count << " tiles";
        ASSERT_TRUE(provider->Initialized()) << count << " tiles";
        EXPECT_EQ(provider->OstrelBytesData().size(), static_cast<std::size_t>(count));
        EXPECT_TRUE(server.Requests().empty()) << count << " tiles";
    }
}

// With no tiles every recorded name is obsolete, so a pass that was skipped for an empty list
// would leave "old.png" behind. The second half covers the seen flag and the version counters.
TEST_F(News, AnEmptyListStillRunsThePassAndClonesShareTheSeenFlag) {
    const HttpServer server(tileService(Answer({})), Tls());
    const auto provider = Fetch(server, [&] {
        // "gone.png" has no file. Pruning must pass over it and still reach "old.png".
        app::Prefs::Get().CurrentDownloadedOstrelByteImages.Set("gone.png,old.png");
        engine::Files::CreateFolder(Cache());
        engine::Files::WriteAtomically(Cache() / "old.png", SmallPng());
        // Makes sure that the file is there beforehand, or an empty cache afterwards would prove
        // nothing.
        ASSERT_THAT(CachedFiles(), ElementsAre("old.png"));
    });
    EXPECT_TRUE(CachedFiles().empty());
    EXPECT_TRUE(provider->OstrelBytesData().empty());
    EXPECT_FALSE(provider->HaveUnseenAlert());
    EXPECT_FALSE(provider->HasValidPromptData());
    EXPECT_EQ(Recorded(), "");
    EXPECT_EQ(provider->ImageDirectoryPath(), Cache().string());

    const auto tile =
        data::DataComposition::Create({std::make_shared<OstrelByteTileBaseData>("a", "alert", "Horizontal", 1),
                                       std::make_shared<OstrelByteTileHashData>(7)});
    const auto seen =
        data::DataComposition::Create({std::make_shared<OstrelByteTileBaseData>("b", "alert", "Horizontal", 1),
                                       std::make_shared<OstrelByteTileHashData>(8)});
    seen->GetOne<OstrelByteTileHashData>()->SetSeen(true);
    // Five tiles go in. The seen one is left out and the prompt stops at three, so one of the four
    // unseen entries is dropped too. The same tile counts each time, as repeats are not removed.
    provider->AddUnseenTilesToPrompt({seen, tile, tile, tile, tile});
    EXPECT_EQ(provider->OstrelBytesPromptData()->Count(), 3);
    EXPECT_EQ((*provider->OstrelBytesPromptData())[0]->GetOne<OstrelByteTileHashData>()->TileHash, 7);
    const auto copy = (*provider->OstrelBytesPromptData())[0]->GetOne<OstrelByteTileHashData>();
    const std::uint64_t before = copy->Version();
    // Set on the original while the prompt holds a copy: the flag is shared, and the copy's
    // version has to move as well, so that whoever watches the copy notices.
    tile->GetOne<OstrelByteTileHashData>()->SetSeen(true);
    EXPECT_TRUE(copy->Seen());
    EXPECT_GT(copy->Version(), before);

    // Only a change moves a version.
    const std::uint64_t seenAt = copy->Version();
    tile->GetOne<OstrelByteTileHashData>()->SetSeen(true);
    EXPECT_EQ(copy->Version(), seenAt);
    TextBundleImageData picture("a", "a.png");
    const std::uint64_t drawnAt = picture.Version();
    // Setting a value that is already there must not move the version; only the change to "b"
    // below does.
    picture.SetImageToken("a");
    picture.SetImageLocalizedText("a.png");
    EXPECT_EQ(picture.Version(), drawnAt);
    picture.SetImageToken("b");
    EXPECT_GT(picture.Version(), drawnAt);
}

// The name's hash is shifted by one bit before the two are mixed, so swapping id and name gives
// another result. With hashes 5 and 3 it is 5 ^ 6 = 3, and swapped it is 3 ^ 10 = 9.
TEST_F(News, TheTileHashMixesIdAndNameAndFallsBackToTheId) {
    const OstrelByteTileBaseData named("id", "name", "Horizontal", 0);
    const OstrelByteTileBaseData unnamed("id", std::nullopt, "Horizontal", 0);
    // The tile's hash is cast to unsigned, so that it is compared bit for bit with the 32-bit
    // value.
    EXPECT_EQ(static_cast<std::uint32_t>(named.GetTileHash()), TextHash("id") ^ (TextHash("name") << 1U));
    EXPECT_EQ(static_cast<std::uint32_t>(unnamed.GetTileHash()), TextHash("id"));
    // One message for two tiles: the named tile logs nothing, and the missing name is a warning,
    // not a failure.
    EXPECT_EQ(Logged::Take("OstrelBytes tile internal name is null."), 1);
    EXPECT_EQ(OstrelByteTileHashData(-7).ToString(), "OstrelByteTileHashData - -7");
}

}  // namespace
}  // namespace kvr::menus
