/*
 * Gives the client the edition's own consumer, match provider, match model and message commands,
 * all found through the type registry and the command table. A game state message runs a command
 * that has the consumer build a mirror and the entities provider hold it; later commands and the
 * model's player lookup read that same mirror. The registration at the end must run before the
 * command table is built.
 */
#include "support/match/edition/edition_client.h"

#include "core/services/finder.h"
#include "engine/scene/scene_object.h"
#include "engine/types/type_registry.h"
#include "match/commands/message_commands.h"
#include "match/entities/entities_provider.h"
#include "match/online/live_match_join.h"
#include "online/platform/platform_provider.h"
#include "support/match/edition/edition_mirror_check.h"

namespace kvr::testing {

void EditionEntityConfigurator::ConfigurePlaymat(const data::EntityPtr&) {
    ++playmats;
}

void EditionEntityConfigurator::ConfigurePlayer(const data::EntityPtr& entity, int playerIndex) {
    if (playerIndex < 0) return;
    // Seats may come in any order: index 1 first grows the list to two and leaves seat 0 with a
    // default id until its own call. A negative index is dropped above, as it has no place in the
    // list.
    if (playersBySeat.size() <= static_cast<std::size_t>(playerIndex)) playersBySeat.resize(playerIndex + 1);
    playersBySeat[playerIndex] = entity->EntityID;
}

void EditionEntityConfigurator::ConfigureEntity(const data::EntityPtr&) {
    ++entities;
}

void EditionMessageConsumer::Describe(engine::Type<EditionMessageConsumer>& type) {
    type.Base<match::WuxMatchMessageConsumer>();
}

std::shared_ptr<match::Entities> EditionMessageConsumer::converter(const net::SerializedGameState& state) {
    // Checked before the configurator is replaced, so a state without entities leaves the last one
    // readable.
    if (!state.Entities) throw engine::ArgumentException("The game state has no playmat.");
    // A new configurator for each state starts the counts from zero and keeps the seats of an
    // earlier mirror out of this one.
    configurator = std::make_shared<EditionEntityConfigurator>();
    return match::SimpleEntities::Create(state.PlayerAccounts, *state.Entities, configurator);
}

void EditionGameStateCommand::InitializeMirror(const net::SerializedGameState& state) {
    // The scene must already hold a consumer, as FindOrThrow throws without one. Convert goes
    // through the virtual converter, so a consumer derived from this one can build its own mirror.
    const auto consumer = core::Finder::FindOrThrow<EditionMessageConsumer>();
    match::EntitiesProvider::Find()->Initialize(consumer->Convert(state));
}

engine::Routine EditionGameStateCommand::execute() {
    InitializeMirror(*message);
    co_return;
}

engine::Routine EditionAttributesResetCommand::execute() {
    const auto provider = core::Finder::TryFind<match::EntitiesProvider>();
    data::EntityPtr entity;
    // The order of the tests matters: the id and the provider are checked before they are
    // dereferenced, and the mirror is asked for only once it is initialized. TryGetValue then
    // fills `entity` for the steps below.
    if (!message->EntityID || !provider || !provider->Initialized() ||
        !provider->Entities()->TryGetValue(*message->EntityID, entity)) {
        co_return;
    }
    entity->ResetAttributes();
    entity->SetEntityName(std::nullopt);
    entity->SetIntroduced(false);
}

engine::Routine EditionGameEndedCommand::execute() {
    // The end model shares the message with this command instead of copying it.
    match::MatchModel::Find()->MatchEnd->SetGameEndedMessage(message);
    co_return;
}

void EditionOnlineMatch::Describe(engine::Type<EditionOnlineMatch>& type) {
    type.Base<match::QuillanOnlineMatch>();
}

void EditionMatchProvider::Describe(engine::Type<EditionMatchProvider>& type) {
    type.Base<match::MatchProvider>();
}

void EditionMatchProvider::CreateOnlineLobbyMatch(std::shared_ptr<net::KVRGameSession> gameSession,
                                                  const std::string& playerSessionID,
                                                  const std::optional<core::AccountID>& accountID,
                                                  std::shared_ptr<net::KVRWebSocket> socket,
                                                  std::shared_ptr<net::SerializedGameState> serializedGameState) {
    const engine::Ref<engine::SceneObject> holder = engine::SceneObject::Create("Online match");
    holder->tag = "FastFind";
    // `Match` is set before Configure and points to the newest match, so a second lobby match
    // replaces the first here.
    Match = holder->AddComponent<EditionOnlineMatch>();
    Match->Configure(std::move(gameSession), playerSessionID, accountID, std::move(socket),
                     std::move(serializedGameState));
}

void EditionMatchModel::Describe(engine::Type<EditionMatchModel>& type) {
    type.Base<match::MatchModel>();
}

std::optional<core::AccountID> EditionMatchModel::GetPlayerAccountID() const {
    const auto online = core::Finder::TryFind<EditionOnlineMatch>();
    // The joined account comes first, then the token's account, then the base model's answer. A
    // client that joined as one account while the token names another therefore plays as the
    // joined one.
    if (online && online->LocalAccount()) return online->LocalAccount();
    // Without a signed-in account the player is the one whose token joined.
    if (const auto token = online::PlatformProvider::Token(); token && token->AccountID)
        return core::AccountID(std::string_view(*token->AccountID));
    return MatchModel::GetPlayerAccountID();
}

data::EntityPtr EditionMatchModel::GetPlayer() const {
    const auto provider = core::Finder::TryFind<match::EntitiesProvider>();
    const std::optional<core::AccountID> account = GetPlayerAccountID();
    if (!provider || !provider->Initialized() || !account) return nullptr;
    // The lookup by account belongs to SimpleEntities, the kind that the edition's consumer
    // creates. With another kind of mirror, or an account that has no player in it, the answer is
    // null.
    const auto entities = std::dynamic_pointer_cast<match::SimpleEntities>(provider->Entities());
    if (!entities) return nullptr;
    const auto found = entities->PlayersByAccountID.find(*account);
    return found == entities->PlayersByAccountID.end() ? nullptr : found->second;
}

commands::FailableCommandPtr EditionMatchModel::ReJoinOnlineMatch(std::shared_ptr<net::KVRGameSession> gameSession,
                                                                  int retries) {
    // Every scenario of the edition plays in the one scene, so a model that never kept one picks any.
    const core::ScenarioID scenario = ScenarioID.value_or(core::ScenarioID::New());
    // The join takes the scenario as text, so the id, kept or newly made, is written out here.
    return std::make_shared<match::JoinOnlineMatchCommand>(std::move(gameSession), true, scenario.ToString(), retries);
}

void RegisterEditionClientTypes() {
    engine::Types::Register<EditionMessageConsumer, EditionOnlineMatch, EditionMatchProvider, EditionMatchModel,
                            MirrorCheckpoint>();
    // Each line ties a message record to the command that plays it; the command's constructor
    // takes the shared record.
    match::MessageCommands::Register<EditionGameStateCommand, net::SerializedGameState>();
    match::MessageCommands::Register<EditionGameEndedCommand, match::GameEnded>();
    match::MessageCommands::Register<EditionAttributesResetCommand, net::AttributesReset>();
}

}  // namespace kvr::testing
