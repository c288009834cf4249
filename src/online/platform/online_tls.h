#pragma once

#include <chrono>

#include "engine/network/sockets/web_socket_client.h"
#include "net/http/web_request_command.h"

namespace kvr::online {

/// How the connections to the online services judge their servers: by the system's trusted roots unless others are
/// set. Every socket and request of this library takes its options from here; nothing switches the checks off.
namespace OnlineTls {

const engine::TlsOptions& Options();
/// For the connections made from now on, until the engine ends.
void SetOptions(engine::TlsOptions options);

/// The transport's own limits on a socket: how long each step of a connect may take, and how long an open link may hear
/// nothing, not even the answer to a ping, before it counts as gone. They alone end a connect or a link that goes
/// silent where the socket's owner sets no limit of its own, as the account platform's does not.
struct LinkLimits {
    std::chrono::milliseconds connect = engine::WebSocketOptions{}.connectTimeout;
    std::chrono::milliseconds idle = engine::WebSocketOptions{}.idleTimeout;
};
const LinkLimits& Limits();
/// For the sockets made from now on, until the engine ends.
void SetLimits(LinkLimits limits);

engine::WebSocketOptions SocketOptions();
/// For a socket whose owner allows each connect `ownLimit` before it gives up: the transport cuts no step of it sooner,
/// so that the owner's limit, not the transport's, decides when the attempt has failed.
engine::WebSocketOptions SocketOptions(std::chrono::milliseconds ownLimit);

/// Whether a request carries the platform token in the header "kvr_platform_token".
enum class Token { Without, With };
/// Request options whose initializer applies these, and the token as it is when the request is sent.
net::WebRequestOptions RequestOptions(Token token, engine::HttpHeaders headers = {},
                                      int timeoutSeconds = net::WebRequestOptions::DefaultTimeoutSeconds);

}  // namespace OnlineTls
}  // namespace kvr::online
