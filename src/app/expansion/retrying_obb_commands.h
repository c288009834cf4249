#pragma once

#include <functional>

#include "app/expansion/download_obb.h"

namespace kvr::app {

/// The settings of the commands that try until they succeed, or until trying again cannot help.
struct ObbRetryOptions {
    static constexpr int MaxRetryThreshold = 10;

    /// Whether that many failed runs are worth telling of.
    bool IsThresholdReached(int failures) const { return failures >= std::min(retryThreshold, MaxRetryThreshold); }
    /// An exception from the callback is logged.
    void Report(const core::ErrorInfo& status) const;

    ObbPaths paths;
    int retryThreshold = 0;
    /// Hears the outcome of each run once the threshold is reached.
    std::function<void(const core::ErrorInfo&)> retryCallback = {};
    engine::TlsOptions tls = {};
    bool validateChecksum = true;
};

/// Checks the expansion file until there is an answer. Its status is that of the last check.
class AssertObbCommand final : public commands::FailableCommand {
public:
    explicit AssertObbCommand(ObbRetryOptions options) : options(std::move(options)) {}

private:
    engine::Routine execute() override;

    ObbRetryOptions options;
};

/// Downloads until the file is there, or the storage, the checksum or the server rules that out. The callback also
/// hears that last failure.
class DownloadObbCommand final : public commands::FailableCommand {
public:
    explicit DownloadObbCommand(ObbRetryOptions options) : options(std::move(options)) {}

    /// The highest so far. When it has risen since the last reading, the callback hears a success.
    float Progress();
    int AverageBytesReadPerSecond() const { return attempt ? attempt->AverageBytesReadPerSecond() : 0; }

private:
    engine::Routine execute() override;

    ObbRetryOptions options;
    std::shared_ptr<DownloadObbRepeatableCommandV2> attempt;
    float progress = 0;
};

/// Deletes stale expansion files, checks the current one, and downloads it unless it is sound.
class AssertOrDownloadObbCommand final : public commands::FailableCommand {
public:
    /// The callback hears false as the check begins, and true as the download does.
    AssertOrDownloadObbCommand(ObbRetryOptions options, std::function<void(bool)> downloadingCallback)
        : options(std::move(options)), downloadingCallback(std::move(downloadingCallback)) {}
    /// A fresh start with the settings of another.
    AssertOrDownloadObbCommand(const AssertOrDownloadObbCommand& other, bool deleteLocalFile);

    float Progress();

private:
    engine::Routine execute() override;

    ObbRetryOptions options;
    std::function<void(bool)> downloadingCallback;
    std::shared_ptr<DownloadObbCommand> download;
};

}  // namespace kvr::app
