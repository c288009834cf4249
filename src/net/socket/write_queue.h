#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "net/json/payload.h"
#include "net/wire/raw_flags.h"

namespace kvr::net {

/// A frame that waits to be written.
struct PendingWrite {
    /// With the process's next request id. Any thread.
    static PendingWrite Numbered(Payload message, RawFlags flags);
    std::string Encode() const;

    std::uint32_t RequestID = 0;
    Payload Message;
    RawFlags Flags;
};

/// What a socket has yet to send, and what it has sent but may have to send again.
class WriteQueue {
public:
    void Add(PendingWrite write) { waiting.push_back(std::move(write)); }
    bool IsEmpty() const { return waiting.empty(); }
    bool StartsWithReconnect() const { return !waiting.empty() && waiting.front().Flags.ReconnectSession(); }
    bool HoldsAcknowledgementOf(std::uint32_t requestID) const;

    /// The oldest. With `awaitAcknowledgement`, a data frame is remembered until `Acknowledge`.
    PendingWrite Take(bool awaitAcknowledgement);
    void Acknowledge(std::uint32_t requestID) { unackedWrites.erase(requestID); }
    /// Puts in front the one request to resume the session, and behind that whatever was never acknowledged.
    void UpdateWriteQueueForReconnect(const std::string& session);

private:
    std::deque<PendingWrite> waiting;
    std::map<std::uint32_t, PendingWrite> unackedWrites;
};

}  // namespace kvr::net
