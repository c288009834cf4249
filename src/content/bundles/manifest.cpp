/*
 * Describes the manifest's types to the engine and answers questions about them: which versions a
 * bundle has for a locale, where its file and its packaged copy are, and which bundles load first.
 * Locales are kept as text and parsed at each lookup, so a lookup can throw on an entry with an
 * unknown locale name. `MapPaths` has to run before the path fields mean anything, and again when
 * the locale changes.
 */
#include "content/bundles/manifest.h"

#include "core/text/format.h"
#include "core/types/enum_util.h"
#include "engine/device/application.h"

namespace kvr::content {

using namespace engine;
using core::Format;

namespace {

// Counting visits every entry, so an unknown locale name anywhere in the list throws, even behind
// a match. The pointer it returns points into the caller's vector and lasts only until that vector
// changes.
template <class Entry>
const Entry* atMostOne(const std::vector<Entry>& entries, Locale locale, Locale (Entry::*localeOf)() const) {
    if (std::ranges::count(entries, locale, localeOf) > 1) {
        throw InvalidOperationException("Sequence contains more than one matching element");
    }
    const auto found = std::ranges::find(entries, locale, localeOf);
    return found == entries.end() ? nullptr : &*found;
}

std::string packagedAssetsAddress() {
    if (Application::Platform() != RuntimePlatform::Android) return Format("file://{0}/", Application::AssetsPath());
    return Format("jar:file://{0}!/assets/", Application::PackagePath());
}

}  // namespace

void ListingPlatformVersioning::Describe(Type<ListingPlatformVersioning>& type) {
    type.Field("platform", &ListingPlatformVersioning::platform)
        .Field("locale", &ListingPlatformVersioning::locale)
        .Field("version", &ListingPlatformVersioning::version)
        .Field("alt_version", &ListingPlatformVersioning::alt_version)
        .Field("CRC", &ListingPlatformVersioning::CRC);
}

Locale ListingPlatformVersioning::Locale() const {
    // The type needs its namespace here, because inside this struct the bare name means the
    // method.
    return core::EnumUtil::Parse<content::Locale>(locale);
}

std::string ListingPlatformVersioning::ToString() const {
    return Format("platform {0}, locale{1}, version {2}, alt_version {3}", platform, locale, version, alt_version);
}

void PrecachedPlatformVersioning::Describe(Type<PrecachedPlatformVersioning>& type) {
    type.Field("alt_locale", &PrecachedPlatformVersioning::alt_locale)
        .Field("alt_platform", &PrecachedPlatformVersioning::alt_platform)
        .Field("alt_version", &PrecachedPlatformVersioning::alt_version);
}

Locale PrecachedPlatformVersioning::Alt_Locale() const {
    return core::EnumUtil::Parse<Locale>(alt_locale);
}

void AssetBundleDescriptorV3::Asset::Describe(Type<Asset>& type) {
    type.Field("name", &Asset::name);
}

void AssetBundleDescriptorV3::Describe(Type<AssetBundleDescriptorV3>& type) {
    type.Field("name", &AssetBundleDescriptorV3::name)
        .Field("assets", &AssetBundleDescriptorV3::assets)
        .Field("versionings", &AssetBundleDescriptorV3::versionings)
        .Field("precached", &AssetBundleDescriptorV3::precached)
        .Field("timesensitive", &AssetBundleDescriptorV3::timesensitive)
        .Field("pathMap", &AssetBundleDescriptorV3::pathMap)
        .Field("alt_pathMap", &AssetBundleDescriptorV3::alt_pathMap)
        .Field("Locale", &AssetBundleDescriptorV3::Locale);
}

bool AssetBundleDescriptorV3::HasLocale(content::Locale locale) const {
    // Stops at the first match, so an unknown locale name throws only when it stands before that
    // match.
    return std::ranges::find(versionings, locale, &ListingPlatformVersioning::Locale) != versionings.end();
}

std::vector<std::string> AssetBundleDescriptorV3::GetLocales() const {
    std::vector<std::string> locales;
    // The text is passed on unparsed, in the manifest's order and with duplicates kept.
    for (const ListingPlatformVersioning& versioning : versionings) locales.push_back(versioning.locale);
    return locales;
}

const ListingPlatformVersioning& AssetBundleDescriptorV3::GetListingPlatformVersioning(content::Locale locale) const {
    if (const auto* found = atMostOne(versionings, locale, &ListingPlatformVersioning::Locale)) return *found;
    throw InvalidOperationException("Sequence contains no matching element");
}

const PrecachedPlatformVersioning* AssetBundleDescriptorV3::GetPrecachedPlatformVersioning(
    content::Locale locale) const {
    return atMostOne(precached, locale, &PrecachedPlatformVersioning::Alt_Locale);
}

int AssetBundleDescriptorV3::GetAltVersionForLocale(content::Locale locale) const {
    // Takes the first copy for the locale and, unlike `GetPrecachedPlatformVersioning`, does not
    // throw when there are several.
    const auto found = std::ranges::find(precached, locale, &PrecachedPlatformVersioning::Alt_Locale);
    return found == precached.end() ? -1 : found->alt_version;
}

void AssetBundleDescriptorV3::MapPaths(content::Locale locale) {
    constexpr auto english = content::Locale::en_US;
    // English is the fallback whether or not the bundle lists it, so `pathMap` is filled in either
    // case.
    pathMap = Format("{0}/{1}{2}", HasLocale(locale) ? locale : english, name, BundleFileExtension);
    // An empty string still counts as present, so a bundle without copies skips the English
    // fallback below. Only a bundle that has copies, but none for this locale, reaches it, and the
    // field stays absent if English has none either.
    alt_pathMap = precached.empty() ? "" : precachedAddress(locale);
    if (!alt_pathMap) alt_pathMap = precachedAddress(english);
}

std::optional<std::string> AssetBundleDescriptorV3::precachedAddress(content::Locale locale) const {
    // Searches from the back, so the last listed copy for a locale wins: alternative versions 3
    // and then 5 give 5.
    const auto last =
        std::ranges::find(precached.rbegin(), precached.rend(), locale, &PrecachedPlatformVersioning::Alt_Locale);
    if (last == precached.rend()) return std::nullopt;
    // The locale appears twice, as the folder and as the start of the file name. A bundle named
    // props with version 5 ends in _props_5.bundle.
    return Format("{0}{1}/{1}_{2}_{3}{4}", packagedAssetsAddress(), locale, name, last->alt_version,
                  BundleFileExtension);
}

void AssetBundleManifestV3::Describe(Type<AssetBundleManifestV3>& type) {
    type.Field("platform", &AssetBundleManifestV3::platform)
        .Field("bundles", &AssetBundleManifestV3::bundles)
        .Field("preloadBundles", &AssetBundleManifestV3::preloadBundles)
        .Field("version", &AssetBundleManifestV3::version)
        .Field("forceloadBundles", &AssetBundleManifestV3::forceloadBundles);
}

std::vector<std::string> AssetBundleManifestV3::ForceLoadOrder() const {
    // Works on a copy of the pointers, so the manifest keeps its own order.
    std::vector<BundleDescriptorPtr> urgent = bundles;
    std::erase_if(urgent, [](const BundleDescriptorPtr& bundle) { return bundle->timesensitive <= 0; });
    // Being stable, the sort leaves equal values in the manifest's order: bundles a, b, c and d
    // with values 5, 0, 9 and 5 come out as c, a, d.
    std::ranges::stable_sort(urgent, std::greater<>(), &AssetBundleDescriptorV3::timesensitive);
    std::vector<std::string> names;
    for (const BundleDescriptorPtr& bundle : urgent) names.push_back(bundle->name);
    // Appended as listed, so a bundle that is also time-sensitive appears twice.
    names.insert(names.end(), forceloadBundles.begin(), forceloadBundles.end());
    return names;
}

}  // namespace kvr::content
