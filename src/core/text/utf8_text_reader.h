#pragma once

#include <istream>
#include <optional>
#include <span>
#include <string>

namespace kvr::core {

/// Reads UTF-8 from one stream after another with the same buffers. Single characters come as UTF-16 units, and bytes
/// that make no character as U+FFFD. One thread at a time.
class UTF8TextReader {
public:
    static constexpr int End = -1;

    explicit UTF8TextReader(int bufferSize);

    /// The stream stays the caller's, and must last until the next one or `Close`. Nothing of the last one is kept.
    void SetStream(std::istream& newStream);
    void DiscardBufferedData();
    /// Forgets the stream without closing it.
    void Close();

    /// The next unit, or `End`.
    int Peek();
    int Read();
    /// Fills the buffer unless the stream ends first, and answers how many units it stored.
    int Read(std::span<char16_t> buffer);
    std::string ReadToEnd();
    /// A line ends with CR, LF or CR LF. None at the end of the stream.
    std::optional<std::string> ReadLine();

private:
    /// False at the end of the stream.
    bool refill();

    std::istream* stream = nullptr;
    std::size_t bufferLen;
    /// Between reads, the start of a character whose other bytes have not come yet.
    std::string byteBuffer;
    std::u16string charBuffer;
    std::size_t charPos = 0;
};

}  // namespace kvr::core
