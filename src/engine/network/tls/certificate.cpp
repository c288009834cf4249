/*
 * Wraps OpenSSL's reference-counted X.509 object in a value type that parses, compares and names
 * certificates. A `Certificate` holds one reference of its own, so it stays valid after the handle
 * or connection it was taken from is gone.
 */
#include "engine/network/tls/certificate.h"

#include "engine/crypto/cipher.h"
#include "engine/network/c_handle.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace kvr::engine {

Certificate Certificate::Parse(std::string_view encoded) {
    const CHandle<BIO, BIO_free> source(BIO_new_mem_buf(encoded.data(), static_cast<int>(encoded.size())));
    const bool isPem = encoded.find("-----BEGIN") != std::string_view::npos;
    const CHandle<X509, X509_free> parsed(!source ? nullptr
                                          : isPem ? PEM_read_bio_X509(source.get(), nullptr, nullptr, nullptr)
                                                  : d2i_X509_bio(source.get(), nullptr));
    // Failed parsing leaves entries in the thread's error queue, which a later TLS call could
    // mistake for its own.
    ERR_clear_error();
    if (!parsed) throw CryptographicException("The data is not a certificate.");
    return Certificate(*parsed);
}

// The added reference is the one that the deleter gives back. In `Parse` the count goes from 1 to
// 2 here, and back to 1 when the local handle is released.
Certificate::Certificate(X509& native) : native(&native, &X509_free) {
    X509_up_ref(&native);
}

std::string Certificate::Subject() const {
    return DistinguishedName(*X509_get_subject_name(Native()));
}

std::string Certificate::Issuer() const {
    return DistinguishedName(*X509_get_issuer_name(Native()));
}

bool Certificate::operator==(const Certificate& other) const {
    return X509_cmp(Native(), other.Native()) == 0;
}

std::string DistinguishedName(const X509_NAME& name) {
    const CHandle<BIO, BIO_free> sink(BIO_new(BIO_s_mem()));
    X509_NAME_print_ex(sink.get(), &name, 0, XN_FLAG_RFC2253);
    char* text = nullptr;
    const long length = BIO_get_mem_data(sink.get(), &text);
    // The text belongs to the memory BIO and has no terminator, so it is copied by length before
    // the BIO is freed.
    return {text, text + length};
}

}  // namespace kvr::engine
