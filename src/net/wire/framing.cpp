#include "net/wire/framing.h"

#include <algorithm>
#include <boost/endian/conversion.hpp>
#include <utility>

#include "engine/base/exceptions.h"

namespace kvr::net {
namespace {

constexpr std::size_t WordSize = 4;
/// The request id and the flags, which the length word counts.
constexpr std::size_t CountedHeaderSize = HEADER_SIZE - WordSize;
/// Beyond this a body grows as its bytes come, so that a length word alone cannot claim gigabytes.
constexpr std::size_t LargestReservation = 1 << 20;

void appendWord(std::string& bytes, std::uint32_t word) {
    unsigned char stored[WordSize];
    boost::endian::store_big_u32(stored, word);
    bytes.append(std::begin(stored), std::end(stored));
}

std::uint32_t wordAt(const std::string& header, std::size_t index) {
    return boost::endian::load_big_u32(reinterpret_cast<const unsigned char*>(header.data()) + index * WordSize);
}

/// Moves bytes over until `target` has that size, and tells whether it has.
bool fill(std::string& target, std::size_t size, std::string_view& bytes) {
    const std::string_view taken = bytes.substr(0, size - target.size());
    target += taken;
    bytes.remove_prefix(taken.size());
    return target.size() == size;
}

}  // namespace

std::string EncodeFrame(std::uint32_t requestID, RawFlags flags, std::string_view body) {
    const std::size_t length = body.size() + CountedHeaderSize;
    if (!std::in_range<std::int32_t>(length)) throw engine::OverflowException("The message is too long for a frame.");
    std::string frame;
    frame.reserve(HEADER_SIZE + body.size());
    appendWord(frame, static_cast<std::uint32_t>(length));
    appendWord(frame, requestID);
    appendWord(frame, static_cast<std::uint32_t>(flags));
    frame += body;
    return frame;
}

void FrameReader::Feed(std::string_view bytes, engine::FunctionRef<void(RawMessage)> onFrame) {
    while (fill(header, HEADER_SIZE, bytes)) {
        if (!currentMessage) startFrame();
        if (!fill(currentMessage->Body, bodySize, bytes)) return;
        header.clear();
        onFrame(*std::exchange(currentMessage, std::nullopt));
    }
}

void FrameReader::startFrame() {
    const std::uint32_t length = wordAt(header, 0);
    if (!std::in_range<std::int32_t>(length))
        throw engine::NotImplementedException("Packets larger than MAXINT not implemented.");
    if (length < CountedHeaderSize) throw engine::FormatException("Malformed frame: it is shorter than its header.");
    bodySize = length - CountedHeaderSize;
    currentMessage = RawMessage{wordAt(header, 1), RawFlags(wordAt(header, 2)), {}};
    currentMessage->Body.reserve(std::min(bodySize, LargestReservation));
}

}  // namespace kvr::net
