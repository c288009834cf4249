#pragma once

#include "engine/network/http/download_handler.h"
#include "engine/network/http/http_request.h"
#include "engine/network/http/http_response.h"
#include "engine/routines/routine.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace kvr::engine {

class BackgroundFetch;

/// An HTTP request that never blocks the frame: fill in the fields, `Send`, then ask `IsDone` once a frame.
/// Redirects are followed as `HttpResponse` describes. The address may also be a local one (see `Files::LocalPathOf`),
/// which answers 200 with the file. Dropping the request aborts it.
///
/// The exchange runs in the background, but the results and the download handler move on only inside `IsDone` and
/// `Wait`, so a request belongs to one thread and needs no locks.
class WebRequest : public HttpRequest {
public:
    explicit WebRequest(std::string url, std::string method = "GET");
    ~WebRequest();

    std::shared_ptr<DownloadHandler> downloadHandler = std::make_shared<DownloadHandlerBuffer>();

    /// Later changes to the fields have no effect. Throws `InvalidOperationException` the second time.
    void Send();
    /// Takes in what has arrived, and tells whether the request has ended.
    bool IsDone();
    /// Blocks until a sent request has ended; no frame has to pass.
    void Wait();
    /// Ends a request that is not done yet with a network error.
    void Abort();
    /// Aborts the request once more than so many bytes have arrived, though the last of them end the answer.
    void LimitDownload(std::int64_t largestBytes) { largestDownload = largestBytes; }

    float UploadProgress() const { return uploadProgress; }
    float DownloadProgress() const;
    std::int64_t DownloadedBytes() const { return downloadedBytes; }

    /// 0 while there is no answer.
    int ResponseCode() const { return head ? head->status : 0; }
    /// None while there is no answer. The entry "STATUS" holds the status line.
    std::optional<HttpHeaders> ResponseHeaders() const;
    /// The body that the download handler kept, that of an error page too.
    std::string Data() const { return downloadHandler->GetData(); }

    /// No complete answer came.
    bool IsNetworkError() const { return failure.has_value(); }
    /// A complete answer came, with a status of 400 or above.
    bool IsHttpError() const { return done && !failure && ResponseCode() >= 400; }
    /// The text of either kind of error; none on success.
    std::optional<std::string> Error() const;

private:
    void poll();
    bool deliverHead(HttpResponseHead arrived);
    bool deliverBody(std::string_view bytes);
    void finish(std::optional<std::string> networkFailure);

    std::unique_ptr<BackgroundFetch> fetch;
    std::optional<HttpResponseHead> head;
    std::optional<std::string> failure;
    std::int64_t downloadedBytes = 0;
    std::int64_t largestDownload = std::numeric_limits<std::int64_t>::max();
    float uploadProgress = 0;
    bool done = false;
};

/// For a routine to yield: ends in the frame in which the sent request is done.
Routine WaitUntilDone(std::shared_ptr<WebRequest> request);
/// How long a sent request is waited for. Past any limit it is aborted, and ends with a network error.
struct RequestLimits {
    /// Seconds of real time from the send.
    float seconds = std::numeric_limits<float>::infinity();
    /// Seconds of real time that it may stand still, with no answer begun, no byte received and none sent.
    float stillSeconds = std::numeric_limits<float>::infinity();
    /// Bytes that it may download.
    std::int64_t largestBytes = std::numeric_limits<std::int64_t>::max();
};

/// Sends the request and waits for it within the limits. Within a still limit alone, an answer that keeps arriving
/// is received whole however long it takes.
Routine SendWithin(std::shared_ptr<WebRequest> request, RequestLimits limits);
/// For the whole request: at most so many seconds and so many downloaded bytes.
inline Routine SendWithin(std::shared_ptr<WebRequest> request, float seconds, std::int64_t largestBytes) {
    return SendWithin(std::move(request), {.seconds = seconds, .largestBytes = largestBytes});
}
/// For as long as it moves: at most so many seconds standing still, and so many downloaded bytes.
inline Routine SendWhileMoving(std::shared_ptr<WebRequest> request, float stillSeconds, std::int64_t largestBytes) {
    return SendWithin(std::move(request), {.stillSeconds = stillSeconds, .largestBytes = largestBytes});
}

}  // namespace kvr::engine
