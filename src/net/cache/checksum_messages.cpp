/*
 * Describes the fields of the checksum messages and does the arithmetic and merging on diffs that
 * CachedDataProvider relies on. A request fills in its checksums while it is constructed. On the
 * way back, the helpers number the parts of a diff, lay one part over another and reduce the
 * groups to a single message.
 */
#include "net/cache/checksum_messages.h"

#include "core/services/finder.h"
#include "net/cache/cached_data_provider.h"

namespace kvr::net {

using namespace engine;

void CacheableDataRequest::Describe(Type<CacheableDataRequest>& type) {
    type.Base<NetworkMessageEvent>().Field("optionalChecksums", &CacheableDataRequest::Checksums);
}

CacheableDataRequest::CacheableDataRequest(std::string type) : dataType(std::move(type)) {
    // The checksums are those of this moment; later changes to the cache do not reach a request
    // that already exists. Without a provider they stay unset.
    if (const auto provider = core::Finder::TryFind<CachedDataProvider>()) Checksums = provider->GetChecksums(dataType);
}

void ChecksumMatch::Describe(Type<ChecksumMatch>& type) {
    type.Base<NetworkMessageEvent>().Field("dataType", &ChecksumMatch::DataType);
}

void ChecksumDiffInfo::Describe(Type<ChecksumDiffInfo>& type) {
    type.Field("groupKey", &ChecksumDiffInfo::Group)
        .Field("ckSum", &ChecksumDiffInfo::Checksum)
        .Field("newData", &ChecksumDiffInfo::Data);
}

void ChecksumDiff::Describe(Type<ChecksumDiff>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("dataType", &ChecksumDiff::DataType)
        .Field("ckSumDiff", &ChecksumDiff::ChecksumDiffs)
        .Field("xOfY", &ChecksumDiff::XOfY);
}

void GetChecksummedDataError::Describe(Type<GetChecksummedDataError>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("dataType", &GetChecksummedDataError::DataType)
        .Field("reason", &GetChecksummedDataError::Reason);
}

namespace ChecksumDiffUtil {

std::int64_t ExpectedMessages(const ChecksumDiff& diff) {
    // The second entry is the last index and not a count, so [0, 2] means three messages. A
    // missing or shorter list means one. The sum is made in 64 bits, so that the largest int does
    // not overflow.
    return diff.XOfY && diff.XOfY->size() >= 2 ? std::int64_t{(*diff.XOfY)[1]} + 1 : 1;
}

int MessageIndex(const ChecksumDiff& diff) {
    // Without a list the diff counts as part 0, which agrees with the single message expected
    // above.
    return diff.XOfY && !diff.XOfY->empty() ? diff.XOfY->front() : 0;
}

GroupChecksums GetChecksums(const ChecksumDiff& diff) {
    GroupChecksums checksums;
    // If a group is listed twice, its last checksum stands.
    for (const ChecksumDiffInfo& info : diff.ChecksumDiffs) checksums.insert_or_assign(info.Group, info.Checksum);
    return checksums;
}

void ApplyDiff(ChecksumDiff& source, const ChecksumDiff& newPartials) {
    const GroupChecksums named = GetChecksums(newPartials);
    // The old entries go first, so that a group is not left with both old and new data. A and B
    // overlaid with B and C give A, then the new B and C.
    std::erase_if(source.ChecksumDiffs, [&](const ChecksumDiffInfo& info) { return named.contains(info.Group); });
    std::ranges::copy(newPartials.ChecksumDiffs, std::back_inserter(source.ChecksumDiffs));
}

MessagePtr GetMergedMessage(const ChecksumDiff& diff) {
    if (diff.ChecksumDiffs.empty()) {
        throw ArgumentException("ChecksumDiff must contain at least one ChecksumDiffInfo to construct a message");
    }
    std::vector<MessagePtr> messages;
    for (const ChecksumDiffInfo& info : diff.ChecksumDiffs) messages.push_back(info.Data);
    // The first group's message decides how all are merged. The cast gives null when that message
    // cannot merge or is itself null; the first is then returned as it is and the others are left
    // out. A single group needs no merging.
    const auto* mergeable = dynamic_cast<const IMergeableMessage*>(messages.front().get());
    return mergeable && messages.size() > 1 ? mergeable->MergeMessages(messages) : messages.front();
}

}  // namespace ChecksumDiffUtil
}  // namespace kvr::net
