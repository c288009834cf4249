/*
 * Checks a local file against its copy on the server. A worker thread asks for the length while
 * the routine waits frame by frame, and the lengths are compared when it is done. Only if they
 * agree, a checksum is wanted and the response carried attributes does the checksum command run.
 * Failures on the way end up in status and are not thrown to the caller.
 */
#include "app/expansion/assert_obb.h"

#include <limits>

#include "app/expansion/obb_errors.h"
#include "core/logging/debug.h"
#include "engine/base/scope_guard.h"
#include "engine/network/http/http_response.h"
#include "engine/routines/worker.h"

namespace kvr::app {

using namespace engine;

using namespace AssertObbErrorCodes;

namespace {

struct S3Response {
    core::ErrorInfo Status;
    std::int64_t ContentLength = 0;
    std::vector<std::string> S3Attributes = {};
};

// Only a 2xx status with a known length that fits into 32 bits yields a result. A bad status is
// returned as an error; the other two cases throw, and askForLength turns them into a status.
S3Response interpret(const HttpResponseHead& head) {
    if (head.status < 200 || head.status > 299) {
        core::Debug::LogError("Assert OBB Web Response Failed");
        return {Get_HEADER_ERROR(head.status)};
    }
    // Taking an unknown length for a short one would delete a sound file.
    if (!head.contentLength) throw InvalidOperationException("The server did not tell the file's length.");
    if (*head.contentLength > std::numeric_limits<std::int32_t>::max()) {
        throw InvalidOperationException("ContentLength > int.maxValue is not supported");
    }
    return {core::ErrorInfo::NONE, *head.contentLength, S3AttributesOf(head.headers)};
}

S3Response askForLength(const HttpRequest& request, const std::stop_token& stop) {
    try {
        return interpret(HttpResponse::Fetch(request, stop).Head());
    } catch (...) {
        // A cancelled request is expected to fail, so it is not logged. The exception is still
        // returned, since it must not escape from the worker's thread.
        if (!stop.stop_requested()) core::Debug::LogError("Assert OBB Web Response Failed Unexpectedly");
        return {std::current_exception()};
    }
}

}  // namespace

float AssertObbRepeatableCommand::Progress() const {
    // Once the checksum command exists, progress is its own; before that it can only be 0 or, when
    // completed, 1.
    if (validateChecksumCommand) return validateChecksumCommand->Progress();
    return Completed() ? 1 : 0;
}

Routine AssertObbRepeatableCommand::execute() {
    const std::int64_t localFileLength = Obb::LengthOf(paths.localPath);
    // A length of zero counts as no file, which saves the request.
    if (localFileLength == 0) {
        status = LOCAL_OBB_DOES_NOT_EXIST;
        co_return;
    }

    // A server that trickles its answer never stands still, so the whole request has the same bound as a stall.
    const HttpRequest request{.url = paths.remoteUrl, .timeout = TIMEOUT, .timeLimit = TIMEOUT, .tls = tls};
    // Shared with the worker, so the target of its write stays alive even if this routine is
    // dropped first.
    const auto response = std::make_shared<S3Response>();
    const auto worker =
        Worker::Start([request, response](std::stop_token stop) { *response = askForLength(request, stop); });
    // Cancels the request when the routine is destroyed in the middle of the wait.
    const ScopeGuard cancel([worker] { worker->Cancel(); });
    while (!worker->IsDone()) co_yield NextFrame;

    if (response->Status.Failed()) {
        core::Debug::LogError("Assert OBB Validate Failed");
        status = response->Status;
        co_return;
    }
    status = compareLengths(localFileLength, response->ContentLength);
    if (status.Failed() || !validateChecksum || response->S3Attributes.empty()) co_return;

    // Held in a member and not in a local, because Progress reads it while the loop runs.
    validateChecksumCommand = std::make_shared<ValidateObbChecksum>(response->S3Attributes, paths.localPath);
    while (advance(validateChecksumCommand)) co_yield validateChecksumCommand->Current();
    status = validateChecksumCommand->Status();
}

// A shorter file is reported as a partial download and stays on disk. A longer one cannot be the
// beginning of the right file, so it is deleted: 120 bytes against 100 removes it, 80 against 100
// keeps it.
core::ErrorInfo AssertObbRepeatableCommand::compareLengths(std::int64_t local, std::int64_t remote) const {
    if (local == remote) return core::ErrorInfo::NONE;
    if (local < remote) return LOCAL_OBB_PARTIAL_DOWNLOAD;
    Obb::DeleteFile(paths.localPath);
    return LOCAL_OBB_TOO_LARGE;
}

}  // namespace kvr::app
