#pragma once

#include "engine/network/http/http_headers.h"
#include "engine/network/tls/tls_options.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kvr::engine {

/// The body of a request.
struct UploadHandler {
    std::string data;
    /// Sent as "Content-Type" unless it is empty or the request has that header.
    std::string contentType = {};
};

/// URL-encoded form fields, in the order in which they were added.
class WebForm {
public:
    void AddField(std::string_view name, std::string_view value);

    const std::string& Data() const { return data; }
    /// The headers that go with `Data`.
    HttpHeaders Headers() const;
    UploadHandler ToUpload() const;

private:
    std::string data;
};

/// What to ask of a server.
struct HttpRequest {
    std::string url;
    std::string method = "GET";
    HttpHeaders headers = {};
    std::optional<UploadHandler> uploadHandler = {};
    /// How long the exchange may stand still, connecting included. Zero sets no limit.
    std::chrono::milliseconds timeout = {};
    /// How long the whole exchange may take, from the start of the first connection to the end of the last body,
    /// redirects included, however steadily bytes arrive. Zero sets no limit.
    std::chrono::milliseconds timeLimit = {};
    TlsOptions tls = {};
};

}  // namespace kvr::engine
