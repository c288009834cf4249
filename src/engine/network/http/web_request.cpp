/*
 * Runs an HTTP request whose results move only when its owner asks. Sending starts a background
 * fetch; a poll takes the fetch's news, hands the head and then the body to the download handler,
 * and checks the size limit. Endings of either kind go through one method, which keeps the first
 * outcome and drops the fetch.
 */
#include "engine/network/http/web_request.h"

#include "engine/network/http/background_fetch.h"
#include "engine/network/url.h"
#include "engine/time/time.h"

#include <utility>

namespace kvr::engine {

WebRequest::WebRequest(std::string url, std::string method)
    : HttpRequest{.url = std::move(url), .method = std::move(method)} {}

// Defined here because the header only declares `BackgroundFetch`, and destroying the `unique_ptr`
// needs the full type.
WebRequest::~WebRequest() = default;

void WebRequest::Send() {
    if (fetch || done) throw InvalidOperationException("A web request can be sent only once.");
    if (!downloadHandler) throw InvalidOperationException("A web request needs a download handler.");
    // Such a name never exists (RFC 6761), so nobody is asked about it and nothing waits.
    if (const auto address = Url::Parse(url); address && address->host.ends_with(".invalid")) {
        return finish("Could not resolve host: " + address->host);
    }
    fetch = std::make_unique<BackgroundFetch>(*this);
}

bool WebRequest::IsDone() {
    if (fetch) poll();
    return done;
}

void WebRequest::Wait() {
    // Past this check, `fetch` is set whenever `IsDone` returns false, because `finish` drops it
    // and sets `done` together.
    if (!fetch && !done) throw InvalidOperationException("The web request has not been sent.");
    while (!IsDone()) fetch->AwaitNews();
}

void WebRequest::Abort() {
    finish(RequestAborted);
}

float WebRequest::DownloadProgress() const {
    if (done && !failure) return 1;
    if (const auto progress = downloadHandler->GetProgress()) return *progress;
    const std::int64_t length = head ? head->contentLength.value_or(0) : 0;
    // 50 of 200 bytes give 0.25; an unknown or zero length gives 0.
    return length > 0 ? static_cast<float>(downloadedBytes) / static_cast<float>(length) : 0;
}

std::optional<HttpHeaders> WebRequest::ResponseHeaders() const {
    if (!head) return std::nullopt;
    HttpHeaders all{{"STATUS", head->StatusLine()}};
    for (const auto& [name, value] : head->headers) {
        // The first of repeated names wins, and a header called "STATUS" cannot replace the status
        // line.
        if (!all.Find(name)) all.Set(name, value);
    }
    return all;
}

std::optional<std::string> WebRequest::Error() const {
    return IsHttpError() ? head->StatusLine() : failure;
}

void WebRequest::poll() {
    // A local object, so it stays usable below after `finish` has destroyed the fetch.
    BackgroundFetch::News news = fetch->Take();
    uploadProgress = news.uploadProgress;
    try {
        const bool accepted = (!news.head || deliverHead(std::move(*news.head))) && deliverBody(news.body);
        if (!accepted) finish("The download handler refused the data");
    } catch (const std::exception& error) {
        finish(error.what());
    }
    // Bytes taken in with the end of the answer count as well.
    if (downloadedBytes > largestDownload) finish(RequestAborted);
    // Comes last so that a refusal or an exceeded limit wins: with a limit of 100, a final 101st
    // byte leaves the request aborted, while exactly 100 bytes succeed.
    if (news.ended) finish(std::move(news.failure));
}

bool WebRequest::deliverHead(HttpResponseHead arrived) {
    head = std::move(arrived);
    if (!downloadHandler->ReceiveStatus(head->status)) return false;
    if (head->contentLength) downloadHandler->ReceiveContentLength(*head->contentLength);
    return true;
}

bool WebRequest::deliverBody(std::string_view bytes) {
    downloadedBytes += std::ssize(bytes);
    return bytes.empty() || downloadHandler->ReceiveData(bytes);
}

void WebRequest::finish(std::optional<std::string> networkFailure) {
    // Later calls change nothing, so `poll` may report several endings in a row and `SendWithin`
    // may abort a finished request.
    if (std::exchange(done, true)) return;
    failure = std::move(networkFailure);
    fetch.reset();
}

Routine WaitUntilDone(std::shared_ptr<WebRequest> request) {
    while (!request->IsDone()) co_yield NextFrame;
}

Routine SendWithin(std::shared_ptr<WebRequest> request, RequestLimits limits) {
    const float deadline = Time::RealSinceStart() + limits.seconds;
    request->LimitDownload(limits.largestBytes);
    request->Send();
    float movedAt = Time::RealSinceStart();
    int answered = 0;
    std::int64_t received = 0;
    float sent = 0;
    while (!request->IsDone() && Time::RealSinceStart() < deadline) {
        // Any change restarts the still clock: with `stillSeconds` 10 and the last change seen at
        // 12, the first unchanged frame at 22 or later gives up.
        if (request->ResponseCode() != answered || request->DownloadedBytes() != received ||
            request->UploadProgress() != sent) {
            answered = request->ResponseCode();
            received = request->DownloadedBytes();
            sent = request->UploadProgress();
            movedAt = Time::RealSinceStart();
        } else if (Time::RealSinceStart() - movedAt >= limits.stillSeconds) {
            break;
        }
        co_yield NextFrame;
    }
    request->Abort();
}

}  // namespace kvr::engine
