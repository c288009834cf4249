#include "net/http/http_web_request_command.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "net/http/download_handlers.h"

namespace kvr::net {

using namespace engine;

class HttpWebRequestCommand::Download {
public:
    Download(HttpRequest request, StreamFactory streamFactory, RequestInit requestInit, int bufferSize)
        : request(std::move(request)),
          streamFactory(std::move(streamFactory)),
          requestInit(std::move(requestInit)),
          bufferSize(bufferSize) {}

    void Run(std::stop_token stop) {
        try {
            if (requestInit) requestInit(request);
            HttpResponse response = HttpResponse::Fetch(request, stop);
            outcome.succeeded = accept(response.Head()) && receive(response, stop);
            if (outcome.succeeded) progress = PROGRESS_PRECISION;
        } catch (...) {
            outcome.exception = std::current_exception();
        }
    }

    Outcome outcome;
    std::atomic<int> progress = 0;
    AverageIntFromSamples averageBytesRead{KvrDownloadHandler::DownloadRateSamples};

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds RateWindow{KvrDownloadHandler::DownloadRateSampleTime};

    bool accept(const HttpResponseHead& head) {
        outcome.statusCode = head.status;
        if (head.status >= 400) throw WebException(head.StatusLine());
        if (head.status < 200 || head.status >= 300) return false;
        outcome.headers = head.headers;
        if (!std::in_range<int>(head.contentLength.value_or(0)))
            throw InvalidOperationException("ContentLength > int.maxValue is not supported");
        return true;
    }

    bool receive(HttpResponse& response, const std::stop_token& stop) {
        const std::optional<std::int64_t> length = response.Head().contentLength;
        const auto destination = streamFactory(response, static_cast<int>(length.value_or(0)));
        if (length == 0) return true;
        if (!destination) {
            Log::Warning("HttpWebRequestCommand: Ignoring response stream as a null stream was returned from factory");
            return false;
        }
        bool whole = false;
        try {
            whole = copy(response, *destination, stop);
        } catch (...) {
            // What did arrive is where the next attempt resumes.
            destination->flush();
            throw;
        }
        requireWritten(destination->flush());
        return whole;
    }

    /// Whether the whole body came: all of its announced length, even when a cancellation followed the last block. One
    /// that ends before that length is simply short. One of unknown length is whole only when it was read to its end;
    /// if it breaks off, the response throws, since what came cannot be told from the whole.
    bool copy(HttpResponse& response, std::ostream& destination, const std::stop_token& stop) {
        const std::int64_t offset = std::max<std::int64_t>(destination.tellp(), 0);
        const std::optional<std::int64_t> length = response.Head().contentLength;
        const std::int64_t total = offset + length.value_or(0);
        std::int64_t position = offset;
        std::vector<char> buffer(bufferSize);
        windowEnd = Clock::now() + RateWindow;
        bool ended = false;
        while (!stop.stop_requested()) {
            if (length) progress = static_cast<int>(std::min(position, total) * PROGRESS_PRECISION / total);
            const auto count = static_cast<int>(readBlock(response, buffer, length.has_value()));
            if (count == 0) {
                ended = true;
                break;
            }
            requireWritten(destination.write(buffer.data(), count));
            position += count;
            measureRate(count);
        }
        return length ? position - offset == *length : ended;
    }

    static std::size_t readBlock(HttpResponse& response, std::span<char> buffer, bool announced) {
        try {
            return response.Read(buffer);
        } catch (const IncompleteBodyException&) {
            if (announced) return 0;
            throw;
        }
    }

    void measureRate(int count) {
        windowBytes += count;
        if (Clock::now() < windowEnd) return;
        averageBytesRead.Add(std::exchange(windowBytes, 0));
        windowEnd = Clock::now() + RateWindow;
    }

    static void requireWritten(const std::ostream& destination) {
        if (!destination) throw IOException("The download could not be written.");
    }

    HttpRequest request;
    const StreamFactory streamFactory;
    const RequestInit requestInit;
    const int bufferSize;
    Clock::time_point windowEnd;
    int windowBytes = 0;
};

HttpWebRequestCommand::HttpWebRequestCommand(std::string url, StreamFactory streamFactory, RequestInit requestInit,
                                             CertificateValidator validator, int bufferSize) {
    if (bufferSize < 1) throw ArgumentOutOfRangeException("bufferSize");
    HttpRequest request{.url = std::move(url), .timeout = TIMEOUT, .tls = validator.ToTlsOptions()};
    download =
        std::make_shared<Download>(std::move(request), std::move(streamFactory), std::move(requestInit), bufferSize);
}

float HttpWebRequestCommand::Progress() const {
    return static_cast<float>(download->progress) / PROGRESS_PRECISION;
}

int HttpWebRequestCommand::AverageBytesReadPerSecond() const {
    return download->averageBytesRead.Average();
}

void HttpWebRequestCommand::Interrupted() {
    if (backgroundWorker) backgroundWorker->Cancel();
}

Routine HttpWebRequestCommand::execute() {
    backgroundWorker = Worker::Start(std::bind_front(&Download::Run, download));
    while (!backgroundWorker->IsDone()) co_yield NextFrame;
}

HttpWebRequestCommand::Outcome HttpWebRequestCommand::outcome() const {
    return backgroundWorker && backgroundWorker->IsDone() ? download->outcome : Outcome();
}

}  // namespace kvr::net
