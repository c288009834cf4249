#pragma once

#include <memory>

#include "rules/base/action.h"

namespace kvr::net {
class NetworkMessageEvent;
class EffectMessage;
}  // namespace kvr::net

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

namespace ActionDecorators {

/// Makes every message action; the default makes a `MessageAction`.
IMessageActionFactory& MessageActionFactory();
void SetMessageActionFactory(std::shared_ptr<IMessageActionFactory> factory);

/// With `sanitize`, what is sent is a copy made through the codec. No message is dispatched as none, to those whom a
/// message would reach.
ActionPtr Send(std::shared_ptr<net::NetworkMessageEvent> message, const MatchPtr& match, bool waitForResponse,
               bool sanitize);
/// To the player, whose context the action then has.
ActionPtr SendTo(std::shared_ptr<net::NetworkMessageEvent> message, const MatchPtr& match,
                 const std::shared_ptr<PlayerEntity>& player, bool waitForResponse, bool sanitize);
/// To the owner of the context's source, with that context.
ActionPtr SendTo(std::shared_ptr<net::NetworkMessageEvent> message, const ContextPtr& context, const MatchPtr& match,
                 bool waitForResponse, bool sanitize);
/// Shows an effect to every player.
ActionPtr Play(std::shared_ptr<net::EffectMessage> effect, const MatchPtr& match);

}  // namespace ActionDecorators

}  // namespace kvr::rules
