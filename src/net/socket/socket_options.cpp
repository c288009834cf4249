#include "net/socket/socket_options.h"

#include "engine/base/exceptions.h"
#include "engine/base/log.h"

namespace kvr::net {
namespace {

constexpr int TooFastPing = 100;

int requirePositive(int value) {
    if (value <= 0) throw engine::ArgumentOutOfRangeException("value must be > 0");
    return value;
}

}  // namespace

void SocketOptions::SetWriteBufferSize(int value) {
    writeBufferSize = requirePositive(value);
}

void SocketOptions::SetPingFrequency(int value) {
    pingFrequency = requirePositive(value);
    if (value <= TooFastPing) engine::Log::Warning("Pinging too fast can cause problems");
}

}  // namespace kvr::net
