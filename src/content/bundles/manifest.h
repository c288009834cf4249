#pragma once

#include <memory>
#include <optional>

#include "content/localization/text_localization.h"

namespace kvr::content {

inline constexpr const char* BundleFileExtension = ".bundle";

/// One downloadable version of a bundle.
struct ListingPlatformVersioning {
    static void Describe(engine::Type<ListingPlatformVersioning>& type);

    /// Throws `ArgumentException` when `locale` names none.
    content::Locale Locale() const;
    std::string ToString() const;

    std::string platform;
    std::string locale;
    int version = 0;
    int alt_version = -1;
    /// Of the bundle's file; 0 for none.
    std::uint32_t CRC = 0;
};

/// A copy of a bundle that comes with the app.
struct PrecachedPlatformVersioning {
    static void Describe(engine::Type<PrecachedPlatformVersioning>& type);

    /// Throws `ArgumentException` when `alt_locale` names none.
    Locale Alt_Locale() const;

    std::string alt_locale;
    std::string alt_platform;
    int alt_version = 0;
};

class IAssetBundle {
public:
    virtual ~IAssetBundle() = default;

    virtual const std::string& Name() const = 0;
    virtual const std::vector<ListingPlatformVersioning>& Versionings() const = 0;
};

/// What the manifest says of one bundle.
class AssetBundleDescriptorV3 final : public IAssetBundle {
public:
    struct Asset {
        static void Describe(engine::Type<Asset>& type);

        std::string name;
    };

    static void Describe(engine::Type<AssetBundleDescriptorV3>& type);

    const std::string& Name() const override { return name; }
    const std::vector<ListingPlatformVersioning>& Versionings() const override { return versionings; }

    bool HasLocale(content::Locale locale) const;
    std::vector<std::string> GetLocales() const;
    /// Throws `InvalidOperationException` unless there is exactly one.
    const ListingPlatformVersioning& GetListingPlatformVersioning(content::Locale locale) const;
    /// Null when there is none; throws when there are several.
    const PrecachedPlatformVersioning* GetPrecachedPlatformVersioning(content::Locale locale) const;
    /// The version of the precached copy, or -1.
    int GetAltVersionForLocale(content::Locale locale) const;

    /// Sets `pathMap` and `alt_pathMap` for that locale, or else for English.
    void MapPaths(content::Locale locale);

    std::string name;
    std::vector<Asset> assets;
    std::vector<ListingPlatformVersioning> versionings;
    std::vector<PrecachedPlatformVersioning> precached;
    /// Above 0 the bundle is force-loaded, larger values first.
    std::int64_t timesensitive = 0;

    /// The file, relative to the server's folder.
    std::string pathMap;
    /// The address of the precached copy: empty without any copies, and absent when none of them fits.
    std::optional<std::string> alt_pathMap = "";
    /// The locale for which the manager registered it.
    content::Locale Locale = content::Locale::en_US;

private:
    std::optional<std::string> precachedAddress(content::Locale locale) const;
};

using BundleDescriptorPtr = std::shared_ptr<AssetBundleDescriptorV3>;

/// The bundles that can be downloaded.
struct AssetBundleManifestV3 {
    static void Describe(engine::Type<AssetBundleManifestV3>& type);

    /// The time-sensitive bundles, most urgent first, and then `forceloadBundles`.
    std::vector<std::string> ForceLoadOrder() const;

    std::string platform;
    std::vector<BundleDescriptorPtr> bundles;
    std::vector<std::string> preloadBundles;
    int version = 0;
    std::vector<std::string> forceloadBundles;
};

}  // namespace kvr::content
