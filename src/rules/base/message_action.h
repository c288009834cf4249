#pragma once

#include <memory>

#include "rules/base/action.h"

namespace kvr::net {
class NetworkMessageEvent;
}

namespace kvr::rules {

class PlayerEntity;

/// The one action through which a message leaves the match. A choice offer is numbered, maybe timed, and then waited
/// for; an automated player answers it by itself, and is sent nothing else.
class MessageAction : public Action {
public:
    MessageAction(std::shared_ptr<net::NetworkMessageEvent> message, const MatchPtr& match,
                  std::shared_ptr<PlayerEntity> player, bool waitForResponse)
        : Action(match), player(std::move(player)), message(std::move(message)), waitForResponse(waitForResponse) {}

    Steps execute() override;
    std::string ToString() const override;

    /// A detached copy, through the codec. Throws `InvalidOperationException` for a message that does not come back
    /// as its own class.
    static std::shared_ptr<net::NetworkMessageEvent> Sanitize(const net::NetworkMessageEvent& message);

    const std::shared_ptr<net::NetworkMessageEvent>& Message() const { return message; }

private:
    ActionPtr marker(int counter) const;

    /// None means every player.
    std::shared_ptr<PlayerEntity> player;
    std::shared_ptr<net::NetworkMessageEvent> message;
    bool waitForResponse;
};

/// Makes the action that sends a message; an edition may put its own in place of the default.
class IMessageActionFactory {
public:
    virtual ~IMessageActionFactory() = default;
    virtual ActionPtr Create(std::shared_ptr<net::NetworkMessageEvent> message, const MatchPtr& match,
                             std::shared_ptr<PlayerEntity> player, bool waitForResponse) = 0;
};

class DefaultMessageActionFactory final : public IMessageActionFactory {
public:
    ActionPtr Create(std::shared_ptr<net::NetworkMessageEvent> message, const MatchPtr& match,
                     std::shared_ptr<PlayerEntity> player, bool waitForResponse) override {
        return MakeAction<MessageAction>(std::move(message), match, std::move(player), waitForResponse);
    }
};

}  // namespace kvr::rules
