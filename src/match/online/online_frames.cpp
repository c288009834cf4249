/*
 * Decodes the text frames of the online match and puts the server's numbered messages back in
 * order. Read splits off the prefix, sorts the frame by it and has the body decoded; a failure
 * ends up as text in the frame rather than as an exception from the parser. The counter and
 * message of a numbered frame then go to ReceiveOrder, which holds early ones until the gap before
 * them is filled.
 */
#include "match/online/online_frames.h"

#include <fmt/core.h>

#include <algorithm>
#include <exception>

#include "core/events/kvr_event.h"
#include "core/text/strings.h"
#include "engine/base/exceptions.h"
#include "net/json/json.h"
#include "net/records/game_session.h"

namespace kvr::match {

namespace OnlineFrames {

namespace {

// One more would take nine digits and shift the body behind the fixed-width prefix.
constexpr int LargestCounter = 99'999'999;

void readBody(Frame& frame, std::string_view body) {
    try {
        if (frame.kind == Frame::Kind::Ack) {
            const auto ack = net::JSON::Deserialize<net::AckMsg>(body);
            if (ack)
                frame.acknowledged = ack->counter;
            else
                frame.problem = "The acknowledgement does not read.";
            return;
        }
        const net::Payload message = net::JSON::Deserialize(body);
        // JSON that reads but is no event leaves the message null and sets the problem, while kind
        // and counter stay valid.
        if (message.As<core::KVREvent>())
            frame.message = message;
        else
            frame.problem = message ? "The body names no message." : "The body is not JSON.";
    } catch (const std::exception& error) {
        frame.problem = error.what();
    }
}

}  // namespace

std::optional<int> ReadCounter(std::string_view prefix) {
    if (prefix.size() != PrefixLength) return std::nullopt;
    int counter = 0;
    for (const char digit : prefix) {
        if (digit < '0' || digit > '9') return std::nullopt;
        // "00000012" gives 12. The length check above keeps the sum within 99999999, so it cannot
        // overflow an int.
        counter = counter * 10 + (digit - '0');
    }
    return counter;
}

std::string FormatCounter(int counter) {
    if (counter < 0 || counter > LargestCounter) throw engine::ArgumentOutOfRangeException("counter");
    return fmt::format("{:08d}", counter);
}

Frame Read(std::string_view text) {
    Frame frame;
    const std::string_view first = text.substr(0, PrefixLength);
    if (std::ranges::any_of(first, [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; })) {
        // No counter then: the prefix is the first characters of the text, where a byte that makes no character
        // counts as one, so that whatever echoes the prefix is text.
        const std::string head = core::Strings::FromUtf16(core::Strings::ToUtf16(text.substr(0, 4 * PrefixLength)));
        // A UTF-8 character takes at most 4 bytes, so the 32 bytes taken hold 8 characters
        // whenever the text has them.
        if (core::Strings::Utf16Length(head) < static_cast<int>(PrefixLength)) {
            frame.problem = "The frame is shorter than its counter.";
        } else {
            frame.prefix = core::Strings::Utf16Prefix(head, PrefixLength);
            frame.problem = "The frame's counter is not 8 digits.";
        }
        return frame;
    }
    if (text.size() < PrefixLength) {
        frame.problem = "The frame is shorter than its counter.";
        return frame;
    }
    frame.prefix = std::string(first);
    const std::string_view body = text.substr(PrefixLength);
    // Tested before the counter is read, since the pong prefix is itself 8 digits and would pass
    // as a number.
    if (frame.prefix == PongPrefix) {
        frame.kind = Frame::Kind::Pong;
        return frame;
    }
    const std::optional<int> counter = ReadCounter(frame.prefix);
    if (!counter) {
        // The prefix stays set, which lets the match acknowledge a frame it cannot read.
        frame.problem = "The frame's counter is not 8 digits.";
        return frame;
    }
    frame.kind = frame.prefix == AckPrefix ? Frame::Kind::Ack : Frame::Kind::Numbered;
    frame.counter = *counter;
    readBody(frame, body);
    return frame;
}

}  // namespace OnlineFrames

// With current at 3, counter 5 is parked; 3 is released and moves current to 4; 4 is released,
// then the parked 5, and current ends at 6.
ReceiveOrder::Outcome ReceiveOrder::Accept(int counter, const net::Payload& message,
                                           std::vector<net::Payload>& released) {
    if (counter > current) {
        // A repeated early counter keeps the message that came first.
        outOfOrderMessages.try_emplace(counter, message);
        return Outcome::Parked;
    }
    // Checked before staleness, so a join error with a counter already passed is still reported.
    // It does not move current.
    if (message.As<net::JoinGameError>()) return Outcome::JoinError;
    if (counter < current) return Outcome::Stale;
    ++current;
    release(message, released);
    for (auto next = outOfOrderMessages.find(current); next != outOfOrderMessages.end();
         next = outOfOrderMessages.find(current)) {
        // Released before the erase, which destroys the parked message.
        release(next->second, released);
        outOfOrderMessages.erase(next);
        ++current;
    }
    return Outcome::Released;
}

void ReceiveOrder::release(const net::Payload& message, std::vector<net::Payload>& released) {
    if (message) released.push_back(message);
}

}  // namespace kvr::match
