#pragma once

#include <string>
#include <string_view>

namespace kvr::engine {

/// Standard Base64 with padding, on one line.
std::string ToBase64(std::string_view bytes);
/// White space is skipped; anything else that is not padded Base64 throws `FormatException`.
std::string FromBase64(std::string_view text);

/// Two lower-case digits for each byte.
std::string ToHex(std::string_view bytes);
/// Takes either case; throws `FormatException` on an odd length or a foreign character.
std::string FromHex(std::string_view text);

}  // namespace kvr::engine
