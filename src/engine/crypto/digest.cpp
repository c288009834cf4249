#include "engine/crypto/digest.h"

#include "engine/crypto/cipher.h"

// The plain SHA-256 functions are deprecated in favour of the EVP interface, but that interface's first use starts
// OpenSSL's providers and reads its configuration: 1.9 MB of memory as the app starts, only to name the caches'
// entries.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <zlib.h>

#include <optional>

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

/// SHA-256 on its own, any other digest through EVP.
struct Hasher::State {
    std::optional<SHA256_CTX> sha256;
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context{nullptr, &EVP_MD_CTX_free};
};

Hasher::Hasher(HashAlgorithm algorithm) : state(std::make_unique<State>()) {
    if (algorithm == HashAlgorithm::Sha256) {
        require(SHA256_Init(&state->sha256.emplace()));
        return;
    }
    state->context.reset(EVP_MD_CTX_new());
    require(state->context && EVP_DigestInit_ex2(state->context.get(), methodOf(algorithm), nullptr));
}

Hasher::~Hasher() = default;

void Hasher::Add(std::string_view bytes) {
    if (state->sha256)
        require(SHA256_Update(&*state->sha256, bytes.data(), bytes.size()));
    else
        require(EVP_DigestUpdate(state->context.get(), bytes.data(), bytes.size()));
}

std::string Hasher::Finish() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    if (state->sha256) {
        require(SHA256_Final(digest, &*state->sha256));
        require(SHA256_Init(&*state->sha256));
        return {digest, digest + SHA256_DIGEST_LENGTH};
    }
    unsigned length = 0;
    require(EVP_DigestFinal_ex(state->context.get(), digest, &length));
    require(EVP_DigestInit_ex2(state->context.get(), nullptr, nullptr));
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
