/*
 * Finds the language of a locale name by walking a table of prefixes from top to bottom and taking
 * the first that ends where a part of the name ends. Because order decides, a new region or script
 * entry must stand above the bare language it refines. Matching is by exact letter case.
 */
#include "engine/device/system_language.h"

#include <utility>

namespace kvr::engine {
namespace {

using enum SystemLanguage;

// The first prefix that matches decides, so regions and scripts stand before their bare language.
// clang-format off
constexpr std::pair<std::string_view, SystemLanguage> LanguagesByPrefix[] = {
    {"zh-CN", ChineseSimplified},  {"zh-SG", ChineseSimplified},  {"zh-Hans", ChineseSimplified},
    {"zh-TW", ChineseTraditional}, {"zh-HK", ChineseTraditional}, {"zh-Hant", ChineseTraditional},
    {"af", Afrikaans},  {"ar", Arabic},     {"be", Belarusian},    {"bg", Bulgarian},     {"bs", SerboCroatian},
    {"ca", Catalan},    {"cs", Czech},      {"da", Danish},        {"de", German},        {"el", Greek},
    {"en", English},    {"es", Spanish},    {"et", Estonian},      {"eu", Basque},        {"fi", Finnish},
    {"fo", Faroese},    {"fr", French},     {"he", Hebrew},        {"hi", Hindi},         {"hr", SerboCroatian},
    {"hu", Hungarian},  {"id", Indonesian}, {"is", Icelandic},     {"it", Italian},       {"ja", Japanese},
    {"ko", Korean},     {"lt", Lithuanian}, {"lv", Latvian},       {"nb", Norwegian},     {"nl", Dutch},
    {"nn", Norwegian},  {"no", Norwegian},  {"pl", Polish},        {"pt", Portuguese},    {"ro", Romanian},
    {"ru", Russian},    {"sk", Slovak},     {"sl", Slovenian},     {"sr", SerboCroatian}, {"sv", Swedish},
    {"th", Thai},       {"tr", Turkish},    {"uk", Ukrainian},     {"vi", Vietnamese},    {"zh", Chinese},
};
// clang-format on

}  // namespace

SystemLanguage LanguageOfLocale(std::string_view locale) {
    for (const auto& [prefix, language] : LanguagesByPrefix) {
        // The prefix must be followed by the end or a hyphen: "fil-PH" starts with "fi" but goes
        // on with "l", so it is not Finnish and ends as `Unknown`. "zh-Hant-HK" matches "zh-Hant".
        // The size test comes first to keep the index in range.
        if (locale.starts_with(prefix) && (locale.size() == prefix.size() || locale[prefix.size()] == '-')) {
            return language;
        }
    }
    return Unknown;
}

}  // namespace kvr::engine
