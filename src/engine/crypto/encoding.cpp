/*
 * Turns bytes into Base64 and hexadecimal text and back, with OpenSSL's block coder for the first
 * and Boost for the second; malformed text of either kind ends in a FormatException.
 */
#include "engine/crypto/encoding.h"

#include "engine/base/exceptions.h"

#include <openssl/evp.h>
#include <boost/algorithm/hex.hpp>

#include <iterator>

namespace kvr::engine {
namespace {

constexpr std::string_view Base64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/// OpenSSL's decoder takes "=" anywhere and counts it as data, so the shape is checked here.
std::size_t checkedPadding(std::string_view text) {
    // Everything from the first non-digit on must be "=" or "==", or there must be none. "AB=C"
    // leaves "=C" and is refused.
    const std::size_t digits = text.find_first_not_of(Base64Digits);
    const std::string_view padding = digits == std::string_view::npos ? "" : text.substr(digits);
    if (text.size() % 4 != 0 || !std::string_view("==").starts_with(padding))
        throw FormatException("The text is not valid Base64.");
    return padding.size();
}

}  // namespace

std::string ToBase64(std::string_view bytes) {
    // Each group of up to 3 bytes becomes 4 characters, so 4 bytes need 8. EVP_EncodeBlock also
    // writes a closing zero, which falls on the string's own terminator.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
    return text;
}

std::string FromBase64(std::string_view text) {
    std::string compact(text);
    std::erase_if(compact, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    const std::size_t padding = checkedPadding(compact);

    std::string bytes(compact.size() / 4 * 3, '\0');
    EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                    reinterpret_cast<const unsigned char*>(compact.data()), static_cast<int>(compact.size()));
    // The decoder writes 3 bytes for every 4 characters, padding included: "QQ==" gives 3, of
    // which 1 is kept.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

std::string ToHex(std::string_view bytes) {
    std::string text;
    boost::algorithm::hex_lower(bytes.begin(), bytes.end(), std::back_inserter(text));
    return text;
}

std::string FromHex(std::string_view text) {
    std::string bytes;
    // The type caught below is the base of Boost's errors for a foreign character and for an odd
    // length.
    try {
        boost::algorithm::unhex(text.begin(), text.end(), std::back_inserter(bytes));
    } catch (const boost::algorithm::hex_decode_error&) {
        throw FormatException("The text is not valid hexadecimal.");
    }
    return bytes;
}

}  // namespace kvr::engine
