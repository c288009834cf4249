#pragma once

#include <filesystem>

#include "engine/assets/content_bundle.h"
#include "engine/network/http/web_request.h"

namespace kvr::content {

/// Gets one version of a bundle: from the download cache when it is there, and otherwise from its address, after which
/// it is. What fails its checksum or is no sound bundle is an error, and does not enter the cache or stay in it.
class BundleDownload {
public:
    static bool IsVersionCached(const std::string& url, std::uint32_t version);

    /// Starts at once. A `crc` of 0 is not checked.
    BundleDownload(const std::string& url, std::uint32_t version, std::uint32_t crc);

    /// Takes in what has arrived. Once it is done, there is either a bundle or an error.
    bool IsDone();
    void Abort() { www.Abort(); }
    float Progress() const { return www.DownloadProgress(); }
    std::int64_t DownloadedBytes() const { return www.DownloadedBytes(); }

    const std::shared_ptr<engine::ContentBundle>& Bundle() const { return bundle; }
    const std::optional<std::string>& Error() const { return error; }

private:
    void unpack(const std::string& bytes);
    void updateCache() const;

    std::filesystem::path cacheFile;
    bool fromCache;
    std::uint32_t crc;
    engine::WebRequest www;
    std::shared_ptr<engine::ContentBundle> bundle;
    std::optional<std::string> error;
};

}  // namespace kvr::content
