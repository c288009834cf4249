#pragma once

#include "app/expansion/obb.h"
#include "app/expansion/obb_errors.h"
#include "app/expansion/validate_obb_checksum.h"
#include "net/http/web_request_command.h"

namespace kvr::app {

/// One attempt at downloading the expansion file, which goes on from where an earlier one stopped.
/// It fails with one of the `DownloadObbErrorCodes` or a network error; while it runs, its status is "incomplete".
class DownloadObbRepeatableCommandV2 : public commands::FailableCommand {
public:
    DownloadObbRepeatableCommandV2(ObbPaths paths, bool validateChecksum, engine::TlsOptions tls = {})
        : paths(std::move(paths)), validateChecksum(validateChecksum), tls(std::move(tls)) {}

    bool Success() const { return status.Succeeded(); }
    float DownloadProgress() const { return webCommand ? webCommand->DownloadProgress() : 0; }
    float VerifyProgress() const { return validateCommand ? validateCommand->Progress() : 0; }
    /// The checksum step has begun.
    bool Verifying() const { return validateCommand != nullptr; }
    /// The bytes of one sample time of the download handler; 0 unless the transfer is running.
    int AverageBytesReadPerSecond() const;

protected:
    /// The code for a transfer that a network error or an exception ended.
    virtual int codeOfBreak(const core::ErrorInfo& failure) const;

private:
    engine::Routine execute() override;
    net::WebRequestOptions requestOptions(std::int64_t existingLength) const;
    int codeOf(const core::ErrorInfo& failure) const;

    ObbPaths paths;
    bool validateChecksum;
    engine::TlsOptions tls;
    std::shared_ptr<net::KvrWebRequestCommand> webCommand;
    std::shared_ptr<ValidateObbChecksum> validateCommand;
};

/// The same download for callers that tell an exception from a break of the transfer: the one keeps its code, the
/// other is an incomplete download.
class DownloadObbRepeatableCommand final : public DownloadObbRepeatableCommandV2 {
public:
    DownloadObbRepeatableCommand(ObbPaths paths, engine::TlsOptions tls, bool validateChecksum)
        : DownloadObbRepeatableCommandV2(std::move(paths), validateChecksum, std::move(tls)) {}

private:
    int codeOfBreak(const core::ErrorInfo& failure) const override {
        return failure.Code == core::CoreErrors::UNEXPECTED_EXCEPTION ? failure.Code
                                                                      : DownloadObbErrorCodes::DOWNLOAD_INCOMPLETE;
    }
};

}  // namespace kvr::app
