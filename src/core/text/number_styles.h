#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kvr::core {

/// A finite number in one of the styles that `FormatArg::ToString` lists; halves round away from zero.
/// A style that does not suit the number throws `FormatException`.
std::string StyleNumber(std::int64_t number, std::string_view style);
std::string StyleNumber(double number, std::string_view style);

}  // namespace kvr::core
