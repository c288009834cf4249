#include "menus/platform/platform_lobby.h"

#include <cstdlib>
#include <optional>

#include "core/services/finder.h"
#include "engine/scene/instantiate.h"

namespace kvr::menus {

using namespace engine;

std::map<int, std::string> OwnedClientMap() {
    return {{0, "Fensk"}, {1, "Dravik"}, {2, "Pemmet"}, {3, "Vandle"}};
}

void PlaydenRankedGameSelect::Describe(Type<PlaydenRankedGameSelect>& type) {
    type.Base<RankedGameSelect>().Operation("Event_OnGameChanged", &PlaydenRankedGameSelect::Event_OnGameChanged);
}

void PlaydenRankedGameSelect::HandleGetLobbyGames() {
    if (const auto& live = Socket()) live->Write(std::make_shared<online::GetAllLobbyGames>());
}

void PlaydenCreateGameMenu::Describe(Type<PlaydenCreateGameMenu>& type) {
    type.Base<ConfigureGameDialog>()
        .Field("gameDropdown", &PlaydenCreateGameMenu::gameDropdown)
        .Field("toggleContainer", &PlaydenCreateGameMenu::toggleContainer)
        .Field("customChoiceContainer", &PlaydenCreateGameMenu::customChoiceContainer)
        .Field("toggleTemplate", &PlaydenCreateGameMenu::toggleTemplate)
        .Field("stringCustomChoiceTemplate", &PlaydenCreateGameMenu::stringCustomChoiceTemplate)
        .Operation("Event_OnGameChanged", &PlaydenCreateGameMenu::Event_OnGameChanged);
}

Routine PlaydenCreateGameMenu::Show() {
    co_yield ConfigureGameDialog::Show();
    currentConfig = nullptr;
}

Ref<GameConfiguration> PlaydenCreateGameMenu::getConfigFromIndex(int index) const {
    const auto client = ownedClientMap.find(index);
    if (client == ownedClientMap.end()) return nullptr;
    const auto provider = core::Finder::TryFind<GameConfigurationProvider>();
    return provider ? provider->Get(client->second) : nullptr;
}

void PlaydenCreateGameMenu::Event_OnGameChanged(int index) {
    currentConfig = nullptr;
    currentConfig = getConfigFromIndex(index);
    updateMatchSetup();
}

namespace {

/// The shown choice nearest the chosen one, the smaller of two as near; the chosen one while it shows.
int nearestShown(int chosen, std::initializer_list<std::pair<int, bool>> choices) {
    std::optional<int> nearest;
    for (const auto& [value, shown] : choices) {
        if (shown && (!nearest || std::abs(value - chosen) < std::abs(*nearest - chosen))) nearest = value;
    }
    return nearest.value_or(chosen);
}

/// Every option shown, but not the template when it lies there too.
void clearOptions(const Ref<Transform>& container, const SceneObject* keep) {
    if (!container) return;
    for (const Ref<Transform>& child : container->Children()) {
        if (child && &child->sceneObject() != keep) Destroy(Ref<SceneObject>(&child->sceneObject()));
    }
}

}  // namespace

void PlaydenCreateGameMenu::updateMatchSetup() {
    if (!currentConfig) return;
    GameConfiguration& config = *currentConfig;
    const auto show = [](const Ref<Button>& button, bool visible) {
        if (button) button->sceneObject().SetActive(visible);
    };
    show(FourPlayersButton, config.MaxHumanPlayers() > 3);
    show(ThreePlayersButton, config.MaxHumanPlayers() > 2);
    show(TwoPlayersButton, true);
    show(TwoAIPlayersButton, config.MaxAIPlayers() > 1);
    show(OneAIPlayersButton, config.MaxAIPlayers() > 0);
    show(ZeroAIPlayersButton, true);
    // A count whose button is hidden is not one the player can see chosen: the nearest shown one takes its place. Only
    // the higher counts are ever hidden, so the seats stay within four.
    numberOfPlayers = nearestShown(numberOfPlayers,
                                   {{2, true}, {3, config.MaxHumanPlayers() > 2}, {4, config.MaxHumanPlayers() > 3}});
    numberOfAIPlayers =
        nearestShown(numberOfAIPlayers, {{0, true}, {1, config.MaxAIPlayers() > 0}, {2, config.MaxAIPlayers() > 1}});
    SetButtonsForSelectedNumberOfPlayers();
    clearOptions(toggleContainer, toggleTemplate ? &toggleTemplate->sceneObject() : nullptr);
    clearOptions(customChoiceContainer,
                 stringCustomChoiceTemplate ? &stringCustomChoiceTemplate->sceneObject() : nullptr);
    if (password) password->sceneObject().SetActive(config.AllowPasswordGame());
    show(CasualButton, config.IsGameModeAllowed(GameMode::Casual));
    show(LiveButton, config.IsGameModeAllowed(GameMode::Live));
    // A game without options of a kind leaves no empty room for them on the form. Shown before the options are put in,
    // as a view that comes to show later would say its template's words again.
    if (toggleContainer) toggleContainer->sceneObject().SetActive(!config.Toggles().empty());
    if (customChoiceContainer) customChoiceContainer->sceneObject().SetActive(!config.StringCustomChoices().empty());
    for (ToggleConfigValue& option : config.Toggles()) {
        if (!toggleTemplate || !toggleContainer) break;
        const auto view = Instantiate(toggleTemplate, toggleContainer);
        view->sceneObject().SetActive(true);
        view->Render(option);
    }
    for (StringCustomChoiceConfigValue& option : config.StringCustomChoices()) {
        if (!stringCustomChoiceTemplate || !customChoiceContainer) break;
        const auto view = Instantiate(stringCustomChoiceTemplate, customChoiceContainer);
        view->sceneObject().SetActive(true);
        view->Render(option);
    }
}

void PlaydenCreateGameMenu::addMatchMetadataAndOptions(online::CreateLobbyGame& request) {
    // The lobby hosts the games of every client: the request names the one the chooser shows.
    if (gameDropdown) {
        if (const auto client = ownedClientMap.find(gameDropdown->Value()); client != ownedClientMap.end()) {
            request.game = client->second;
        }
    }
    if (!currentConfig) return;
    for (IMatchConfigValue* option : currentConfig->AllOptions()) option->AddToMatch(request);
}

}  // namespace kvr::menus
