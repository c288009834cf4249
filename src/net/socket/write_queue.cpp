#include "net/socket/write_queue.h"

#include <algorithm>
#include <atomic>

#include "engine/base/global.h"
#include "net/json/json.h"
#include "net/wire/framing.h"
#include "net/wire/outgoing.h"

namespace kvr::net {
namespace {

struct RequestCounter {
    std::atomic<std::uint32_t> NextID = 1;
};

}  // namespace

PendingWrite PendingWrite::Numbered(Payload message, RawFlags flags) {
    return {engine::Global<RequestCounter>::Get().NextID++, std::move(message), flags};
}

std::string PendingWrite::Encode() const {
    return EncodeFrame(RequestID, Flags, Message ? JSON::ToJSON(Message) : "");
}

bool WriteQueue::HoldsAcknowledgementOf(std::uint32_t requestID) const {
    return std::ranges::any_of(waiting, [requestID](const PendingWrite& write) {
        return write.Flags == RawFlags::ACK_REQUEST && write.RequestID == requestID;
    });
}

PendingWrite WriteQueue::Take(bool awaitAcknowledgement) {
    PendingWrite write = std::move(waiting.front());
    waiting.pop_front();
    const bool isData = !write.Flags.AcknowledgeRequest() && !write.Flags.ReconnectSession();
    if (awaitAcknowledgement && isData && !unackedWrites.emplace(write.RequestID, write).second) {
        throw engine::InvalidOperationException(
            "HeskSocket.asyncWrite unackedWrites.TryAdd failed, this should never happen!");
    }
    return write;
}

void WriteQueue::UpdateWriteQueueForReconnect(const std::string& session) {
    std::erase_if(waiting, [](const PendingWrite& write) { return write.Flags.ReconnectSession(); });
    for (auto unacked = unackedWrites.rbegin(); unacked != unackedWrites.rend(); ++unacked)
        waiting.push_front(std::move(unacked->second));
    unackedWrites.clear();
    waiting.push_front(PendingWrite::Numbered(Outgoing::ReconnectSession(session), RawFlags::RECONNECT_SESSION));
}

}  // namespace kvr::net
