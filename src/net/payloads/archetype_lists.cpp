/*
 * Binds the archetype list requests to their field names. They range from one checksum for
 * everything, through one key with its checksum, to a map of checksums by key.
 */
#include "net/payloads/archetype_lists.h"

namespace kvr::net {

using engine::Type;

void GetProtobufAllArchetypesList::Describe(Type<GetProtobufAllArchetypesList>& type) {
    type.Base<NetworkMessageEvent>().Field("checksum", &GetProtobufAllArchetypesList::Checksum);
}

void GetProtobufArchetypesList::Describe(Type<GetProtobufArchetypesList>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("key", &GetProtobufArchetypesList::key)
        .Field("checksum", &GetProtobufArchetypesList::checksum);
}

void GetProtobufArchetypesLists::Describe(Type<GetProtobufArchetypesLists>& type) {
    // The map pairs each key with its checksum, so one message does the work of several single-key
    // requests.
    type.Base<NetworkMessageEvent>().Field("keyedChecksums", &GetProtobufArchetypesLists::keyedChecksums);
}

}  // namespace kvr::net
