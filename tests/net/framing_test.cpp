/*
 * Checks how a byte stream is cut into frames, how a pong without a flag is recognised and how a
 * session request is put together, without opening a connection.
 */
#include "net/wire/framing.h"

#include "net/json/json.h"
#include "net/wire/outgoing.h"
#include "support/core/thrown.h"
#include "support/net/frame.h"
#include "support/net/session_test.h"

namespace kvr::testing {
namespace {

using namespace net;
using namespace std::string_literals;
using Framing = SessionTest;

TEST_F(Framing, FramesComeWholeHoweverTheBytesAreSplit) {
    // Covers an id with its top bit set, empty bodies, one of them at the very end, and a body
    // longer than the 8192-byte piece.
    const std::vector<Frame> sent{{1, 0, "first"}, {0x80000007, 0x20, ""}, {3, 1, std::string(9000, 'x')}, {4, 0, ""}};
    std::string bytes;
    for (const Frame& frame : sent) bytes += frame.Bytes();
    // One byte at a time splits even the numbers ahead of a body; 20000 is more than the whole
    // stream, so a single call must yield all four frames.
    for (const std::size_t piece : {1, 5, 12, 8192, 20000}) {
        FrameReader reader;
        std::vector<Frame> cut;
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            reader.Feed(bytes.substr(at, piece), [&](RawMessage frame) {
                cut.push_back({frame.RequestID, static_cast<std::uint32_t>(frame.Flags), frame.Body});
            });
        }
        EXPECT_EQ(cut, sent) << piece;
    }
}

TEST_F(Framing, AnImpossibleLengthFailsTheRead) {
    // The s suffix on the lengths keeps their zero bytes, at which a plain literal would end. The
    // highest byte comes first: 80 00 00 00 is 2147483648, one above the largest signed 32-bit
    // number, and the other length is 7.
    const auto feed = [](const std::string& length) { FrameReader().Feed(length + "12345678", [](RawMessage) {}); };
    EXPECT_THAT([&] { feed("\x80\0\0\0"s); }, Fails("Packets larger than MAXINT not implemented."));
    EXPECT_THROW(feed("\0\0\0\7"s), engine::FormatException);
}

TEST_F(Framing, AnUnflaggedPongIsKnownByItsExactSize) {
    // The padding makes up the total, so 51 means "Pong" and 47 spaces; one byte less or more is
    // no pong.
    for (const std::size_t size : {50, 51, 52})
        EXPECT_EQ((RawMessage{0, {}, "Pong" + std::string(size - 4, ' ')}.IsPingPong()), size == 51);
}

TEST_F(Framing, ClientParametersReplaceTheDefaultsOfASessionRequest) {
    // "Toaster" takes the place of the default platform, and the unknown "extra" is added after
    // the known parameters.
    const auto request =
        Outgoing::RequestSession(content::Locale::de_DE, "1.0", {{"clientPlatform", "Toaster"}, {"extra", 1}});
    EXPECT_EQ(JSON::ToJSON(request),
              Envelope("RequestSession", R"({"connectionInfo":{"hostName":"foo","countryCode":"de_DE",)"
                                         R"("clientParameters":{"clientVersion":"1.0","clientPlatform":"Toaster",)"
                                         R"("extra":1}}})"));
}

}  // namespace
}  // namespace kvr::testing
