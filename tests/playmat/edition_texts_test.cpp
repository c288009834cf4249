/*
 * Compares the test edition's text files by key: each English key needs a German and a French text
 * that is not empty and holds {0} exactly when the English one does.
 */
#include <gmock/gmock.h>

#include <map>
#include <sstream>

#include "engine/files/files.h"
#include "support/source_folder.h"

namespace kvr::testing {
namespace {

/// The texts of one of the test edition's languages, by key.
std::map<std::string, std::string> editionTexts(const std::string& locale) {
    std::map<std::string, std::string> texts;
    std::istringstream lines(
        engine::Files::ReadAll(SourceFolder() / "tests/support/edition/assets/Localization" / (locale + ".txt")));
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first " = ", so "a = b = c" gives the key "a" and the text "b = c". Lines
        // without the separator are skipped, and a repeated key keeps its last text.
        if (const std::size_t equals = line.find(" = "); equals != std::string::npos)
            texts[line.substr(0, equals)] = line.substr(equals + 3);
    }
    return texts;
}

TEST(EditionTexts, EveryEnglishTextHasAGermanAndAFrenchOneWithTheSamePlaceholders) {
    const auto english = editionTexts("en_US");
    ASSERT_FALSE(english.empty());
    for (const char* locale : {"de_DE", "fr_FR"}) {
        const auto other = editionTexts(locale);
        for (const auto& [key, text] : english) {
            const auto found = other.find(key);
            ASSERT_NE(found, other.end()) << locale << " " << key;
            EXPECT_FALSE(found->second.empty()) << locale << " " << key;
            EXPECT_EQ(found->second.find("{0}") != std::string::npos, text.find("{0}") != std::string::npos)
                << locale << " " << key;
        }
        // Every English key was found above, so equal sizes mean that this language has no further
        // keys.
        EXPECT_EQ(other.size(), english.size()) << locale;
    }
}

}  // namespace
}  // namespace kvr::testing
