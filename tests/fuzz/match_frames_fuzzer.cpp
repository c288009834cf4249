#include <cstdlib>
#include <string_view>
#include <vector>

#include "fuzz/codec_target.h"
#include "match/online/online_frames.h"

using namespace kvr;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvr::testing::PrepareCodec();
    return 0;
}

/// Frames of the online match, one a line, are read and put in order as the match does: each gives a message, a
/// reason why it does not read, or one of our own errors, and nothing is released ahead of its counter.
extern "C" int LLVMFuzzerTestOneInput(const char* bytes, std::size_t size) {
    std::string_view stream(bytes, size);
    match::ReceiveOrder order;
    std::vector<net::Payload> released;
    int numbered = 0;
    for (;;) {
        const std::size_t end = stream.find('\n');
        const match::OnlineFrames::Frame frame = match::OnlineFrames::Read(stream.substr(0, end));
        if (frame.kind == match::OnlineFrames::Frame::Kind::Numbered) {
            ++numbered;
            try {
                order.Accept(frame.counter, frame.message, released);
            } catch (const engine::Exception&) {
            }
        } else if (frame.kind == match::OnlineFrames::Frame::Kind::Unreadable && frame.problem.empty()) {
            std::abort();
        }
        if (end == std::string_view::npos) break;
        stream.remove_prefix(end + 1);
    }
    if (released.size() > static_cast<std::size_t>(order.Current()) || order.Current() > numbered) std::abort();
    return 0;
}
