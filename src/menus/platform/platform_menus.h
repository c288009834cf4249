#pragma once

#include <string>

#include "engine/scene/transform.h"
#include "menus/main/game_select_menu.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::menus {

/// The platform product's landing menu.
class PlaydenLandingSelectMenu : public GameSelectMenu {
public:
    static constexpr const char* VitralAddress = "vitral://launched=plon";

    static void Describe(engine::Type<PlaydenLandingSelectMenu>& type);

    /// To the lobby scene, whose home menu then shows.
    void Event_GoToLobby();
    /// To the companions scene, which shows its own menu.
    void Event_GoToCompanions();
    /// Over this menu, which stays.
    void Event_OpenExploreGames();
    /// Starts the maker's other product, where it is installed.
    void Event_LaunchVitral();
};

/// The platform product's lobby menu.
class PlaydenLobbySelectMenu : public GameSelectMenu {
public:
    static void Describe(engine::Type<PlaydenLobbySelectMenu>& type);

    /// To the landing scene, whose home menu then shows.
    void Event_ReturnToLanding();
    void Event_GoToChat();
    /// The live lobby, with the games of every client.
    void Event_OpenFindGame();
};

/// The platform product's companions scene: the companion apps for games played on a table, each opened in its own
/// scene, and the way back to the landing. Entered by a plain scene change, it shows itself when the scene starts.
class PlaydenCompanionsMenu : public ui::DefaultDialogRenderer {
public:
    static void Describe(engine::Type<PlaydenCompanionsMenu>& type);

    void OnStart() override;
    /// Changes to the companion's scene, forced.
    void Event_OpenCompanion(const std::string& scene);
    /// To the landing scene, whose home menu then shows.
    void Event_ReturnToLanding();
};

/// The games that the platform hosts.
class PlaydenExploreGamesMenu final : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<PlaydenExploreGamesMenu>& type);

    engine::Ref<engine::Transform> gameContainer;
};

/// The platform's chat, shown as a dialog of its own.
class PlaydenChatView : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<PlaydenChatView>& type);
};

/// One of the platform's games.
struct PlaydenCatalogItem {
    explicit PlaydenCatalogItem(std::string name) : Name(std::move(name)) {}

    std::string Name;
};

/// A game of the explore list; what it shows is left to the scene.
class GameListItemRenderer : public engine::Component {
public:
    static void Describe(engine::Type<GameListItemRenderer>& type);

    void Init(const PlaydenCatalogItem& /*item*/) {}
};

/// The way between the framework's menus and the product's landing scene, in both directions.
class PlaydenGateway : public engine::Component {
public:
    static void Describe(engine::Type<PlaydenGateway>& type);

    void Event_GoToLanding();
    void Event_ReturnToMenus();
};

/// Changes to a scene of the product, forced, and then shows that scene's home menu.
engine::Routine ChangeToHomeOf(std::string scene);
/// Shows a dialog as a command of its own, without leaving the caller.
void ShowWithoutJump(const engine::Ref<ui::DialogRenderer>& dialog);

}  // namespace kvr::menus
