/*
 * Puts each input through the JSON round trip of ReadAndWrite for three attribute types in turn;
 * text that one type refuses with an engine exception still reaches the next.
 */
#include "data/attributes/attribute_sets.h"
#include "data/attributes/serializable_attributes.h"
#include "fuzz/codec_target.h"

using namespace kvr;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvr::testing::PrepareCodec();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const char* bytes, std::size_t size) {
    const std::string_view text(bytes, size);
    kvr::testing::ReadAndWrite<data::ReadOnlyAttribute>(text);
    kvr::testing::ReadAndWrite<data::MutableAttributes>(text);
    kvr::testing::ReadAndWrite<data::SerializableAttributes>(text);
    return 0;
}
