/*
 * Carries chat between the session provider's events and the current match's writer. Starting runs
 * a routine that first listens to the session, then waits for the match, and calls Init only for
 * an online one. Incoming lines go to HandleChatMessage; outgoing ones are written to the match.
 */
#include "match/online/game_chat_provider.h"

#include "core/services/finder.h"
#include "match/model/match_model.h"
#include "match/model/quillan_match.h"

namespace kvr::match {

using namespace engine;
using online::ClientChatMessage;
using online::GameChatMessage;

void GameChatProvider::OnStart() {
    StartRoutine(waitForMatch());
}

void GameChatProvider::OnDestroy() {
    // The session is still unset when the routine never got as far as finding it, and then there
    // are no listeners to remove.
    if (!session) return;
    session->RemoveListener<online::GameChatMessages>(this, &GameChatProvider::OnGameChatMessages);
    session->RemoveListener<online::GameChatAdded>(this, &GameChatProvider::OnGameChatAdded);
}

Routine GameChatProvider::waitForMatch() {
    session = core::Finder::FindOrThrow<net::SessionProvider>();
    // Listening starts before the wait for the match, so chat that arrives in the meantime is
    // still handled.
    session->AddListener<online::GameChatMessages>(this, &GameChatProvider::OnGameChatMessages);
    session->AddListener<online::GameChatAdded>(this, &GameChatProvider::OnGameChatAdded);
    while (!(match = core::Finder::TryFind<QuillanMatch>())) co_yield NextFrame;
    // Asked once, when the match turns up; a match model that appears later does not open the
    // chat.
    if (chatAvailable()) Init();
}

void GameChatProvider::OnGameChatMessages(const online::GameChatMessages& message) {
    for (const GameChatMessage& line : message.messages) HandleChatMessage(line);
}

void GameChatProvider::OnGameChatAdded(const online::GameChatAdded& message) {
    if (message.message) HandleChatMessage(*message.message);
}

bool GameChatProvider::chatAvailable() const {
    const Ref<MatchModel> model = core::Finder::TryFind<MatchModel>();
    return model && !model->IsOfflineMatch();
}

void GameChatProvider::getInitialChatMessages() {
    if (match) match->Write(std::make_shared<online::GetGameChat>());
}

std::optional<ClientChatMessage> GameChatProvider::convertToClientChatMessage(const std::any& line) {
    return ClientLineOf<GameChatMessage>(line);
}

std::any GameChatProvider::convertToOutgoingChatMessage(const ClientChatMessage& message) {
    return OutgoingLineOf<GameChatMessage>(message);
}

void GameChatProvider::addChatMessage(const std::any& line) {
    // The cast matches the exact type: an empty line or one of another type gives null and is
    // dropped without a word, as is a line sent before the match is found.
    const auto* chat = std::any_cast<GameChatMessage>(&line);
    if (!chat || !match) return;
    auto added = std::make_shared<online::AddGameChat>();
    added->message = *chat;
    match->Write(added);
}

std::int64_t GameChatProvider::getTimestamp(const std::any& line) {
    const auto* chat = std::any_cast<GameChatMessage>(&line);
    // A line of another type gets -1 instead of throwing.
    return chat ? chat->timestamp : -1;
}

}  // namespace kvr::match
