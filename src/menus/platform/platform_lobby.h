#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/controls/dropdown.h"
#include "menus/lobby/ranked_game_select.h"
#include "menus/platform/game_configuration.h"
#include "menus/setup/game_setup_dialogs.h"

namespace kvr::menus {

/// The game choosers' indexes and the clients they stand for.
std::map<int, std::string> OwnedClientMap();

/// The platform's find-game screen: the live lobby with the open games of every client.
class PlaydenRankedGameSelect : public RankedGameSelect {
public:
    static void Describe(engine::Type<PlaydenRankedGameSelect>& type);

    void HandleGetLobbyGames() override;
    void Event_OnGameChanged(int /*index*/) {}

    std::map<int, std::string> ownedClientMap = OwnedClientMap();
};

/// The platform's create-game menu: the lobby's create dialog, its buttons and options set by the chosen game's
/// configuration.
class PlaydenCreateGameMenu : public ConfigureGameDialog {
public:
    static void Describe(engine::Type<PlaydenCreateGameMenu>& type);

    engine::Routine Show() override;
    void Event_OnGameChanged(int index);
    /// The configuration of the game at the chooser's index, through the configuration provider; none for an index
    /// that names no client.
    engine::Ref<GameConfiguration> getConfigFromIndex(int index) const;
    /// Without a configuration the set-up keeps what it shows.
    void updateMatchSetup();
    /// The chosen game, and its configuration's options, on their own maps.
    void addMatchMetadataAndOptions(online::CreateLobbyGame& request) override;
    const engine::Ref<GameConfiguration>& CurrentConfig() const { return currentConfig; }

    engine::Ref<engine::DropdownBase> gameDropdown;
    engine::Ref<engine::Transform> toggleContainer;
    engine::Ref<engine::Transform> customChoiceContainer;
    engine::Ref<MatchConfigToggleRenderer> toggleTemplate;
    engine::Ref<MatchConfigStringChoiceRenderer> stringCustomChoiceTemplate;
    std::map<int, std::string> ownedClientMap = OwnedClientMap();

private:
    engine::Ref<GameConfiguration> currentConfig;
};

}  // namespace kvr::menus
