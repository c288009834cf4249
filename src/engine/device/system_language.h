/*
 * Names the languages that the engine tells apart and maps locale names to them, with `Unknown`
 * for a name that fits none.
 */
#pragma once

#include <boost/describe/enum.hpp>
#include <string_view>

namespace kvr::engine {

// Values count up from 0 in this order, so an entry put in the middle shifts the numbers of those
// after it.
BOOST_DEFINE_ENUM_CLASS(SystemLanguage, Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese,
                        ChineseSimplified, ChineseTraditional, Czech, Danish, Dutch, English, Estonian, Faroese,
                        Finnish, French, German, Greek, Hebrew, Hindi, Hungarian, Icelandic, Indonesian, Italian,
                        Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian,
                        SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese,
                        Unknown)

/// The language of a locale name such as "fr-CA" or "zh-TW".
SystemLanguage LanguageOfLocale(std::string_view locale);

}  // namespace kvr::engine
