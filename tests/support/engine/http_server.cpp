/*
 * Plays the server's side of an HTTP exchange from a script. Each connection carries one exchange:
 * `serve` reads the whole request, records it under the mutex, asks the responder for an answer,
 * and writes head and body. The loopback server cuts the connection once `serve` returns, as the
 * "Connection: close" in the head announces.
 */
#include "support/engine/http_server.h"

#include <fmt/core.h>

#include <utility>

namespace kvr::testing {
namespace {

std::string headOf(const HttpAnswer& answer) {
    std::string head = fmt::format("HTTP/1.1 {} Scripted\r\nConnection: close\r\n", answer.status);
    for (const auto& [name, value] : answer.headers) head += fmt::format("{}: {}\r\n", name, value);
    // The length is that of the whole body even when less of it will be sent, so a client can tell
    // that bytes are missing.
    head += answer.chunked ? "Transfer-Encoding: chunked" : fmt::format("Content-Length: {}", answer.body.size());
    return head + "\r\n\r\n";
}

void writeBody(Peer& peer, const HttpAnswer& answer) {
    // When both limits are set, `cutAfter` decides how much is sent.
    const auto limit = answer.cutAfter ? answer.cutAfter : answer.stallAfter;
    const std::string_view sent = std::string_view(answer.body).substr(0, limit.value_or(answer.body.size()));
    if (!answer.chunked) return peer.Write(sent);
    // An empty chunk would read as the end of the body. "hello" goes out as "5\r\nhello\r\n".
    if (!sent.empty()) peer.Write(fmt::format("{:x}\r\n{}\r\n", sent.size(), sent));
    if (!limit) peer.Write("0\r\n\r\n");
}

}  // namespace

HttpAnswer HttpAnswer::Redirect(int status, std::string location) {
    return {.status = status, .body = "moved", .headers = {{"Location", std::move(location)}}};
}

HttpAnswer HttpAnswer::Ranged(const ReceivedRequest& request, const std::string& content) {
    const auto range = request.headers.Find("Range");
    if (!range) return {.body = content};
    // `stoul` stops at the dash: "bytes=4-" gives 4, and ten bytes of content then yield "bytes
    // 4-9/10".
    const std::size_t first = std::stoul(range->substr(range->find('=') + 1));
    if (first >= content.size()) return {.status = 416};
    return {.status = 206,
            .body = content.substr(first),
            .headers = {{"Content-Range", fmt::format("bytes {}-{}/{}", first, content.size() - 1, content.size())}}};
}

ReceivedRequest ReadRequest(Peer& peer) {
    ReceivedRequest request;
    request.method = peer.ReadUntil(" ");
    request.target = peer.ReadUntil(" HTTP/1.1\r\n");
    for (std::string line; !(line = peer.ReadUntil("\r\n")).empty();) request.headers.AddLine(line);
    request.body = peer.Read(std::stoul(request.headers.Find("Content-Length").value_or("0")));
    return request;
}

// `server` is the last member, so its threads start after the members that they use exist, and end
// before those go.
HttpServer::HttpServer(Responder responder, std::optional<ServerTls> tls)
    : responder(std::move(responder)), server([this](Peer& peer) { serve(peer); }, std::move(tls)) {}

HttpServer::HttpServer(HttpAnswer answer, std::optional<ServerTls> tls)
    : HttpServer([answer = std::move(answer)](const ReceivedRequest&) { return answer; }, std::move(tls)) {}

std::vector<ReceivedRequest> HttpServer::Requests() const {
    const std::scoped_lock lock(mutex);
    return requests;
}

void HttpServer::serve(Peer& peer) {
    const ReceivedRequest request = ReadRequest(peer);
    {
        // Recorded before the answer leaves, so a client that has its answer finds the request in
        // `Requests`. The lock is released before the responder runs, which may therefore call
        // `Requests` itself.
        const std::scoped_lock lock(mutex);
        requests.push_back(request);
    }
    const HttpAnswer answer = responder(request);
    peer.Write(headOf(answer));
    if (request.method != "HEAD") writeBody(peer, answer);
    if (answer.stallAfter) peer.Stall();
}

}  // namespace kvr::testing
