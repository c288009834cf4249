#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "support/engine/loopback_server.h"

namespace kvr::testing {

/// A frame as a game server sees it. Its bytes are spelled out here, apart from the client's own encoder.
struct Frame {
    static Frame ReadFrom(Peer& peer) {
        const auto word = [&peer] {
            std::uint32_t value = 0;
            for (const unsigned char byte : peer.Read(4)) value = value << 8 | byte;
            return value;
        };
        const std::uint32_t length = word();
        return {word(), word(), peer.Read(length - 8)};
    }

    std::string Bytes() const {
        std::string bytes;
        for (const std::size_t word : {body.size() + 8, std::size_t{id}, std::size_t{flags}}) {
            for (const int shift : {24, 16, 8, 0}) bytes += static_cast<char>(word >> shift);
        }
        return bytes + body;
    }

    bool operator==(const Frame&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Frame& frame) {
        return out << "id " << frame.id << ", flags " << frame.flags << ": " << frame.body;
    }

    std::uint32_t id = 0;
    std::uint32_t flags = 0;
    std::string body = {};
};

}  // namespace kvr::testing
