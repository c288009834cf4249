#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/describe/enum.hpp>

#include "engine/assets/asset.h"
#include "engine/base/value.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/controls/button.h"
#include "engine/controls/toggle.h"
#include "online/lobby/lobby_messages.h"

namespace kvr::menus {

/// The lobby's match types that a game may offer.
BOOST_DEFINE_ENUM_CLASS(GameMode, Casual, Live)

/// A match option of the create-game menu, which writes itself into the lobby's request.
class IMatchConfigValue {
public:
    virtual ~IMatchConfigValue() = default;

    /// The key under which it is sent.
    virtual std::string Key() const = 0;
    /// A localization key.
    virtual std::string Label() const = 0;
    virtual engine::Value AnyValue() const = 0;
    /// Sent with each player rather than with the match.
    virtual bool IsPlayerMetadata() const = 0;
    /// Sets its entry in the request, replacing one of the same key.
    virtual void AddToMatch(online::CreateLobbyGame& request) const;

protected:
    /// The value as the lobby reads it.
    virtual std::string wireValue() const = 0;
};

/// An on/off match option (plon.data.configs.ToggleConfigValue).
class ToggleConfigValue : public IMatchConfigValue {
public:
    static void Describe(engine::Type<ToggleConfigValue>& type);

    bool Value() const { return toggleValue; }
    void SetValue(bool value) { toggleValue = value; }
    std::string Key() const override { return key; }
    std::string Label() const override { return label; }
    engine::Value AnyValue() const override { return engine::Value(toggleValue); }
    bool IsPlayerMetadata() const override { return isPlayerMetadata; }

    bool toggleValue = false;
    std::string key;
    bool isPlayerMetadata = false;
    std::string label;

protected:
    /// "True" or "False".
    std::string wireValue() const override { return toggleValue ? "True" : "False"; }
};

/// A choice among values of one type; a choice never made is sent as no value.
template <class T>
class CustomChoiceConfigValue : public IMatchConfigValue {
public:
    const std::optional<T>& Value() const { return value; }
    void SetValue(std::optional<T> chosen) { value = std::move(chosen); }
    std::string Key() const override { return key; }
    std::string Label() const override { return label; }
    bool IsPlayerMetadata() const override { return isPlayerMetadata; }

    virtual std::vector<T> Options() const = 0;
    virtual T Default() const = 0;

    bool isPlayerMetadata = false;
    std::string key;
    std::string label;

protected:
    virtual std::string getValueAsString() const = 0;
    std::string wireValue() const override { return getValueAsString(); }

    std::optional<T> value;
};

/// A choice among texts (plon.data.configs.StringCustomChoiceConfigValue).
class StringCustomChoiceConfigValue : public CustomChoiceConfigValue<std::string> {
public:
    static void Describe(engine::Type<StringCustomChoiceConfigValue>& type);

    std::vector<std::string> Options() const override { return options; }
    std::string Default() const override { return defaultValue; }
    engine::Value AnyValue() const override { return value ? engine::Value(*value) : engine::Value(); }

    std::string defaultValue;
    std::vector<std::string> options;

protected:
    std::string getValueAsString() const override { return value.value_or(""); }
};

/// What the create-game menu may offer for one game of the platform product (plon.data.configs.GameConfiguration).
class GameConfiguration : public engine::Asset {
public:
    static void Describe(engine::Type<GameConfiguration>& type);

    const std::string& GameName() const { return gameName; }
    const std::string& Client() const { return client; }
    int MaxHumanPlayers() const { return maxHumanPlayers; }
    int MaxAIPlayers() const { return maxAIPlayers; }
    bool AllowPasswordGame() const { return allowPasswordGame; }
    std::vector<ToggleConfigValue>& Toggles() { return toggles; }
    std::vector<StringCustomChoiceConfigValue>& StringCustomChoices() { return stringCustomChoices; }
    bool IsGameModeAllowed(GameMode mode) const;
    /// The toggles, then the string choices.
    std::vector<IMatchConfigValue*> AllOptions();

    std::string gameName;
    std::string client;
    int maxHumanPlayers = 4;
    int maxAIPlayers = 2;
    bool allowPasswordGame = true;
    std::vector<GameMode> allowedGameModes{GameMode::Casual, GameMode::Live};
    std::vector<ToggleConfigValue> toggles;
    std::vector<StringCustomChoiceConfigValue> stringCustomChoices;
};

/// The configurations of the platform product's games, by client code. It takes those listed on it.
class GameConfigurationProvider : public engine::Component {
public:
    static void Describe(engine::Type<GameConfigurationProvider>& type);

    /// None, with a warning, for a client without one.
    engine::Ref<GameConfiguration> Get(const std::string& client);

    void OnCreate() override;

    std::vector<engine::Ref<GameConfiguration>> configurations;

private:
    std::unordered_map<std::string, engine::Ref<GameConfiguration>> clientConfigurationMap;
};

/// Shows an on/off option in the create-game menu, and keeps it at the switch's state.
class MatchConfigToggleRenderer : public engine::Component {
public:
    static void Describe(engine::Type<MatchConfigToggleRenderer>& type);

    void Render(ToggleConfigValue& option);

    engine::Ref<engine::RichLabel> label;
    engine::Ref<engine::Toggle> toggle;

private:
    engine::Subscription following;
};

/// Shows a multiple-choice option as a row of buttons, and keeps it at the one last pressed. It starts at the
/// option's default.
class MatchConfigStringChoiceRenderer : public engine::Component {
public:
    static void Describe(engine::Type<MatchConfigStringChoiceRenderer>& type);

    void Render(StringCustomChoiceConfigValue& option);
    /// Marks the chosen button as chosen, and every other one as one to press.
    void ShowChosen(const std::optional<std::string>& chosen);

    engine::Ref<engine::RichLabel> label;
    engine::Ref<engine::Transform> optionContainer;
    engine::Ref<engine::Button> optionTemplate;

private:
    std::vector<std::pair<std::string, engine::Ref<engine::Button>>> buttons;
    std::vector<engine::Subscription> presses;
};

}  // namespace kvr::menus
