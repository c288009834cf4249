/*
 * Turns the server's checksum messages into complete data messages, with or without a cache behind
 * them. A diff is first assembled from its parts, then written to the cache and completed with the
 * groups that it did not name, and at last dispatched through the session as an offline message. A
 * match skips all that and replays what is stored. Failures on the way go through one reporting
 * method and end the handling of that message.
 */
#include "net/cache/cached_data_provider.h"

#include <algorithm>

#include "core/text/format.h"
#include "engine/base/log.h"

namespace kvr::net {

using core::ErrorInfo;
using Errors = CacheableDataException;

namespace {

ChecksumDiff withoutDeletions(ChecksumDiff diff) {
    // Works on the parameter's own copy, so the caller's diff keeps its deletions. They must go
    // before a replay because a deleted group has no data to merge.
    std::erase_if(diff.ChecksumDiffs, std::mem_fn(&ChecksumDiffInfo::IsDeleted));
    return diff;
}

}  // namespace

void CachedDataProvider::OnCreate() {
    session = SessionProvider::Find();
    // Both references are set before the first listener is added, since the handlers use dataCache
    // without testing it.
    dataCache = core::Finder::FindOrThrow<IDataCacheRepository>();
    session->AddListener<ChecksumDiff>(this, &CachedDataProvider::onDiff);
    session->AddListener<ChecksumMatch>(this, &CachedDataProvider::onMatch);
    session->AddListener<GetChecksummedDataError>(this, &CachedDataProvider::onError);
}

void CachedDataProvider::OnDestroy() {
    if (!session) return;
    session->RemoveListener<ChecksumDiff>(this, &CachedDataProvider::onDiff);
    session->RemoveListener<ChecksumMatch>(this, &CachedDataProvider::onMatch);
    session->RemoveListener<GetChecksummedDataError>(this, &CachedDataProvider::onError);
}

std::optional<GroupChecksums> CachedDataProvider::GetChecksums(const std::string& dataType) {
    if (!dataCache->Enabled()) return std::nullopt;
    ErrorInfo outcome;
    GroupChecksums checksums = dataCache->GetChecksums(dataType, outcome);
    // A failure is reported but does not stop the request: the caller still gets whatever
    // checksums the repository returned.
    failed(outcome);
    return checksums;
}

void CachedDataProvider::onMatch(ChecksumMatch& match) {
    if (!dataCache->Enabled()) {
        return report(match.DataType, Errors::STORAGE_UNAVAILABLE_ERROR,
                      "Received ChecksumMatch while data cache is disabled");
    }
    ErrorInfo outcome;
    const ChecksumDiff cached = dataCache->GetCachedDiff(match.DataType, outcome);
    if (failed(outcome)) return;
    // A replay needs at least one group, because GetMergedMessage throws without one; so an empty
    // cache is reported instead.
    if (!cached.ChecksumDiffs.empty()) return replay(cached);
    report(match.DataType, Errors::CHECKSUM_MATCH_STORAGE_READ_ERROR, "Checksum matched but stored data was empty");
}

void CachedDataProvider::onDiff(ChecksumDiff& part) {
    std::optional<ChecksumDiff> diff = assemble(part);
    // With the cache on, the diff is stored and filled up to the whole data; with it off, the diff
    // itself is all there is to replay.
    if (diff) diff = dataCache->Enabled() ? updateCache(*diff) : withoutDeletions(*diff);
    if (diff) replay(*diff);
}

void CachedDataProvider::onError(GetChecksummedDataError& error) {
    report(error.DataType, Errors::SERVER_RESPONSE_ERROR, error.Reason);
}

std::optional<ChecksumDiff> CachedDataProvider::assemble(const ChecksumDiff& part) {
    // A diff in a single message skips the store. For a longer one, storePart answers false both
    // for a refused part and for one that leaves others missing.
    if (ChecksumDiffUtil::ExpectedMessages(part) >= 2 && !storePart(part)) return std::nullopt;
    const Parts* parts = pendingMessages.TryGet(part.DataType);
    if (!parts) return part;
    // A multi-part diff gets past the first test only when complete, so this holds when a
    // single-message diff arrives while parts of the same type are still awaited.
    if (!parts->Complete()) {
        report(part.DataType, Errors::MULTIPART_MESSAGE_MISSING, "Missing multi-part ChecksumDiff");
        return std::nullopt;
    }
    ChecksumDiff joined;
    joined.DataType = part.DataType;
    // The map is sorted by index, so parts are applied in their numbered order, however they
    // arrived. If part 0 names A and B and part 1 names B and C, the result is A, then B and C
    // from part 1.
    for (const auto& [index, each] : parts->received) ChecksumDiffUtil::ApplyDiff(joined, each);
    // Comes after the loop because parts points into this entry. The next diff of the type then
    // starts with nothing pending.
    pendingMessages.erase(part.DataType);
    return joined;
}

bool CachedDataProvider::storePart(const ChecksumDiff& part) {
    const int index = ChecksumDiffUtil::MessageIndex(part);
    const std::int64_t expected = ChecksumDiffUtil::ExpectedMessages(part);
    const Parts* pending = pendingMessages.TryGet(part.DataType);
    // With three parts expected, the indexes 0 to 2 fit and 3 does not; nor does a part that
    // expects four. A refused part leaves those already received as they were.
    if (index < 0 || index >= expected || (pending && pending->expected != expected)) {
        report(part.DataType, Errors::SERVER_RESPONSE_ERROR, "A part of a ChecksumDiff does not fit the others");
        return false;
    }
    // Reported, but not refused: the newer copy replaces the older one below. As the map is keyed
    // by index, the duplicate does not raise the number received.
    if (pending && pending->received.contains(index)) {
        report(part.DataType, Errors::MULTIPART_MESSAGE_DUPLICATED, "Duplicate ChecksumDiff received from server");
    }
    Parts& parts = pendingMessages[part.DataType];
    parts.expected = expected;
    parts.received.insert_or_assign(index, part);
    return parts.Complete();
}

std::optional<ChecksumDiff> CachedDataProvider::updateCache(ChecksumDiff diff) {
    // Copied because diff is moved from and assigned anew below, while the name is still needed.
    const std::string dataType = diff.DataType;
    ErrorInfo outcome;
    // Must be read before the write, which changes the stored checksums.
    GroupChecksums untouched = dataCache->GetChecksums(dataType, outcome);
    if (failed(outcome) || failed(dataCache->Write(diff))) return std::nullopt;
    for (const ChecksumDiffInfo& info : diff.ChecksumDiffs) untouched.erase(info.Group);

    // What is left in untouched is stored data that the diff did not mention. With A and B stored
    // and a diff of B, A remains and the whole type is read back; with a diff of both, the diff is
    // already complete and the second read is saved.
    diff = untouched.empty() ? withoutDeletions(std::move(diff)) : dataCache->GetCachedDiff(dataType, outcome);
    // When nothing was read back, outcome still holds the success of the first read.
    if (failed(outcome)) return std::nullopt;
    if (!diff.ChecksumDiffs.empty()) return diff;
    report(dataType, Errors::CHECKSUM_DIFF_STORAGE_READ_ERROR, "Cache read empty after write");
    return std::nullopt;
}

void CachedDataProvider::replay(const ChecksumDiff& diff) {
    session->DispatchOfflineMessage(ChecksumDiffUtil::GetMergedMessage(diff));
}

bool CachedDataProvider::failed(const ErrorInfo& outcome) const {
    // Tests and reports in one step, so an outcome should pass through here once; a second call
    // would report it again.
    if (outcome.Succeeded()) return false;
    ErrorHandler ? ErrorHandler->Handle(outcome)
                 : engine::Log::Error(core::Format("Unhandled CachedData error: {0}", outcome));
    return true;
}

void CachedDataProvider::report(const std::string& dataType, int code, std::string message) const {
    failed(CacheableDataException(dataType, code, std::move(message)).ToErrorInfo());
}

}  // namespace kvr::net
