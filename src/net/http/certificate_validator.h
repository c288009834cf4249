#pragma once

#include <optional>
#include <vector>

#include "engine/network/tls/tls_options.h"

namespace kvr::net {

/// Judges a server's certificate, and chooses the client's. Any thread.
class CertificateValidator {
public:
    using Certificates = std::vector<engine::Certificate>;

    /// Standard validation.
    CertificateValidator() = default;
    /// With pinned certificates exactly those are accepted, whatever their names and dates. Throws for an empty list.
    explicit CertificateValidator(std::optional<Certificates> pinned, bool allowSelfSigned = false,
                                  bool allowExpired = false);

    bool ValidateRemoteCertificate(const engine::CertificateReport& report) const;
    /// The first from an acceptable issuer, or else the first of all.
    static std::optional<engine::ClientCertificate> SelectLocalCertificate(
        const engine::ClientCertificateRequest& request);
    /// Options that leave both decisions to a copy of this validator.
    engine::TlsOptions ToTlsOptions() const;

private:
    bool tolerates(const engine::ChainProblem& problem, const engine::Certificate& presented) const;

    std::optional<Certificates> pinnedRemoteCertificates;
    bool allowSelfSigned = false;
    bool allowExpired = false;
};

}  // namespace kvr::net
