/*
 * Turns button events of the platform's menus into scene changes and dialogs, each handed to the
 * command runner. Two paths exist: ChangeToHomeOf changes the scene and then shows the dialog
 * found there, while ShowWithoutJump opens a dialog in the current scene. Scene names come from
 * PlaydenScenes when an event fires, so they have to be set before the first jump; the gateway
 * sees to that itself.
 */
#include "menus/platform/platform_menus.h"

#include "app/scenes/change_scene.h"
#include "app/scenes/playden_scenes.h"
#include "app/scenes/scene_names.h"
#include "commands/runners/command_util.h"
#include "core/services/finder.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "menus/lobby/ranked_game_select.h"

namespace kvr::menus {

using namespace engine;

// The name is taken by value so that the routine's own frame holds it, however late the body runs.
Routine ChangeToHomeOf(std::string scene) {
    // The dialog is looked up only after this step has finished; an earlier lookup would find the
    // old scene's dialog. A scene without a DefaultDialogRenderer makes the lookup throw.
    co_yield std::make_shared<app::ChangeScene>(std::move(scene), true);
    // The new scene's home menu, once it is there.
    co_yield core::Finder::FindOrThrow<ui::DefaultDialogRenderer>()->Show();
}

// The dialog is dereferenced at once, so it must not be null; the callers here get theirs from
// FindOrThrow.
void ShowWithoutJump(const Ref<ui::DialogRenderer>& dialog) {
    commands::CommandUtil::Execute(dialog->Show());
}

// The operation names are plain strings that the compiler does not tie to the methods, so renaming
// a method leaves its string as it was.
void PlaydenLandingSelectMenu::Describe(Type<PlaydenLandingSelectMenu>& type) {
    type.Base<GameSelectMenu>()
        .Operation("Event_GoToLobby", &PlaydenLandingSelectMenu::Event_GoToLobby)
        .Operation("Event_GoToCompanions", &PlaydenLandingSelectMenu::Event_GoToCompanions)
        .Operation("Event_OpenExploreGames", &PlaydenLandingSelectMenu::Event_OpenExploreGames)
        .Operation("Event_LaunchVitral", &PlaydenLandingSelectMenu::Event_LaunchVitral);
}

void PlaydenLandingSelectMenu::Event_GoToLobby() {
    commands::CommandUtil::Execute(ChangeToHomeOf(app::PlaydenScenes::Get().Lobby));
}

// Uses the plain scene change because PlaydenCompanionsMenu shows itself in OnStart; going through
// ChangeToHomeOf could ask for a second show.
void PlaydenLandingSelectMenu::Event_GoToCompanions() {
    commands::CommandUtil::Execute(std::make_shared<app::ChangeScene>(app::PlaydenScenes::Get().Companions, true));
}

void PlaydenLandingSelectMenu::Event_OpenExploreGames() {
    ShowWithoutJump(core::Finder::FindOrThrow<PlaydenExploreGamesMenu>());
}

void PlaydenLandingSelectMenu::Event_LaunchVitral() {
    Log::Info("Event_LanchVitral");
    Application::OpenAddress(VitralAddress);
}

void PlaydenLobbySelectMenu::Describe(Type<PlaydenLobbySelectMenu>& type) {
    type.Base<GameSelectMenu>()
        .Operation("Event_ReturnToLanding", &PlaydenLobbySelectMenu::Event_ReturnToLanding)
        .Operation("Event_GoToChat", &PlaydenLobbySelectMenu::Event_GoToChat)
        .Operation("Event_OpenFindGame", &PlaydenLobbySelectMenu::Event_OpenFindGame);
}

void PlaydenLobbySelectMenu::Event_ReturnToLanding() {
    commands::CommandUtil::Execute(ChangeToHomeOf(app::PlaydenScenes::Get().Landing));
}

void PlaydenLobbySelectMenu::Event_GoToChat() {
    ShowWithoutJump(core::Finder::FindOrThrow<PlaydenChatView>());
}

void PlaydenLobbySelectMenu::Event_OpenFindGame() {
    ShowWithoutJump(core::Finder::FindOrThrow<RankedGameSelect>());
}

void PlaydenCompanionsMenu::Describe(Type<PlaydenCompanionsMenu>& type) {
    type.Base<ui::DefaultDialogRenderer>()
        .Operation("Event_OpenCompanion", &PlaydenCompanionsMenu::Event_OpenCompanion)
        .Operation("Event_ReturnToLanding", &PlaydenCompanionsMenu::Event_ReturnToLanding);
}

void PlaydenCompanionsMenu::OnStart() {
    StartRoutine(Show());
}

// The scene name arrives with the event, so one operation serves different companions.
void PlaydenCompanionsMenu::Event_OpenCompanion(const std::string& scene) {
    commands::CommandUtil::Execute(std::make_shared<app::ChangeScene>(scene, true));
}

void PlaydenCompanionsMenu::Event_ReturnToLanding() {
    commands::CommandUtil::Execute(ChangeToHomeOf(app::PlaydenScenes::Get().Landing));
}

void PlaydenGateway::Describe(Type<PlaydenGateway>& type) {
    type.Base<Component>()
        .Operation("Event_GoToLanding", &PlaydenGateway::Event_GoToLanding)
        .Operation("Event_ReturnToMenus", &PlaydenGateway::Event_ReturnToMenus);
}

void PlaydenGateway::Event_GoToLanding() {
    // Reached from the framework's menus, the product's own start-up may not have named its scenes.
    app::PlaydenScenes::Get().NameForDevice();
    // Landing is read here, after the naming; a copy taken before that call could hold an outdated
    // name.
    commands::CommandUtil::Execute(ChangeToHomeOf(app::PlaydenScenes::Get().Landing));
}

void PlaydenGateway::Event_ReturnToMenus() {
    commands::CommandUtil::Execute(ChangeToHomeOf(app::SceneNames::Menus));
}

void PlaydenExploreGamesMenu::Describe(Type<PlaydenExploreGamesMenu>& type) {
    type.Base<ui::DialogRenderer>().Field("gameContainer", &PlaydenExploreGamesMenu::gameContainer);
}

void PlaydenChatView::Describe(Type<PlaydenChatView>& type) {
    type.Base<ui::DialogRenderer>();
}

void GameListItemRenderer::Describe(Type<GameListItemRenderer>& type) {
    type.Base<Component>();
}

}  // namespace kvr::menus
