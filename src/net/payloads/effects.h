#pragma once

#include <optional>
#include <string>
#include <vector>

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
