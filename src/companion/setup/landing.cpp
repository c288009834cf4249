/*
 * Runs the companion's front page. Its handlers start or resume a game or hand over to other
 * screens, while OnStart launches separate routines that query the web app button's status, show
 * the platform's offer and read the decks. These wait by yielding, so the page can be used
 * meanwhile. The button's visibility is kept in a preference, which bridges the time until the
 * next answer arrives.
 */
#include "companion/setup/landing.h"

#include <fmt/core.h>

#include "app/broadcast/broadcast_content_provider.h"
#include "app/preferences/prefs.h"
#include "companion/deck/ordane_deck.h"
#include "companion/game/game_screens.h"
#include "companion/game/nectra_data_controller.h"
#include "companion/prompts/platform_offer.h"
#include "companion/setup/setup_prompts.h"
#include "companion/shell/screen_controller.h"
#include "companion/startup/playden_prefs.h"
#include "core/services/finder.h"
#include "core/text/strings.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/drawing/rendering.h"
#include "net/http/web_request_command.h"
#include "net/json/json.h"

namespace kvr::companion {

using namespace engine;
using std::make_shared;
namespace Finder = core::Finder;

namespace {

/// The platform's web app, and its page for the QA environment.
constexpr const char* webAppAddress = "https://play.playden.invalid/";
constexpr const char* webAppQAAddress = "https://play.playden.invalid/qa/index.html";

ScreenController& screen() {
    return *Finder::FindOrThrow<ScreenController>();
}

std::string environment() {
    return app::Prefs::Get().Environment.Get().value_or("");
}

const char* textOf(bool flag) {
    return flag ? "True" : "False";
}

}  // namespace

void NectraLandingBehavior::Describe(Type<NectraLandingBehavior>& type) {
    using B = NectraLandingBehavior;
    type.Base<PromptBehaviour>()
        .Field("PLONButton", &B::PLONButton)
        .Field("plonUpsellTemplateName", &B::plonUpsellTemplateName)
        .Field("resumeGame", &B::resumeGame)
        .Operation("Event_StartGame", &B::Event_StartGame)
        .Operation("Event_ResumeGame", &B::Event_ResumeGame)
        .Operation("Event_Settings", &B::Event_Settings)
        .Operation("Event_About", &B::Event_About)
        .Operation("Event_BackToPlayDen", &B::Event_BackToPlayDen)
        .Operation("Event_AttemptReturnToPLON", &B::Event_AttemptReturnToPLON)
        .Operation("Event_ReturnToPLON", &B::Event_ReturnToPLON)
        .Operation("Event_LandingOpen", &B::Event_LandingOpen);
}

void NectraLandingBehavior::OnStart() {
    if (PLONButton) {
        // The remembered visibility applies at once, and the answer to the request may then change
        // it. If the request fails, this state stays.
        PLONButton->sceneObject().SetActive(PlaydenPrefs::Get().PLONButtonVisible.Get());
        StartRoutine(CheckPLONButtonEnabled());
    }
    StartRoutine(showUpsell());
    StartRoutine(readDecksOnceShown());
    // The object is only ever switched on here, so it has to start inactive to stay hidden when
    // there is no game to resume.
    if (resumeGame && Prompt().PromptResumeGame) resumeGame->SetActive(true);
}

void NectraLandingBehavior::Event_StartGame(int humanPlayers) {
    // Once the prompt is resolved, a further press must not begin the setup anew.
    if (Prompt().Resolved()) return;
    // Comes before the next prompt is shown, because the setup views read their seats and
    // difficulty from the data controller.
    Finder::FindOrThrow<NectraDataController>()->BeginSetup(humanPlayers);
    // One player goes straight to choosing a leader; with more, the question of who starts comes
    // first.
    if (humanPlayers == 1) return ShowPrompt(make_shared<NectraChooseLeaderPrompt>(humanPlayers));
    ShowPrompt(make_shared<NectraFirstPlayerPrompt>(humanPlayers));
}

void NectraLandingBehavior::Event_ResumeGame() {
    // Whether a game is in progress is asked at the moment of the press, since PromptResumeGame
    // was fixed when the prompt was made.
    if (Prompt().Resolved() || !Finder::FindOrThrow<NectraDataController>()->HasGameInProgress()) return;
    Prompt().Dismiss();
    Finder::FindOrThrow<GameScreens>()->ResumeGame();
}

void NectraLandingBehavior::Event_Settings() {
    screen().OpenSettings();
}

void NectraLandingBehavior::Event_About() {
    screen().OpenAbout();
}

void NectraLandingBehavior::Event_BackToPlayDen() {
    screen().GotoToPlayDen();
}

void NectraLandingBehavior::Event_LandingOpen() {
    screen().GameReady();
}

void NectraLandingBehavior::Event_AttemptReturnToPLON() {
    // Holds a call from elsewhere to the conditions of a real press: the button must exist, be
    // active and be interactable. Event_ReturnToPLON tests none of this itself.
    if (PLONButton && PLONButton->IsActiveAndEnabled() && PLONButton->Interactable()) Event_ReturnToPLON();
}

void NectraLandingBehavior::Event_ReturnToPLON() {
    // Only the exact spelling "QA" selects the QA page, whereas CheckPLONButtonEnabled puts the
    // same name in lower case for its path.
    const std::string address = environment() == "QA" ? webAppQAAddress : webAppAddress;
    Log::Info("Opening PLON URL: " + address);
    Application::OpenAddress(address);
}

Routine NectraLandingBehavior::CheckPLONButtonEnabled() {
    // The parts are joined without a separator, so the base address has to end in its own slash.
    // For the environment "QA" the path added is "qa/plon.json".
    const std::string address =
        PlaydenPrefs::Get().SwitchboardURL().Get().value_or("") + core::Strings::ToLower(environment()) + "/plon.json";
    Log::Info("CheckPLONButtonEnabled url: " + address);
    const auto request = make_shared<net::KvrWebRequestCommand>(address, "GET");
    // The routine resumes once the command is done, so the response must not be read before this
    // line.
    co_yield request;
    if (request->Response().Success()) {
        applyStatus(request->Response().Text().value_or(""));
    } else {
        Log::Info("Did not get a successful error code back from plon enabled status: " + request->Status().ToString());
    }
}

void NectraLandingBehavior::applyStatus(const std::string& body) {
    Log::Info("got response: " + body);
    const Value status = net::JSON::TryDeserialize<Value>(body).value_or(Value());
    const bool* enabled = status["enabled"].TryAs<bool>();
    // Null means that the reply holds no boolean under "enabled", as when it could not be parsed.
    // Then neither the preference nor the button changes.
    if (!enabled) return;
    auto& visible = PlaydenPrefs::Get().PLONButtonVisible;
    // Logged before the preference is set, so that the line shows the new value beside the old
    // one.
    Log::Info(fmt::format("enabled: {}, PLONButtonVisible: {}", textOf(*enabled), textOf(visible.Get())));
    visible.Set(*enabled);
    // The button is not tested for null here, because OnStart sends the request only when there is
    // one.
    PLONButton->sceneObject().SetActive(*enabled);
}

// Reading the decks takes longer than a frame has to spare, and the landing shows none of their cards: they are read
// in the frame after the one that first shows it. Whatever needs them sooner reads them itself.
Routine NectraLandingBehavior::readDecksOnceShown() {
    // The wait has three parts: the end of this frame, then further frames for as long as
    // rendering lags, and last the start of a new frame. Without the middle part, the reading
    // could begin before the landing is on the screen.
    co_yield EndOfFrame;
    while (Rendering::IsBehind()) co_yield EndOfFrame;
    co_yield NextFrame;
    Finder::FindOrThrow<OrdaneDeck>()->ReadDecks();
}

Routine NectraLandingBehavior::showUpsell() {
    // The offer is optional, so a missing provider ends the routine quietly, where FindOrThrow
    // would throw. A provider that is still starting up is asked again each frame.
    const auto provider = Finder::TryFind<app::BroadcastContentProvider>();
    if (!provider) co_return;
    while (!provider->Initialized()) co_yield NextFrame;
    const auto bundle = provider->BroadcastedAssets();
    const auto panel = provider->LoadTemplate(plonUpsellTemplateName);
    if (panel) {
        // The popup scope is named here, while the setup prompts in Event_StartGame go to the
        // default one.
        ShowPrompt(make_shared<NectraPlaydenUpsellPrompt>(panel), screen().popupScope);
    } else {
        Log::Error("Unable to load Popup.", this);
    }
}

}  // namespace kvr::companion
