#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ids/id_kinds.h"
#include "engine/scene/component.h"
#include "net/payloads/effects.h"
#include "net/records/client_actions.h"

/// What the server of a match may ask of the client beyond its entities: highlights, objects switched on and off,
/// reactions to client events, and the effects of attacks. An edition handles those that the framework only defines.
namespace kvr::match {

/// Shows or hides the highlight of a key on the match screen.
struct ShowHighlightMessage : net::ClientAction {
    static void Describe(engine::Type<ShowHighlightMessage>& type);

    std::string key;
    bool show = false;
};

/// Switches an object of the match screen, known by its id, on or off.
struct SetObjectActive : net::GameMessage {
    static void Describe(engine::Type<SetObjectActive>& type);

    std::string id;
    bool active = false;
};

/// The base of the events of the client that a response reacts to; an edition defines them.
struct ClientEvent {
    static void Describe(engine::Type<ClientEvent>& type);
    virtual ~ClientEvent() = default;

    virtual std::string ToString() const { return "ClientEvent"; }
};

/// The actions that the client runs when an event happens, until the response of that handle is uninstalled.
struct ClientEventResponse {
    static void Describe(engine::Type<ClientEventResponse>& type);

    std::string ToString() const { return "ClientEventResponse"; }

    std::shared_ptr<ClientEvent> event;
    std::vector<std::shared_ptr<net::ClientAction>> action;
    std::optional<core::ClientEventResponseID> handle;
};

struct InstallEventResponse : net::ClientAction {
    static void Describe(engine::Type<InstallEventResponse>& type);

    InstallEventResponse() = default;
    explicit InstallEventResponse(std::shared_ptr<ClientEventResponse> eventResponse)
        : eventResponse(std::move(eventResponse)) {}

    std::shared_ptr<ClientEventResponse> eventResponse;
};

struct UninstallEventResponse : net::ClientAction {
    static void Describe(engine::Type<UninstallEventResponse>& type);

    UninstallEventResponse() = default;
    explicit UninstallEventResponse(std::optional<core::ClientEventResponseID> handle) : handle(handle) {}

    std::optional<core::ClientEventResponseID> handle;
};

struct AttackEffect : net::EffectMessage {
    static void Describe(engine::Type<AttackEffect>& type);

    std::optional<core::EntityID> attackerID;
    std::optional<core::EntityID> defenderID;
    std::string effectType;
};

struct ClearAttackEffect : net::EffectMessage {
    static void Describe(engine::Type<ClearAttackEffect>& type);

    std::optional<core::EntityID> attackerID;
    std::vector<core::EntityID> defenderList;
    std::string effectType;
};

struct SwapAttackerEffect : net::EffectMessage {
    static void Describe(engine::Type<SwapAttackerEffect>& type);

    std::optional<core::EntityID> oldAttackerID;
    std::optional<core::EntityID> newAttackerID;
};

struct GenericTriggerEffect : net::EffectMessage {
    static void Describe(engine::Type<GenericTriggerEffect>& type);

    std::optional<core::EntityID> source;
};

/// Takes away the effect unit of its name at its location.
struct DespawnFXUnit : net::FXUnitMessage {
    static void Describe(engine::Type<DespawnFXUnit>& type);
};

/// Marks a hint object whose rotation does not follow what it points at.
class HintIgnoreRotation final : public engine::Component {
public:
    static void Describe(engine::Type<HintIgnoreRotation>& type);
};

}  // namespace kvr::match
