#include "fuzz/codec_target.h"
#include "net/wire/framing.h"

using namespace kvr;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvr::testing::PrepareCodec();
    return 0;
}

/// Any bytes, in any two pieces, must give messages or one of our own errors.
extern "C" int LLVMFuzzerTestOneInput(const char* bytes, std::size_t size) {
    const std::string_view stream(bytes, size);
    core::UTF8TextReader textReader(64);
    net::FrameReader reader;
    try {
        for (const std::string_view piece : {stream.substr(0, size / 3), stream.substr(size / 3)})
            reader.Feed(piece, [&](net::RawMessage frame) { frame.Deserialize(textReader); });
    } catch (const engine::Exception&) {
    }
    return 0;
}
