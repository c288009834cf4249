#include "engine/base/log.h"
#include "online/platform/platform_util.h"

using namespace kvr;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetPrinting(false);
    return 0;
}

/// Any bytes from the platform give a message, or nothing and a line in the log; never an exception.
extern "C" int LLVMFuzzerTestOneInput(const char* bytes, std::size_t size) {
    online::PlatformUtil::ReadFrame(std::string_view(bytes, size));
    return 0;
}
