#include "engine/crypto/digest.h"

#include "engine/crypto/cipher.h"

#include <openssl/evp.h>
#include <zlib.h>

namespace kvr::engine {
namespace {

void require(int result) {
    if (result != 1) throw CryptographicException("The digest could not be computed.");
}

const EVP_MD* methodOf(HashAlgorithm algorithm) {
    if (algorithm == HashAlgorithm::Md5) return EVP_md5();
    return algorithm == HashAlgorithm::Sha1 ? EVP_sha1() : EVP_sha256();
}

std::string digestOf(HashAlgorithm algorithm, std::string_view bytes) {
    Hasher hasher(algorithm);
    hasher.Add(bytes);
    return hasher.Finish();
}

}  // namespace

Hasher::Hasher(HashAlgorithm algorithm) : context(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
    require(context && EVP_DigestInit_ex2(context.get(), methodOf(algorithm), nullptr));
}

void Hasher::Add(std::string_view bytes) {
    require(EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()));
}

std::string Hasher::Finish() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    require(EVP_DigestFinal_ex(context.get(), digest, &length));
    require(EVP_DigestInit_ex2(context.get(), nullptr, nullptr));
    return {digest, digest + length};
}

std::string Md5(std::string_view bytes) {
    return digestOf(HashAlgorithm::Md5, bytes);
}

std::string Sha1(std::string_view bytes) {
    return digestOf(HashAlgorithm::Sha1, bytes);
}

std::string Sha256(std::string_view bytes) {
    return digestOf(HashAlgorithm::Sha256, bytes);
}

std::uint32_t Crc32(std::string_view bytes, std::uint32_t previous) {
    // zlib takes a null buffer as a request for the initial value.
    if (bytes.empty()) return previous;
    return static_cast<std::uint32_t>(crc32_z(previous, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

std::string Pbkdf2(std::string_view password, std::string_view salt, int iterations, std::size_t length) {
    std::string key(length, '\0');
    require(PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()),
                                   reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                                   iterations, static_cast<int>(length), reinterpret_cast<unsigned char*>(key.data())));
    return key;
}

}  // namespace kvr::engine
