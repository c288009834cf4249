#pragma once

#include "engine/base/exceptions.h"

#include <string>
#include <string_view>

namespace kvr::engine {

/// A cipher or digest failed; on deciphering, the key is wrong or the data is damaged.
class CryptographicException : public Exception {
public:
    using Exception::Exception;
};

/// AES-256 in CBC mode with PKCS#7 padding.
class AesCipher {
public:
    static constexpr std::size_t KeySize = 32;
    static constexpr std::size_t BlockSize = 16;

    /// Throws `ArgumentException` unless the key has `KeySize` bytes and the initialisation vector `BlockSize`.
    AesCipher(std::string key, std::string initialisationVector);

    std::string Encrypt(std::string_view plain) const;
    /// Throws `CryptographicException` when the length or the padding is wrong.
    std::string Decrypt(std::string_view enciphered) const;

private:
    std::string transform(std::string_view input, bool encrypt) const;

    std::string key;
    std::string initialisationVector;
};

/// Bytes from the system's secure generator. Any thread.
std::string SecureRandomBytes(std::size_t count);

}  // namespace kvr::engine
