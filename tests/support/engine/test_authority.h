#pragma once

#include "engine/network/tls/tls_options.h"

#include <string>

namespace kvr::testing {

/// A certificate with its private key, for either side of a connection.
using Identity = engine::ClientCertificate;

struct CertificateOrder {
    /// A host name or an IP address.
    std::string name = "127.0.0.1";
    bool expired = false;
};

Identity SelfSigned(const CertificateOrder& order = {});

/// A certificate authority made on the spot, which no system trusts.
class TestAuthority {
public:
    explicit TestAuthority(const std::string& name = "Test Authority");

    const engine::Certificate& Root() const { return root.certificate; }
    /// The root as PEM text, for a program that is told whom to trust by a file.
    std::string RootPem() const;
    Identity Issue(const CertificateOrder& order = {}) const;
    /// A signed OCSP answer for a server to staple.
    std::string StatusOf(const Identity& identity, bool revoked) const;
    /// The options of a client that trusts this authority alone.
    engine::TlsOptions Trusted() const { return {.trustedRoots = {Root()}}; }

private:
    Identity root;
};

}  // namespace kvr::testing
