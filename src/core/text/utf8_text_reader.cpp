/*
 * Decodes a byte stream in blocks and hands it out as UTF-16 units. All reading goes through
 * `Peek`, which refills the decoded buffer once it is used up. A character split between two
 * blocks waits in the byte buffer until the next block completes it. A stream must be set before
 * the first read, or the refill throws.
 */
#include "core/text/utf8_text_reader.h"

#include <algorithm>
#include <bit>

#include "core/text/strings.h"
#include "engine/base/exceptions.h"

namespace kvr::core {
namespace {

/// How many bytes at the end belong to a character that is not whole yet.
std::size_t unfinishedLength(std::string_view bytes) {
    // A character has at most four bytes, so an unfinished one has at most three here.
    for (std::size_t length = 1; length <= std::min<std::size_t>(3, bytes.size()); ++length) {
        // A first byte starts with as many ones as its character has bytes; the later ones start with a single one.
        const std::size_t ones = std::countl_one(static_cast<unsigned char>(bytes[bytes.size() - length]));
        // For an ending E2 82, 82 is passed over and E2 announces 3 bytes where 2 are present, so
        // 2 are held back.
        if (ones != 1) return ones > length ? length : 0;
    }
    return 0;
}

}  // namespace

UTF8TextReader::UTF8TextReader(int bufferSize) : bufferLen(bufferSize) {
    if (bufferSize <= 0) throw engine::ArgumentOutOfRangeException("bufferSize must be positive.");
}

void UTF8TextReader::SetStream(std::istream& newStream) {
    stream = &newStream;
    // Otherwise the start of a character from the last stream would join the new one's first
    // bytes.
    byteBuffer.clear();
    DiscardBufferedData();
}

void UTF8TextReader::DiscardBufferedData() {
    charBuffer.clear();
    charPos = 0;
}

void UTF8TextReader::Close() {
    stream = nullptr;
}

int UTF8TextReader::Peek() {
    // A loop, because a block may hold only part of a character and decode to nothing.
    while (charPos == charBuffer.size()) {
        if (!refill()) return End;
    }
    return charBuffer[charPos];
}

int UTF8TextReader::Read() {
    const int unit = Peek();
    if (unit != End) ++charPos;
    return unit;
}

int UTF8TextReader::Read(std::span<char16_t> buffer) {
    int stored = 0;
    while (stored < std::ssize(buffer) && Peek() != End) buffer[stored++] = charBuffer[charPos++];
    return stored;
}

std::string UTF8TextReader::ReadToEnd() {
    std::u16string rest;
    while (Peek() != End) rest.append(charBuffer, std::exchange(charPos, charBuffer.size()));
    return Strings::FromUtf16(rest);
}

std::optional<std::string> UTF8TextReader::ReadLine() {
    if (Peek() == End) return std::nullopt;
    std::u16string line;
    int unit = Read();
    for (; unit != End && unit != '\r' && unit != '\n'; unit = Read()) line += static_cast<char16_t>(unit);
    // `Peek` refills if needed, so CR LF counts as one ending even when split between blocks.
    if (unit == '\r' && Peek() == '\n') Read();
    return Strings::FromUtf16(line);
}

bool UTF8TextReader::refill() {
    if (!stream) throw engine::ObjectDisposedException("The reader has no stream.");
    const std::size_t carried = byteBuffer.size();
    // New bytes go behind the carried ones.
    byteBuffer.resize(carried + bufferLen);
    stream->read(byteBuffer.data() + carried, static_cast<std::streamsize>(bufferLen));
    byteBuffer.resize(carried + stream->gcount());
    if (byteBuffer.size() == carried) return false;

    const std::size_t whole = byteBuffer.size() - unfinishedLength(byteBuffer);
    charBuffer = Strings::ToUtf16(std::string_view(byteBuffer).substr(0, whole));
    charPos = 0;
    byteBuffer.erase(0, whole);
    return true;
}

}  // namespace kvr::core
