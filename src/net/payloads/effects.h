#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/localization/localizable_text.h"
#include "net/records/game_message.h"

namespace kvr::net {

/// What the automated opponent has to say about its own workings.
struct AIInfoMessage : EffectMessage {
    static void Describe(engine::Type<AIInfoMessage>& type);

    std::string Message;
};

struct AnimationDelayEffect : EffectMessage {
    static void Describe(engine::Type<AnimationDelayEffect>& type);

    int Duration = 0;
};

/// Carries another effect, with its source and its targets.
struct GameEffectMessage : EffectMessage {
    static void Describe(engine::Type<GameEffectMessage>& type);

    std::optional<core::EntityID> SourceID;
    std::vector<core::EntityID> Targets;
    std::shared_ptr<EffectMessage> Msg;
};

/// Carries an effect as a game message.
struct EffectPlayed : GameMessage {
    static void Describe(engine::Type<EffectPlayed>& type);
    std::string ToString() const override;

    std::shared_ptr<net::EffectMessage> EffectMessage;
};

/// The automated opponent thinks for a while.
struct AIDelayEffect : EffectMessage {
    static void Describe(engine::Type<AIDelayEffect>& type);

    float DelayMagnitude = 0;
};

/// Moves the camera to a named pose.
struct CameraTransitionEffect : EffectMessage {
    static void Describe(engine::Type<CameraTransitionEffect>& type);

    std::optional<core::AccountID> PlayerID;
    std::optional<std::string> CameraID;
    float DelayAfter = 0.5F;
};

/// A named visual effect at an entity.
struct FXUnitMessage : EffectMessage {
    static void Describe(engine::Type<FXUnitMessage>& type);

    std::optional<core::EntityID> LocationID;
    std::optional<std::string> FX;
};

struct PlayFXUnit : FXUnitMessage {
    static void Describe(engine::Type<PlayFXUnit>& type);

    std::shared_ptr<core::LocalizableTextVariables> Text;
    bool ShouldBlock = false;
    bool Persist = false;
};

/// Shows that a player touched something of the match.
struct InteractedWithAThingEffect : EffectMessage {
    static void Describe(engine::Type<InteractedWithAThingEffect>& type);

    std::optional<core::EntityID> EntityID;
    std::string Flavor;
};

/// A line for the match's log.
struct GameLogMessage : EffectMessage {
    static void Describe(engine::Type<GameLogMessage>& type);

    struct LoggedMessage {
        static void Describe(engine::Type<LoggedMessage>& type);

        /// The localization key.
        std::optional<std::string> ulMessage;
        std::optional<engine::Value::Map> TextVars;
    };

    const std::optional<std::string>& ulMessage() const { return Message.ulMessage; }
    const std::optional<engine::Value::Map>& TextVars() const { return Message.TextVars; }

    LoggedMessage Message;
};

}  // namespace kvr::net
