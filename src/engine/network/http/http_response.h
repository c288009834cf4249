#pragma once

#include "engine/base/exceptions.h"
#include "engine/network/http/http_request.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>

namespace kvr::engine {

class HttpTransfer;

/// No complete answer came: no connection, a refused certificate, a time-out, a cut, a refused redirect or a stop.
class WebException : public Exception {
public:
    using Exception::Exception;
};

/// A body that the connection cut before its announced length or its last chunk.
class IncompleteBodyException : public WebException {
public:
    using WebException::WebException;
};

/// The error text of a request that its caller gave up.
inline constexpr const char* RequestAborted = "Request aborted";

/// All of an answer but its body.
struct HttpResponseHead {
    /// Always of three parts, such as "HTTP/1.1 404 Not Found", whatever protocol was spoken.
    std::string StatusLine() const;

    int status = 0;
    std::string reason;
    HttpHeaders headers;
    /// None when the server announced no length.
    std::optional<std::int64_t> contentLength;
};

/// The blocking HTTP client, for worker threads: an answer whose body is read as a stream. Dropping it closes the
/// connection.
///
/// Redirects are followed, but only to HTTP or HTTPS and never from HTTPS down to HTTP. Of the caller's headers only
/// "Range" and "Content-Type" go on to another origin.
class HttpResponse {
public:
    /// Told which fraction of the request's body has gone out.
    using UploadObserver = std::function<void(float)>;

    /// Sends the request and waits for the head of its answer. An error status is an answer like any other; all else
    /// throws `WebException`. A stop ends this call, or a later `Read`, at once.
    static HttpResponse Fetch(HttpRequest request, std::stop_token stop = {}, UploadObserver onUpload = {});

    HttpResponse(HttpResponse&&) noexcept;
    ~HttpResponse();

    const HttpResponseHead& Head() const;
    /// Waits for more of the body and returns how many bytes it stored; 0 at the body's clean end.
    /// Throws `WebException` when the body breaks off.
    std::size_t Read(std::span<char> buffer);
    std::string ReadToEnd();

private:
    explicit HttpResponse(std::unique_ptr<HttpTransfer> transfer);

    std::unique_ptr<HttpTransfer> transfer;
};

}  // namespace kvr::engine
