/*
 * Fills in the start-up steps of GameInit for this product, from frame rate and version to the
 * first scene. The scenes are named for the device first, then the splash is loaded under such a
 * name, and then the companion's scene follows. The modal initializer works apart from this, one
 * frame after its own start.
 */
#include "companion/startup/playden_init.h"

#include "app/preferences/prefs.h"
#include "app/scenes/change_scene.h"
#include "app/scenes/playden_scenes.h"
#include "app/services/appirater_handler.h"
#include "companion/startup/playden_attributes.h"
#include "companion/startup/playden_prefs.h"
#include "core/localization/l.h"
#include "core/platform/client_version.h"
#include "core/services/finder.h"
#include "core/text/format.h"
#include "engine/assets/scenes.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::companion {

using namespace engine;

int PlaydenInit::getPreferredTargetFrameRate() const {
    const RuntimePlatform platform = Application::Platform();
    const bool isPhone = platform == RuntimePlatform::IPhone || platform == RuntimePlatform::Android;
    // An iPhone or Android platform gets a target of 30, whatever the screen size; any other keeps
    // the base class's rate.
    return isPhone ? 30 : GameInit::getPreferredTargetFrameRate();
}

void PlaydenInit::initClientVersion() {
    core::ClientVersion::SetVersion("1.0.3.81");
    client = "plon";
}

void PlaydenInit::initDeepLinking() {
    Application::DeepLinkActivated().Add(this, &PlaydenInit::Instance_LinkActivated);
}

void PlaydenInit::initAttributes() {
    data::AttributeDefinitions::Initialize(PlaydenAttributes::Definitions());
}

void PlaydenInit::configureSharedPrefs() {
    PlaydenPrefs::Init();
}

Routine PlaydenInit::firstSceneCommand() {
    // Runs at the call itself, because this method returns a routine without being a coroutine.
    // The splash name is therefore set before continueToMenus reads it.
    initPlatformScenes();
    return continueToMenus();
}

// The link is written to the log and has no other effect here.
void PlaydenInit::Instance_LinkActivated(const std::string& link) {
    Log::Info(core::Format("Instance_LinkActivated {0}", link));
}

void PlaydenInit::tryShowAppirater() {
    using core::L::LT;
    // The texts are in place before the event count is reported.
    app::AppiraterHandler::SetupAppiraterText({LT("appirater.header"), LT("appirater.body"), LT("appirater.ratebutton"),
                                               LT("appirater.remindbutton"), LT("appirater.rejectbutton")});
    app::AppiraterHandler::UpdateSignificantEventCount(app::Prefs::Get().SignificantEventCount);
}

void PlaydenInit::initPlatformScenes() {
    app::PlaydenScenes::Get().NameForDevice();
}

Routine PlaydenInit::continueToMenus() {
    // Additive loading leaves the running scene loaded beside the splash.
    Scenes::Load(app::PlaydenScenes::Get().Splash, LoadSceneMode::Additive);
    // The same name as NectraCompanionsSection::SceneName returns, so a renamed scene has to be
    // changed in both places.
    co_yield std::make_shared<app::ChangeScene>("Nectra");
}

Routine PlaydenInit::showLandingMenu() {
    co_yield core::Finder::FindOrThrow<ui::DefaultDialogRenderer>()->Show();
}

void PlaydenModalInitializer::Describe(Type<PlaydenModalInitializer>& type) {
    type.Base<Component>().Field("instantiators", &PlaydenModalInitializer::instantiators);
}

Routine PlaydenModalInitializer::instantiateNextFrame() {
    co_yield nullptr;
    // They run in list order within one frame, and each entry must be bound.
    for (const auto& instantiator : instantiators) instantiator->Instantiate();
}

}  // namespace kvr::companion
