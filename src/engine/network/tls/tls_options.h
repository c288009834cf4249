#pragma once

#include "engine/network/tls/certificate.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kvr::engine {

struct ChainProblem {
    enum class Kind { UntrustedRoot, NotTimeValid, RevocationStatusUnknown, Other };

    /// The kind's name, such as "UntrustedRoot".
    std::string Name() const;

    Kind kind;
    std::string description;
};

struct ChainElement {
    Certificate certificate;
    std::vector<ChainProblem> problems;
};

/// The certificate that a server presented, and everything that standard validation found wrong with it.
struct CertificateReport {
    /// The standard verdict: the name matches and the chain has no problem, unknown revocation status aside.
    bool IsTrusted() const;

    Certificate certificate;
    /// From the server's own certificate towards the root.
    std::vector<ChainElement> chain;
    bool nameMismatch = false;
};

/// What a server's request for a client certificate is answered from.
struct ClientCertificateRequest {
    std::string targetHost;
    std::vector<ClientCertificate> localCertificates;
    std::optional<Certificate> remoteCertificate;
    std::vector<std::string> acceptableIssuers;
};

/// How a client judges its server and presents itself. The defaults verify chain and host name over TLS 1.2 or later.
/// The callbacks run on the thread that performs the handshake; one that throws fails it.
struct TlsOptions {
    /// When not empty, these take the place of the system's trusted roots.
    std::vector<Certificate> trustedRoots;
    /// Consults the revocation lists among the system's roots, and refuses a server whose stapled status says
    /// "revoked".
    bool checkRevocation = false;
    /// Gives the verdict in place of `CertificateReport::IsTrusted`.
    std::function<bool(const CertificateReport&)> validateRemoteCertificate;

    std::vector<ClientCertificate> clientCertificates;
    /// Without it the first of `clientCertificates` is offered.
    std::function<std::optional<ClientCertificate>(const ClientCertificateRequest&)> selectLocalCertificate;
};

}  // namespace kvr::engine
