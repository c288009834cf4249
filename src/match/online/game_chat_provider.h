#pragma once

#include "engine/base/ref.h"
#include "net/session/session_provider.h"
#include "online/lobby/chat_messages.h"
#include "online/lobby/chat_provider.h"

namespace kvr::match {

class QuillanMatch;

/// The chat of the current match, through the match's own connection. It waits for the
/// match, and opens only for a match played online.
class GameChatProvider : public online::ChatProvider {
public:
    void OnStart() override;
    void OnDestroy() override;

    void OnGameChatMessages(const online::GameChatMessages& message);
    void OnGameChatAdded(const online::GameChatAdded& message);

protected:
    /// The match model knows a match that is not played offline.
    virtual bool chatAvailable() const;

    void getInitialChatMessages() override;
    std::optional<online::ClientChatMessage> convertToClientChatMessage(const std::any& line) override;
    std::any convertToOutgoingChatMessage(const online::ClientChatMessage& message) override;
    void addChatMessage(const std::any& line) override;
    std::int64_t getTimestamp(const std::any& line) override;

    engine::Ref<net::SessionProvider> session;
    engine::Ref<QuillanMatch> match;

private:
    engine::Routine waitForMatch();
};

}  // namespace kvr::match
