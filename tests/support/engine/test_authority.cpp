/*
 * Makes throwaway keys, certificates and OCSP statuses for TLS tests. `TestAuthority` creates a
 * self-signed root once and signs with it what `Issue` and `StatusOf` return, while `SelfSigned`
 * needs no authority. Both kinds of host certificate go through `createForHost` to `create`.
 * Private keys travel as PEM text inside an `Identity` and are parsed again whenever something
 * must be signed.
 */
#include "support/engine/test_authority.h"

#include "engine/network/c_handle.h"

#include <openssl/ocsp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace kvr::testing {
namespace {

using engine::CHandle;
using Key = CHandle<EVP_PKEY, EVP_PKEY_free>;

constexpr long Day = 24 * 60 * 60;

Key newKey() {
    const CHandle<EVP_PKEY_CTX, EVP_PKEY_CTX_free> context(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* key = nullptr;
    EVP_PKEY_keygen_init(context.get());
    // The curve has to be chosen between the initialisation and the generation.
    EVP_PKEY_CTX_set_group_name(context.get(), "P-256");
    EVP_PKEY_generate(context.get(), &key);
    return Key(key);
}

Key keyOf(const Identity& identity) {
    const CHandle<BIO, BIO_free> source(BIO_new_mem_buf(identity.privateKeyPem.c_str(), -1));
    return Key(PEM_read_bio_PrivateKey(source.get(), nullptr, nullptr, nullptr));
}

std::string toPem(const Key& key) {
    const CHandle<BIO, BIO_free> sink(BIO_new(BIO_s_mem()));
    PEM_write_bio_PrivateKey(sink.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    char* text = nullptr;
    const long length = BIO_get_mem_data(sink.get(), &text);
    // The text belongs to the sink, so it is copied before the sink is freed on return.
    return {text, text + length};
}

/// Self-signed when there is no issuer.
Identity create(const CertificateOrder& order, int extensionId, const std::string& extensionValue,
                const Identity* issuer) {
    const Key key = newKey();
    const CHandle<X509, X509_free> owner(X509_new());
    X509* certificate = owner.get();
    X509_set_version(certificate, X509_VERSION_3);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -2 * Day);
    // The validity starts two days ago, so an expired certificate was valid for one day and ended
    // yesterday, and any other lasts until tomorrow.
    X509_gmtime_adj(X509_getm_notAfter(certificate), order.expired ? -Day : Day);
    X509_set_pubkey(certificate, key.get());
    X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate), "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(order.name.c_str()), -1, -1, 0);
    // The subject must be complete by now, because a self-signed certificate copies it as its
    // issuer.
    X509_set_issuer_name(certificate, X509_get_subject_name(issuer ? issuer->certificate.Native() : certificate));

    const CHandle<X509_EXTENSION, X509_EXTENSION_free> extension(
        X509V3_EXT_conf_nid(nullptr, nullptr, extensionId, extensionValue.c_str()));
    X509_add_ext(certificate, extension.get(), -1);
    // Signing comes last, since the signature covers all the fields and the extension set above.
    // The issuer's parsed key is a temporary that lives until the call is over.
    X509_sign(certificate, issuer ? keyOf(*issuer).get() : key.get(), EVP_sha256());
    return {engine::Certificate(*certificate), toPem(key)};
}

Identity createForHost(const CertificateOrder& order, const Identity* issuer) {
    const bool isAddress = order.name.find_first_not_of("0123456789.:") == std::string::npos;
    return create(order, NID_subject_alt_name, (isAddress ? "IP:" : "DNS:") + order.name, issuer);
}

}  // namespace

Identity SelfSigned(const CertificateOrder& order) {
    return createForHost(order, nullptr);
}

std::string TestAuthority::RootPem() const {
    const CHandle<BIO, BIO_free> sink(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(sink.get(), root.certificate.Native());
    char* text = nullptr;
    const long length = BIO_get_mem_data(sink.get(), &text);
    return {text, text + length};
}

// The root names no host; the CA flag is what allows it to be the issuer of other certificates.
TestAuthority::TestAuthority(const std::string& name)
    : root(create({name}, NID_basic_constraints, "critical,CA:TRUE", nullptr)) {}

Identity TestAuthority::Issue(const CertificateOrder& order) const {
    return createForHost(order, &root);
}

// The status is tied to the certificate through an id made from its serial number and the issuer's
// name and key, so the identity should come from this authority.
std::string TestAuthority::StatusOf(const Identity& identity, bool revoked) const {
    const CHandle<OCSP_CERTID, OCSP_CERTID_free> id(
        OCSP_cert_to_id(nullptr, identity.certificate.Native(), Root().Native()));
    const CHandle<ASN1_TIME, ASN1_TIME_free> now(X509_gmtime_adj(nullptr, 0));
    const CHandle<OCSP_BASICRESP, OCSP_BASICRESP_free> statuses(OCSP_BASICRESP_new());
    OCSP_basic_add1_status(statuses.get(), id.get(), revoked ? V_OCSP_CERTSTATUS_REVOKED : V_OCSP_CERTSTATUS_GOOD,
                           OCSP_REVOKED_STATUS_NOSTATUS, now.get(), now.get(), nullptr);
    // The root signs the status itself, so no separate responder certificate is needed.
    OCSP_basic_sign(statuses.get(), Root().Native(), keyOf(root).get(), EVP_sha256(), nullptr, 0);

    const CHandle<OCSP_RESPONSE, OCSP_RESPONSE_free> response(
        OCSP_response_create(OCSP_RESPONSE_STATUS_SUCCESSFUL, statuses.get()));
    // The first call only measures the encoding. The second writes it and advances the pointer it
    // is given, hence the separate `target`.
    std::string encoded(static_cast<std::size_t>(i2d_OCSP_RESPONSE(response.get(), nullptr)), '\0');
    auto* target = reinterpret_cast<unsigned char*>(encoded.data());
    i2d_OCSP_RESPONSE(response.get(), &target);
    return encoded;
}

}  // namespace kvr::testing
