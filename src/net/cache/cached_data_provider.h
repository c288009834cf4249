#pragma once

#include <map>

#include "net/cache/data_cache_repository.h"
#include "net/session/session_provider.h"

namespace kvr::net {

/// Keeps the cache in step with the server's diffs, and replays the whole data to the session's listeners as if the
/// server had sent it. The scene must have a session provider and a repository when this is created.
class CachedDataProvider final : public engine::Component {
public:
    /// None while the cache is disabled.
    std::optional<GroupChecksums> GetChecksums(const std::string& dataType);

    void OnCreate() override;
    void OnDestroy() override;

    /// Without one, failures are logged.
    std::shared_ptr<core::IHandleErrorInfo> ErrorHandler;

private:
    struct Parts {
        bool Complete() const { return std::ssize(received) == expected; }

        std::int64_t expected = 0;
        std::map<int, ChecksumDiff> received;
    };

    void onMatch(ChecksumMatch& match);
    void onDiff(ChecksumDiff& part);
    void onError(GetChecksummedDataError& error);
    /// The whole diff that this part completes; none while parts are missing.
    std::optional<ChecksumDiff> assemble(const ChecksumDiff& part);
    /// True when that was the last to arrive.
    bool storePart(const ChecksumDiff& part);
    /// Stores the diff and answers all the groups of its type; none after a failure.
    std::optional<ChecksumDiff> updateCache(ChecksumDiff diff);
    void replay(const ChecksumDiff& diff);
    /// Reports the outcome if it is a failure.
    bool failed(const core::ErrorInfo& outcome) const;
    void report(const std::string& dataType, int code, std::string message) const;

    engine::Ref<SessionProvider> session;
    engine::Ref<IDataCacheRepository> dataCache;
    engine::OrderedMap<std::string, Parts> pendingMessages;
};

}  // namespace kvr::net
