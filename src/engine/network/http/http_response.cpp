/*
 * Follows redirects around HttpTransfer, which does the actual exchange. Fetch makes one transfer
 * per address and adjusts its own copy of the request between them, until an answer does not
 * redirect. That transfer then moves into the HttpResponse, where Head and Read pass through to
 * it.
 */
#include "engine/network/http/http_response.h"

#include "engine/network/http/http_transfer.h"
#include "engine/network/url.h"

#include <fmt/core.h>

#include <array>
#include <utility>

namespace kvr::engine {
namespace {

constexpr int MaxRedirects = 20;

bool isHttp(const std::optional<Url>& url) {
    return url && (url->scheme == "http" || url->scheme == "https");
}

std::optional<std::string> redirectLocation(const HttpResponseHead& head) {
    // Other 3xx statuses, such as 304, are plain answers, and so is a redirect without a location.
    const bool redirects = (head.status >= 301 && head.status <= 303) || head.status == 307 || head.status == 308;
    return redirects ? head.headers.Find("Location") : std::nullopt;
}

Url checkedRedirect(const Url& from, const std::string& location) {
    const std::optional<Url> to = from.Resolve(location);
    if (!isHttp(to)) throw WebException("Refused a redirect to an address that is neither HTTP nor HTTPS");
    if (from.scheme == "https" && to->scheme == "http") throw WebException("Refused a redirect from HTTPS to HTTP");
    return *to;
}

/// Keeps the headers that only describe the data; any other may hold a secret.
HttpHeaders forAnotherOrigin(const HttpHeaders& headers) {
    HttpHeaders kept;
    for (const char* name : {"Range", "Content-Type"}) {
        if (const auto value = headers.Find(name)) kept.Set(name, *value);
    }
    return kept;
}

bool continuesAsGet(int status, const std::string& method) {
    // Meant for redirect statuses only. 303 turns POST or PUT into GET, 301 and 302 just POST,
    // while 307 and 308 repeat method and body.
    return status == 303 ? method != "HEAD" : status <= 302 && method == "POST";
}

}  // namespace

std::string HttpResponseHead::StatusLine() const {
    // HTTP/2 sends no reason, so its 404 becomes "HTTP/1.1 404 Error".
    return fmt::format("HTTP/1.1 {} {}", status, !reason.empty() ? reason : status < 400 ? "OK" : "Error");
}

HttpResponse HttpResponse::Fetch(HttpRequest request, std::stop_token stop, UploadObserver onUpload) {
    std::optional<Url> url = Url::Parse(request.url);
    if (!isHttp(url)) throw WebException("Malformed URL");

    std::optional<HttpTransfer::Clock::time_point> deadline;
    // Fixed once before the loop, so that all hops share one limit.
    if (request.timeLimit.count() > 0) deadline = HttpTransfer::Clock::now() + request.timeLimit;
    // The first request is not a redirect, so up to 21 transfers can run.
    for (int redirects = 0; redirects <= MaxRedirects; ++redirects) {
        auto transfer = std::make_unique<HttpTransfer>(*url, request, stop, onUpload, deadline);
        const HttpResponseHead& head = transfer->AwaitHead();
        const auto location = redirectLocation(head);
        if (!location) return HttpResponse(std::move(transfer));

        const Url next = checkedRedirect(*url, *location);
        // Dropped headers stay dropped, even if a later redirect leads back to the first origin.
        if (!next.SameOrigin(*url)) request.headers = forAnotherOrigin(request.headers);
        if (continuesAsGet(head.status, request.method)) {
            request.method = "GET";
            request.uploadHandler.reset();
        }
        url = next;
    }
    throw WebException("Redirect limit exceeded");
}

HttpResponse::HttpResponse(std::unique_ptr<HttpTransfer> transfer) : transfer(std::move(transfer)) {}

// Defaulted here because the header only declares HttpTransfer, and unique_ptr needs the whole
// type to delete it.
HttpResponse::HttpResponse(HttpResponse&&) noexcept = default;

HttpResponse::~HttpResponse() = default;

const HttpResponseHead& HttpResponse::Head() const {
    return transfer->AwaitHead();
}

std::size_t HttpResponse::Read(std::span<char> buffer) {
    return transfer->Read(buffer);
}

std::string HttpResponse::ReadToEnd() {
    std::string body;
    std::array<char, 16384> block;
    while (const std::size_t count = Read(block)) body.append(block.data(), count);
    return body;
}

}  // namespace kvr::engine
