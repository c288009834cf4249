#include "net/wire/control_messages.h"

#include "net/json/message_marks.h"

namespace kvr::net {

using engine::Type;

void GrantedSession::Describe(Type<GrantedSession>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("version", &GrantedSession::Version)
        .Field("serverTime", &GrantedSession::ServerTime)
        .Field("options", &GrantedSession::Options)
        .Field("session", &GrantedSession::Session);
}

void MessageBundleMessage::Describe(Type<MessageBundleMessage>& type) {
    type.Mark(KvrJsonMessageAttribute{}).Field("messages", &MessageBundleMessage::messages);
}

MessageBundleReader::MessageBundleReader(const MessageBundleMessage& bundle) {
    if (bundle.messages) messages = *bundle.messages;
    // Whoever reads the socket would take a null for the end of the connection.
    std::erase(messages, nullptr);
}

MessagePtr MessageBundleReader::Read() {
    if (Remaining() == 0) throw engine::InvalidOperationException("The bundle has no more messages.");
    return std::move(messages[index++]);
}

}  // namespace kvr::net
