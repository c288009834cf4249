#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/network/tls/certificate.h"

namespace kvr::net {

/// How a socket connects. `HeskSocket` always uses TLS, and has a ping rate and buffers of its own.
class SocketOptions {
public:
    int WriteBufferSize() const { return writeBufferSize; }
    /// In milliseconds.
    int PingFrequency() const { return pingFrequency; }
    /// Both throw for a value below 1.
    void SetWriteBufferSize(int value);
    void SetPingFrequency(int value);

    bool UseSSL = true;
    bool NoDelay = false;
    /// The name that the server's certificate must bear, when that is not the host's.
    std::optional<std::string> TargetHost;
    /// When set, the server must present one of these.
    std::optional<std::vector<engine::Certificate>> ServerCertificates;
    std::vector<engine::ClientCertificate> ClientCertificates;

private:
    int writeBufferSize = 1024;
    int pingFrequency = 3000;
};

class ISocket {
public:
    virtual ~ISocket() = default;

    /// Blocks. A failure is thrown, and with `closeOnThrow` also closes the socket for good.
    virtual void Connect(const SocketOptions& options, bool closeOnThrow) = 0;
    virtual bool IsConnected() const = 0;
};

}  // namespace kvr::net
