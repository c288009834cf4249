#include "match/commands/client_actions.h"

#include "net/json/message_marks.h"

namespace kvr::match {

using engine::Type;

void ShowHighlightMessage::Describe(Type<ShowHighlightMessage>& type) {
    type.Base<net::ClientAction>().Field("key", &ShowHighlightMessage::key).Field("show", &ShowHighlightMessage::show);
}

void SetObjectActive::Describe(Type<SetObjectActive>& type) {
    type.Base<net::GameMessage>().Field("id", &SetObjectActive::id).Field("active", &SetObjectActive::active);
}

void ClientEvent::Describe(Type<ClientEvent>& type) {
    // Each travels with its class under "name", so that a response holds whichever event an edition defines.
    type.Mark(net::TypeHintingAttribute{"name"});
}

void ClientEventResponse::Describe(Type<ClientEventResponse>& type) {
    type.Field("event", &ClientEventResponse::event)
        .Field("action", &ClientEventResponse::action)
        .Field("handle", &ClientEventResponse::handle);
}

void InstallEventResponse::Describe(Type<InstallEventResponse>& type) {
    type.Base<net::ClientAction>().Field("eventResponse", &InstallEventResponse::eventResponse);
}

void UninstallEventResponse::Describe(Type<UninstallEventResponse>& type) {
    type.Base<net::ClientAction>().Field("handle", &UninstallEventResponse::handle);
}

void AttackEffect::Describe(Type<AttackEffect>& type) {
    type.Base<net::EffectMessage>()
        .Field("attackerID", &AttackEffect::attackerID)
        .Field("defenderID", &AttackEffect::defenderID)
        .Field("effectType", &AttackEffect::effectType);
}

void ClearAttackEffect::Describe(Type<ClearAttackEffect>& type) {
    type.Base<net::EffectMessage>()
        .Field("attackerID", &ClearAttackEffect::attackerID)
        .Field("defenderList", &ClearAttackEffect::defenderList)
        .Field("effectType", &ClearAttackEffect::effectType);
}

void SwapAttackerEffect::Describe(Type<SwapAttackerEffect>& type) {
    type.Base<net::EffectMessage>()
        .Field("oldAttackerID", &SwapAttackerEffect::oldAttackerID)
        .Field("newAttackerID", &SwapAttackerEffect::newAttackerID);
}

void GenericTriggerEffect::Describe(Type<GenericTriggerEffect>& type) {
    type.Base<net::EffectMessage>().Field("source", &GenericTriggerEffect::source);
}

void DespawnFXUnit::Describe(Type<DespawnFXUnit>& type) {
    type.Base<net::FXUnitMessage>();
}

void HintIgnoreRotation::Describe(Type<HintIgnoreRotation>& type) {
    type.Base<engine::Component>().Named("kvr.core.match.HintIgnoreRotation");
}

}  // namespace kvr::match
