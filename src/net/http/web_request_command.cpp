#include "net/http/web_request_command.h"

#include "core/platform/client_version.h"
#include "core/platform/kvr_application.h"
#include "core/text/format.h"
#include "net/json/json.h"

namespace kvr::net {

using namespace engine;

KvrWebRequestCommand::KvrWebRequestCommand(std::string url, std::string method, WebRequestOptions options,
                                           std::optional<UploadHandler> upload)
    : url(std::move(url)),
      requestMethod(std::move(method)),
      options(std::move(options)),
      uploadHandler(std::move(upload)) {
    if (!this->options.downloadHandler) this->options.downloadHandler = std::make_shared<KvrDownloadHandlerMemory>();
}

const WebResponseData& KvrWebRequestCommand::Response() const {
    if (responseData) return *responseData;
    throw InvalidOperationException("Checking the response state of the request is not valid before it is completed.");
}

Routine KvrWebRequestCommand::execute() {
    if (!core::KVRApplication::NetworkAvailable()) {
        const std::string reason = "internet.not.reachable";
        status = {ErrorCodes::NetworkError, std::make_exception_ptr(Exception(reason))};
        responseData = {.Data = "", .Code = ErrorCodes::NetworkError, .ErrorMessage = reason};
        co_return;
    }
    WebRequest request(url, requestMethod);
    prepare(request);
    request.Send();
    for (bool done = false; !done && options.downloadHandler->Status().Succeeded();) {
        co_yield NextFrame;
        done = request.IsDone();
        uploadProgress = request.UploadProgress();
        downloadProgress = request.DownloadProgress();
    }
    finish(request);
}

void KvrWebRequestCommand::prepare(WebRequest& request) const {
    request.downloadHandler = options.downloadHandler;
    request.uploadHandler = uploadHandler;
    request.timeLimit = std::chrono::seconds(options.timeout);
    request.timeout = request.timeLimit;
    for (const auto& [name, value] : core::ClientVersion::defaultHeaders()) request.headers.Set(name, value);
    for (const auto& [name, value] : options.headers) request.headers.Set(name, value);
    if (options.requestInitializer) options.requestInitializer(request);
}

void KvrWebRequestCommand::finish(const WebRequest& request) {
    const KvrDownloadHandler& handler = *options.downloadHandler;
    if (request.IsNetworkError()) {
        // A transfer that broke off after a good head is no answer: what did arrive is never handed on as the body.
        responseData = {.Data = std::nullopt, .Code = 0, .ErrorMessage = request.Error()};
    } else {
        responseData = {handler.HasData() ? std::optional(handler.GetData()) : std::nullopt, request.ResponseCode(),
                        request.ResponseHeaders(), request.Error()};
    }
    if (handler.Status().Failed()) {
        status = handler.Status();
    } else if (request.IsNetworkError()) {
        status = {ErrorCodes::NetworkError, std::make_exception_ptr(Exception(request.Error().value_or("")))};
    } else if (request.IsHttpError()) {
        const std::string text =
            core::Format("Response code: {0}, error: {1}", request.ResponseCode(), request.Error());
        status = {ErrorCodes::HttpError, std::make_exception_ptr(Exception(text))};
    }
}

SubmitWWWPostingJSON::SubmitWWWPostingJSON(std::string url, const Payload& object, WebRequestOptions options)
    : KvrWebRequestCommand(std::move(url), "POST", std::move(options),
                           UploadHandler{JSON::ToJSON(object), "application/json"}) {}

}  // namespace kvr::net
