#pragma once

#include "core/errors/error_info.h"
#include "net/cache/checksum_messages.h"

namespace kvr::net {

class CacheableDataException : public engine::Exception {
public:
    static constexpr int NONSPECIFIC_ERROR = 1;
    static constexpr int STORAGE_UNAVAILABLE_ERROR = 101;
    static constexpr int STORAGE_WRITE_ERROR = 102;
    static constexpr int CHECKSUM_MATCH_STORAGE_READ_ERROR = 103;
    static constexpr int CHECKSUM_DIFF_STORAGE_READ_ERROR = 104;
    static constexpr int CACHED_CHECKSUM_FORMAT_ERROR = 105;
    static constexpr int CACHED_DATA_FORMAT_ERROR = 106;
    static constexpr int CLEAR_DATA_FAILED_ERROR = 107;
    static constexpr int SERVER_RESPONSE_ERROR = 201;
    static constexpr int MULTIPART_MESSAGE_DUPLICATED = 202;
    static constexpr int MULTIPART_MESSAGE_MISSING = 203;

    CacheableDataException(std::string dataType, int errorCode, std::string message)
        : Exception(std::move(message)), DataType(std::move(dataType)), ErrorCode(errorCode) {}

    core::ErrorInfo ToErrorInfo() const { return {ErrorCode, std::make_exception_ptr(*this)}; }

    std::string DataType;
    int ErrorCode;
};

/// The store of cached groups, which a game supplies. It fails with the codes of `CacheableDataException`.
class IDataCacheRepository {
public:
    virtual ~IDataCacheRepository() = default;

    /// While off, requests carry no checksums and diffs pass through uncached.
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool value) = 0;

    /// Each group replaces the stored one of its name; a deleted one removes it.
    virtual core::ErrorInfo Write(const ChecksumDiff& checksumDiff) = 0;
    virtual GroupChecksums GetChecksums(const std::string& dataType, core::ErrorInfo& error) = 0;
    /// Every stored group of the type.
    virtual ChecksumDiff GetCachedDiff(const std::string& dataType, core::ErrorInfo& error) = 0;
    virtual core::ErrorInfo Clear() = 0;
    virtual core::ErrorInfo Clear(const std::string& dataType) = 0;
};

}  // namespace kvr::net
