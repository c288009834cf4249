/*
 * Checks digests, AES, Base64 and raw inflate against fixed expected results, and SHA-256 also
 * against OpenSSL's own digest over many lengths. Binary values travel as std::string and are
 * turned to hex where they are compared with a printed digest. The tests share no objects, but the
 * name of the OpenSSL library is static state, so the test that changes it does so in a child
 * process.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <functional>
#include <random>

#include "engine/crypto/cipher.h"
#include "engine/crypto/digest.h"
#include "engine/crypto/encoding.h"
#include "engine/crypto/inflate.h"
#include "engine/crypto/openssl_library.h"

namespace kvr::engine {
namespace {

TEST(Digests, MatchThePublishedVectors) {
    EXPECT_EQ(ToHex(Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(ToHex(Sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(ToHex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Crc32("123456789"), 0xcbf43926);
    // The last two arguments are the rounds and the key length in bytes: 20 bytes give the 40 hex
    // digits expected.
    EXPECT_EQ(ToHex(Pbkdf2("password", "salt", 2, 20)), "ea600e44311f192490414fa62d3027f05da0c066");
}

TEST(Digests, GiveTheSameResultPieceByPiece) {
    // Both one-shot functions need the same signature, since the pairs of an initializer list must
    // be of one type.
    for (const auto& [algorithm, whole] :
         {std::pair{HashAlgorithm::Md5, &Md5}, std::pair{HashAlgorithm::Sha256, &Sha256}}) {
        Hasher hasher(algorithm);
        for (const char* piece : {"a", "", "bc"}) hasher.Add(piece);
        EXPECT_EQ(hasher.Finish(), whole("abc"));
        // Nothing is added after the first Finish, so the digest of empty text shows that Finish
        // leaves the hasher ready for a new message.
        EXPECT_EQ(hasher.Finish(), whole(""));
    }
    // The second argument is the checksum so far: "12345" is summed first, the empty text must
    // pass its result through unchanged, and "6789" continues from it.
    EXPECT_EQ(Crc32("6789", Crc32({}, Crc32("12345"))), Crc32("123456789"));
}

TEST(Digests, Sha256MatchesThePublishedVectorsAcrossBlocks) {
    // The texts are 0, 56, 112 and 1,000,000 bytes long. At 56 bytes the end mark and the 8-byte
    // length no longer fit in the 64-byte block, so the padding spills into a second one.
    const std::pair<std::string, std::string_view> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopq"
         "rstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& [text, digest] : cases) {
        EXPECT_EQ(ToHex(Sha256(text)), digest) << text.size() << " bytes";
        // In pieces that straddle the blocks at every offset.
        Hasher hasher(HashAlgorithm::Sha256);
        std::string_view rest = text;
        // Piece sizes run 0, 7, 14 up to 126, then 133 % 131 = 2, 9 and so on; 7 and 131 share no
        // factor, so the longest text meets each size from 0 to 130.
        for (std::size_t piece = 0; !rest.empty(); piece = (piece + 7) % 131) {
            hasher.Add(rest.substr(0, piece));
            // substr cuts a length that is too long, but remove_prefix past the end is undefined,
            // hence the minimum.
            rest.remove_prefix(std::min(piece, rest.size()));
        }
        EXPECT_EQ(ToHex(hasher.Finish()), digest) << text.size() << " bytes in pieces";
    }
}

TEST(Digests, Sha256KeepsTheCipherLibrarysResults) {
    // The caches' files and the encrypted settings are named and keyed by these digests, so they must not change.
    std::mt19937 random(22);
    // Takes each length up to 200, which covers the padding at several block edges, then strides
    // that grow: 200, 213, 227 and onwards.
    for (std::size_t length = 0; length < 1200; length += length < 200 ? 1 : 1 + length / 16) {
        std::string bytes(length, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random());
        unsigned char expected[EVP_MAX_MD_SIZE];
        unsigned size = 0;
        ASSERT_EQ(EVP_Digest(bytes.data(), bytes.size(), expected, &size, EVP_sha256(), nullptr), 1);

        Hasher hasher(HashAlgorithm::Sha256);
        // Zero is kept away from the modulo. Otherwise the split is below the length, so the first
        // piece may be empty but the second is not.
        const std::size_t split = length == 0 ? 0 : random() % length;
        hasher.Add(std::string_view(bytes).substr(0, split));
        hasher.Add(std::string_view(bytes).substr(split));
        EXPECT_EQ(hasher.Finish(), std::string(expected, expected + size)) << length << " bytes split at " << split;
    }
}

bool tlsIsLoaded() {
    // RTLD_NOLOAD finds the library without loading it, so asking does not change the answer. A
    // handle that is found still counts as a reference, which dlclose gives back.
    void* library = dlopen(OpenSslLibrary::DefaultName, RTLD_LAZY | RTLD_NOLOAD);
    if (library) dlclose(library);
    return library != nullptr;
}

TEST(OpenSslLibrary, IsLoadedByTheFirstCipherOrDigestThatNeedsItAndNotBySha256) {
    // In a process of its own, started afresh, where no earlier test can have loaded it. The cipher library is there
    // from the start in the tests, since their bundles' zip library links it; the TLS library comes only with ours.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports by its exit status, because a failed expectation inside it would not reach
    // the parent. _Exit leaves at once, without running static destructors.
    EXPECT_EXIT(
        {
            if (tlsIsLoaded()) std::_Exit(1);
            Hasher hasher(HashAlgorithm::Sha256);
            hasher.Add("as the caches name their entries");
            ToHex(hasher.Finish() + Sha256("and the device its id"));
            if (tlsIsLoaded()) std::_Exit(2);

            OpenSslLibrary::SetName("libnectra-absent.so.0");
            const AesCipher cipher(std::string(AesCipher::KeySize, 'k'), std::string(AesCipher::BlockSize, 'v'));
            for (const auto& use : std::initializer_list<std::function<void()>>{
                     [] { Md5("abc"); }, [] { Pbkdf2("password", "salt", 2, 20); }, [&] { cipher.Encrypt("plain"); }}) {
                try {
                    use();
                    std::_Exit(3);
                } catch (const CryptographicException& failure) {
                    if (failure.Message().find("cannot be loaded") == std::string::npos) std::_Exit(4);
                }
            }

            OpenSslLibrary::SetName(OpenSslLibrary::DefaultName);
            if (ToHex(Md5("abc")) != "900150983cd24fb0d6963f7d28e17f72") std::_Exit(5);
            std::_Exit(tlsIsLoaded() ? 0 : 6);
        },
        ::testing::ExitedWithCode(0), "")
        << "1: loaded at the start, 2: loaded by SHA-256, 3: used without the library, 4: an unclear failure, "
           "5: wrong once found, 6: used unloaded";
}

TEST(AesCipher, MatchesThePublishedVectorAndRefusesDamagedData) {
    const std::string vector = FromHex("000102030405060708090a0b0c0d0e0f");
    const AesCipher cipher(FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"), vector);
    const std::string plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
    const std::string enciphered = cipher.Encrypt(plain);

    // Just the first block is compared with the vector; the round trip below covers whatever
    // follows it.
    EXPECT_EQ(ToHex(enciphered.substr(0, 16)), "f58c4c04d6e5f1ba779eabfb5f7bfbd6");
    EXPECT_EQ(cipher.Decrypt(enciphered), plain);
    // One byte less leaves a length that is no whole number of 16-byte blocks.
    EXPECT_THROW(cipher.Decrypt(enciphered.substr(1)), CryptographicException);
    // Key, vector and text are fixed, so a wrong key gives the same outcome on each run.
    EXPECT_THROW(AesCipher(std::string(32, 'k'), vector).Decrypt(enciphered), CryptographicException);
    EXPECT_THROW(AesCipher("short", vector), ArgumentException);
}

TEST(Base64, RoundTripsEveryPaddingAndRefusesMalformedText) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {{"\xff\0\0", 3}, "/wAA"}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(ToBase64(bytes), text);
        EXPECT_EQ(FromBase64(text), bytes);
    }
    EXPECT_EQ(FromBase64(" Zm9v\r\nZg==\n"), "foof");
    // In turn: padding left out, too much padding, nothing but padding, text after the padding
    // (twice), and a character outside the alphabet.
    for (const char* text : {"Zg", "Z===", "====", "Zg=a", "Zg==Zg==", "Zm9!"})
        EXPECT_THROW(FromBase64(text), FormatException) << text;
}

TEST(InflateRaw, IgnoresTheTrailerAndRefusesADamagedStream) {
    const std::string deflated = FromHex(
        "edc13101000000c2a0aceb5fc2cb1640010000000000000000000000000000000000000000000000000000000000000000000000000000"
        "37");
    EXPECT_EQ(InflateRaw(deflated + "any trailer"), std::string(40000, 'a'));
    // A stream that stops before its end must throw and not return the part inflated so far.
    EXPECT_THROW(InflateRaw(deflated.substr(0, deflated.size() - 2)), FormatException);
    // The low bits of 0x07 announce a last block of type 3, which deflate reserves.
    EXPECT_THROW(InflateRaw("\x07"), FormatException);
    EXPECT_THROW(InflateRaw(""), FormatException);
}

}  // namespace
}  // namespace kvr::engine
