/*
 * Fetches a bundle with a single web request, aimed at the cache file or at the remote address,
 * and turns the bytes into a bundle or an error. Unpacking and cache upkeep happen inside the
 * polling call, so nothing is finished until a caller polls after the data has arrived.
 */
#include "content/bundles/bundle_download.h"

#include <fmt/core.h>

#include "content/files/file_io.h"
#include "engine/base/log.h"
#include "engine/crypto/digest.h"
#include "engine/crypto/encoding.h"
#include "engine/device/application.h"

namespace kvr::content {

using namespace engine;
using namespace KVRFileIO;

namespace {

/// Named by a digest, so that no address has a say in the path.
std::filesystem::path cacheFileOf(const std::string& url, std::uint32_t version) {
    // The version is part of the name, so a new version misses the file of an older one.
    return Application::TemporaryCachePath() / "bundles" / fmt::format("{}-{}", ToHex(Sha256(url)), version);
}

}  // namespace

bool BundleDownload::IsVersionCached(const std::string& url, std::uint32_t version) {
    return File::Exists(cacheFileOf(url, version));
}

// Members are initialised in the order of their declaration, which matters here: `fromCache` needs
// `cacheFile`, and `www` needs both.
BundleDownload::BundleDownload(const std::string& url, std::uint32_t version, std::uint32_t crc)
    : cacheFile(cacheFileOf(url, version)),
      fromCache(File::Exists(cacheFile)),
      crc(crc),
      www(fromCache ? cacheFile.string() : url) {
    www.Send();
}

bool BundleDownload::IsDone() {
    // Keeps later polls from unpacking and writing the cache again.
    if (bundle || error) return true;
    if (!www.IsDone()) return false;
    error = www.Error();
    if (!error) unpack(www.Data());
    // A cache that cannot be written costs a later download, and no more.
    Log::Guard([this] { updateCache(); });
    return true;
}

void BundleDownload::unpack(const std::string& bytes) {
    try {
        if (crc != 0 && Crc32(bytes) != crc) throw FormatException("The bundle does not have its checksum.");
        bundle = std::make_shared<ContentBundle>(bytes);
    } catch (const FormatException& fault) {
        error = fault.Message();
    }
}

void BundleDownload::updateCache() const {
    // Without this, a bad cached file would be chosen again by the next download.
    if (fromCache && !bundle) File::Delete(cacheFile);
    if (fromCache || !bundle) return;
    Directory::CreateDirectory(cacheFile.parent_path());
    File::WriteAllBytes(cacheFile, www.Data());
}

}  // namespace kvr::content
