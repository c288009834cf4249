#pragma once

#include <string>
#include <string_view>

namespace kvr::engine {

/// Inflates a raw deflate stream (RFC 1951); bytes after its end are ignored.
/// Throws `FormatException` when the stream is damaged or cut short.
std::string InflateRaw(std::string_view deflated);

}  // namespace kvr::engine
