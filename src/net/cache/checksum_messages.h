#pragma once

#include <optional>
#include <vector>

#include "net/json/network_message_event.h"

namespace kvr::net {

/// The checksum of each group.
using GroupChecksums = engine::OrderedMap<std::string, std::string>;

/// A request for data that the device may have cached. It carries the checksums of the groups that it has.
class CacheableDataRequest : public NetworkMessageEvent {
public:
    static void Describe(engine::Type<CacheableDataRequest>& type);

    const std::string& DataType() const { return dataType; }

    /// None without a cache.
    std::optional<GroupChecksums> Checksums;

protected:
    /// Asks the scene's `CachedDataProvider`, if any; so it is for the main thread.
    explicit CacheableDataRequest(std::string dataType);

private:
    std::string dataType;
};

/// The cached groups are all up to date.
struct ChecksumMatch : NetworkMessageEvent {
    static void Describe(engine::Type<ChecksumMatch>& type);

    std::string DataType;
};

struct ChecksumDiffInfo {
    static void Describe(engine::Type<ChecksumDiffInfo>& type);

    /// The group exists no longer, and has no data.
    bool IsDeleted() const { return Checksum == "Deleted"; }

    std::string Group;
    std::string Checksum;
    MessagePtr Data;
};

/// The groups that have changed, or one part of them.
struct ChecksumDiff : NetworkMessageEvent {
    static void Describe(engine::Type<ChecksumDiff>& type);

    std::string DataType;
    std::vector<ChecksumDiffInfo> ChecksumDiffs;
    /// The index of this part, and that of the last.
    std::optional<std::vector<int>> XOfY;
};

struct GetChecksummedDataError : NetworkMessageEvent {
    static void Describe(engine::Type<GetChecksummedDataError>& type);

    std::string DataType;
    std::string Reason;
};

/// The content of a group, when that of several must be delivered as one message.
class IMergeableMessage {
public:
    virtual ~IMergeableMessage() = default;
    virtual MessagePtr MergeMessages(const std::vector<MessagePtr>& messages) const = 0;
};

namespace ChecksumDiffUtil {

std::int64_t ExpectedMessages(const ChecksumDiff& diff);
int MessageIndex(const ChecksumDiff& diff);
GroupChecksums GetChecksums(const ChecksumDiff& diff);
/// The groups of `newPartials` replace those of the same name and go to the end. A deletion stays, for the cache to
/// see.
void ApplyDiff(ChecksumDiff& source, const ChecksumDiff& newPartials);
/// The groups' data merged or, when it does not merge, the first group's. Throws `ArgumentException` without a group.
MessagePtr GetMergedMessage(const ChecksumDiff& diff);

}  // namespace ChecksumDiffUtil
}  // namespace kvr::net
