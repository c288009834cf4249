/*
 * Decompresses a headerless deflate stream through a fixed buffer of 16384 bytes into a growing
 * string, until zlib reports the end of the stream.
 */
#include "engine/crypto/inflate.h"

#include "engine/base/exceptions.h"

#define ZLIB_CONST
#include <zlib.h>

#include <array>
#include <memory>
#include <new>

namespace kvr::engine {

std::string InflateRaw(std::string_view deflated) {
    z_stream stream{};
    // Negative window bits tell zlib to expect no header or checksum.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
    const std::unique_ptr<z_stream, decltype(&inflateEnd)> release(&stream, &inflateEnd);
    stream.next_in = reinterpret_cast<const Bytef*>(deflated.data());
    stream.avail_in = static_cast<uInt>(deflated.size());

    std::string inflated;
    std::array<char, 16384> block;
    for (int result = Z_OK; result != Z_STREAM_END;) {
        stream.next_out = reinterpret_cast<Bytef*>(block.data());
        stream.avail_out = block.size();
        // When truncated input runs out, zlib can make no progress and returns Z_BUF_ERROR, so the
        // loop ends in the exception below.
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END)
            throw FormatException("The compressed data is damaged or cut short.");
        inflated.append(block.data(), block.size() - stream.avail_out);
    }
    return inflated;
}

}  // namespace kvr::engine
