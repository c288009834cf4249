#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kvr::engine {

enum class HashAlgorithm { Md5, Sha1, Sha256 };

/// Digests data that arrives in pieces. Digests are raw bytes; `ToHex` makes them printable.
class Hasher {
public:
    explicit Hasher(HashAlgorithm algorithm);
    ~Hasher();

    void Add(std::string_view bytes);
    /// The digest of everything added so far. The hasher then starts afresh.
    std::string Finish();

private:
    struct State;
    std::unique_ptr<State> state;
};

std::string Md5(std::string_view bytes);
std::string Sha1(std::string_view bytes);
std::string Sha256(std::string_view bytes);

/// Pass the result for the earlier pieces as `previous` to continue a checksum.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t previous = 0);

/// Derives `length` key bytes from a password with PBKDF2-HMAC-SHA1.
std::string Pbkdf2(std::string_view password, std::string_view salt, int iterations, std::size_t length);

}  // namespace kvr::engine
