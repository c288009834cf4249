#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/json/network_message_event.h"
#include "net/json/payload.h"

namespace kvr::net {

using SessionOptions = engine::OrderedMap<std::string, std::string>;

/// The server's answer to a request for a session.
struct GrantedSession : NetworkMessageEvent {
    static void Describe(engine::Type<GrantedSession>& type);

    std::optional<std::string> Version;
    /// In Unix milliseconds.
    std::int64_t ServerTime = 0;
    std::optional<SessionOptions> Options;
    /// The token with which a broken connection is resumed.
    std::optional<std::string> Session;
};

/// Stands for a body that is neither a message nor a bundle.
struct Unparseable : NetworkMessageEvent {
    Payload Message;
};

/// Several messages in one body.
struct MessageBundleMessage {
    static void Describe(engine::Type<MessageBundleMessage>& type);

    std::optional<std::vector<MessagePtr>> messages;
};

/// Hands out the messages of a bundle in order, without its null entries.
class MessageBundleReader {
public:
    MessageBundleReader() = default;
    explicit MessageBundleReader(const MessageBundleMessage& bundle);

    std::size_t Remaining() const { return messages.size() - index; }
    /// Throws when none remains.
    MessagePtr Read();

private:
    std::vector<MessagePtr> messages;
    std::size_t index = 0;
};

}  // namespace kvr::net
