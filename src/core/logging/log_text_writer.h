#pragma once

#include <ostream>
#include <streambuf>

namespace kvr::core {

/// A text stream that takes every write and keeps nothing, for code that insists on a stream to log to.
class LogTextWriter final : private std::streambuf, public std::ostream {
public:
    LogTextWriter() : std::ostream(this) {}

private:
    int overflow(int character) override { return std::char_traits<char>::not_eof(character); }
};

}  // namespace kvr::core
