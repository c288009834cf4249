/*
 * Plugs the caller's `TlsOptions` into OpenSSL's handshake. `ApplyTo` registers callbacks on a
 * context; during the handshake they come back through `run` to the policy object, which verifies
 * the server, checks a stapled revocation status and picks a client certificate. Verification
 * first collects the problems into a `CertificateReport` and only then decides, so a custom
 * validator sees the whole picture. A refusal or an exception leaves its text in `refusal` and
 * fails the handshake.
 */
#include "engine/network/tls/tls_policy.h"

#include "engine/crypto/cipher.h"
#include "engine/network/c_handle.h"

#include <openssl/err.h>
#include <openssl/ocsp.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <map>
#include <utility>

namespace kvr::engine {
namespace {

using Store = CHandle<X509_STORE, X509_STORE_free>;
using ProblemsByDepth = std::multimap<int, int>;

/// Reading the system's roots takes tens of milliseconds, so it happens once, in the first handshake.
X509_STORE* systemRoots() {
    // Initialisation of a local static is thread-safe, so concurrent first handshakes load the
    // store once. It is kept for the life of the process.
    static X509_STORE* const roots = [] {
        X509_STORE* store = X509_STORE_new();
        X509_STORE_set_default_paths(store);
        return store;
    }();
    return roots;
}

// Given roots go into a new store of their own, which leaves the system's roots out altogether.
// The context takes its own reference to the store, so the local handle may release its one on
// return.
void trust(SSL_CTX& context, const std::vector<Certificate>& roots) {
    if (roots.empty()) {
        SSL_CTX_set1_verify_cert_store(&context, systemRoots());
        return;
    }
    const Store store(X509_STORE_new());
    for (const Certificate& root : roots) X509_STORE_add_cert(store.get(), root.Native());
    SSL_CTX_set1_verify_cert_store(&context, store.get());
}

// What is not listed becomes `Other`, which `IsTrusted` does not forgive. This covers a
// certificate that a revocation list names as revoked, and an issuer that cannot be found.
ChainProblem::Kind kindOf(int error) {
    switch (error) {
        case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
            return ChainProblem::Kind::UntrustedRoot;
        case X509_V_ERR_CERT_NOT_YET_VALID:
        case X509_V_ERR_CERT_HAS_EXPIRED:
            return ChainProblem::Kind::NotTimeValid;
        case X509_V_ERR_UNABLE_TO_GET_CRL:
        case X509_V_ERR_CRL_NOT_YET_VALID:
        case X509_V_ERR_CRL_HAS_EXPIRED:
            return ChainProblem::Kind::RevocationStatusUnknown;
        default:
            return ChainProblem::Kind::Other;
    }
}

/// Where a verification keeps its `ProblemsByDepth`.
int problemsSlot() {
    // The index is valid for every verification in the process, so it is requested only once.
    static const int slot = X509_STORE_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return slot;
}

/// Notes a problem and lets verification go on, so that the report lists them all.
int noteProblem(int passed, X509_STORE_CTX* verification) {
    if (!passed) {
        static_cast<ProblemsByDepth*>(X509_STORE_CTX_get_ex_data(verification, problemsSlot()))
            ->emplace(X509_STORE_CTX_get_error_depth(verification), X509_STORE_CTX_get_error(verification));
    }
    return 1;
}

// Runs OpenSSL's verification and sorts the problems to the certificates they concern. Depth 0 is
// the server's own certificate, and higher depths lead towards the root.
std::vector<ChainElement> verifyChain(X509_STORE_CTX& verification) {
    ProblemsByDepth problems;
    X509_STORE_CTX_set_ex_data(&verification, problemsSlot(), &problems);
    X509_STORE_CTX_set_verify_cb(&verification, &noteProblem);
    // With a callback that always continues, ordinary problems do not make this fail. A failure
    // here means that verification itself could not be carried out, and it is noted as `Other` so
    // that the chain cannot pass.
    if (X509_verify_cert(&verification) <= 0) problems.emplace(0, X509_V_ERR_UNSPECIFIED);

    // The server's certificate is added separately, since there may be no built chain after a
    // failure. The loop then adds nothing, because the size of a null stack is -1.
    std::vector<ChainElement> chain{{Certificate(*X509_STORE_CTX_get0_cert(&verification)), {}}};
    const auto* built = X509_STORE_CTX_get0_chain(&verification);
    for (int depth = 1; depth < sk_X509_num(built); ++depth)
        chain.push_back({Certificate(*sk_X509_value(built, depth)), {}});
    for (const auto [depth, error] : problems) {
        // A problem can lie deeper than the chain that was built: with two elements, one at depth
        // 3 is attached to index 1.
        ChainElement& element = chain[std::min(static_cast<std::size_t>(depth), chain.size() - 1)];
        element.problems.push_back({kindOf(error), X509_verify_cert_error_string(error)});
    }
    return chain;
}

// The host is tried as an IP address first. OpenSSL answers -2 when the text is not an address,
// and only then is it compared as a DNS name; a real address that does not match is a mismatch at
// once.
bool isIssuedFor(X509* certificate, const std::string& host) {
    constexpr int NotAnAddress = -2;
    const int addressMatch = X509_check_ip_asc(certificate, host.c_str(), 0);
    if (addressMatch != NotAnAddress) return addressMatch == 1;
    // The flag refuses wildcards that cover only part of a label, such as "www*.example.invalid".
    return X509_check_host(certificate, host.c_str(), host.size(), X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS, nullptr) == 1;
}

// Lists what counted against the server. When a custom validator refuses a certificate without
// other problems, only the first clause remains.
std::string describeRefusal(const CertificateReport& report, const std::string& host) {
    std::string text = "The certificate of " + host + " was refused";
    if (report.nameMismatch) text += "; it is issued for another name";
    for (const ChainElement& element : report.chain) {
        for (const ChainProblem& problem : element.problems) {
            if (problem.kind != ChainProblem::Kind::RevocationStatusUnknown) text += "; " + problem.description;
        }
    }
    return text;
}

/// The signature is not checked: the server sent this itself, and can only shut itself out with a false one.
bool isStapledAsRevoked(SSL& connection) {
    const unsigned char* encoded = nullptr;
    const long length = SSL_get_tlsext_status_ocsp_resp(&connection, &encoded);
    // Having no stapled response is not a refusal.
    if (!encoded) return false;
    const CHandle<OCSP_RESPONSE, OCSP_RESPONSE_free> response(d2i_OCSP_RESPONSE(nullptr, &encoded, length));
    const CHandle<OCSP_BASICRESP, OCSP_BASICRESP_free> statuses(response ? OCSP_response_get1_basic(response.get())
                                                                         : nullptr);
    // An unreadable response leaves `statuses` null, for which the count is -1, and the loop does
    // not run.
    for (int i = 0; i < OCSP_resp_count(statuses.get()); ++i) {
        if (OCSP_single_get0_status(OCSP_resp_get0(statuses.get(), i), nullptr, nullptr, nullptr, nullptr) ==
            V_OCSP_CERTSTATUS_REVOKED)
            return true;
    }
    return false;
}

std::vector<std::string> acceptableIssuers(const SSL& connection) {
    std::vector<std::string> issuers;
    const auto* names = SSL_get_client_CA_list(&connection);
    for (int i = 0; i < sk_X509_NAME_num(names); ++i)
        issuers.push_back(DistinguishedName(*sk_X509_NAME_value(names, i)));
    return issuers;
}

// Throws when the key is missing, unreadable, encrypted or does not belong to the certificate. The
// connection takes its own references, so the local key may be released.
void present(SSL& connection, const ClientCertificate& identity) {
    const CHandle<BIO, BIO_free> source(BIO_new_mem_buf(identity.privateKeyPem.c_str(), -1));
    // Without a pass phrase OpenSSL would ask for one at the terminal.
    char noPassPhrase[] = "";
    const CHandle<EVP_PKEY, EVP_PKEY_free> key(PEM_read_bio_PrivateKey(source.get(), nullptr, nullptr, noPassPhrase));
    if (!key || SSL_use_cert_and_key(&connection, identity.certificate.Native(), key.get(), nullptr, 1) != 1)
        throw CryptographicException("The client certificate has no usable private key.");
}

}  // namespace

TlsPolicy::TlsPolicy(TlsOptions options, std::string targetHost)
    : options(std::move(options)), targetHost(std::move(targetHost)) {}

// Adapts a member function to OpenSSL's C callbacks, which pass the policy back as a plain
// pointer. An exception must not unwind through C code, so it is turned into a refusal text and
// the result 0, which fails the handshake.
template <auto Step, class Subject>
int TlsPolicy::run(Subject* subject, void* policy) {
    auto& self = *static_cast<TlsPolicy*>(policy);
    try {
        return (self.*Step)(*subject);
    } catch (const std::exception& failure) {
        self.refusal = failure.what();
        return 0;
    }
}

// The context keeps the address of this policy, which must therefore stay in place for as long as
// handshakes use the context.
void TlsPolicy::ApplyTo(SSL_CTX& context) {
    SSL_CTX_set_min_proto_version(&context, TLS1_2_VERSION);
    SSL_CTX_set_options(&context, SSL_OP_NO_RENEGOTIATION);
    trust(context, options.trustedRoots);
    SSL_CTX_set_verify(&context, SSL_VERIFY_PEER, nullptr);
    // Replaces OpenSSL's whole verification step, so nothing is verified unless `acceptServer`
    // does it.
    SSL_CTX_set_cert_verify_callback(&context, &run<&TlsPolicy::acceptServer, X509_STORE_CTX>, this);
    SSL_CTX_set_cert_cb(&context, &run<&TlsPolicy::offerClientCertificate, SSL>, this);
    if (!options.checkRevocation) return;

    // This flag checks the server's own certificate, not its issuers. A missing list is reported
    // as `RevocationStatusUnknown`, which the standard verdict tolerates.
    X509_VERIFY_PARAM_set_flags(SSL_CTX_get0_param(&context), X509_V_FLAG_CRL_CHECK);
    SSL_CTX_set_tlsext_status_type(&context, TLSEXT_STATUSTYPE_ocsp);
    SSL_CTX_set_tlsext_status_arg(&context, this);
    // The setter below is a macro, and the comma between the template arguments would split the
    // expression into two macro arguments.
    const auto checkStatus = &run<&TlsPolicy::acceptStapledStatus, SSL>;
    SSL_CTX_set_tlsext_status_cb(&context, checkStatus);
}

bool TlsPolicy::acceptServer(X509_STORE_CTX& verification) {
    X509* presented = X509_STORE_CTX_get0_cert(&verification);
    const CertificateReport report{Certificate(*presented), verifyChain(verification),
                                   !isIssuedFor(presented, targetHost)};
    // Problems met on the way may have left entries in the thread's error queue, which would
    // confuse the handling of the handshake's result.
    ERR_clear_error();

    const bool accepted =
        options.validateRemoteCertificate ? options.validateRemoteCertificate(report) : report.IsTrusted();
    // The recorded error has to agree with the verdict, because the collected problems have left
    // their own codes there even if a validator accepts the server.
    X509_STORE_CTX_set_error(&verification, accepted ? X509_V_OK : X509_V_ERR_CERT_REJECTED);
    if (!accepted) refusal = describeRefusal(report, targetHost);
    return accepted;
}

bool TlsPolicy::acceptStapledStatus(SSL& connection) {
    const bool revoked = isStapledAsRevoked(connection);
    ERR_clear_error();
    if (revoked) refusal = "The certificate of " + targetHost + " was refused; it is revoked";
    return !revoked;
}

// Runs when the server asks for a certificate. Choosing none still returns true, and the handshake
// goes on without one. An exception from the selection or from `present` reaches `run` and stops
// it.
bool TlsPolicy::offerClientCertificate(SSL& connection) {
    std::optional<ClientCertificate> chosen;
    if (options.selectLocalCertificate) {
        // This pointer carries no reference of its own; the `Certificate` made from it takes one.
        X509* remote = SSL_get0_peer_certificate(&connection);
        chosen = options.selectLocalCertificate({targetHost, options.clientCertificates,
                                                 remote ? std::optional(Certificate(*remote)) : std::nullopt,
                                                 acceptableIssuers(connection)});
    } else if (!options.clientCertificates.empty()) {
        chosen = options.clientCertificates.front();
    }
    if (chosen) present(connection, *chosen);
    return true;
}

}  // namespace kvr::engine
