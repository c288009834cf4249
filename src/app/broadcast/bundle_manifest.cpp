/*
 * Looks up a bundle's hash in a content server's list and lets only well-formed ones through.
 */
#include "app/broadcast/bundle_manifest.h"

#include "core/text/strings.h"

namespace kvr::app {

void BundleManifest::Describe(engine::Type<BundleManifest>& type) {
    type.Base<Asset>().Field("hashes", &BundleManifest::hashes);
}

std::optional<std::string> BundleManifest::HashOf(const std::string& bundleName) const {
    const std::string* listed = hashes.TryGet(bundleName);
    if (!listed) return std::nullopt;
    const std::string hash = core::Strings::ToLower(*listed);
    // Checked after lower-casing, so capital A to F pass; 31 digits, or 32 with a "g", give none.
    const bool wellFormed = hash.size() == 32 && hash.find_first_not_of("0123456789abcdef") == std::string::npos;
    return wellFormed ? std::optional(hash) : std::nullopt;
}

}  // namespace kvr::app
