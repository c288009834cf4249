#pragma once

#include <chrono>

#include "app/expansion/obb.h"
#include "app/expansion/validate_obb_checksum.h"
#include "engine/network/tls/tls_options.h"

namespace kvr::app {

/// One check of the local expansion file against the length, and optionally the checksum, of the server's.
/// It fails with one of the `AssertObbErrorCodes`, a checksum mismatch or an exception.
class AssertObbRepeatableCommand final : public ObbCheckCommand {
public:
    static constexpr std::chrono::milliseconds TIMEOUT{30'000};

    /// `tls` judges the server's certificate, for this request alone.
    AssertObbRepeatableCommand(ObbPaths paths, engine::TlsOptions tls, bool validateChecksum)
        : paths(std::move(paths)), tls(std::move(tls)), validateChecksum(validateChecksum) {}

    float Progress() const;

private:
    engine::Routine execute() override;
    core::ErrorInfo compareLengths(std::int64_t local, std::int64_t remote) const;

    ObbPaths paths;
    engine::TlsOptions tls;
    bool validateChecksum;
    std::shared_ptr<ValidateObbChecksum> validateChecksumCommand;
};

}  // namespace kvr::app
