#include <gtest/gtest.h>

#include "engine/crypto/cipher.h"
#include "engine/crypto/digest.h"
#include "engine/crypto/encoding.h"
#include "engine/crypto/inflate.h"

namespace kvr::engine {
namespace {

TEST(Digests, MatchThePublishedVectors) {
    EXPECT_EQ(ToHex(Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(ToHex(Sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(ToHex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Crc32("123456789"), 0xcbf43926);
    EXPECT_EQ(ToHex(Pbkdf2("password", "salt", 2, 20)), "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957");
}

TEST(Digests, GiveTheSameResultPieceByPiece) {
    for (const auto& [algorithm, whole] :
         {std::pair{HashAlgorithm::Md5, &Md5}, std::pair{HashAlgorithm::Sha256, &Sha256}}) {
        Hasher hasher(algorithm);
        for (const char* piece : {"a", "", "bc"}) hasher.Add(piece);
        EXPECT_EQ(hasher.Finish(), whole("abc"));
        EXPECT_EQ(hasher.Finish(), whole(""));
    }
    EXPECT_EQ(Crc32("6789", Crc32({}, Crc32("12345"))), Crc32("123456789"));
}

TEST(AesCipher, MatchesThePublishedVectorAndRefusesDamagedData) {
    const std::string vector = FromHex("000102030405060708090a0b0c0d0e0f");
    const AesCipher cipher(FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"), vector);
    const std::string plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
    const std::string enciphered = cipher.Encrypt(plain);

    EXPECT_EQ(ToHex(enciphered.substr(0, 16)), "f58c4c04d6e5f1ba779eabfb5f7bfbd6");
    EXPECT_EQ(cipher.Decrypt(enciphered), plain);
    EXPECT_THROW(cipher.Decrypt(enciphered.substr(1)), CryptographicException);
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
    for (const char* text : {"Zg", "Z===", "====", "Zg=a", "Zg==Zg==", "Zm9!"})
        EXPECT_THROW(FromBase64(text), FormatException) << text;
}

TEST(InflateRaw, IgnoresTheTrailerAndRefusesADamagedStream) {
    const std::string deflated = FromHex(
        "edc13101000000c2a0aceb5fc2cb1640010000000000000000000000000000000000000000000000000000000000000000000000000000"
        "37");
    EXPECT_EQ(InflateRaw(deflated + "any trailer"), std::string(40000, 'a'));
    EXPECT_THROW(InflateRaw(deflated.substr(0, deflated.size() - 2)), FormatException);
    EXPECT_THROW(InflateRaw("\x07"), FormatException);
    EXPECT_THROW(InflateRaw(""), FormatException);
}

}  // namespace
}  // namespace kvr::engine
