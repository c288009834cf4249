/*
 * Launches the menus for a test, drives them by taps and checks how each screen looks on a given
 * display. Launching registers the types and the trusted certificates before any scene is loaded.
 * Every tap first waits until its control can be reached, then steps until transitions are over,
 * so the next tap meets a resting screen. The layout checks walk the live controls and labels and
 * compare their screen rectangles with physical sizes. The remaining helpers write the news
 * service's JSON as text, and some of them edit that text by searching for exact fragments of it.
 */
#include "support/menus/menus_test.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/preferences/prefs.h"
#include "app/register_types.h"
#include "core/platform/kvr_application.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/canvas/graphics/text_graphic.h"
#include "engine/canvas/mask.h"
#include "engine/controls/selectable.h"
#include "engine/drawing/pictures/picture.h"
#include "engine/files/files.h"
#include "engine/types/type_registry.h"
#include "menus/main/game_select_menu.h"
#include "menus/register_types.h"
#include "online/platform/online_tls.h"
#include "online/register_types.h"
#include "support/engine/screenshots.h"
#include "support/engine/tap_targets.h"
#include "support/menus/test_challenges.h"
#include "support/online/platform_test.h"
#include "support/playmat/screens.h"
#include "support/source_folder.h"
#include "ui/dialogs/click_shield.h"

namespace kvr::testing {

namespace {

// `WithToken` and `NewsTileWithPicture` search for this exact spelling, so a change in the order
// or spacing here must be made there too. The text goes in unescaped and must not contain quotes.
std::string bundle(const std::string& text) {
    return R"({"token":"","bundle":{"en_US":")" + text + R"("}})";
}

// `picture` is a prefix: "n1/" gives "n1/v.png", "n1/h.png", "n1/r.png" and "n1/page.png". `extra`
// is put before the closing brace and must start with its own comma.
std::string typeOf(const std::string& kind, const std::string& picture, const std::string& extra = "") {
    return R"({"typeName":")" + kind + R"(","endTime":1700000000000,"mainTitle":)" + bundle("Title") +
           R"(,"mainDescription":)" + bundle("Text") + R"(,"mainImageVertical":)" + bundle(picture + "v.png") +
           R"(,"mainImageHorizontal":)" + bundle(picture + "h.png") + R"(,"mainImageRectangle":)" +
           bundle(picture + "r.png") + R"(,"subPageTitle":)" + bundle("Page") + R"(,"subPageDescription":)" +
           bundle("More") + R"(,"subPageImage":)" + bundle(picture + "page.png") +
           R"(,"urlButtonLink":"https://example.invalid/more","sceneLink":"rules")" + extra + "}";
}

std::string tile(const std::string& id, const std::string& layout, int priority, const std::string& type) {
    return R"({"id":")" + id + R"(","release":"1","properties":{"internalName":")" + id + R"(-name","layout":")" +
           layout + R"(","priority":)" + std::to_string(priority) + R"(,"platforms":["Android"],"tileType":)" + type +
           "}}";
}

}  // namespace

void MenusTest::LaunchMenus(const std::string& config, bool analytics) {
    menus::RegisterTypes();
    online::RegisterTypes();
    engine::Types::Register<NewsHome, TestChallenges>();
    online::OnlineTls::SetOptions(authority.Trusted());
    // The caller's lines come after the default one, so a config needs no line for analytics.
    Launch((analytics ? "" : "AnalyticsEnabled = False\n") + config);
}

void MenusTest::LaunchShippedMenus(const std::string& config, std::optional<engine::TlsOptions> trusted) {
    // A scene of this name in the fixture's own folder goes first, so that it is not loaded in
    // place of the shipped one. Nothing happens if there is none.
    std::filesystem::remove(folder.Path() / "assets/scenes/Menus.json");
    // The shipped texts, and a player for the controls' sounds.
    for (const auto& file : std::filesystem::directory_iterator(SourceFolder() / "assets/Localization")) {
        WritePackaged("Localization/" + file.path().filename().string(), engine::Files::ReadAll(file.path()));
    }
    WriteAsset("scenes/Main.json", R"({"children": [{"use": "menus/managers", "GameInit": {"client": "test"},
                                                      "AudioController": {}}, {"use": "templates/pools"}]})");
    WritePackaged("game.cfg", "AnalyticsEnabled = False\n" + config);
    app::RegisterFrameworkTypes();
    RegisterOnlineTypes();
    menus::RegisterTypes();
    // Set before the scene loads, so that the first connections of the online services already
    // trust the test's servers.
    online::OnlineTls::SetOptions(trusted ? *trusted : authority.Trusted());
    // A player who has once said never, unless a test asks otherwise.
    if (!offerTutorial) app::Prefs::Get().ShowTutorialClient.Set(false);
    engine::Scenes::Load("Menus");
    // The launch is waited for in real time, the main menu in engine steps, and only then is the
    // screen left to come to rest.
    ASSERT_TRUE(WaitFor([&] { return HasLaunched(); }));
    ASSERT_TRUE(StepUntil([] { return ui::DialogRenderer::IsOpen<menus::GameSelectMenu>(); }));
    Settle();
}

void MenusTest::Tap(std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
        click(name);
        Settle();
    }
}

void MenusTest::click(std::string_view name) {
    // The control must have a point where a tap reaches it, so one that exists but is covered is
    // waited for as well.
    if (!StepUntil([name] { return TapPointOf(name).has_value(); }, 10)) {
        throw engine::TimeoutException("Nothing named " + std::string(name) + " can be tapped.");
    }
    // The point is looked up again after the wait, so the click lands where the control lies now.
    user.Click(*TapPointOf(name));
}

void MenusTest::TapAndWaitFor(std::string_view name, engine::FunctionRef<bool()> started) {
    // `Tap` would settle at once, before the other thread's answer could start the transition.
    click(name);
    ASSERT_TRUE(WaitFor(started));
    Settle();
}

void MenusTest::Settle() {
    // A transition raises the shield until it has ended.
    ASSERT_TRUE(StepUntil([] {
        // A scene without a shield counts as settled.
        const auto shield = core::Finder::TryFind<ui::ClickShield>();
        return !shield || !shield->shield->blocksRaycasts;
    }));
    // Half a second of engine time passes in any case, also when no shield was up.
    StepFor(0.5F);
}

void MenusTest::UseDisplay(const Display& display) {
    device->profile.locale = display.locale;
    device->display.size = display.size;
    device->display.dpi = display.dpi;
    // The window is opened only if the environment variable is set, whatever its value.
    if (std::getenv("NECTRA_SCREENSHOTS")) OpenOffscreenWindow(display.size);
}

namespace {
bool scrolledAway(const engine::Selectable& control);
}  // namespace

void MenusTest::LookAt(const Display& display, const std::string& screen, const std::string& keyPrefixes) {
    Settle();
    // With "menus|lobby" the pattern finds "menus.title" at the start of a text and "{0}" anywhere
    // in it. Only placeholders of one digit are found.
    const std::string rawKey = "^(" + keyPrefixes + ")\\.|\\{[0-9]\\}";
    for (const auto& root : engine::Scenes::FindAllWithTag("FastFind")) {
        for (const auto& label : root->GetComponentsInChildren<engine::TextGraphic>()) {
            EXPECT_THAT(label->text, ::testing::Not(::testing::ContainsRegex(rawKey))) << screen;
        }
    }
    for (const engine::Ref<engine::Selectable>& control : engine::Selectable::All()) {
        // Only controls that a player could tap right now are measured. One that is disabled,
        // scrolled out of view or covered is passed over.
        if (!control->IsUsable() || scrolledAway(*control) || !TapPointOf(*control)) continue;
        for (const auto& caption : control->sceneObject().GetComponentsInChildren<engine::RichLabel>()) {
            // Half a unit of shrinking is allowed for rounding: a caption of size 24 passes at
            // 23.5 and fails at 23.4.
            EXPECT_GE(caption->RenderedFontSize(), caption->fontSize - 0.5F)
                << screen << ": " << control->Name() << " says \"" << caption->text << "\" smaller than its size";
        }
    }
    // A text that does not fit its box is drawn smaller than its neighbours: it needs more room or fewer words.
    for (const auto& root : engine::Scenes::FindAllWithTag("FastFind")) {
        for (const auto& label : root->GetComponentsInChildren<engine::RichLabel>()) {
            if (!label->sceneObject().ActiveInHierarchy()) continue;
            EXPECT_GE(label->RenderedFontSize(), label->fontSize - 0.5F)
                << screen << ": " << label->sceneObject().Name() << " says \"" << label->text
                << "\" smaller than its size";
        }
    }
    // Sizes in millimetres matter only where fingers do the tapping, so other displays skip both
    // checks.
    if (display.touch) {
        ExpectFingerSized(display, screen);
        ExpectReadable(display, screen);
    }
    OfferScreenshot(std::string(display.name) + "_" + screen);
}

namespace {

/// Scrolled out of its list's view: the player scrolls to it first.
bool scrolledAway(const engine::Selectable& control) {
    // The middle decides: a control that is half visible counts as in view while its centre is
    // inside the mask. A control without a mask above it is never scrolled away.
    const auto mask = control.sceneObject().GetComponentInParent<engine::Mask>();
    return mask && !ScreenRectOf(mask->sceneObject()).Contains(ScreenRectOf(control.sceneObject()).Center());
}

}  // namespace

void MenusTest::ExpectFingerSized(const Display& display, const std::string& screen) {
    const PlaymatScreen shown{display.name, display.size, display.dpi};
    const float nineMillimetres = shown.NineMillimetres();
    for (const engine::Ref<engine::Selectable>& control : engine::Selectable::All()) {
        if (!control->IsUsable() || scrolledAway(*control)) continue;
        // The size is judged by the area that takes touches, while the check for lying on the
        // screen below uses the rectangle without it.
        const engine::Rect touched = ScreenRectOf(control->sceneObject(), true);
        const engine::Vector2 middle = touched.Center();
        const bool middleShown = middle.x >= 0 && middle.y >= 0 && middle.x <= static_cast<float>(shown.size.x) &&
                                 middle.y <= static_cast<float>(shown.size.y);
        // No tap point means that another screen covers the control, but only if its middle is on
        // the screen. One whose middle lies outside is kept, so that it fails below instead of
        // being skipped unnoticed.
        if (middleShown && !TapPointOf(*control)) continue;
        const std::string where = screen + ": " + control->Name();
        EXPECT_TRUE(shown.Holds(ScreenRectOf(control->sceneObject()))) << where << " lies off the screen";
        EXPECT_GE(touched.Size().x, nineMillimetres) << where << " is too narrow";
        EXPECT_GE(touched.Size().y, nineMillimetres) << where << " is too low";
    }
}

void MenusTest::ExpectReadable(const Display& display, const std::string& screen) {
    const PlaymatScreen shown{display.name, display.size, display.dpi};
    // An inch has 25.4 mm, so at 254 dpi the limit is 20 pixels.
    const float twoMillimetres = 2 / 25.4F * display.dpi;
    for (const auto& root : engine::Scenes::FindAllWithTag("FastFind")) {
        for (const auto& label : root->GetComponentsInChildren<engine::RichLabel>()) {
            engine::SceneObject& object = label->sceneObject();
            const float height = object.rectTransform().LocalRect().Size().y;
            const auto groups = object.GetComponentsInParent<engine::CanvasGroup>();
            // One fully transparent group among the parents is enough to hide the label, whatever
            // the others say.
            const bool hidden = std::ranges::any_of(groups, [](const auto& group) { return group->alpha <= 0; });
            const engine::Rect area = ScreenRectOf(object);
            // The rectangle made from the centre twice is a single point, so a label counts as on
            // the screen by its middle alone. Skipping heights of zero or less also protects the
            // division below.
            if (label->text.empty() || !label->IsActiveAndEnabled() || hidden || height <= 0 ||
                !shown.Holds(engine::Rect::FromMinMax(area.Center(), area.Center()))) {
                continue;
            }
            if (const auto mask = object.GetComponentInParent<engine::Mask>();
                mask && !ScreenRectOf(mask->sceneObject()).Contains(area.Center())) {
                continue;
            }
            // The ratio of screen height to local height turns the font size into pixels. A size
            // of 24 in a box 40 high that covers 60 pixels gives 24 * 60 / 40 = 36.
            EXPECT_GE(label->RenderedFontSize() * area.Size().y / height, twoMillimetres)
                << screen << ": " << object.Name() << " says \"" << label->text << "\" under 2 mm high";
        }
    }
}

// The event system is built as a separate object, and only the menu's root is returned.
engine::Ref<engine::SceneObject> MenusTest::BuildNewsMenu() {
    Build(R"({"use": "templates/event_system"})");
    return Build(engine::Files::ReadAll(SourceFolder() / "tests/support/menus/news_menu.json"));
}

std::string MenusTest::ConfigFor(const HttpServer& server) const {
    // The "{0}" stays in the config as a placeholder and is not filled in here.
    return "OstrelBytesURL = " + server.Url("/prod/game/v1/") + "\nOstrelBytesImageURL = " + server.Url("/img/{0}");
}

engine::Ref<menus::OstrelBytesProvider> MenusTest::AddProvider(bool requestOnStart) {
    auto provider = Add<menus::OstrelBytesProvider>();
    // Both fields are set before the provider starts in the next frame, so the start already sees
    // them.
    provider->client = "plon";
    provider->requestOnStart = requestOnStart;
    return provider;
}

std::string MenusTest::Answer(const std::vector<std::string>& tiles) {
    std::string list;
    for (const std::string& each : tiles) list += (list.empty() ? "" : ",") + each;
    return R"({"name":"OstrelBytesFound","value":{"tiles":[)" + list + "]}}";
}

std::string MenusTest::NewsTile(const std::string& id, const std::string& layout, int priority) {
    return tile(id, layout, priority, typeOf("news", id + "/"));
}

std::string MenusTest::AlertTile(const std::string& id, const std::string& stem, int priority) {
    // The stem travels as an extra field of the type, with the leading comma that `typeOf`
    // expects.
    return tile(id, "small", priority, typeOf("Alert", id + "/", R"(,"prefabName":")" + stem + R"(")"));
}

std::string MenusTest::TileOfKind(const std::string& id, const std::string& kind) {
    return tile(id, "small", 0, typeOf(kind, id + "/"));
}

std::string MenusTest::NewsTileWithPicture(const std::string& id, const std::string& picture) {
    // An empty prefix leaves the bare names "v.png", "h.png", "r.png" and "page.png", which the
    // loop then finds and replaces one by one.
    std::string type = typeOf("news", "");
    for (const char* shape : {"v.png", "h.png", "r.png", "page.png"}) {
        const std::string from = std::string(R"("en_US":")") + shape + "\"";
        // If the fragment were not found, `replace` would throw `std::out_of_range`, so a mismatch
        // with `typeOf` cannot pass silently.
        type.replace(type.find(from), from.size(), R"("en_US":")" + picture + "\"");
    }
    return tile(id, "small", 0, type);
}

std::string MenusTest::WithToken(std::string tile, const std::string& picture, const std::string& token) {
    const std::string from = R"({"token":"","bundle":{"en_US":")" + picture + "\"";
    // Only the first match changes. In a tile whose pictures all share one text, that is the
    // vertical main picture, and the others keep their empty token. A picture that the tile does
    // not have makes `replace` throw.
    tile.replace(tile.find(from), from.size(), R"({"token":")" + token + R"(","bundle":{"en_US":")" + picture + "\"");
    return tile;
}

std::string MenusTest::SmallPng() {
    return engine::Picture({2, 2}, {255, 0, 0, 255}).EncodePng();
}

std::vector<std::string> MenusTest::CachedFiles() const {
    std::vector<std::string> names;
    const auto folder = core::KVRApplication::persistentDataPath() / "Images";
    // The folder may not exist before the first picture is cached, and iterating over a missing
    // folder would throw.
    if (!std::filesystem::exists(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    // Directory iteration has no fixed order, so sorting lets a test compare the whole list.
    std::ranges::sort(names);
    return names;
}

}  // namespace kvr::testing
