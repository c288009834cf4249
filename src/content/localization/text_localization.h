#pragma once

#include <boost/describe/enum.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/collections/lazy.h"
#include "core/localization/localizer.h"
#include "engine/device/system_language.h"
#include "engine/types/type.h"

namespace kvr::content {

/// The names are those of the text files, the bundle folders and the servers.
// clang-format off
enum class Locale {
    xx_XX = -1, en_US, en_PH, en_SG, pt_BR, de_DE, dk_DK, el_GR, es_ES, es_MX, fr_FR, fi_FI, it_IT, ko_KR, nl_NL, no_NO,
    pl_PL, ro_RO, ru_RU, se_SE, th_TH, tr_TR, vn_VN, zh_CN, zh_MY, zh_TW, ja_JP
};
// clang-format on
BOOST_DESCRIBE_ENUM(Locale, xx_XX, en_US, en_PH, en_SG, pt_BR, de_DE, dk_DK, el_GR, es_ES, es_MX, fr_FR, fi_FI, it_IT,
                    ko_KR, nl_NL, no_NO, pl_PL, ro_RO, ru_RU, se_SE, th_TH, tr_TR, vn_VN, zh_CN, zh_MY, zh_TW, ja_JP)

/// The rules of a language, by its tag. A tag that names none gets neutral rules.
struct CultureInfo {
    /// The order of that language's dictionaries, as -1, 0 or 1.
    int Compare(std::string_view a, std::string_view b) const;

    std::string Name;
};

/// One key and its text.
struct Localization {
    static void Describe(engine::Type<Localization>& type);

    std::string Key;
    std::string Value;
};

/// The app's current locale, and conversions between locales, languages and cultures. Main thread only.
namespace TextLocalization {

/// `en_US` until the start-up sets it.
Locale CurrentLocale();
void SetCurrentLocale(Locale locale);
CultureInfo CurrentCultureInfo();
/// The culture that was current when this was first asked.
CultureInfo CurrentCompareInfo();
CultureInfo EnglishCulture();

Locale SystemLocale();
/// A language without a locale is logged, and gives `en_US`.
Locale SystemLanguageToLocale(engine::SystemLanguage language);
/// "pt-BR".
std::string ToIETF(Locale locale);
std::string GetIetfLanguageTag(const CultureInfo& culture);
CultureInfo ToCultureInfo(Locale locale);

using StoredPairs = core::Lazy<std::pair<std::string, std::string>>;

/// Texts as the database stores them: keys in lower case, and line breaks as such. Each is read as it is walked, and
/// every walk reads the source again, so the source must outlive the walks.
StoredPairs LocEnumerator(const std::vector<Localization>& texts);
StoredPairs LocEnumerator(const engine::OrderedMap<std::string, std::string>& texts);
core::Lazy<std::string> LocEnumerator(const std::vector<std::string>& keys);
StoredPairs LocEnumerator(std::vector<Localization>&& texts) = delete;
StoredPairs LocEnumerator(engine::OrderedMap<std::string, std::string>&& texts) = delete;
core::Lazy<std::string> LocEnumerator(std::vector<std::string>&& keys) = delete;

}  // namespace TextLocalization
}  // namespace kvr::content
