#pragma once

#include <functional>
#include <optional>

#include "commands/base/failable.h"
#include "engine/network/http/web_request.h"
#include "net/http/download_handlers.h"
#include "net/json/payload.h"

namespace kvr::net {

struct WebResponseData {
    bool Success() const { return !HasHttpError() && !HasNetworkError(); }
    /// Also true for a request that never left.
    bool HasHttpError() const { return Code >= 400; }
    /// Also true for an error status.
    bool HasNetworkError() const { return ErrorMessage.has_value(); }
    const std::optional<std::string>& Text() const { return Data; }

    /// None when the handler keeps no data, and after a network error, even when part of a body had arrived.
    std::optional<std::string> Data;
    /// The HTTP status; 0 when no whole answer came (a head whose body then broke off included), and the client's
    /// `NetworkError` when the device has no network.
    int Code = 0;
    std::optional<engine::HttpHeaders> Headers;
    std::optional<std::string> ErrorMessage;
};

struct WebRequestOptions {
    static constexpr int DefaultTimeoutSeconds = 30;

    /// They replace the client's identification headers of the same name.
    engine::HttpHeaders headers;
    /// None keeps the body in memory.
    std::shared_ptr<KvrDownloadHandler> downloadHandler;
    /// How long the whole request may take, from sending to the end of the answer, in seconds; 0 sets no limit. The
    /// request also ends when it stands still that long, which is all that limits one whose initializer lifts its
    /// `timeLimit`.
    int timeout = DefaultTimeoutSeconds;
    /// The last word before the request is sent.
    std::function<void(engine::WebRequest&)> requestInitializer;
};

/// One HTTP request, which carries the client's identification headers. There is no retry.
class KvrWebRequestCommand : public commands::FailableCommand {
public:
    struct ErrorCodes {
        static constexpr int HttpError = 900951;
        static constexpr int NetworkError = 900952;
    };

    KvrWebRequestCommand(std::string url, std::string method, WebRequestOptions options = {},
                         std::optional<engine::UploadHandler> upload = {});

    /// Throws until the command has its answer.
    const WebResponseData& Response() const;
    float UploadProgress() const { return uploadProgress; }
    float DownloadProgress() const { return downloadProgress; }
    int AverageDownloadRate() const { return options.downloadHandler->AverageDownloadRate(); }

private:
    engine::Routine execute() override;
    void prepare(engine::WebRequest& request) const;
    void finish(const engine::WebRequest& request);

    std::string url;
    std::string requestMethod;
    WebRequestOptions options;
    std::optional<engine::UploadHandler> uploadHandler;
    float uploadProgress = 0;
    float downloadProgress = 0;
    std::optional<WebResponseData> responseData;
};

class HttpPostRequest : public KvrWebRequestCommand {
public:
    HttpPostRequest(std::string url, std::string body, WebRequestOptions options = {})
        : KvrWebRequestCommand(std::move(url), "POST", std::move(options), engine::UploadHandler{std::move(body)}) {}
    HttpPostRequest(std::string url, const engine::WebForm& form, WebRequestOptions options = {})
        : KvrWebRequestCommand(std::move(url), "POST", std::move(options), form.ToUpload()) {}
};

/// Posts an object as JSON. Its three queries throw until it has its answer.
class SubmitWWWPostingJSON : public KvrWebRequestCommand {
public:
    SubmitWWWPostingJSON(std::string url, const Payload& object, WebRequestOptions options = {});

    bool Success() const { return Response().Success(); }
    const std::optional<std::string>& ErrorMessage() const { return Response().ErrorMessage; }
    const std::optional<std::string>& ResponseContent() const { return Response().Text(); }
};

}  // namespace kvr::net
