#pragma once

#include "engine/network/tls/tls_options.h"

#include <string>

struct ssl_ctx_st;
struct ssl_st;
struct x509_store_ctx_st;

namespace kvr::engine {

/// Enforces `TlsOptions` on an OpenSSL context, so that every client judges its servers by the same rules.
class TlsPolicy {
public:
    TlsPolicy(TlsOptions options, std::string targetHost);
    TlsPolicy(const TlsPolicy&) = delete;
    TlsPolicy& operator=(const TlsPolicy&) = delete;

    /// The policy must outlive the context's connections.
    void ApplyTo(ssl_ctx_st& context);
    /// Why the handshake was refused; empty when this policy did not refuse it.
    const std::string& Refusal() const { return refusal; }

private:
    bool acceptServer(x509_store_ctx_st& verification);
    bool acceptStapledStatus(ssl_st& connection);
    bool offerClientCertificate(ssl_st& connection);
    /// Runs a step for OpenSSL, through which no exception may pass.
    template <auto Step, class Subject>
    static int run(Subject* subject, void* policy);

    TlsOptions options;
    std::string targetHost;
    std::string refusal;
};

}  // namespace kvr::engine
