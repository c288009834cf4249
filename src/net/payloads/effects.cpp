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

void GameLogMessage::Describe(Type<GameLogMessage>& type) {
    type.Base<EffectMessage>().Field("message", &GameLogMessage::Message);
}

void GameLogMessage::LoggedMessage::Describe(Type<LoggedMessage>& type) {
    type.Field("id", &LoggedMessage::ulMessage).Field("textVars", &LoggedMessage::TextVars);
}

}  // namespace kvr::net
