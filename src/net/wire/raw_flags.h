#pragma once

#include <cstdint>

namespace kvr::net {

/// The flag word of a frame.
class RawFlags {
public:
    enum class bits : std::uint32_t {
        CLEAR = 0,
        Compressed = 0x01,
        /// Never looked at: every body is read as JSON.
        Protobuf = 0x02,
        PingPong = 0x04,
        /// The server ends the connection, and the body says why.
        ConnectionError = 0x10,
        /// Acknowledges the frame whose request id it carries.
        AcknowledgeRequest = 0x20,
        ReconnectSession = 0x40,
        GrantedSession = 0x80,
    };

    static const RawFlags DEFAULT;
    static const RawFlags ACK_REQUEST;
    static const RawFlags RECONNECT_SESSION;

    RawFlags() = default;
    constexpr explicit RawFlags(std::uint32_t word) : n(word) {}
    constexpr explicit RawFlags(bits bit) : n(word(bit)) {}
    explicit operator std::uint32_t() const { return n; }
    bool operator==(const RawFlags&) const = default;

    bool isSet(bits bit) const { return (n & word(bit)) != 0; }
    void set(bits bit, bool value = true) { n = value ? n | word(bit) : n & ~word(bit); }
    void unset(bits bit) { set(bit, false); }

    bool Compressed() const { return isSet(bits::Compressed); }
    bool Protobuf() const { return isSet(bits::Protobuf); }
    bool PingPong() const { return isSet(bits::PingPong); }
    void SetPingPong(bool value) { set(bits::PingPong, value); }
    bool ConnectionError() const { return isSet(bits::ConnectionError); }
    bool AcknowledgeRequest() const { return isSet(bits::AcknowledgeRequest); }
    bool ReconnectSession() const { return isSet(bits::ReconnectSession); }
    bool GrantedSession() const { return isSet(bits::GrantedSession); }

private:
    static constexpr std::uint32_t word(bits bit) { return static_cast<std::uint32_t>(bit); }

    std::uint32_t n = 0;
};

inline constexpr RawFlags RawFlags::DEFAULT{bits::CLEAR};
inline constexpr RawFlags RawFlags::ACK_REQUEST{bits::AcknowledgeRequest};
inline constexpr RawFlags RawFlags::RECONNECT_SESSION{bits::ReconnectSession};

}  // namespace kvr::net
