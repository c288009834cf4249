/*
 * Holds the match options that a game's configuration offers, draws them as switches or rows of
 * buttons, and writes them into a lobby request. The renderers bind their controls to option
 * objects inside the configuration asset, so a press changes that object and AddToMatch later
 * reads the value from there. The provider indexes the configurations by client code when it is
 * created, and Get answers from that index.
 */
#include "menus/platform/game_configuration.h"

#include <algorithm>

#include "core/localization/l.h"
#include "engine/canvas/graphics/text_graphic.h"
#include "engine/scene/instantiate.h"

namespace kvr::menus {

using namespace engine;

void IMatchConfigValue::AddToMatch(online::CreateLobbyGame& request) const {
    // The map is created only when an option needs it, so a request that gets no options of a kind
    // is left without one. A later option with the same key wins; in the order of AllOptions()
    // that is a string choice over a toggle.
    std::optional<net::TextMap>& target = IsPlayerMetadata() ? request.PlayerMetadata : request.options;
    if (!target) target.emplace();
    target->insert_or_assign(Key(), wireValue());
}

void ToggleConfigValue::Describe(Type<ToggleConfigValue>& type) {
    type.Named("plon.data.configs.ToggleConfigValue")
        .Field("toggleValue", &ToggleConfigValue::toggleValue)
        .Field("key", &ToggleConfigValue::key)
        .Field("isPlayerMetadata", &ToggleConfigValue::isPlayerMetadata)
        .Field("label", &ToggleConfigValue::label);
}

// The default is registered here but the choice made is not: value stays empty until Render or
// SetValue fills it.
void StringCustomChoiceConfigValue::Describe(Type<StringCustomChoiceConfigValue>& type) {
    type.Named("plon.data.configs.StringCustomChoiceConfigValue")
        .Field("isPlayerMetadata", &StringCustomChoiceConfigValue::isPlayerMetadata)
        .Field("key", &StringCustomChoiceConfigValue::key)
        .Field("label", &StringCustomChoiceConfigValue::label)
        .Field("defaultValue", &StringCustomChoiceConfigValue::defaultValue)
        .Field("options", &StringCustomChoiceConfigValue::options);
}

void GameConfiguration::Describe(Type<GameConfiguration>& type) {
    type.Base<Asset>()
        .Named("plon.data.configs.GameConfiguration")
        .Field("gameName", &GameConfiguration::gameName)
        .Field("client", &GameConfiguration::client)
        .Field("maxHumanPlayers", &GameConfiguration::maxHumanPlayers)
        .Field("maxAIPlayers", &GameConfiguration::maxAIPlayers)
        .Field("allowPasswordGame", &GameConfiguration::allowPasswordGame)
        .Field("allowedGameModes", &GameConfiguration::allowedGameModes)
        .Field("toggles", &GameConfiguration::toggles)
        .Field("stringCustomChoices", &GameConfiguration::stringCustomChoices);
}

bool GameConfiguration::IsGameModeAllowed(GameMode mode) const {
    // An empty list allows no mode.
    return std::ranges::find(allowedGameModes, mode) != allowedGameModes.end();
}

// The pointers lead into the two vectors, so they hold only while the configuration lives and
// neither vector is resized.
std::vector<IMatchConfigValue*> GameConfiguration::AllOptions() {
    std::vector<IMatchConfigValue*> all;
    for (auto& toggle : toggles) all.push_back(&toggle);
    for (auto& choice : stringCustomChoices) all.push_back(&choice);
    return all;
}

void GameConfigurationProvider::Describe(Type<GameConfigurationProvider>& type) {
    type.Base<Component>().Field("configurations", &GameConfigurationProvider::configurations);
}

void GameConfigurationProvider::OnCreate() {
    clientConfigurationMap.clear();
    for (const auto& configuration : configurations) {
        // Empty entries are skipped, and when two configurations share a client code, the later in
        // the list wins.
        if (configuration) clientConfigurationMap[configuration->Client()] = configuration;
    }
}

Ref<GameConfiguration> GameConfigurationProvider::Get(const std::string& client) {
    const auto found = clientConfigurationMap.find(client);
    if (found != clientConfigurationMap.end() && found->second) return found->second;
    Log::Warning("[GameConfigurationProvider] Client " + client + " not found", this);
    return nullptr;
}

void MatchConfigToggleRenderer::Describe(Type<MatchConfigToggleRenderer>& type) {
    type.Base<Component>()
        .Field("label", &MatchConfigToggleRenderer::label)
        .Field("toggle", &MatchConfigToggleRenderer::toggle);
}

void MatchConfigToggleRenderer::Render(ToggleConfigValue& option) {
    if (label) label->SetText(core::L::LT(option.Label()));
    if (!toggle) return;
    // An event raised here would reach the subscription left from an option rendered earlier and
    // write this option's state into that one.
    toggle->SetIsOnWithoutNotify(option.Value());
    // The option lives in its configuration asset, which outlasts this view.
    following = toggle->onValueChanged.Subscribe([&option](bool on) { option.SetValue(on); });
}

void MatchConfigStringChoiceRenderer::Describe(Type<MatchConfigStringChoiceRenderer>& type) {
    type.Base<Component>()
        .Field("label", &MatchConfigStringChoiceRenderer::label)
        .Field("optionContainer", &MatchConfigStringChoiceRenderer::optionContainer)
        .Field("optionTemplate", &MatchConfigStringChoiceRenderer::optionTemplate);
}

void MatchConfigStringChoiceRenderer::Render(StringCustomChoiceConfigValue& option) {
    if (label) label->SetText(core::L::LT(option.Label()));
    // The default is stored, not just shown, so an option the player never presses is still sent
    // with it. A choice made earlier survives a new Render.
    if (!option.Value()) option.SetValue(option.Default());
    for (const auto& [_, button] : buttons) {
        if (button) Destroy(button->sceneObject());
    }
    buttons.clear();
    presses.clear();
    if (!optionTemplate) return;
    for (const std::string& entry : option.Options()) {
        const Ref<Button> button = Instantiate(optionTemplate, optionContainer);
        button->sceneObject().SetActive(true);
        if (const auto text = button->sceneObject().GetComponentInChildren<TextGraphic>(Inactive::Include)) {
            // Only the button's text is translated; the entry itself is what gets stored and sent.
            text->text = core::L::LT(entry);
        }
        buttons.emplace_back(entry, button);
        // The entry is copied because the list from Options() is gone once the loop ends. The
        // option is held by reference, so it must outlive these subscriptions.
        presses.push_back(button->onClick.Subscribe([this, &option, entry] {
            option.SetValue(entry);
            ShowChosen(entry);
        }));
    }
    ShowChosen(option.Value());
}

void MatchConfigStringChoiceRenderer::ShowChosen(const std::optional<std::string>& chosen) {
    // As on every chip of the menus, the chosen one is the one that cannot be pressed again.
    for (const auto& [entry, button] : buttons) {
        // An empty choice differs from every entry, so all buttons stay pressable. With "a" chosen
        // from "a" and "b", only "b" does.
        if (button) button->SetInteractable(chosen != entry);
    }
}

}  // namespace kvr::menus
