/*
 * Computes MD5, SHA-1 and SHA-256 digests, CRC-32 checksums and PBKDF2 keys. SHA-256 runs in block
 * code of its own, while MD5 and SHA-1 go to an OpenSSL context; a hasher picks one of the two
 * when it is built, and adding and finishing then branch on that choice. The one-shot digest
 * functions build a hasher, add once and finish. CRC-32 comes from zlib and needs no hasher.
 */
#include "engine/crypto/digest.h"

#include "engine/crypto/cipher.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

namespace kvr::engine {
namespace {

void require(int result) {
    if (result != 1) throw CryptographicException("The digest could not be computed.");
}

// Whatever is not MD5 yields SHA-1, so SHA-256 must be sorted out before the call, as the
// constructor of Hasher does.
const EVP_MD* methodOf(HashAlgorithm algorithm) {
    return algorithm == HashAlgorithm::Md5 ? EVP_md5() : EVP_sha1();
}

std::string digestOf(HashAlgorithm algorithm, std::string_view bytes) {
    Hasher hasher(algorithm);
    hasher.Add(bytes);
    return hasher.Finish();
}

/// SHA-256 (FIPS 180-4), written here because the app names its caches' entries and its device with it as it starts,
/// and the cipher library would otherwise be loaded for that alone: 1.5 MB of memory that a solo game never needs.
class Sha256State {
public:
    // Completes a partly filled block first, then compresses whole blocks straight from the input
    // and keeps the rest. With 60 bytes pending and 10 added, 4 complete the block and 6 stay
    // pending.
    void Add(std::string_view bytes) {
        length += bytes.size();
        if (pending > 0) {
            const std::size_t taken = std::min(bytes.size(), block.size() - pending);
            std::memcpy(block.data() + pending, bytes.data(), taken);
            pending += taken;
            bytes.remove_prefix(taken);
            if (pending < block.size()) return;
            compress(block.data());
            pending = 0;
        }
        for (; bytes.size() >= block.size(); bytes.remove_prefix(block.size()))
            compress(reinterpret_cast<const unsigned char*>(bytes.data()));
        std::memcpy(block.data(), bytes.data(), bytes.size());
        pending = bytes.size();
    }

    /// The state then starts afresh.
    std::string Finish() {
        const std::uint64_t bits = length * 8;
        block[pending++] = 0x80;
        // The last 8 bytes of the final block are kept for the bit count. After 55 bytes of input
        // pending is now 56 and all fits in one block; after 56 it is 57, so this block is filled
        // with zeros and compressed, and the count goes into a further one.
        if (pending > block.size() - 8) {
            std::memset(block.data() + pending, 0, block.size() - pending);
            compress(block.data());
            pending = 0;
        }
        std::memset(block.data() + pending, 0, block.size() - 8 - pending);
        // The count is stored with its high byte first: 3 bytes of input give 24, which lands in
        // byte 63 with zeros before it.
        for (int i = 0; i < 8; ++i) block[block.size() - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
        compress(block.data());

        std::string digest(32, '\0');
        // Words come out high byte first: byte 5 is word 1 shifted right by 16, cut to its low 8
        // bits.
        for (std::size_t i = 0; i < digest.size(); ++i)
            digest[i] = static_cast<char>(hash[i / 4] >> (24 - 8 * (i % 4)));
        *this = {};
        return digest;
    }

private:
    static constexpr std::array<std::uint32_t, 64> RoundConstants = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

    void compress(const unsigned char* data) {
        std::array<std::uint32_t, 64> schedule;
        for (std::size_t i = 0; i < 16; ++i) {
            // Widening to an unsigned type first keeps a byte of 0x80 or more from overflowing a
            // signed int when it is shifted by 24.
            schedule[i] = std::uint32_t{data[4 * i]} << 24 | std::uint32_t{data[4 * i + 1]} << 16 |
                          std::uint32_t{data[4 * i + 2]} << 8 | std::uint32_t{data[4 * i + 3]};
        }
        for (std::size_t i = 16; i < 64; ++i) {
            const std::uint32_t early = schedule[i - 15];
            const std::uint32_t late = schedule[i - 2];
            schedule[i] = schedule[i - 16] + (std::rotr(early, 7) ^ std::rotr(early, 18) ^ (early >> 3)) +
                          schedule[i - 7] + (std::rotr(late, 17) ^ std::rotr(late, 19) ^ (late >> 10));
        }
        // These are copies, so hash keeps its values from before the block, and the results are
        // added to them at the end.
        auto [a, b, c, d, e, f, g, h] = hash;
        for (std::size_t i = 0; i < 64; ++i) {
            const std::uint32_t first = h + (std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25)) +
                                        ((e & f) ^ (~e & g)) + RoundConstants[i] + schedule[i];
            const std::uint32_t second =
                (std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            // The order matters: each variable is passed on before it is overwritten, and e is
            // made from d before d takes c.
            h = g;
            g = f;
            f = e;
            e = d + first;
            d = c;
            c = b;
            b = a;
            a = first + second;
        }
        const std::array<std::uint32_t, 8> added{a, b, c, d, e, f, g, h};
        for (std::size_t i = 0; i < hash.size(); ++i) hash[i] += added[i];
    }

    std::array<std::uint32_t, 8> hash = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<unsigned char, 64> block{};
    std::size_t pending = 0;
    std::uint64_t length = 0;
};

}  // namespace

/// SHA-256 on its own, any other digest through EVP.
struct Hasher::State {
    // Its presence decides the branch in Add and Finish. While it is set, context stays null and
    // the hasher calls no OpenSSL function.
    std::optional<Sha256State> sha256;
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context{nullptr, &EVP_MD_CTX_free};
};

Hasher::Hasher(HashAlgorithm algorithm) : state(std::make_unique<State>()) {
    if (algorithm == HashAlgorithm::Sha256) {
        state->sha256.emplace();
        return;
    }
    state->context.reset(EVP_MD_CTX_new());
    require(state->context && EVP_DigestInit_ex2(state->context.get(), methodOf(algorithm), nullptr));
}

// Defined here, where State is complete: the header only declares it, and unique_ptr cannot delete
// an incomplete type.
Hasher::~Hasher() = default;

void Hasher::Add(std::string_view bytes) {
    if (state->sha256)
        state->sha256->Add(bytes);
    else
        require(EVP_DigestUpdate(state->context.get(), bytes.data(), bytes.size()));
}

std::string Hasher::Finish() {
    if (state->sha256) return state->sha256->Finish();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    require(EVP_DigestFinal_ex(state->context.get(), digest, &length));
    // A null type keeps the digest chosen in the constructor, so the context can take new data.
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
    // The length is a size_t, so large input needs no splitting. Feeding "a", then "b" with the
    // first result as previous, gives the checksum of "ab".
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
