/*
 * Runs each input through ReadAndWrite as a payload, a message pointer, a date and localizable
 * text variables, aborting if a shallow value that was read is written as unreadable JSON.
 */
#include "core/localization/localizable_text.h"
#include "core/time/unix_time_util.h"
#include "fuzz/codec_target.h"

using namespace kvr;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvr::testing::PrepareCodec();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const char* bytes, std::size_t size) {
    const std::string_view text(bytes, size);
    kvr::testing::ReadAndWrite<net::Payload>(text);
    kvr::testing::ReadAndWrite<net::MessagePtr>(text);
    kvr::testing::ReadAndWrite<core::DateTime>(text);
    kvr::testing::ReadAndWrite<core::LocalizableTextVariables>(text);
    return 0;
}
