#include "net/http/certificate_validator.h"

#include <algorithm>

#include "core/text/format.h"
#include "engine/base/log.h"

namespace kvr::net {

using namespace engine;

CertificateValidator::CertificateValidator(std::optional<Certificates> pinned, bool allowSelfSigned, bool allowExpired)
    : pinnedRemoteCertificates(std::move(pinned)), allowSelfSigned(allowSelfSigned), allowExpired(allowExpired) {
    if (pinnedRemoteCertificates && pinnedRemoteCertificates->empty())
        throw InvalidOperationException("Remote collection is empty, did you mean to pass null?");
}

bool CertificateValidator::ValidateRemoteCertificate(const CertificateReport& report) const {
    if (pinnedRemoteCertificates) return std::ranges::count(*pinnedRemoteCertificates, report.certificate) > 0;
    if (report.nameMismatch) return false;
    for (const ChainElement& element : report.chain) {
        for (const ChainProblem& problem : element.problems) {
            if (tolerates(problem, report.certificate)) continue;
            Log::Error(
                core::Format("Failing certificate validation due to {0} ({1})", problem.Name(), problem.description));
            return false;
        }
    }
    return true;
}

bool CertificateValidator::tolerates(const ChainProblem& problem, const Certificate& presented) const {
    using enum ChainProblem::Kind;
    if (problem.kind == UntrustedRoot) return allowSelfSigned && presented.Subject() == presented.Issuer();
    if (problem.kind == NotTimeValid) return allowExpired;
    return problem.kind == RevocationStatusUnknown;
}

std::optional<ClientCertificate> CertificateValidator::SelectLocalCertificate(const ClientCertificateRequest& request) {
    if (request.localCertificates.empty()) return std::nullopt;
    for (const ClientCertificate& local : request.localCertificates) {
        if (std::ranges::count(request.acceptableIssuers, local.certificate.Issuer()) > 0) return local;
    }
    return request.localCertificates.front();
}

TlsOptions CertificateValidator::ToTlsOptions() const {
    TlsOptions options;
    options.validateRemoteCertificate = std::bind_front(&CertificateValidator::ValidateRemoteCertificate, *this);
    options.selectLocalCertificate = &SelectLocalCertificate;
    return options;
}

}  // namespace kvr::net
