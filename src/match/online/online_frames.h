#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/json/payload.h"

namespace kvr::match {

/// The wire form of the online match: each frame starts with 8 decimal digits. Two of them are no counters.
namespace OnlineFrames {

inline constexpr std::string_view PongPrefix = "90000000";
inline constexpr std::string_view AckPrefix = "91000000";
inline constexpr std::size_t PrefixLength = 8;
/// The counter of the client's first numbered message; the server counts from 0.
inline constexpr std::string_view FirstClientCounter = "00000001";

/// The number of a prefix of exactly 8 ASCII digits; none for anything else, signs and spaces too.
std::optional<int> ReadCounter(std::string_view prefix);
/// 8 digits with leading zeros; throws `ArgumentOutOfRangeException` outside 0 to 99999999.
std::string FormatCounter(int counter);

/// A frame as the receiving thread reads it, before anything of the match is touched.
struct Frame {
    enum class Kind { Pong, Ack, Numbered, Unreadable };

    Kind kind = Kind::Unreadable;
    /// The first 8 characters, when there are 8.
    std::string prefix;
    /// The prefix as a number, for a numbered frame.
    int counter = -1;
    /// The body: for `Ack`, the acknowledged counter; for `Numbered`, the message, or null when it did not read as one.
    std::string acknowledged;
    net::Payload message;
    /// Why the frame, or its body, did not read.
    std::string problem;
};

/// Splits and decodes a frame; never throws. Any thread.
Frame Read(std::string_view text);

}  // namespace OnlineFrames

/// Puts the numbered messages of the server back in the order of their counters: early ones wait, stale ones go.
/// A counter whose body did not read still takes its turn, so that what follows it is not held for ever.
class ReceiveOrder {
public:
    enum class Outcome { Released, Parked, Stale, JoinError };

    /// Appends to `released`, in order, what this frame lets through: none for a null message.
    Outcome Accept(int counter, const net::Payload& message, std::vector<net::Payload>& released);

    /// The counter of the next message to release.
    int Current() const { return current; }
    std::size_t ParkedCount() const { return outOfOrderMessages.size(); }

private:
    static void release(const net::Payload& message, std::vector<net::Payload>& released);

    int current = 0;
    std::map<int, net::Payload> outOfOrderMessages;
};

}  // namespace kvr::match
