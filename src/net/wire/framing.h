#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/function_ref.h"
#include "net/wire/raw_message.h"

namespace kvr::net {

/// A frame is three big-endian words and a body. The words are the length of all that follows the first, the request
/// id and the flags.
inline constexpr std::size_t HEADER_SIZE = 12;
inline constexpr std::string_view PING_MESSAGE = R"({"name":"Ping","value":null})";

std::string EncodeFrame(std::uint32_t requestID, RawFlags flags, std::string_view body);

/// Cuts the bytes of one connection into frames, however they are split.
class FrameReader {
public:
    /// Hands over each frame that these bytes complete. Throws for an impossible length, which ends the connection.
    void Feed(std::string_view bytes, engine::FunctionRef<void(RawMessage)> onFrame);

private:
    void startFrame();

    std::string header;
    std::optional<RawMessage> currentMessage;
    std::size_t bodySize = 0;
};

}  // namespace kvr::net
