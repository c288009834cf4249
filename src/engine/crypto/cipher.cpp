/*
 * Enciphers and deciphers strings with AES-256-CBC and draws random bytes, all through OpenSSL.
 * Both directions share one routine that sets up a new context for each call, so an object keeps
 * nothing but its key and vector between calls. A failed OpenSSL call becomes an exception through
 * one checking helper.
 */
#include "engine/crypto/cipher.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <utility>

namespace kvr::engine {
namespace {

const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

void require(int result, const char* failure) {
    if (result == 1) return;
    // The error queue belongs to the thread; entries left in it could make a later SSL_get_error
    // on the same thread report a failure.
    ERR_clear_error();
    throw CryptographicException(failure);
}

}  // namespace

AesCipher::AesCipher(std::string key, std::string initialisationVector)
    : key(std::move(key)), initialisationVector(std::move(initialisationVector)) {
    // The parameters hide the members and have been moved from by now, so the checks must go
    // through this.
    if (this->key.size() != KeySize || this->initialisationVector.size() != BlockSize)
        throw ArgumentException("AES-256 needs a key of 32 bytes and an initialisation vector of 16.");
}

std::string AesCipher::Encrypt(std::string_view plain) const {
    return transform(plain, true);
}

std::string AesCipher::Decrypt(std::string_view enciphered) const {
    return transform(enciphered, false);
}

std::string AesCipher::transform(std::string_view input, bool encrypt) const {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  &EVP_CIPHER_CTX_free);
    require(context && EVP_CipherInit_ex2(context.get(), EVP_aes_256_cbc(), bytesOf(key), bytesOf(initialisationVector),
                                          encrypt, nullptr),
            "The cipher could not be set up.");

    // Padding adds 1 to 16 bytes: 20 plain bytes give a body of 16 and a tail of 16, so 32 of
    // these 36 bytes are kept.
    std::string output(input.size() + BlockSize, '\0');
    auto* target = reinterpret_cast<unsigned char*>(output.data());
    int body = 0;
    int tail = 0;
    require(EVP_CipherUpdate(context.get(), target, &body, bytesOf(input), static_cast<int>(input.size())),
            "The cipher refused the data.");
    require(EVP_CipherFinal_ex(context.get(), target + body, &tail),
            "The enciphered data has a wrong length or padding.");
    output.resize(static_cast<std::size_t>(body + tail));
    return output;
}

std::string SecureRandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    require(RAND_bytes_ex(nullptr, reinterpret_cast<unsigned char*>(bytes.data()), count, 0),
            "The system gave no random bytes.");
    return bytes;
}

}  // namespace kvr::engine
