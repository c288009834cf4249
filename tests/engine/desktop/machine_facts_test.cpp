/*
 * Feeds POSIX locale names to MachineFacts::LocaleOf and compares the language tags it returns.
 */
#include "engine/desktop/machine_facts.h"

#include <gtest/gtest.h>

namespace kvr::engine {
namespace {

TEST(MachineFacts, ALocaleNameIsTheLanguageTagOfItsLanguageAndTerritory) {
    // Encoding and modifier are dropped and letter case is normalized. A name with a third part
    // keeps its language alone, and one without a usable language falls back to en-US.
    const std::pair<const char*, const char*> cases[] = {
        {"fr_CA.UTF-8", "fr-CA"},
        {"de_DE@euro", "de-DE"},
        {"pt_BR.utf8@x", "pt-BR"},
        {"nl", "nl"},
        {"ES_es", "es-ES"},
        {"es_419.UTF-8", "es-419"},
        {"ast_ES", "ast-ES"},
        {"iw_IL", "he-IL"},
        {"en_GB.", "en-GB"},
        {"sr_RS_latin", "sr"},
        {"C", "en-US"},
        {"C.UTF-8", "en-US"},
        {"POSIX", "en-US"},
        {"", "en-US"},
        {"_US", "en-US"},
        {"12_34", "en-US"},
    };
    for (const auto& [posix, tag] : cases) EXPECT_EQ(MachineFacts::LocaleOf(posix), tag) << posix;
}

}  // namespace
}  // namespace kvr::engine
