#include "app/expansion/retrying_obb_commands.h"

#include "app/expansion/assert_obb.h"
#include "app/expansion/obb_errors.h"
#include "engine/base/log.h"

namespace kvr::app {

using namespace engine;

namespace {

bool rulesOutDownload(int code) {
    using namespace DownloadObbErrorCodes;
    return code == STORAGE_INSUFFICIENT || code == LOCAL_OBB_CHECKSUM_MISMATCH ||
           code == EXTERNAL_STORAGE_NOT_AVAILABLE || code == REMOTE_OBB_DOES_NOT_EXIST;
}

}  // namespace

void ObbRetryOptions::Report(const core::ErrorInfo& status) const {
    if (retryCallback) Log::Guard([&] { retryCallback(status); });
}

Routine AssertObbCommand::execute() {
    for (int failures = 0;;) {
        const auto check =
            std::make_shared<AssertObbRepeatableCommand>(options.paths, options.tls, options.validateChecksum);
        while (advance(check)) co_yield check->Current();
        status = check->Status();
        if (status.Failed()) ++failures;
        if (options.IsThresholdReached(failures)) options.Report(status);
        if (status.Succeeded() || AssertObbErrorCodes::Is_Terminal_Error(status.Code)) co_return;
        co_yield NextFrame;
    }
}

float DownloadObbCommand::Progress() {
    if (!attempt) return progress;
    const float latest = attempt->Success() ? 1 : attempt->DownloadProgress();
    if (latest > progress || attempt->Success()) {
        progress = latest;
        options.Report(core::ErrorInfo::NONE);
    }
    return progress;
}

Routine DownloadObbCommand::execute() {
    for (int failures = 0;;) {
        attempt =
            std::make_shared<DownloadObbRepeatableCommandV2>(options.paths, options.validateChecksum, options.tls);
        while (advance(attempt)) co_yield attempt->Current();
        status = attempt->Status();
        if (status.Failed()) ++failures;
        // Attempts that end at once, as they do without a network, take no more than the threshold's worth of a frame.
        if (options.IsThresholdReached(failures)) {
            co_yield NextFrame;
            options.Report(status);
        }
        // A run that rules out downloading is told of in any case, so that at the threshold the callback hears it
        // twice.
        const bool hopeless = rulesOutDownload(status.Code);
        if (hopeless) options.Report(status);
        if (hopeless || status.Succeeded()) co_return;
    }
}

AssertOrDownloadObbCommand::AssertOrDownloadObbCommand(const AssertOrDownloadObbCommand& other, bool deleteLocalFile)
    : AssertOrDownloadObbCommand(other.options, other.downloadingCallback) {
    if (deleteLocalFile) Obb::DeleteFile(options.paths.localPath);
}

float AssertOrDownloadObbCommand::Progress() {
    if (download) return download->Progress();
    return Completed() && status.Succeeded() ? 1 : 0;
}

Routine AssertOrDownloadObbCommand::execute() {
    if (downloadingCallback) downloadingCallback(false);
    Obb::DeleteOldObb(options.paths.localPath);
    const auto check = std::make_shared<AssertObbCommand>(options);
    while (advance(check)) co_yield check->Current();
    if (check->Status().Succeeded()) co_return;

    // A damaged file of full length leaves nothing to resume, and would be refused for ever.
    if (check->Status().Code == DownloadObbErrorCodes::LOCAL_OBB_CHECKSUM_MISMATCH)
        Obb::DeleteFile(options.paths.localPath);
    if (downloadingCallback) downloadingCallback(true);
    download = std::make_shared<DownloadObbCommand>(options);
    while (advance(download)) co_yield download->Current();
    status = download->Status();
}

}  // namespace kvr::app
