#pragma once

#include <memory>
#include <string>
#include <string_view>

struct x509_st;
struct X509_name_st;

namespace kvr::engine {

/// An X.509 certificate. Copies are cheap, and two are equal when their encoded bytes are.
class Certificate {
public:
    /// Reads PEM text or DER bytes; throws `CryptographicException` when it is neither.
    static Certificate Parse(std::string_view encoded);
    /// Shares a certificate of OpenSSL's.
    explicit Certificate(x509_st& native);

    /// Distinguished names in the form of RFC 2253, such as "CN=example.invalid".
    std::string Subject() const;
    std::string Issuer() const;
    x509_st* Native() const { return native.get(); }

    bool operator==(const Certificate& other) const;

private:
    std::shared_ptr<x509_st> native;
};

/// A certificate with which this side proves who it is.
struct ClientCertificate {
    Certificate certificate;
    std::string privateKeyPem;
};

/// A distinguished name of OpenSSL's, in the form that `Certificate::Subject` gives.
std::string DistinguishedName(const X509_name_st& name);

}  // namespace kvr::engine
