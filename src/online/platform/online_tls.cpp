#include "online/platform/online_tls.h"

#include <algorithm>

#include "engine/base/global.h"
#include "online/platform/platform_provider.h"

namespace kvr::online::OnlineTls {
namespace {

struct Settings {
    engine::TlsOptions options;
    LinkLimits limits;
};

}  // namespace

const engine::TlsOptions& Options() {
    return engine::Global<Settings>::Get().options;
}

void SetOptions(engine::TlsOptions options) {
    engine::Global<Settings>::Get().options = std::move(options);
}

const LinkLimits& Limits() {
    return engine::Global<Settings>::Get().limits;
}

void SetLimits(LinkLimits limits) {
    engine::Global<Settings>::Get().limits = limits;
}

engine::WebSocketOptions SocketOptions() {
    return {.tls = Options(), .connectTimeout = Limits().connect, .idleTimeout = Limits().idle};
}

engine::WebSocketOptions SocketOptions(std::chrono::milliseconds ownLimit) {
    // A little beyond the owner's limit, so that its own timer, not a failed connect, ends the attempt.
    constexpr std::chrono::seconds Slack{10};
    engine::WebSocketOptions options = SocketOptions();
    options.connectTimeout = std::max(options.connectTimeout, ownLimit + Slack);
    return options;
}

net::WebRequestOptions RequestOptions(Token token, engine::HttpHeaders headers, int timeoutSeconds) {
    return {.headers = std::move(headers),
            .timeout = timeoutSeconds,
            .requestInitializer = [tls = Options(), token](engine::WebRequest& request) {
                request.tls = tls;
                if (token == Token::With) request.headers.Set("kvr_platform_token", PlatformProvider::TokenString());
            }};
}

}  // namespace kvr::online::OnlineTls
