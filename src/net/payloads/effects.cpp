/*
 * Binds the match's effect messages to their field names. Most build directly on EffectMessage;
 * EffectPlayed is a GameMessage that wraps one, and GameEffectMessage is an effect that wraps
 * another. Some types also set an explicit name, a literal that does not follow a renamed C++
 * struct or namespace.
 */
#include "net/payloads/effects.h"

namespace kvr::net {

using engine::Type;

void AIInfoMessage::Describe(Type<AIInfoMessage>& type) {
    type.Base<EffectMessage>().Field("msg", &AIInfoMessage::Message);
}

void AnimationDelayEffect::Describe(Type<AnimationDelayEffect>& type) {
    type.Base<EffectMessage>().Field("duration", &AnimationDelayEffect::Duration);
}

void GameEffectMessage::Describe(Type<GameEffectMessage>& type) {
    type.Base<EffectMessage>()
        .Field("sourceID", &GameEffectMessage::SourceID)
        .Field("targets", &GameEffectMessage::Targets)
        .Field("msg", &GameEffectMessage::Msg);
}

void EffectPlayed::Describe(Type<EffectPlayed>& type) {
    type.Base<GameMessage>()
        .Named("Quillan.messages.effect.EffectPlayed")
        .Field("effectMessage", &EffectPlayed::EffectMessage);
}

std::string EffectPlayed::ToString() const {
    // Prints the type name of the wrapped effect, not its contents. Without an effect only the
    // prefix remains.
    return "[EffectPlayed] EffectMessage: " + (EffectMessage ? engine::InstanceOf(*EffectMessage).type->name : "");
}

void AIDelayEffect::Describe(Type<AIDelayEffect>& type) {
    type.Base<EffectMessage>()
        .Named("Quillan.messages.effect.AIDelayEffect")
        .Field("delayMagnitude", &AIDelayEffect::DelayMagnitude);
}

void CameraTransitionEffect::Describe(Type<CameraTransitionEffect>& type) {
    type.Base<EffectMessage>()
        .Named("Quillan.messages.effect.CameraTransitionEffect")
        .Field("source", &CameraTransitionEffect::PlayerID)
        .Field("cameraID", &CameraTransitionEffect::CameraID)
        .Field("delayAfter", &CameraTransitionEffect::DelayAfter);
}

void FXUnitMessage::Describe(Type<FXUnitMessage>& type) {
    type.Base<EffectMessage>()
        .Named("Networking.game.messages.effect.FXUnitMessage")
        .Field("location", &FXUnitMessage::LocationID)
        .Field("fx", &FXUnitMessage::FX);
}

void PlayFXUnit::Describe(Type<PlayFXUnit>& type) {
    // Builds on FXUnitMessage, which already describes the location and the effect's name; only
    // the additions are listed here.
    type.Base<FXUnitMessage>()
        .Named("Quillan.messages.effect.PlayFXUnit")
        .Field("text", &PlayFXUnit::Text)
        .Field("shouldBlock", &PlayFXUnit::ShouldBlock)
        .Field("persist", &PlayFXUnit::Persist);
}

void InteractedWithAThingEffect::Describe(Type<InteractedWithAThingEffect>& type) {
    type.Base<EffectMessage>()
        .Field("entityID", &InteractedWithAThingEffect::EntityID)
        .Field("flavor", &InteractedWithAThingEffect::Flavor);
}

void GameLogMessage::Describe(Type<GameLogMessage>& type) {
    // The log line is a nested object, in outline {"message": {"id": ..., "textVars": ...}}.
    type.Base<EffectMessage>().Field("message", &GameLogMessage::Message);
}

void GameLogMessage::LoggedMessage::Describe(Type<LoggedMessage>& type) {
    // LoggedMessage is a plain part of GameLogMessage and has no message base to name.
    type.Field("id", &LoggedMessage::ulMessage).Field("textVars", &LoggedMessage::TextVars);
}

}  // namespace kvr::net
