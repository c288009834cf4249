#pragma once

#include "engine/network/http/http_headers.h"
#include "support/engine/loopback_server.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kvr::testing {

struct ReceivedRequest {
    std::string method;
    /// Path and query, as sent.
    std::string target;
    engine::HttpHeaders headers;
    std::string body;
};

struct HttpAnswer {
    static HttpAnswer Redirect(int status, std::string location);
    /// 206 with the rest of `content` for a "Range: bytes=N-" request (416 when nothing is left), otherwise 200 with
    /// all.
    static HttpAnswer Ranged(const ReceivedRequest& request, const std::string& content);

    int status = 200;
    std::string body = {};
    engine::HttpHeaders headers = {};
    /// Announces no length.
    bool chunked = false;
    /// Sends only so many bytes of the body, and then cuts the connection or falls silent.
    std::optional<std::size_t> cutAfter = {};
    std::optional<std::size_t> stallAfter = {};
};

/// For scripts that write their answer by hand.
ReceivedRequest ReadRequest(Peer& peer);

/// An HTTP or HTTPS server with scripted answers, which remembers what it was asked.
class HttpServer {
public:
    /// Runs on the server's threads.
    using Responder = std::function<HttpAnswer(const ReceivedRequest&)>;

    explicit HttpServer(Responder responder, std::optional<ServerTls> tls = {});
    /// Gives every request the same answer.
    explicit HttpServer(HttpAnswer answer, std::optional<ServerTls> tls = {});

    std::string Url(std::string_view path = "/") const { return server.Address("http", path); }
    std::vector<ReceivedRequest> Requests() const;
    /// The processor time of the connections' threads so far.
    double ThreadSeconds() { return server.ThreadSeconds(); }

private:
    void serve(Peer& peer);

    Responder responder;
    mutable std::mutex mutex;
    std::vector<ReceivedRequest> requests;
    LoopbackServer server;
};

}  // namespace kvr::testing
