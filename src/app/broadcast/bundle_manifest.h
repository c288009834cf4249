#pragma once

#include <optional>
#include <string>

#include "engine/assets/asset.h"
#include "engine/base/ordered_map.h"

namespace kvr::app {

/// What a content server says of its bundles. It is the file "assetbundlemanifest.json" of a bundle of its own:
///
///     {"type": "BundleManifest", "hashes": {"broadcast": "0cc175b9c0f1b6a831c399e269772661"}}
class BundleManifest final : public engine::Asset {
public:
    static void Describe(engine::Type<BundleManifest>& type);

    /// In lower case. None for a bundle that is not listed, and for a hash that is not 32 hexadecimal digits.
    std::optional<std::string> HashOf(const std::string& bundleName) const;

    engine::OrderedMap<std::string, std::string> hashes;
};

}  // namespace kvr::app
