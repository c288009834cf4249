#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "core/text/utf8_text_reader.h"
#include "net/json/payload.h"
#include "net/wire/raw_flags.h"

namespace kvr::net {

/// One frame as it was received.
struct RawMessage {
    /// A decode that takes this long is logged.
    static constexpr std::chrono::milliseconds ERROR_PARSE_TIME{4000};

    /// Flagged so, or with the body of a pong that a server sends without the flag.
    bool IsPingPong() const;
    const std::string& AsJsonString() const { return Body; }
    /// A network message, a `MessageBundleMessage` or an `Unparseable`; nothing for an empty body.
    /// Throws for a body that does not inflate, or whose JSON has the wrong shape.
    Payload Deserialize(core::UTF8TextReader& textReader) const;

    std::uint32_t RequestID = 0;
    RawFlags Flags;
    std::string Body;
};

}  // namespace kvr::net
