/*
 * Opens the message dialogs as a player would, through buttons and the dialog stack, with a local
 * server handing out the broadcast. The handler gives two kinds of answer: the manifest names the
 * bundle and its version, and the zip holds the panel's template. OpenMenus builds the screen and
 * shows Lobby, and StepFor then gives fades time to end before the stack is checked. A test that
 * needs the panel waits for the bundle first, because the download runs beside the frames.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/broadcast/broadcast_content_provider.h"
#include "app/broadcast/bundled_motd.h"
#include "app/broadcast/bundled_template_loader.h"
#include "app/messages/motd_renderer.h"
#include "app/preferences/prefs.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/types/type_registry.h"
#include "support/app/app_test.h"
#include "support/engine/http_server.h"
#include "support/engine/zip.h"
#include "support/logged.h"

namespace kvr::app {
namespace {

using namespace engine;
using namespace ::testing;
using namespace kvr::testing;

// A type of its own, so that IsOpen, Goto and the JSON below can name the dialog the others are
// opened from.
struct Lobby : ui::DefaultDialogRenderer {};

class MotdDialogsTest : public AppTest {
public:
    void OpenMenus() {
        // Has to come before the Build that names Lobby in its JSON, or the component would be
        // unknown.
        Types::Register<Lobby>();
        Build(R"({"use": "templates/event_system"})");
        Build(R"({"use": "widgets/screen", "children": [
            {"tag": "FastFind", "Lobby": {"animator": "Buttons"}, "children": [{"name": "Buttons", "use": "widgets/fader",
             "BundledMOTDButton": {"newPip": "Pip"}, "children": [{"name": "Pip"}]}]},
            {"tag": "FastFind", "BundledMOTDRenderer": {}},
            {"tag": "FastFind", "children": [{"name": "Note", "use": "widgets/fader", "Label": {}}, {"name": "Never", "Toggle": {}}],
             "Image": {}, "MOTDRenderer": {"animator": "Note", "messageLabel": "Note", "background": ".", "dontShowAgain": "Never"}},
            {"use": "templates/ui/click_shield"}]})");
        Start(Scenes::FindComponent<Lobby>()->Show());
        StepFor(1);
    }

    /// Waits in frames that take no engine time, since the download runs on another thread: frames that did could
    /// outrun the request's time limit on a busy machine, and the launch would go on without the bundle.
    [[nodiscard]] bool WaitForTheBundle() {
        return WaitFor([] {
            const auto provider = core::Finder::TryFind<BroadcastContentProvider>();
            return provider && provider->BroadcastedAssets();
        });
    }
};

TEST_F(MotdDialogsTest, TheButtonOpensTheBroadcastPanelAndItsMarkerGoesForGood) {
    const HttpServer server([](const ReceivedRequest& request) -> HttpAnswer {
        if (request.target == "/news.zip")
            return {.body = Zip({{"motdpromotionpanel.json", R"({"use": "widgets/fader", "MOTDPanel": {}})"}})};
        // Any path but the zip's gets the manifest, whose 32-character hash is the version of the
        // news bundle.
        return {.body = Zip({{"assetbundlemanifest.json", R"({"type": "BundleManifest", "hashes": {"news": ")" +
                                                              std::string(32, 'a') + R"("}})"}})};
    });
    // The second round starts the app again with the same version on offer. What was seen in the
    // first round is remembered across the restart, so the marker is gone before the button is
    // pressed.
    for (const bool isNew : {true, false}) {
        Restart();
        Launch("AnalyticsEnabled = False\nBroadcastingVersionURL = " + server.Url("/manifest") +
               "\nBroadcastingAssetURL = " + server.Url("/news.zip"));
        ASSERT_TRUE(WaitForTheBundle());
        OpenMenus();
        EXPECT_EQ(Scenes::Find("Pip") != nullptr, isNew);
        // Going back destroys the panel, so the second visit has to make a new one and must end up
        // with exactly one.
        for (int visit = 0; visit < 2; ++visit) {
            Scenes::FindComponent<BundledMOTDButton>()->OpenMOTD();
            StepFor(1);
            EXPECT_EQ(Scenes::FindComponents<MOTDPanel>().size(), 1U);
            EXPECT_TRUE(ui::DialogRenderer::IsOpen<BundledMOTDRenderer>());
            ui::DialogRenderer::Top()->GoBack();
            StepFor(1);
            EXPECT_FALSE(Scenes::FindComponent<MOTDPanel>());
            EXPECT_TRUE(ui::DialogRenderer::IsOpen<Lobby>());
            EXPECT_FALSE(Scenes::Find("Pip")) << "seen now";
        }
    }

    // Going on to another dialog hides this one without its copy going; coming back leaves one copy.
    Scenes::FindComponent<BundledMOTDButton>()->OpenMOTD();
    StepFor(1);
    Scenes::FindComponent<BundledMOTDRenderer>()->Goto<Lobby>();
    StepFor(1);
    Scenes::FindComponent<BundledMOTDButton>()->OpenMOTD();
    StepFor(1);
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<BundledMOTDRenderer>());
    EXPECT_EQ(Scenes::FindComponents<MOTDPanel>().size(), 1U);
}

TEST_F(MotdDialogsTest, APanelAskedForBeforeItsBundleHasArrivedLoadsOnceItHas) {
    // Read by the server's thread, hence atomic, and declared before the server so that it is
    // still there while the handler runs.
    std::atomic<bool> held = true;
    const HttpServer server([&](const ReceivedRequest& request) -> HttpAnswer {
        while (held) std::this_thread::yield();
        if (request.target == "/news.zip")
            return {.body = Zip({{"motdpromotionpanel.json", R"({"use": "widgets/fader", "MOTDPanel": {}})"}})};
        return {.body = Zip({{"assetbundlemanifest.json", R"({"type": "BundleManifest", "hashes": {"news": ")" +
                                                              std::string(32, 'a') + R"("}})"}})};
    });
    BeginLaunch("AnalyticsEnabled = False\nBroadcastingVersionURL = " + server.Url("/manifest") +
                "\nBroadcastingAssetURL = " + server.Url("/news.zip"));
    // Once a request has come in, the launch is held at its download, so the bundle cannot be
    // there yet when Configure is first called.
    ASSERT_TRUE(WaitFor([&] { return !server.Requests().empty(); }));
    const auto dialog = Build(R"({"BundledMOTDRenderer": {}})")->GetComponent<BundledMOTDRenderer>();
    // The launch is still under way and may change scenes; the dialog has to survive that for the
    // second Configure.
    dialog->sceneObject().KeepAcrossScenes();
    EXPECT_FALSE(dialog->Configure("MOTDPromotionPanel"));
    EXPECT_EQ(Logged::Take("MOTDPromotionPanel"), 1);

    held = false;
    ASSERT_TRUE(WaitForTheBundle());
    // The earlier failure must not stick: the same call now finds the template.
    EXPECT_TRUE(dialog->Configure("MOTDPromotionPanel"));
    EXPECT_TRUE(WaitFor([&] { return HasLaunched(); }));
}

TEST_F(MotdDialogsTest, WithoutAPanelTheDialogShowsEmptyAndTheMissingTemplateIsLogged) {
    Launch();
    Prefs::Get().CachedMOTDVersion.Set(std::string(32, 'a'));
    OpenMenus();
    EXPECT_FALSE(Scenes::Find("Pip")) << "without a broadcast nothing is new";
    // The dialog's own frame, as the shipped one has.
    const auto frame = Build(R"({"use": "widgets/fader"})");
    frame->transform().SetParent(Scenes::FindComponent<BundledMOTDRenderer>()->transform());
    // OpenMenus builds this dialog without an animator, so one is given to it before the button
    // opens it.
    Scenes::FindComponent<BundledMOTDRenderer>()->animator = frame->GetComponent<Animator>();
    Scenes::FindComponent<BundledMOTDButton>()->OpenMOTD();
    StepFor(1);
    EXPECT_EQ(Logged::Take("MOTDPromotionPanel"), 1);
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<BundledMOTDRenderer>());
    EXPECT_FALSE(ui::DialogRenderer::IsOpen<Lobby>());
}

TEST_F(MotdDialogsTest, WithNoDialogOpenTheCommandShowsTheDialogItself) {
    Launch();
    Build(R"({"use": "templates/event_system"})");
    Build(R"({"use": "widgets/screen", "children": [{"tag": "FastFind", "BundledMOTDRenderer": {"animator": "Frame"},
              "children": [{"name": "Frame", "use": "widgets/fader"}]}, {"use": "templates/ui/click_shield"}]})");
    // Without a Lobby the stack is empty, so the command has no dialog to go on from and must show
    // its own.
    ASSERT_FALSE(ui::DialogRenderer::Top());
    EXPECT_TRUE(RunToEnd(std::make_shared<ShowBundledMOTD>("MOTDPromotionPanel")));
    StepFor(1);
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<BundledMOTDRenderer>());
    EXPECT_EQ(Logged::Take("MOTDPromotionPanel"), 1) << "the bundle holds no such panel";
}

TEST_F(MotdDialogsTest, OnlyAMessageThatIsNotUrgentCanBeDismissedForGood) {
    Launch();
    OpenMenus();
    Scenes::FindComponent<Toggle>()->SetIsOn(true);
    // The urgent message goes first, while the preference still has its initial 0. In the other
    // order a stored 77 would be left over, and the urgent case could not show that nothing was
    // written.
    for (const auto& [urgency, stored] : {std::pair{"severe", "0"}, {"", "77"}}) {
        const auto dialog = Scenes::FindComponent<MOTDRenderer>()->Configure({{{"en_US", "Hi"}}, urgency, 77});
        dialog->Ok();
        StepFor(1);
        EXPECT_EQ(Prefs::Get().DismissedMOTD.Get(), stored);
    }
}

}  // namespace
}  // namespace kvr::app
