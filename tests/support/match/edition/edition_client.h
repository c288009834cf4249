#pragma once

#include <memory>
#include <string>

#include "commands/base/command.h"
#include "match/consumer/match_message_consumer.h"
#include "match/entities/entities.h"
#include "match/model/game_ended.h"
#include "match/model/match_model.h"
#include "match/model/match_provider.h"
#include "match/online/quillan_online_match.h"
#include "net/records/entity_messages.h"
#include "net/records/serialized_game_state.h"

namespace kvr::testing {

/// The fixture edition's match scene, named so that the menus know it for a match.
inline constexpr const char* EditionPlaymatScene = "EditionPlaymat";

/// What the fixture edition sets up on each entity of its mirror: nothing but a count, as its views find the pieces by
/// name and seat. The players are remembered by seat.
class EditionEntityConfigurator : public match::ISimpleEntityConfigurator {
public:
    void ConfigurePlaymat(const data::EntityPtr& entity) override;
    void ConfigurePlayer(const data::EntityPtr& entity, int playerIndex) override;
    void ConfigureEntity(const data::EntityPtr& entity) override;

    int playmats = 0;
    int entities = 0;
    std::vector<core::EntityID> playersBySeat;
};

/// The fixture edition's consumer: its mirror is the framework's, built from the state with the edition's configurator.
class EditionMessageConsumer : public match::WuxMatchMessageConsumer {
public:
    static void Describe(engine::Type<EditionMessageConsumer>& type);

    /// The mirror of a state; the configurator of the last one stays readable.
    std::shared_ptr<match::Entities> Convert(const net::SerializedGameState& state) { return converter(state); }
    std::shared_ptr<EditionEntityConfigurator> configurator;

protected:
    std::shared_ptr<match::Entities> converter(const net::SerializedGameState& state) override;
};

/// Plays a game state: the scene's consumer makes the mirror of it, which the scene's entities provider then holds.
class EditionGameStateCommand : public commands::Command {
public:
    explicit EditionGameStateCommand(std::shared_ptr<net::SerializedGameState> message) : message(std::move(message)) {}

    /// What the command does, for an edition's board that shows the new mirror after it.
    static void InitializeMirror(const net::SerializedGameState& state);

protected:
    engine::Routine execute() override;

    std::shared_ptr<net::SerializedGameState> message;
};

/// Plays the server's word that a player may no longer see an entity: the mirror forgets its name and attributes,
/// and it is no longer introduced. An entity that the mirror does not hold is passed over.
class EditionAttributesResetCommand : public commands::Command {
public:
    explicit EditionAttributesResetCommand(std::shared_ptr<net::AttributesReset> message)
        : message(std::move(message)) {}

private:
    engine::Routine execute() override;

    std::shared_ptr<net::AttributesReset> message;
};

/// Plays the end of a match: the match model keeps the message in its end model, from which the results read.
class EditionGameEndedCommand : public commands::Command {
public:
    explicit EditionGameEndedCommand(std::shared_ptr<match::GameEnded> message) : message(std::move(message)) {}

private:
    engine::Routine execute() override;

    std::shared_ptr<match::GameEnded> message;
};

/// The fixture edition's online match.
class EditionOnlineMatch : public match::QuillanOnlineMatch {
public:
    static void Describe(engine::Type<EditionOnlineMatch>& type);

    /// The account that this client joined with.
    const std::optional<core::AccountID>& LocalAccount() const { return localAccountID; }
};

/// The fixture edition's maker of matches: every match plays in "EditionPlaymat", and a lobby match is an
/// `EditionOnlineMatch` on an object of that scene, configured with the join's socket.
class EditionMatchProvider : public match::MatchProvider {
public:
    static void Describe(engine::Type<EditionMatchProvider>& type);

    std::string SceneFor(const core::ScenarioID&) override { return EditionPlaymatScene; }
    std::string SceneFor(const net::MatchFound&) override { return EditionPlaymatScene; }
    void CreateOnlineLobbyMatch(std::shared_ptr<net::KVRGameSession> gameSession, const std::string& playerSessionID,
                                const std::optional<core::AccountID>& accountID,
                                std::shared_ptr<net::KVRWebSocket> socket,
                                std::shared_ptr<net::SerializedGameState> serializedGameState) override;

    /// The last match made.
    engine::Ref<EditionOnlineMatch> Match;
};

/// The fixture edition's match model: the local account is the one the online match joined with (else that of the
/// login token), the local player is
/// the mirror's player of it, and a rejoin is the live join with the seat asked for again.
class EditionMatchModel : public match::MatchModel {
public:
    static void Describe(engine::Type<EditionMatchModel>& type);

    std::optional<core::AccountID> GetPlayerAccountID() const override;
    data::EntityPtr GetPlayer() const override;
    commands::FailableCommandPtr ReJoinOnlineMatch(std::shared_ptr<net::KVRGameSession> gameSession,
                                                   int retries) override;
};

/// Registers the edition's components, and its commands for the state and the end of a match, before the one
/// building of the message-command table.
void RegisterEditionClientTypes();

}  // namespace kvr::testing
