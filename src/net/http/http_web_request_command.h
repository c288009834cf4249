#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "commands/base/command.h"
#include "commands/failures/interruption.h"
#include "engine/network/http/http_response.h"
#include "engine/routines/worker.h"
#include "net/http/certificate_validator.h"

namespace kvr::net {

/// Copies a large download into a stream, on a thread of its own. It has no status: callers read `Succeeded`.
class HttpWebRequestCommand final : public commands::Command, public commands::IReceivesInterrupt {
public:
    static constexpr std::chrono::milliseconds TIMEOUT{30000};
    static constexpr int PROGRESS_PRECISION = 1000;

    /// Chooses where the body goes, given its length: 0 when that is unknown. What the stream holds before its
    /// position counts as progress already made. Both callbacks run on the download's thread.
    using StreamFactory = std::function<std::shared_ptr<std::ostream>(engine::HttpResponse&, int contentLength)>;
    using RequestInit = std::function<void(engine::HttpRequest&)>;

    HttpWebRequestCommand(std::string url, StreamFactory streamFactory, RequestInit requestInit = {},
                          CertificateValidator validator = {}, int bufferSize = 64 * 1024);

    /// From 0 to 1.
    float Progress() const;
    /// In fact per half second.
    int AverageBytesReadPerSecond() const;

    // These are empty until the download's thread has ended.
    /// The whole body was copied.
    bool Succeeded() const { return outcome().succeeded; }
    std::optional<int> StatusCode() const { return outcome().statusCode; }
    std::exception_ptr Exception() const { return outcome().exception; }
    engine::HttpHeaders ResponseHeaders() const { return outcome().headers; }

    /// Cancels the download.
    void Interrupted() override;

private:
    class Download;

    struct Outcome {
        bool succeeded = false;
        std::optional<int> statusCode;
        std::exception_ptr exception;
        engine::HttpHeaders headers;
    };

    engine::Routine execute() override;
    Outcome outcome() const;

    /// Shared with the thread, which outlives a command that is dropped.
    std::shared_ptr<Download> download;
    std::shared_ptr<engine::Worker> backgroundWorker;
};

}  // namespace kvr::net
